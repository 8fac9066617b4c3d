// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fileservice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bb {

// The folder of the program's state: $XDG_STATE_HOME/bildbetrachter, or
// ~/.local/state/bildbetrachter when XDG_STATE_HOME is unset or not absolute. Qt 6.4 has no
// standard location for it.
QString stateFolder();

// Makes the state folder (and its parents) for the user alone when it is missing.
FileResult makeStateFolder();

// The files in `folder` whose names end in `suffix`, in name order; none when it is missing.
QStringList filesEndingIn(const QString& folder, const QString& suffix);

// True when `path` names an entry of any kind, its bytes taken exactly (no letter case ignored,
// a link not followed).
bool entryExists(const QString& path);

// A file that only grows, for records that must survive the program: every append goes to the
// system at once, so a killed program loses nothing written, and sync() puts it on the disk.
// Room is made ahead (the file's length grows by blocks of zeros, allocated for real) and mapped,
// so an append is a copy into the file's pages: no system call, no change of length; the pages
// are the system's, so a killed program loses nothing copied. The zeros after the last append
// are cut off when the file is closed, and a reader takes zeros at the end for the end.
// While it is open this program holds a lock on it, so another running copy of the program
// leaves it alone; the system drops the lock with the program, however it ends.
class JournalFile {
public:
    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Makes a new file; refuses a name that exists (a link included).
    FileResult create(const QString& path);
    // Opens an existing file to read and extend it. `busy` is set, and nothing opened, when
    // another program holds its lock.
    FileResult open(const QString& path, bool* busy = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    // Bytes of data, without the room made ahead.
    qint64 length() const { return m_length; }

    FileResult append(const QByteArray& bytes);
    // The data ends at `length` (what a reader found whole): later appends go there.
    FileResult setLength(qint64 length);
    // Data to the disk (fdatasync).
    FileResult sync();
    // The whole file as it stands.
    QByteArray readAll(FileResult* failure = nullptr) const;
    // Closed; the zeros of the room made ahead cut off and the file synced.
    void close();
    // Closed as it is, for a file that was removed.
    void discard();
    void swap(JournalFile& other);

private:
    FileResult lockAndKeep(int fd, const QString& path, bool* busy);
    FileResult makeRoom(qint64 need);
    void unmap();

    static constexpr qint64 kBlock = 64 * 1024;

    int m_fd = -1;
    QString m_path;
    qint64 m_length = 0;   // bytes of data
    qint64 m_room = 0;     // the file's length, zeros after m_length
    char* m_map = nullptr; // the file's m_room bytes mapped, or none
};

} // namespace bb
