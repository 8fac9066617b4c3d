// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a picture's first bytes and probing them, as every window does it: the platform reads
// the few header bytes the probe needs (never the picture), the core looks at them.

#include "core/headerprobe.h"
#include "platform/files/filefacts.h"

#include <QChar>
#include <QString>

namespace bb {

class BorderedLabel;
class OpenFolder;
struct ViewerState;

// The header probe of the file at `path`; an unreadable file gives the suffix without sizes.
ProbeResult probeFile(const QString& path, QChar separator);
ProbeResult probeFile(const QString& path);

// The same for the entry `name` of a folder held open; `facts` gets its times and length from the
// same open, so that the name is looked up once.
ProbeResult probeFile(const OpenFolder& folder, const QString& name, FileFacts& facts);
// The same with its `dateityp` known: probeExtension() of the folder's path and `name`.
ProbeResult probeFile(const OpenFolder& folder, const QString& name, const QString& ext,
                      FileFacts& facts);

// What a probe found, kept as the windows keep it: the kind in `dateityp`, a size found in
// `bildbreite` x `bildhoehe` (without one they keep the sizes they had), the suffix appended to
// the status line `infos`.
void applyProbe(const ProbeResult& probe, ViewerState& viewer, BorderedLabel& infos);

} // namespace bb
