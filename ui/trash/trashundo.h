// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/trash.h"

#include <optional>

namespace bb {

class FileListBox;
struct Services;

// The Undo of the last deletion into the Trash: the file moved there, while Undo may take it
// back. Undo takes it before the batch run's and the single rename's, so whatever is done after
// the deletion drops it (forget()), and Undo always takes back the newest thing done.
class TrashUndo {
public:
    // `files`: the file list, read again when the file comes back into its folder. `services`
    // outlives the record.
    TrashUndo(const Services& services, FileListBox* files);

    // The file just moved into the Trash is what Undo takes back; an older one stays there.
    void trashed(const TrashedFile& file) { m_record = file; }
    // Something newer was done.
    void forget() { m_record.reset(); }
    bool canUndo() const { return m_record.has_value(); }
    const std::optional<TrashedFile>& record() const { return m_record; }

    // Asks, then puts the file back under its name through a no-replace rename. A name taken
    // meanwhile is reported and the record kept for another try; a file no longer in the Trash
    // is reported and the record dropped.
    void undo();

private:
    const Services& m_services;
    FileListBox* m_files;
    std::optional<TrashedFile> m_record;
};

} // namespace bb
