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
#include <string>
#include <string_view>
#include <utility>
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

// Units of the two kinds of text the wildcard match runs on: key bytes and QString text.
inline unsigned unitOf(char c) {
    return static_cast<unsigned char>(c);
}
inline unsigned unitOf(QChar c) {
    return c.unicode();
}

// DOS-style wildcard match of case-folded texts: "*" any run, "?" one character.
template <typename View> bool wildcardMatch(View pattern, View text) {
    const auto unit = [](View v, qsizetype i) { return unitOf(v[i]); };
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    const qsizetype pn = qsizetype(pattern.size());
    const qsizetype tn = qsizetype(text.size());
    while (t < tn) {
        if (p < pn && (unit(pattern, p) == '?' || unit(pattern, p) == unit(text, t))) {
            ++p;
            ++t;
        } else if (p < pn && unit(pattern, p) == '*') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pn && unit(pattern, p) == '*')
        ++p;
    return p == pn;
}

// A pattern over the keys of ASCII names. Nearly every pattern of the file list is "*.ext",
// which needs no backtracking: the end of the key is compared straight away.
class BytePattern {
public:
    // A character beyond ASCII never matches one of an ASCII name, so it becomes a byte no
    // such key holds.
    explicit BytePattern(const QString& folded) {
        for (const QChar c : folded)
            m_pattern.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '\x80');
        m_suffixOnly = !m_pattern.empty() && m_pattern[0] == '*' &&
                       m_pattern.find_first_of("*?", 1) == std::string::npos;
    }
    bool matches(std::string_view key) const {
        if (!m_suffixOnly)
            return wildcardMatch(std::string_view(m_pattern), key);
        // From the end backwards: a wrong extension mostly shows in its last letter.
        const size_t n = m_pattern.size() - 1;
        if (key.size() < n)
            return false;
        for (size_t i = 1; i <= n; ++i) {
            if (key[key.size() - i] != m_pattern[m_pattern.size() - i])
                return false;
        }
        return true;
    }

private:
    std::string m_pattern;
    bool m_suffixOnly = false;
};

// Keys: the case-folded name as bytes, for the existence cache and the listing's order. A unit
// of the folded text below 0x80 is one byte, any other three bytes from 0x80 up (its top 4,
// middle 6 and low 6 bits), so that keys compare as bytes in the order of their UTF-16 units,
// the order QString::compare gives, and hold no zero byte (names hold no NUL).
// Nearly all names are ASCII, whose case folding only turns A-Z into a-z: their key is made
// from the entry's bytes directly. Decoding and folding every name into two QStrings was most
// of the time of a big listing. A key follows the folded text, not the raw name, so
// "\u212A.jpg" (with the Kelvin sign) meets "k.jpg".

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Appends the key of the ASCII name `bytes` (`size` bytes) to `out`; false, and `out` as it
// was, when the name is not ASCII.
bool appendAsciiKey(std::string& out, const char* bytes, size_t size) {
    const size_t at = out.size();
    out.resize(at + size);
    char* to = &out[at];
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            out.resize(at);
            return false;
        }
        to[i] = foldAscii(bytes[i]);
    }
    return true;
}

