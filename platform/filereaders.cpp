// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filereaders.h"

#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "platform/runtimeerror.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bb {

namespace {

constexpr int kOutOfMemory = 7;

// The file as the existence test finds it: the path itself, or the one name in its folder that
// differs only in letter case.
QString resolvedPath(const QString& path) {
    if (QFileInfo(path).exists() || !fileExists(path))
        return path;
    const QStringList names = listMatches(path);
    if (names.isEmpty())
        return path;
    const qsizetype cut = path.lastIndexOf(folderSeparator());
    return cut < 0 ? names.first() : joinPath(path.left(cut + 1), names.first());
}

#ifdef Q_OS_UNIX
// Non-blocking, so that a FIFO or device that happens to carry a picture's name cannot hang
// the window; on ordinary files it changes nothing.
int openNonBlocking(const QString& path) {
    const QByteArray native = nameToBytes(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
#endif

// The classic error number for a file openOrdinaryFile did not open.
int whyNotOpened(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = nameToBytes(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno == EACCES ? RuntimeError::PermissionDenied : RuntimeError::FileNotFound;
    if (!S_ISREG(st.st_mode))
        return RuntimeError::PathFileAccessError;
    return ::access(native.constData(), R_OK) != 0 ? RuntimeError::PermissionDenied
                                                   : RuntimeError::PathFileAccessError;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return RuntimeError::FileNotFound;
    return info.isFile() && !info.isReadable() ? RuntimeError::PermissionDenied
                                               : RuntimeError::PathFileAccessError;
#endif
}

WholeFile failure(int number) {
    WholeFile f;
    f.errorNumber = number;
    return f;
}

} // namespace

#ifdef Q_OS_UNIX
qsizetype readStartAndClose(int fd, char* buffer, qsizetype want) {
    qsizetype got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer + got, static_cast<size_t>(want - got));
        if (n > 0) {
            got += n;
        } else if (n == 0 || errno == EAGAIN) {
            break;
        } else if (errno != EINTR) {
            got = -1; // a folder, or a read error
            break;
        }
    }
    ::close(fd);
    return got;
}
#endif

qsizetype readFileStart(const QString& path, char* buffer, qsizetype want) {
    if (want <= 0)
        return 0;
#ifdef Q_OS_UNIX
    const int fd = openNonBlocking(path);
    if (fd < 0)
        return -1;
    return readStartAndClose(fd, buffer, want);
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qsizetype got = 0;
    while (got < want) {
        const qint64 n = file.read(buffer + got, want - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
#endif
}

bool openOrdinaryFile(const QString& path, QFile& file) {
#ifdef Q_OS_UNIX
    const int fd = openNonBlocking(path);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    file.setFileName(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
#endif
}

WholeFile readSmallFile(const QString& path, qint64 maxBytes) {
    const QString actual = resolvedPath(path);
    QFile file;
    // Opened as an ordinary file only, checked on the opened file: a FIFO put in its place
    // after a look at the name would make a plain open wait for a writer for ever.
    if (!openOrdinaryFile(actual, file))
        return failure(whyNotOpened(actual));
    if (file.size() > maxBytes)
        return failure(kOutOfMemory);
    WholeFile out;
    // Bounded even if the file grows while we read it.
    out.bytes = file.read(maxBytes + 1);
    const bool readFault = file.error() != QFileDevice::NoError;
    file.close();
    if (readFault)
        return failure(RuntimeError::DeviceIoError);
    if (out.bytes.size() > maxBytes)
        return failure(kOutOfMemory);
    return out;
}

} // namespace bb
