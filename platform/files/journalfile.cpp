// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/journalfile.h"

#include "platform/files/namebytes.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bb {

QString stateFolder() {
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + "/.local/state";
    return QDir::cleanPath(base + QStringLiteral("/bildbetrachter"));
}

FileResult makeStateFolder() {
    const QByteArray path = nameToBytes(stateFolder());
    // Each missing level made for the user alone, as the XDG rules ask of the state folder.
    for (qsizetype at = path.indexOf('/', 1);; at = path.indexOf('/', at + 1)) {
        const QByteArray level = at < 0 ? path : path.left(at);
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST)
            return fileResultFromErrno(errno);
        if (at < 0)
            break;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return fileResultFromErrno(errno);
    return S_ISDIR(st.st_mode) ? FileResult::success() : fileResultFromErrno(ENOTDIR);
}

QStringList filesEndingIn(const QString& folder, const QString& suffix) {
    QStringList names;
    DIR* dir = ::opendir(nameToBytes(folder).constData());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = nameFromBytes(QByteArray(e->d_name));
        if (name.endsWith(suffix) && name.size() > suffix.size() &&
            (e->d_type == DT_REG || e->d_type == DT_UNKNOWN))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool entryExists(const QString& path) {
    struct stat st {};
    return ::lstat(nameToBytes(path).constData(), &st) == 0;
}

JournalFile::~JournalFile() {
    close();
}

FileResult JournalFile::lockAndKeep(int fd, const QString& path, bool* busy) {
    if (busy)
        *busy = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (busy && e == EWOULDBLOCK)
            *busy = true;
        return fileResultFromErrno(e);
    }
    close();
    m_fd = fd;
    m_path = path;
    struct stat st {};
    m_length = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    m_room = m_length;
    return FileResult::success();
}

FileResult JournalFile::create(const QString& path) {
    const int fd = ::open(nameToBytes(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fileResultFromErrno(errno);
    return lockAndKeep(fd, path, nullptr);
}

FileResult JournalFile::open(const QString& path, bool* busy) {
    const int fd = ::open(nameToBytes(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fileResultFromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fileResultFromErrno(EINVAL);
    }
    return lockAndKeep(fd, path, busy);
}

void JournalFile::unmap() {
    if (m_map)
        ::munmap(m_map, size_t(m_room));
    m_map = nullptr;
}

FileResult JournalFile::makeRoom(qint64 need) {
    // Twice the room each time, in whole blocks, allocated for real: a full disk says so here,
    // not by a fault when a record is copied in.
    const qint64 room = std::max(2 * m_room, need + kBlock) / kBlock * kBlock;
    unmap();
    const int e = ::posix_fallocate(m_fd, m_room, room - m_room);
    if (e != 0 && e != EOPNOTSUPP && e != EINVAL)
        return fileResultFromErrno(e);
    if (e != 0 && ::ftruncate(m_fd, room) != 0)
        return fileResultFromErrno(errno);
    m_room = room;
    // Records are copied into the file's pages: no system call each. Room that is not allocated
    // for real is written with pwrite, which reports a full disk.
    if (e == 0) {
        void* map = ::mmap(nullptr, size_t(room), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        m_map = map == MAP_FAILED ? nullptr : static_cast<char*>(map);
    }
    return FileResult::success();
}

FileResult JournalFile::append(const QByteArray& bytes) {
    if (m_length + bytes.size() > m_room) {
        const FileResult made = makeRoom(m_length + bytes.size());
        if (!made.ok)
            return made;
    }
    if (m_map) {
        std::memcpy(m_map + m_length, bytes.constData(), size_t(bytes.size()));
        m_length += bytes.size();
        return FileResult::success();
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), m_length + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fileResultFromErrno(n < 0 ? errno : ENOSPC);
        done += n;
    }
    m_length += done;
    return FileResult::success();
}

FileResult JournalFile::setLength(qint64 length) {
    unmap();
    if (::ftruncate(m_fd, length) != 0)
        return fileResultFromErrno(errno);
    m_length = length;
    m_room = length;
    return FileResult::success();
}

FileResult JournalFile::sync() {
    return ::fdatasync(m_fd) == 0 ? FileResult::success() : fileResultFromErrno(errno);
}

QByteArray JournalFile::readAll(FileResult* failure) const {
    // Its own descriptor: the journal's is write-only when this program made it.
    QByteArray bytes;
    const int fd = ::open(nameToBytes(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int e = fd < 0 ? errno : 0;
    char block[64 * 1024];
    while (fd >= 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            e = errno;
        if (n <= 0)
            break;
        bytes.append(block, n);
    }
    if (fd >= 0)
        ::close(fd);
    if (failure)
        *failure = e == 0 ? FileResult::success() : fileResultFromErrno(e);
    return bytes;
}

void JournalFile::close() {
    if (m_fd < 0)
        return;
    unmap();
    if (m_room > m_length && ::ftruncate(m_fd, m_length) == 0)
        ::fdatasync(m_fd);
    ::close(m_fd);
    m_fd = -1;
    m_length = 0;
    m_room = 0;
}

void JournalFile::discard() {
    unmap();
    m_room = m_length;
    close();
}

void JournalFile::swap(JournalFile& other) {
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
    std::swap(m_length, other.m_length);
    std::swap(m_room, other.m_room);
    std::swap(m_map, other.m_map);
}

} // namespace bb
