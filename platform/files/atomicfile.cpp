// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/atomicfile.h"

#include "platform/files/entries.h"
#include "platform/files/namebytes.h"

#include <QRandomGenerator>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace bb {

using namespace files;

namespace {

constexpr int kTemporaryAttempts = 100;

QString absolutePath(const QString& path) {
    if (path.startsWith(folderSeparator()))
        return path;
    const QString cwd = workingFolder();
    // A working folder that is gone has no name any more; the reason will say why.
    return cwd.isEmpty() ? path : joinPath(cwd, path);
}

QString randomName(const QString& targetName, int) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = targetName + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

int closeChecked(int fd) {
    // After close() fails the descriptor is gone all the same; EINTR is no lost write.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(absolutePath(path)), m_names(randomName) {
    const SplitPath split = splitPath(m_path);
    m_folder = split.folder.isEmpty() ? QByteArray(".") : nameToBytes(split.folder);
    m_name = nameToBytes(split.name);
}

AtomicFile::~AtomicFile() {
    dropTemporary();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

void AtomicFile::dropTemporary() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlinkat(m_folderFd, m_temporary.constData(), 0);
        m_temporary.clear();
    }
}

void AtomicFile::fail(int systemError) {
    if (!m_result.ok)
        return;
    if (systemError != 0) {
        m_result = fileResultFromErrno(systemError);
    } else {
        m_result.ok = false;
        m_result.reason = QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        m_result.errorNumber = 75;
    }
    dropTemporary();
}

void AtomicFile::refuseLink() {
    m_refusedLink = true;
    m_result = files::failure(QStringLiteral("Die Datei ist eine Verknüpfung."),
                              RuntimeError::PathFileAccessError);
    dropTemporary();
}

// Looks at the target's name itself, not at what it may point to.
bool AtomicFile::targetIsLink(bool* exists, mode_t* mode) {
    struct stat st {};
    *exists = ::fstatat(m_folderFd, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    *mode = st.st_mode;
    return *exists && S_ISLNK(st.st_mode);
}

bool AtomicFile::createTemporary(mode_t mode, bool keepMode) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const QByteArray name = nameToBytes(m_names(nameFromBytes(m_name), attempt));
        if (name.isEmpty() || name.contains('/') || name == m_name)
            continue;
        int fd;
        do {
            fd = ::openat(m_folderFd, name.constData(), kTemporaryOpenFlags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && (errno == EEXIST || errno == ELOOP))
            continue; // taken, perhaps by a planted link: another name
        if (fd < 0) {
            fail(errno);
            return false;
        }
        m_fd = fd;
        m_temporary = name;
        // The new listing keeps the old one's permissions, as an editor's save does.
        if (keepMode)
            ::fchmod(fd, mode & 07777);
        return true;
    }
    fail(EEXIST);
    return false;
}

bool AtomicFile::open() {
    if (failed() || m_fd >= 0)
        return !failed();
    m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) {
        fail(errno);
        return false;
    }
    bool exists = false;
    mode_t mode = 0;
    if (targetIsLink(&exists, &mode)) {
        refuseLink();
        return false;
    }
    if (exists && S_ISDIR(mode)) {
        fail(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(mode)) {
        // A FIFO or device under the name is not ours to replace.
        m_result = files::failure(QStringLiteral("Das ist keine normale Datei."),
                                  RuntimeError::PathFileAccessError);
        return false;
    }
    if (!createTemporary(mode, exists))
        return false;
    m_pending.reserve(kBlockBytes + 4096);
    return true;
}

bool AtomicFile::flushBlock() {
    if (failed() || m_fd < 0)
        return false;
    qsizetype done = 0;
    while (done < m_pending.size()) {
        const ssize_t n =
            ::write(m_fd, m_pending.constData() + done, size_t(m_pending.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : 0);
            return false;
        }
        done += qsizetype(n);
    }
    m_pending.clear();
    return true;
}

bool AtomicFile::write(const QByteArray& bytes) {
    if (failed() || m_fd < 0)
        return false;
    m_pending += bytes;
    return m_pending.size() < kBlockBytes || flushBlock();
}

bool AtomicFile::commit() {
    if (failed() || m_fd < 0 || !flushBlock())
        return false;
    if (::fsync(m_fd) != 0) {
        fail(errno);
        return false;
    }
    const int closed = closeChecked(m_fd);
    m_fd = -1;
    if (closed != 0) {
        fail(closed);
        return false;
    }
    // A link put in the target's place since open() is refused too. One put there after this
    // look is replaced by the rename as a name; what it points to is never touched.
    bool exists = false;
    mode_t mode = 0;
    if (targetIsLink(&exists, &mode)) {
        refuseLink();
        return false;
    }
    if (::renameat(m_folderFd, m_temporary.constData(), m_folderFd, m_name.constData()) != 0) {
        fail(errno);
        return false;
    }
    m_temporary.clear();
    // The new name must reach the disk as well as the bytes did.
    ::fsync(m_folderFd);
    return true;
}

} // namespace bb
