// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bb {

// Reads up to `want` bytes from the start of the file into `buffer` (never the rest of the file).
// Returns the bytes read, fewer for a short file; -1 when it cannot be opened or read (gone, a
// folder). A FIFO or device that happens to carry a picture's name gives what it has at once
// instead of blocking. `want` 0 reads nothing and opens nothing.
qsizetype readFileStart(const QString& path, char* buffer, qsizetype want);

#ifdef Q_OS_UNIX
// The same from a descriptor the caller opened (non-blocking); closes it in every case.
qsizetype readStartAndClose(int fd, char* buffer, qsizetype want);
#endif

// Opens `path` for reading into `file` when it is an ordinary file (links followed), checked on
// the opened file itself so nothing can swap it in between; a FIFO, device or folder is refused
// without waiting on it. The path's bytes are used as they were listed
// (platform/files/namebytes.h).
bool openOrdinaryFile(const QString& path, QFile& file);

// A small file read whole, or the classic run-time error number why not.
struct WholeFile {
    QByteArray bytes;
    int errorNumber = 0; // 0: read; 53 gone, 70 not readable, 75 a folder or no ordinary file,
                         // 7 larger than allowed, 57 a read fault
};

// Reads the whole file at once and closes it before returning, so a repeated reading never
// finds its own file still open. A name that differs only in letter case is found, as the
// existence test finds it. Files over `maxBytes` are refused, not read.
WholeFile readSmallFile(const QString& path, qint64 maxBytes);

} // namespace bb
