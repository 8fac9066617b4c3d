// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/existence.h"
#include "platform/files/renamesteps.h"

#include "platform/files/namebytes.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The rename goes to the system directly: QFile::rename falls back to copying onto the target
// when the kernel refuses, which can overwrite a file that just appeared there.

namespace bb {

using namespace files;

namespace {

// Counted by the existence cache: an ordinary file (links followed) with a name that is not hidden.
bool countsAsFile(const QByteArray& path, const QString& name) {
    struct stat st {};
    return !isHiddenName(name) && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

int renameat2NoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* RENAME_NOREPLACE */) == 0)
        return 0;
    return errno;
#else
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}

} // namespace

// One no-clobber rename: the kernel's own where the file system knows the flag, else a hard link
// (which fails on an existing target) and the removal of the old name. Returns 0 or errno.
int files::rawRenameNoReplace(const char* from, const char* to) {
    const int e = renameat2NoReplace(from, to);
    if (e != EINVAL && e != ENOSYS)
        return e;
    if (::link(from, to) != 0) {
        const int le = errno;
        // A file system that can neither rename without replacing nor link: refuse rather
        // than risk the target.
        return (le == EPERM || le == EOPNOTSUPP || le == ENOSYS) ? EOPNOTSUPP : le;
    }
    if (::unlink(from) != 0) {
        const int ue = errno;
        ::unlink(to); // the link we just made; the file stays under its old name
        return ue;
    }
    return 0;
}

