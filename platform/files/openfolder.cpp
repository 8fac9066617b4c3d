// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/openfolder.h"

#include "platform/filereaders.h"
#include "platform/files/namebytes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bb {

namespace {

constexpr unsigned kFactsMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME;

bool usableName(const QString& name) {
    return !name.isEmpty() && !name.contains(QChar(0)) && !name.contains(QLatin1Char('/'));
}

int openEntry(int folderFd, const QString& name) {
    int fd;
    do {
        fd = ::openat(folderFd, nameToBytes(name).constData(),
                      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

OpenFolder::OpenFolder(const QString& path) : m_path(path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return;
    m_fd = ::open(nameToBytes(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

OpenFolder::~OpenFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FileFacts OpenFolder::facts(const QString& name) const {
    if (m_fd < 0 || !usableName(name))
        return {};
    struct statx stx {};
    if (::statx(m_fd, nameToBytes(name).constData(), 0, kFactsMask, &stx) != 0)
        return {};
    return factsFromStatx(stx);
}

FileFacts OpenFolder::readStart(const QString& name, char* buffer, qsizetype want,
                                qsizetype& got) const {
    got = -1;
    if (m_fd < 0 || !usableName(name))
        return {};
    const int fd = openEntry(m_fd, name);
    if (fd < 0)
        return facts(name); // no right to read it, say: its facts are still known
    FileFacts f;
    struct statx stx {};
    if (::statx(fd, "", AT_EMPTY_PATH, kFactsMask, &stx) == 0)
        f = factsFromStatx(stx);
    got = readStartAndClose(fd, buffer, want);
    return f;
}

} // namespace bb
