// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths and folder entries as the system sees them, shared by the file services. Not for use
// outside platform/files/.

#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "platform/runtimeerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <sys/stat.h>

namespace bb::files {

constexpr int kMaxNameBytes = 255;

inline FileResult failure(const QString& reason, int errorNumber, bool alreadyExists = false) {
    FileResult r;
    r.ok = false;
    r.reason = reason;
    r.errorNumber = errorNumber;
    r.alreadyExists = alreadyExists;
    return r;
}

inline FileResult fromErrno(int e) {
    return fileResultFromErrno(e);
}

inline qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline qint64 realtimeNowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// Path split at its last separator. The folder keeps no trailing separator except for the root;
// an empty folder means the working folder.
struct SplitPath {
    QString folder;
    QString name;
};

inline SplitPath splitPath(const QString& path) {
    const int at = int(path.lastIndexOf(folderSeparator()));
    if (at < 0)
        return {QString(), path};
    return {at == 0 ? path.left(1) : path.left(at), path.mid(at + 1)};
}

inline QByteArray folderBytes(const QString& folder) {
    return folder.isEmpty() ? QByteArray(".") : nameToBytes(folder);
}

// Key of a folder in our tables: cleaned, so "/a/b/" and "/a/./b" are one folder.
inline QString folderKey(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(folder);
}

inline bool isDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

inline bool isAscii(const char* n) {
    for (; *n; ++n)
        if (static_cast<unsigned char>(*n) >= 0x80)
            return false;
    return true;
}

// An entry's name, keeping bytes that are no valid text (namebytes.h), so that the name leads
// back to the same bytes and the same file.
inline QString decodeEntry(const char* bytes) {
    return nameFromBytes(QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes))));
}

enum class EntryKind { Other, File, Folder };

inline EntryKind entryKind(int dirFd, const dirent* e) {
    switch (e->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
        // Links count as what they point to; dangling ones are left out.
        struct stat st {};
        if (fstatat(dirFd, e->d_name, &st, 0) != 0)
            return EntryKind::Other;
        if (S_ISREG(st.st_mode))
            return EntryKind::File;
        if (S_ISDIR(st.st_mode))
            return EntryKind::Folder;
        return EntryKind::Other;
    }
    default:
        return EntryKind::Other;
    }
}

inline bool isHiddenName(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

} // namespace bb::files
