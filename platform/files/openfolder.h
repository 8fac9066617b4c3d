// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/filefacts.h"

#include <QString>

namespace bb {

// A folder held open while many of its entries are asked by name: each call resolves only the
// name, not the whole path again, which halves the system's work per file in big listings.
class OpenFolder {
public:
    explicit OpenFolder(const QString& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The folder's path as given.
    const QString& path() const { return m_path; }
    // As fileFacts() for the entry `name` of this folder.
    FileFacts facts(const QString& name) const;
    // Reads up to `want` bytes from the start of the entry `name` into `buffer` and returns its
    // facts, asked of the opened file so that the name is looked up once. `got` is the bytes
    // read (fewer for a short file), or -1 when the file cannot be opened or read; the facts
    // may still be there then. A FIFO or device that carries a picture's name is never waited
    // for.
    FileFacts readStart(const QString& name, char* buffer, qsizetype want, qsizetype& got) const;

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace bb
