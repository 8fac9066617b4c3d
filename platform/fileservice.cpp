#include "platform/fileservice.h"

#include "platform/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The file services talk to the system directly instead of through QDir and QFile: Qt 6.4's
// QDir leaves out names that are not valid UTF-8, and QFile::rename falls back to copying onto
// the target when the kernel refuses, which can overwrite a file that just appeared there.

namespace bb {

namespace {

constexpr int kMaxNameBytes = 255;
constexpr int kMaxCachedFolders = 32;

const QChar kReplacement(QChar::ReplacementCharacter);

QString unreadableNameReason() {
    return QStringLiteral("Der Dateiname enthält Zeichen, die nicht gelesen werden können.");
}

FileResult failure(const QString& reason, int errorNumber, bool alreadyExists = false) {
    FileResult r;
    r.ok = false;
    r.reason = reason;
    r.errorNumber = errorNumber;
    r.alreadyExists = alreadyExists;
    return r;
}

} // namespace

FileResult fileResultFromErrno(int e) {
    switch (e) {
    case EEXIST:
    case ENOTEMPTY:
        return failure(QStringLiteral("Eine Datei mit diesem Namen ist bereits vorhanden."),
                       RuntimeError::FileAlreadyExists, true);
    case EACCES:
    case EPERM:
        return failure(QStringLiteral("Keine Berechtigung."), RuntimeError::PermissionDenied);
    case EROFS:
        return failure(QStringLiteral("Der Datenträger ist schreibgeschützt."),
                       RuntimeError::PathFileAccessError);
    case ENAMETOOLONG:
        return failure(QStringLiteral("Der Name ist zu lang."), RuntimeError::PathFileAccessError);
    case ENOENT:
        return failure(QStringLiteral("Die Datei wurde nicht gefunden."),
                       RuntimeError::FileNotFound);
    case ENOTDIR:
        return failure(QStringLiteral("Der Ordner wurde nicht gefunden."),
                       RuntimeError::PathNotFound);
    case EBUSY:
    case ETXTBSY:
        return failure(QStringLiteral("Die Datei wird gerade verwendet."),
                       RuntimeError::PathFileAccessError);
    case ENOSPC:
    case EDQUOT:
        return failure(QStringLiteral("Der Datenträger ist voll."), RuntimeError::DiskFull);
    case EXDEV:
        return failure(
            QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden."),
            RuntimeError::RenameAcrossDisks);
    case EIO:
        return failure(QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger."),
                       RuntimeError::DeviceIoError);
    case EISDIR:
        return failure(QStringLiteral("Das ist ein Ordner, keine Datei."),
                       RuntimeError::PathFileAccessError);
    case ELOOP:
        return failure(QStringLiteral("Der Pfad enthält zu viele Verknüpfungen."),
                       RuntimeError::PathFileAccessError);
    case EOPNOTSUPP:
    case ENOSYS:
        return failure(QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht."),
                       RuntimeError::PathFileAccessError);
    default:
        return failure(QStringLiteral("Systemfehler: ") + QString::fromLocal8Bit(std::strerror(e)),
                       RuntimeError::PathFileAccessError);
    }
}

namespace {

FileResult fromErrno(int e) {
    return fileResultFromErrno(e);
}

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 realtimeNowNs() {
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

SplitPath splitPath(const QString& path) {
    const int at = int(path.lastIndexOf(folderSeparator()));
    if (at < 0)
        return {QString(), path};
    return {at == 0 ? path.left(1) : path.left(at), path.mid(at + 1)};
}

QByteArray folderBytes(const QString& folder) {
    return folder.isEmpty() ? QByteArray(".") : QFile::encodeName(folder);
}

// Key of a folder in our tables: cleaned, so "/a/b/" and "/a/./b" are one folder.
QString folderKey(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(folder);
}

bool isDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

bool isAscii(const char* n) {
    for (; *n; ++n)
        if (static_cast<unsigned char>(*n) >= 0x80)
            return false;
    return true;
}

// Decodes an entry name; `undecodable` tells whether the bytes are no valid text, so that the
// decoded name would lead to other bytes (or another file) when encoded again.
QString decodeEntry(const char* bytes, bool& undecodable) {
    const QString name = QFile::decodeName(bytes);
    undecodable = !isAscii(bytes) && QFile::encodeName(name) != QByteArray(bytes);
    return name;
}

enum class EntryKind { Other, File, Folder };

EntryKind entryKind(int dirFd, const dirent* e) {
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

// DOS-style wildcard match of case-folded texts: "*" any run, "?" one character.
bool wildcardMatch(const QString& pattern, const QString& text) {
    int p = 0;
    int t = 0;
    int starP = -1;
    int starT = 0;
    const int pn = int(pattern.size());
    const int tn = int(text.size());
    while (t < tn) {
        if (p < pn && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (p < pn && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pn && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pn;
}

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

struct FolderCache {
    dev_t dev = 0;
    ino_t ino = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool trusted = false;
    // Case-folded names of the ordinary files with their number of spellings (a case-sensitive
    // file system may hold "A.jpg" and "a.jpg").
    QHash<QString, int> names;

    bool matches(const struct stat& st) const {
        return dev == st.st_dev && ino == st.st_ino && mtimeNs == nanoseconds(st.st_mtim) &&
               ctimeNs == nanoseconds(st.st_ctim);
    }
    // Another program's change within the same tick of the file system's coarse clock can go
    // unseen. The cache only picks names, though: the no-replace rename refuses a name taken in
    // the meantime, so such a change costs a retry, never a file. Distrusting young folders
    // instead made every test rescan while a batch of renames went on.
    void stamp(const struct stat& st) {
        dev = st.st_dev;
        ino = st.st_ino;
        mtimeNs = nanoseconds(st.st_mtim);
        ctimeNs = nanoseconds(st.st_ctim);
        trusted = true;
    }
};

struct Registry {
    QMutex mutex;
    QHash<QString, FolderCache> folders;
    QSet<QString> undecodable; // full paths (folder key + "/" + decoded name)
};

Registry& registry() {
    static Registry r;
    return r;
}

QString undecodableKey(const QString& folder, const QString& name) {
    return joinPath(folderKey(folder), name);
}

// Reads the folder's ordinary, non-hidden file names into `cache`. Caller holds the mutex.
bool scanFolder(const QString& folder, FolderCache& cache) {
    const QByteArray path = folderBytes(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return false;
    cache.names.clear();
    const int fd = dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' || entryKind(fd, e) != EntryKind::File)
            continue;
        bool undecodable = false;
        ++cache.names[decodeEntry(e->d_name, undecodable).toCaseFolded()];
    }
    ::closedir(dir);
    cache.stamp(st);
    return true;
}

// True when the folder holds an entry whose bytes are no valid text and decode to `name`.
bool folderHasUndecodable(const QString& folder, const QString& name) {
    DIR* dir = ::opendir(folderBytes(folder).constData());
    if (!dir)
        return true; // a folder we cannot read under this name: refuse rather than guess
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        bool undecodable = false;
        if (decodeEntry(e->d_name, undecodable) == name && undecodable) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool isHiddenName(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

// How many ordinary files of `folder` have `name`, letter case ignored. One stat of the folder
// per call; its names are read again only when it changed.
int existingSpellings(const QString& folder, const QString& name) {
    if (name.isEmpty() || isHiddenName(name))
        return 0; // also "." and ".."
    const QString key = folderKey(folder);
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    struct stat st {};
    if (::stat(folderBytes(folder).constData(), &st) != 0) {
        r.folders.remove(key);
        return 0;
    }
    auto it = r.folders.find(key);
    if (it == r.folders.end() || !it->trusted || !it->matches(st)) {
        if (it == r.folders.end()) {
            if (r.folders.size() >= kMaxCachedFolders)
                r.folders.clear();
            it = r.folders.insert(key, FolderCache());
        }
        if (!scanFolder(folder, *it)) {
            r.folders.erase(it);
            return 0;
        }
    }
    return it->names.value(name.toCaseFolded(), 0);
}

// Keeps the existence cache of `folder` in step with a change we make ourselves, so that a batch
// of renames does not rescan the folder after each one. Only a cache that was valid just before
// the change is updated; any other is dropped and read afresh on the next test.
class CacheUpdate {
public:
    explicit CacheUpdate(const QString& folder) : m_key(folderKey(folder)), m_folder(folder) {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        struct stat st {};
        const auto it = r.folders.constFind(m_key);
        m_valid = it != r.folders.constEnd() && it->trusted &&
                  ::stat(folderBytes(folder).constData(), &st) == 0 && it->matches(st);
    }

    void removed(const QString& name) { m_removed.append(name); }
    void added(const QString& name) { m_added.append(name); }

    void commit(bool changedAsPlanned) {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        const auto it = r.folders.find(m_key);
        if (it == r.folders.end())
            return;
        struct stat st {};
        if (!m_valid || !changedAsPlanned || ::stat(folderBytes(m_folder).constData(), &st) != 0) {
            r.folders.erase(it);
            return;
        }
        for (const QString& name : std::as_const(m_removed)) {
            const auto n = it->names.find(name.toCaseFolded());
            if (n != it->names.end() && --n.value() <= 0)
                it->names.erase(n);
        }
        for (const QString& name : std::as_const(m_added))
            ++it->names[name.toCaseFolded()];
        // Our own change is known; keep trusting the cache at the folder's new time stamps.
        it->dev = st.st_dev;
        it->ino = st.st_ino;
        it->mtimeNs = nanoseconds(st.st_mtim);
        it->ctimeNs = nanoseconds(st.st_ctim);
    }

private:
    QString m_key;
    QString m_folder;
    bool m_valid = false;
    QStringList m_removed;
    QStringList m_added;
};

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

// One no-clobber rename: the kernel's own where the file system knows the flag, else a hard link
// (which fails on an existing target) and the removal of the old name. Returns 0 or errno.
int rawRenameNoReplace(const char* from, const char* to) {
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

// A case-only rename on a file system that ignores case: the new name already leads to our own
// file, so the kernel refuses; go through a free hidden name in the same folder.
int renameViaTemporary(const QString& folder, const QByteArray& from, const QByteArray& to,
                       QString& strandedName) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString tmpName =
            QStringLiteral(".bb-rename-%1-%2")
                .arg(::getpid())
                .arg(++counter ^ unsigned(realtimeNowNs()), 8, 16, QLatin1Char('0'));
        const QByteArray tmp = QFile::encodeName(joinPath(folder, tmpName));
        const int e = rawRenameNoReplace(from.constData(), tmp.constData());
        if (e == EEXIST)
            continue;
        if (e != 0)
            return e;
        const int e2 = rawRenameNoReplace(tmp.constData(), to.constData());
        if (e2 == 0)
            return 0;
        if (rawRenameNoReplace(tmp.constData(), from.constData()) != 0)
            strandedName = tmpName;
        return e2;
    }
    return EEXIST;
}

} // namespace

QChar folderSeparator() {
    return QLatin1Char('/');
}

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(folderSeparator()))
        return folder + name;
    return folder + folderSeparator() + name;
}

QStringList listMatches(const QString& pattern, ListFlag flags) {
    const bool withFolders = flags == ListFlag::WithFolders;
    const bool onlyFolders = flags == ListFlag::Folders;
    const SplitPath split = splitPath(pattern);
    const QString& folder = split.folder;

    QStringList patterns;
    if (split.name.isEmpty()) {
        patterns.append(QStringLiteral("*"));
    } else {
        for (const QString& p : split.name.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" means every name, also one without a dot.
            patterns.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p.toCaseFolded());
        }
    }
    if (patterns.isEmpty() || pattern.contains(QChar(0)))
        return {};

    // The listing reads every name anyway; it leaves them to the existence test as well, so the
    // test right after a listing needs no scan of its own.
    const QByteArray folderPath = folderBytes(folder);
    struct stat folderStat {};
    const bool statted = ::stat(folderPath.constData(), &folderStat) == 0;
    QHash<QString, int> fileNames;
    DIR* dir = ::opendir(folderPath.constData());
    if (!dir)
        return {};
    struct Entry {
        QString folded;
        QString name;
    };
    std::vector<Entry> found;
    QStringList undecodable;
    const int fd = dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const bool dots = isDotOrDotDot(e->d_name);
        if (dots ? !withFolders : e->d_name[0] == '.')
            continue; // hidden
        EntryKind kind = EntryKind::Other;
        if (!dots) {
            kind = entryKind(fd, e);
            if (kind == EntryKind::Other)
                continue;
        }
        if (kind == EntryKind::Folder ? !(withFolders || onlyFolders) : onlyFolders)
            continue;
        bool bad = false;
        QString name = decodeEntry(e->d_name, bad);
        QString folded = name.toCaseFolded();
        if (!dots && kind == EntryKind::File)
            ++fileNames[folded];
        if (!std::any_of(patterns.cbegin(), patterns.cend(),
                         [&](const QString& p) { return wildcardMatch(p, folded); }))
            continue;
        if (bad)
            undecodable.append(name);
        found.push_back({std::move(folded), std::move(name)});
    }
    ::closedir(dir);

    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        for (const QString& name : std::as_const(undecodable))
            r.undecodable.insert(undecodableKey(folder, name));
        struct stat after {};
        // Only when nothing changed while we read: then the names are the folder's names.
        if (statted && ::stat(folderPath.constData(), &after) == 0 && S_ISDIR(after.st_mode) &&
            nanoseconds(after.st_mtim) == nanoseconds(folderStat.st_mtim) &&
            nanoseconds(after.st_ctim) == nanoseconds(folderStat.st_ctim)) {
            const QString key = folderKey(folder);
            if (!r.folders.contains(key) && r.folders.size() >= kMaxCachedFolders)
                r.folders.clear();
            FolderCache& cache = r.folders[key];
            cache.names = std::move(fileNames);
            cache.stamp(after);
        }
    }

    // "." and ".." first, as the file systems that have an order give them; then by name,
    // letter case ignored, ties in a fixed order.
    const auto rank = [](const QString& n) {
        return n == QLatin1String(".") ? 0 : n == QLatin1String("..") ? 1 : 2;
    };
    std::sort(found.begin(), found.end(), [&](const Entry& a, const Entry& b) {
        const int ra = rank(a.name);
        const int rb = rank(b.name);
        if (ra != rb)
            return ra < rb;
        const int c = QString::compare(a.folded, b.folded, Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    QStringList names;
    names.reserve(qsizetype(found.size()));
    for (Entry& e : found)
        names.append(std::move(e.name));
    return names;
}

QString PatternListing::first(const QString& pattern, ListFlag flags) {
    m_names = listMatches(pattern, flags);
    m_pos = 0;
    return next();
}

QString PatternListing::next() {
    if (m_pos >= m_names.size())
        return QString();
    return m_names.at(m_pos++);
}

bool fileExists(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const SplitPath split = splitPath(path);
    if (hasWildcard(split.name))
        return !listMatches(path).isEmpty();
    return existingSpellings(split.folder, split.name) > 0;
}

void forgetFolderCache() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.folders.clear();
}

bool isUndecodableName(const QString& path) {
    const SplitPath split = splitPath(path);
    const QString& folder = split.folder;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        if (r.undecodable.contains(undecodableKey(folder, split.name)))
            return true;
    }
    // A name not listed by us can still stem from unreadable bytes; only such names carry the
    // replacement character, so only they pay for a look into the folder.
    if (!path.contains(kReplacement))
        return false;
    if (split.name.contains(kReplacement) && folderHasUndecodable(folder, split.name))
        return true;
    // A folder on the way that cannot be found under its decoded name.
    struct stat st {};
    return !folder.isEmpty() && folder.contains(kReplacement) &&
           ::stat(folderBytes(folder).constData(), &st) != 0;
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
    const QByteArray bytes = QFile::encodeName(name);
    if (QFile::decodeName(bytes) != name)
        return failure(QStringLiteral("Der Name enthält Zeichen, die nicht gespeichert werden "
                                      "können."),
                       badName);
    if (bytes.size() > kMaxNameBytes)
        return failure(QStringLiteral("Der Name ist zu lang."), badName);
    return FileResult::success();
}

qint64 fileLength(const QString& path) {
    if (path.contains(QChar(0)))
        return -1;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

int fileAttributes(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return -1;
    const QByteArray bytes = QFile::encodeName(path);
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
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return zeitstempeltext(qint64(st.st_mtim.tv_sec));
}

QString creationTimeText(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return QString();
    // The birth time where the file system keeps one (ext4, btrfs, xfs, tmpfs); elsewhere the
    // last status change, the nearest the system knows.
    struct statx stx {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME | STATX_CTIME,
                &stx) != 0)
        return QString();
    if (stx.stx_mask & STATX_BTIME)
        return zeitstempeltext(qint64(stx.stx_btime.tv_sec));
    return zeitstempeltext(qint64(stx.stx_ctime.tv_sec));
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

    if (!sameFolder(srcFolder, dstFolder)) {
        // A new name with a separator in it reads as another folder; say what is wrong with it.
        const QString prefix = joinPath(srcFolder, QString());
        if (!prefix.isEmpty() && to.startsWith(prefix)) {
            const FileResult nameCheck = checkFileName(to.mid(prefix.size()));
            if (!nameCheck.ok)
                return nameCheck;
        }
        return failure(
            QStringLiteral("Die Datei kann nur innerhalb ihres Ordners umbenannt werden."),
            RuntimeError::PathFileAccessError);
    }
    const FileResult nameCheck = checkFileName(dst.name);
    if (!nameCheck.ok)
        return nameCheck;
    if (isUndecodableName(from))
        return failure(unreadableNameReason(), RuntimeError::BadFileNameOrNumber);

    const QByteArray fromBytes = QFile::encodeName(from);
    const QByteArray toBytes = QFile::encodeName(to);
    struct stat st {};
    if (::lstat(fromBytes.constData(), &st) != 0)
        return fromErrno(errno);
    const bool counted = countsAsFile(fromBytes, src.name);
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
        e = renameViaTemporary(srcFolder, fromBytes, toBytes, stranded);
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
    if (countsAsFile(toBytes, dst.name))
        cache.added(dst.name);
    cache.commit(true);
    return FileResult::success();
}

FileResult RealFileOps::removeFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return failure(QStringLiteral("Der Pfad enthält ein Steuerzeichen."),
                       RuntimeError::BadFileNameOrNumber);
    if (isUndecodableName(path))
        return failure(unreadableNameReason(), RuntimeError::BadFileNameOrNumber);
    const SplitPath split = splitPath(path);
    const QString& folder = split.folder;
    const QByteArray bytes = QFile::encodeName(path);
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
