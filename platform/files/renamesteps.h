// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the no-clobber rename, for the rename itself and its tests. Not for use outside
// platform/files/.

#include <QString>

namespace bb::files {

// One no-clobber rename of two paths' bytes. Returns 0 or errno.
int rawRenameNoReplace(const char* from, const char* to);

// A case-only rename on a file system that ignores letter case: the new name already leads to
// the file itself, so the kernel refuses it, and the file goes through a free name of its own
// in the same folder. That name is visible and keeps the extension ("IMG_0042 (wird
// umbenannt).JPG", numbered " (wird umbenannt 2)" when taken), so that a crash between the
// two steps leaves the photo where the file list shows it, not under a hidden name. Returns 0
// or errno; `strandedName` is set when the file could not be put back under its old name.
int renameThroughVisibleName(const QString& folder, const QString& fromName, const QString& toName,
                             QString& strandedName);

// The temporary name for the file `name` at `attempt` (from 1), within 255 bytes.
QString caseRenameTemporaryName(const QString& name, int attempt);

// For tests: called between the two steps, with the file under `temporaryPath`.
void setBetweenRenameSteps(void (*hook)(const QString& temporaryPath));

} // namespace bb::files