namespace {

bool sameInode(const QByteArray& a, const QByteArray& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sameFolder(const QString& a, const QString& b) {
    if (folderKey(a) == folderKey(b))
        return true;
    struct stat sa {};
    struct stat sb {};
    return ::stat(folderBytes(a).constData(), &sa) == 0 &&
           ::stat(folderBytes(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Why a rename from `folder` to `to` in another folder is refused.
FileResult intoAnotherFolder(const QString& folder, const QString& to) {
    // A new name with a separator in it reads as another folder; say what is wrong with it.
    const QString prefix = joinPath(folder, QString());
    if (!prefix.isEmpty() && to.startsWith(prefix)) {
        const FileResult nameCheck = checkFileName(to.mid(prefix.size()));
        if (!nameCheck.ok)
            return nameCheck;
    }
    return failure(QStringLiteral("Die Datei kann nur innerhalb ihres Ordners umbenannt werden."),
                   RuntimeError::PathFileAccessError);
}

void (*g_betweenSteps)(const QString&) = nullptr;

} // namespace

void files::setBetweenRenameSteps(void (*hook)(const QString& temporaryPath)) {
    g_betweenSteps = hook;
}

QString files::caseRenameTemporaryName(const QString& name, int attempt) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    const QString mark = attempt <= 1 ? QStringLiteral(" (wird umbenannt)")
                                      : QStringLiteral(" (wird umbenannt %1)").arg(attempt);
    // Room for the mark within the system's 255 bytes: the name's own end gives way.
    while (!stem.isEmpty() && nameToBytes(stem + mark + ext).size() > kMaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + mark + ext;
}

int files::renameThroughVisibleName(const QString& folder, const QString& fromName,
                                    const QString& toName, QString& strandedName) {
    const QByteArray from = nameToBytes(joinPath(folder, fromName));
    const QByteArray to = nameToBytes(joinPath(folder, toName));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString tmpName = caseRenameTemporaryName(fromName, attempt);
        const QByteArray tmp = nameToBytes(joinPath(folder, tmpName));
        const int e = rawRenameNoReplace(from.constData(), tmp.constData());
        if (e == EEXIST)
            continue;
        if (e != 0)
            return e;
        if (g_betweenSteps)
            g_betweenSteps(joinPath(folder, tmpName));
        const int e2 = rawRenameNoReplace(tmp.constData(), to.constData());
        if (e2 == 0)
            return 0;
        if (rawRenameNoReplace(tmp.constData(), from.constData()) != 0)
            strandedName = tmpName;
        return e2;
    }
    return EEXIST;
}

FileResult checkFileName(const QString& name) {
    const int badName = RuntimeError::BadFileNameOrNumber;
    if (name.isEmpty())
        return failure(QStringLiteral("Der Name ist leer."), badName);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return failure(QStringLiteral("Die Namen „.“ und „..“ sind nicht erlaubt."), badName);
    for (const QChar c : name) {
        if (c == QLatin1Char('/'))
            return failure(QStringLiteral("Der Name darf keinen Schrägstrich „/“ enthalten."),
                           badName);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return failure(QStringLiteral("Der Name enthält ein Steuerzeichen."), badName);
        // Such a name would be taken for a pattern by the listing and the existence test.
        if (c == QLatin1Char('*') || c == QLatin1Char('?'))
            return failure(QStringLiteral("Der Name darf die Zeichen „*“ und „?“ nicht enthalten."),
                           badName);
    }
    const QByteArray bytes = nameToBytes(name);
    if (nameFromBytes(bytes) != name)
        return failure(QStringLiteral("Der Name enthält Zeichen, die nicht gespeichert werden "
                                      "können."),
                       badName);
    if (bytes.size() > kMaxNameBytes)
        return failure(QStringLiteral("Der Name ist zu lang."), badName);
    return FileResult::success();
}

FileResult RealFileOps::renameNoReplace(const QString& from, const QString& to) {
    const SplitPath src = splitPath(from);
    const SplitPath dst = splitPath(to);
    const QString& srcFolder = src.folder;
    const QString& dstFolder = dst.folder;
    // A NUL would cut the name short for the system and lead to another file. One in the new
    // name itself is reported by the name check below.
    if (from.isEmpty() || from.contains(QChar(0)) || dstFolder.contains(QChar(0)))
        return failure(QStringLiteral("Der Pfad enthält ein Steuerzeichen."),
                       RuntimeError::BadFileNameOrNumber);

    if (!sameFolder(srcFolder, dstFolder))
        return intoAnotherFolder(srcFolder, to);
    const FileResult nameCheck = checkFileName(dst.name);
    if (!nameCheck.ok)
        return nameCheck;

    const QByteArray fromBytes = nameToBytes(from);
    const QByteArray toBytes = nameToBytes(to);
    struct stat st {};
    if (::lstat(fromBytes.constData(), &st) != 0)
        return fromErrno(errno);
    // An ordinary file, or a link to one; the rename moves the entry, so it stays one under its
    // new name. Asked once: in a folder of ten thousand photos each look-up of a name costs as
    // much as the rename itself.
    const bool regular =
        S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && countsAsFile(fromBytes, QString()));
    const bool counted = regular && !isHiddenName(src.name);
    const bool caseOnly =
        src.name != dst.name && src.name.compare(dst.name, Qt::CaseInsensitive) == 0;

    // The kernel only sees exact names. A name that differs from an existing one only in letter
    // case counts as taken here, as it does for the existence test; the file itself excepted.
    const int spellings = existingSpellings(srcFolder, dst.name);
    if (spellings - ((counted && (caseOnly || src.name == dst.name)) ? 1 : 0) > 0)
        return fromErrno(EEXIST);

    CacheUpdate cache(srcFolder);
    int e = rawRenameNoReplace(fromBytes.constData(), toBytes.constData());
    QString stranded;
    if (e == EEXIST && caseOnly && sameInode(fromBytes, toBytes)) {
        e = renameThroughVisibleName(srcFolder, src.name, dst.name, stranded);
    }
    if (e != 0) {
        cache.commit(false);
        FileResult r = fromErrno(e);
        if (!stranded.isEmpty())
            r.reason +=
                QStringLiteral(" Die Datei steht jetzt unter dem Namen „%1“.").arg(stranded);
        return r;
    }
    if (counted)
        cache.removed(src.name);
    if (regular && !isHiddenName(dst.name))
        cache.added(dst.name);
    cache.commit(true);
    return FileResult::success();
}

FileResult RealFileOps::removeFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return failure(QStringLiteral("Der Pfad enthält ein Steuerzeichen."),
                       RuntimeError::BadFileNameOrNumber);
    const SplitPath split = splitPath(path);
    const QString& folder = split.folder;
    const QByteArray bytes = nameToBytes(path);
    struct stat st {};
    if (::lstat(bytes.constData(), &st) != 0)
        return fromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return fromErrno(EISDIR);
    const bool counted = countsAsFile(bytes, split.name);

    CacheUpdate cache(folder);
    if (::unlink(bytes.constData()) != 0) {
        const int e = errno;
        cache.commit(false);
        return fromErrno(e);
    }
    if (counted)
        cache.removed(split.name);
    cache.commit(true);
    return FileResult::success();
}

} // namespace bb