// Appends the key of an already folded text.
void appendFoldedKey(std::string& out, QStringView folded) {
    for (const QChar c : folded) {
        const unsigned u = c.unicode();
        if (u < 0x80) {
            out.push_back(char(u));
        } else {
            out.push_back(char(0x80 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
}

bool isAsciiText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The key of a name asked for.
std::string keyOf(const QString& name) {
    std::string key;
    if (isAsciiText(name)) {
        key.reserve(size_t(name.size()));
        for (const QChar c : name)
            key.push_back(foldAscii(char(c.unicode())));
    } else {
        appendFoldedKey(key, name.toCaseFolded());
    }
    return key;
}

// Where one key stands in a run of key bytes.
struct KeySpan {
    quint32 at;
    quint32 size;
};

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// The keys of a folder's ordinary files with their number of spellings (a case-sensitive file
// system may hold "A.jpg" and "a.jpg"): an open-addressing table of places in one run of key
// bytes. A QHash of 100,000 names took 4 ms to build, four times the 1,000 tests after it.
class KeySet {
public:
    // Takes the keys as a listing or a scan read them. The table is made on the first question
    // only: most listings (each refresh of the file list) are followed by none.
    void assign(std::string bytes, std::vector<KeySpan> spans) {
        m_bytes = std::move(bytes);
        m_pending = std::move(spans);
        m_entries.clear();
        m_slots.clear();
        m_built = false;
    }

    int count(std::string_view key) {
        build();
        const quint32 e = m_slots[find(key)];
        return e == 0 ? 0 : m_entries[e - 1].count;
    }

    void add(std::string_view key) {
        build();
        if (const quint32 e = m_slots[find(key)]) {
            ++m_entries[e - 1].count;
            return;
        }
        if (2 * (m_entries.size() + 1) > m_slots.size())
            rehash(m_entries.size() + 1);
        const quint32 at = quint32(m_bytes.size());
        m_bytes.append(key);
        insert(find(key), {at, quint32(key.size()), 1});
    }

    // A key whose last spelling went stays in the table with no spellings.
    void remove(std::string_view key) {
        build();
        const quint32 e = m_slots[find(key)];
        if (e != 0 && m_entries[e - 1].count > 0)
            --m_entries[e - 1].count;
    }

private:
    struct Entry {
        quint32 at;
        quint32 size;
        int count;
    };

    std::string_view keyAt(const Entry& e) const {
        return std::string_view(m_bytes).substr(e.at, e.size);
    }
    static size_t hashOf(std::string_view key) { return qHashBits(key.data(), key.size()); }

    // The slot that holds `key`, or the free one where it belongs.
    size_t find(std::string_view key) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            const quint32 e = m_slots[i];
            if (e == 0 || keyAt(m_entries[e - 1]) == key)
                return i;
        }
    }

    void insert(size_t slot, const Entry& entry) {
        m_entries.push_back(entry);
        m_slots[slot] = quint32(m_entries.size());
    }

    // At most half the slots in use keeps the runs short.
    void rehash(size_t entries) {
        size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        m_slots.assign(size, 0);
        const size_t mask = size - 1;
        for (size_t n = 0; n < m_entries.size(); ++n) {
            size_t i = hashOf(keyAt(m_entries[n])) & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = quint32(n + 1);
        }
    }

    void build() {
        if (m_built)
            return;
        m_built = true;
        rehash(m_pending.size());
        m_entries.reserve(m_pending.size());
        for (const KeySpan& s : m_pending) {
            const size_t slot = find(std::string_view(m_bytes).substr(s.at, s.size));
            if (m_slots[slot] != 0)
                ++m_entries[m_slots[slot] - 1].count;
            else
                insert(slot, {s.at, s.size, 1});
        }
        m_pending = {};
    }

    std::string m_bytes;
    std::vector<KeySpan> m_pending; // keys read, not yet in the table
    std::vector<Entry> m_entries;
    std::vector<quint32> m_slots; // entry number + 1; 0 for a free slot
    bool m_built = false;
};

struct FolderCache {
    dev_t dev = 0;
    ino_t ino = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool trusted = false;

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

    KeySet names; // of the ordinary, non-hidden files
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
    std::string keys;
    std::vector<KeySpan> spans;
    const int fd = dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' || entryKind(fd, e) != EntryKind::File)
            continue;
        const size_t at = keys.size();
        if (!appendAsciiKey(keys, e->d_name, std::strlen(e->d_name))) {
            bool undecodable = false;
            appendFoldedKey(keys, decodeEntry(e->d_name, undecodable).toCaseFolded());
        }
        spans.push_back({quint32(at), quint32(keys.size() - at)});
    }
    ::closedir(dir);
    cache.names.assign(std::move(keys), std::move(spans));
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
    return it->names.count(keyOf(name));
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
        for (const QString& name : std::as_const(m_removed))
            it->names.remove(keyOf(name));
        for (const QString& name : std::as_const(m_added))
            it->names.add(keyOf(name));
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

// A listed entry as it is sorted. Its key is in the listing's key bytes, its name in its names.
struct ListedEntry {
    quint64 head[2]; // 16 key bytes after the part all keys share, as numbers; zero past the end
    quint32 keyAt;
    quint32 keySize;
    quint32 nameAt;
};

// `size` bytes of `key` as a number that orders as the bytes do, zero after them.
quint64 headNumber(const char* key, size_t size) {
    quint64 head = 0;
    for (size_t i = 0; i < 8; ++i)
        head = (head << 8) | (i < size ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
}

unsigned headByte(const ListedEntry& e, int pos) {
    return unsigned(e.head[pos / 8] >> (56 - 8 * (pos % 8))) & 0xFF;
}

// Stable radix sort by the 16 head bytes, the last byte first. A comparison sort took a third
// of the time of listing 100,000 names; here a byte position that is the same in every entry
// (most of them, in a folder of numbered pictures) costs no pass at all.
void sortByHead(std::vector<ListedEntry>& entries) {
    constexpr int kPositions = 16;
    std::vector<quint32> counts(kPositions * 256);
    for (const ListedEntry& e : entries) {
        for (int pos = 0; pos < kPositions; ++pos)
            ++counts[size_t(pos) * 256 + headByte(e, pos)];
    }
    std::vector<ListedEntry> scratch(entries.size());
    for (int pos = kPositions - 1; pos >= 0; --pos) {
        quint32* count = &counts[size_t(pos) * 256];
        if (entries.empty() || count[headByte(entries.front(), pos)] == entries.size())
            continue;
        quint32 start = 0;
        for (int b = 0; b < 256; ++b)
            start += std::exchange(count[b], start);
        for (const ListedEntry& e : entries)
            scratch[count[headByte(e, pos)]++] = e;
        entries.swap(scratch);
    }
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
    std::vector<BytePattern> bytePatterns;
    for (const QString& p : std::as_const(patterns))
        bytePatterns.emplace_back(p);

    // The listing reads every name anyway; it leaves them to the existence test as well, so the
    // test right after a listing needs no scan of its own.
    const QByteArray folderPath = folderBytes(folder);
    struct stat folderStat {};
    const bool statted = ::stat(folderPath.constData(), &folderStat) == 0;
    DIR* dir = ::opendir(folderPath.constData());
    if (!dir)
        return {};
    std::string keys;
    std::vector<KeySpan> fileKeys; // every ordinary file, for the existence test
    std::vector<ListedEntry> found;
    std::vector<QString> names;
    size_t shared = 0; // how many bytes all keys of `found` begin with
    bool dot = false;
    bool dotDot = false;
    QStringList undecodable;
    QString name;
    QString folded;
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
        const size_t size = std::strlen(e->d_name);
        const size_t at = keys.size();
        const bool ascii = appendAsciiKey(keys, e->d_name, size);
        bool bad = false;
        if (!ascii) {
            name = decodeEntry(e->d_name, bad);
            folded = name.toCaseFolded();
            appendFoldedKey(keys, folded);
        }
        const std::string_view key(keys.data() + at, keys.size() - at);
        if (!dots && kind == EntryKind::File)
            fileKeys.push_back({quint32(at), quint32(key.size())});

        const bool matched =
            ascii ? std::any_of(bytePatterns.cbegin(), bytePatterns.cend(),
                                [&](const BytePattern& p) { return p.matches(key); })
                  : std::any_of(patterns.cbegin(), patterns.cend(), [&](const QString& p) {
                        return wildcardMatch(QStringView(p), QStringView(folded));
                    });
        if (!matched)
            continue;
        if (dots) {
            (size == 1 ? dot : dotDot) = true;
            continue;
        }
        if (found.empty()) {
            shared = key.size();
        } else {
            const char* first = keys.data() + found.front().keyAt;
            size_t n = 0;
            while (n < shared && n < key.size() && first[n] == key[n])
                ++n;
            shared = n;
        }
        if (ascii)
            name = QString::fromLatin1(e->d_name, qsizetype(size));
        if (bad)
            undecodable.append(name);
        found.push_back({{0, 0}, quint32(at), quint32(key.size()), quint32(names.size())});
        names.push_back(std::move(name));
    }
    ::closedir(dir);

    // "." and ".." first, as the file systems that have an order give them; then by name,
    // letter case ignored, ties in a fixed order: by key, then by name. The bytes all keys
    // begin with decide nothing, so the heads start after them.
    for (ListedEntry& e : found) {
        const char* rest = keys.data() + e.keyAt + shared;
        const size_t restSize = e.keySize - shared;
        e.head[0] = headNumber(rest, restSize);
        e.head[1] = restSize > 8 ? headNumber(rest + 8, restSize - 8) : 0;
    }
    sortByHead(found);
    // Equal heads: keys longer than the head, or names that differ in letter case only.
    const auto tieLess = [&](const ListedEntry& a, const ListedEntry& b) {
        const size_t skip = shared + 16;
        const size_t common = std::min(a.keySize, b.keySize);
        if (common > skip) {
            const int c = std::memcmp(keys.data() + a.keyAt + skip, keys.data() + b.keyAt + skip,
                                      common - skip);
            if (c != 0)
                return c < 0;
        }
        if (a.keySize != b.keySize)
            return a.keySize < b.keySize;
        return QString::compare(names[a.nameAt], names[b.nameAt], Qt::CaseSensitive) < 0;
    };
    for (auto run = found.begin(); run != found.end();) {
        const auto end = std::find_if(run + 1, found.end(), [&](const ListedEntry& e) {
            return e.head[0] != run->head[0] || e.head[1] != run->head[1];
        });
        if (end - run > 1)
            std::sort(run, end, tieLess);
        run = end;
    }

    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        for (const QString& n : std::as_const(undecodable))
            r.undecodable.insert(undecodableKey(folder, n));
        struct stat after {};
        // Only when nothing changed since we began to read: then the names are the folder's
        // names. A listing of the folders alone has not seen the files. The keys move on here,
        // after the sort that needed them.
        if (!onlyFolders && statted && ::stat(folderPath.constData(), &after) == 0 &&
            S_ISDIR(after.st_mode) &&
            nanoseconds(after.st_mtim) == nanoseconds(folderStat.st_mtim) &&
            nanoseconds(after.st_ctim) == nanoseconds(folderStat.st_ctim)) {
            const QString key = folderKey(folder);
            if (!r.folders.contains(key) && r.folders.size() >= kMaxCachedFolders)
                r.folders.clear();
            FolderCache& cache = r.folders[key];
            cache.names.assign(std::move(keys), std::move(fileKeys));
            cache.stamp(after);
        }
    }

    QStringList result;
    result.reserve(qsizetype(found.size()) + 2);
    if (dot)
        result.append(QStringLiteral("."));
    if (dotDot)
        result.append(QStringLiteral(".."));
    for (const ListedEntry& e : found)
        result.append(std::move(names[e.nameAt]));
    return result;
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
