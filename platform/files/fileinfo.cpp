// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/entries.h"
#include "platform/files/filefacts.h"

#include "platform/files/namebytes.h"

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bb {

using namespace files;

qint64 fileLength(const QString& path) {
    if (path.contains(QChar(0)))
        return -1;
    struct stat st {};
    if (::stat(nameToBytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

int fileAttributes(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return -1;
    const QByteArray bytes = nameToBytes(path);
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0)
        return -1;
    int attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= 16;
    const QString name = splitPath(QDir::cleanPath(path)).name;
    if (isHiddenName(name) && name != QLatin1String(".") && name != QLatin1String(".."))
        attributes |= 2;
    // Read-only as the program would find it: it may not write there (also on a read-only medium).
    if (::access(bytes.constData(), W_OK) != 0)
        attributes |= 1;
    return attributes;
}

QString zeitstempeltext(qint64 secondsSinceEpoch) {
    const time_t t = time_t(secondsSinceEpoch);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return QString();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(buf);
}

QString modificationTimeText(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return QString();
    struct stat st {};
    if (::stat(nameToBytes(path).constData(), &st) != 0)
        return QString();
    return zeitstempeltext(qint64(st.st_mtim.tv_sec));
}

QString creationTimeText(const QString& path) {
    const FileFacts f = fileFacts(path);
    return f.ok ? zeitstempeltext(f.created) : QString();
}

} // namespace bb
