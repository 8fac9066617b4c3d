// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <ctime>

struct statx;

namespace bb {

// What one status call tells about a file, for the listing file.
struct FileFacts {
    bool ok = false;         // false: the entry could not be asked (vanished, no right)
    bool isFolder = false;   // links are followed
    qint64 length = 0;       // bytes
    qint64 modified = 0;     // seconds since the epoch
    qint64 created = 0;      // seconds since the epoch, see fileFacts()
    bool birthKnown = false; // `created` is the file system's own birth time
};

// One statx call. `created` is the birth time where the file system keeps one (ext4, btrfs,
// xfs, tmpfs on current kernels); where it keeps none it is the earlier of the modification and
// the status-change time: the status change alone moves on every rename and change of rights,
// so it would put a photo's "creation" after its last change.
FileFacts fileFacts(const QString& path);

// The local time of a file time, by the system's time zone; false when it has none.
bool localTimeOf(qint64 secondsSinceEpoch, std::tm& local);

// The facts of a statx result asked with at least type, mode, size and the three times.
FileFacts factsFromStatx(const struct statx& stx);

} // namespace bb
