// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/existence.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

// The listing reads folders from the system directly instead of through QDir: Qt 6.4's QDir
// leaves out names that are not valid UTF-8.

namespace bb {

using namespace files;

namespace {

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

// Whether the folder is still as `before` saw it (`after` is how it stands): what a read made
// between the two holds for it.
bool unchangedSince(const QByteArray& folder, const struct stat& before, struct stat& after) {
    return ::stat(folder.constData(), &after) == 0 && S_ISDIR(after.st_mode) &&
           nanoseconds(after.st_mtim) == nanoseconds(before.st_mtim) &&
           nanoseconds(after.st_ctim) == nanoseconds(before.st_ctim);
}

// The ordinary files one read of a folder saw, kept for the listing that follows it.
struct KeptFiles {
    bool valid = false;
    QString folder; // folder key
    FolderCache stamp;
    std::string names; // each name's bytes and a NUL
    std::vector<quint32> starts;

    void add(const char* name) {
        starts.push_back(quint32(names.size()));
        names.append(name);
        names.push_back('\0');
    }
};

QMutex& keptMutex() {
    static QMutex m;
    return m;
}
KeptFiles& keptFiles() {
    static KeptFiles k;
    return k;
}

void keepFiles(const QString& folder, const struct stat& st, KeptFiles files) {
    files.valid = true;
    files.folder = folder;
    files.stamp.stamp(st);
    QMutexLocker lock(&keptMutex());
    keptFiles() = std::move(files);
}

// The kept files of `folder` when it has not changed since; taken once.
KeptFiles takeKeptFiles(const QString& folder, const struct stat& st) {
    QMutexLocker lock(&keptMutex());
    KeptFiles k = std::exchange(keptFiles(), KeptFiles());
    if (!k.valid || k.folder != folder || !k.stamp.matches(st))
        return {};
    return k;
}

QStringList listFolder(const QString& pattern, ListFlag flags);
QStringList listFolder(const QString& pattern, ListFlag flags, std::vector<bool>* folders);

// Listings of one folder made ahead of need on a thread of their own; each is taken once, by the
// same listing asked for later, while the folder is as it was when they were made. The thread
// holds its own reference, so the listings may outlive their takers.
struct AheadListings {
    std::vector<std::pair<QString, ListFlag>> asked;
    QByteArray path;         // of the folder, the first listing's
    std::vector<bool> taken; // guarded by keptMutex()

    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool valid = false; // the folder did not change while they were made
    FolderCache stamp;
    std::vector<QStringList> results;
    std::function<void()> whenDone; // guarded by `mutex`

    void make(const std::function<void()>& hold) {
        if (hold)
            hold();
        struct stat before {};
        struct stat after {};
        const bool statted = ::stat(path.constData(), &before) == 0;
        std::vector<QStringList> made;
        for (const auto& [pattern, flags] : asked)
            made.push_back(listFolder(pattern, flags));
        const bool unchanged = statted && unchangedSince(path, before, after);
        std::unique_lock<std::mutex> lock(mutex);
        results = std::move(made);
        valid = unchanged;
        if (unchanged)
            stamp.stamp(after);
        done = true;
        doneChanged.notify_all();
        if (whenDone)
            std::exchange(whenDone, nullptr)();
        lock.unlock();
        // Start-up's first existence test (of the settings file) may ask about this folder; its
        // table is made while the window takes the listings.
        prepareExistence(splitPath(asked.front().first).folder);
    }
};

std::shared_ptr<AheadListings>& aheadSlot() {
    static std::shared_ptr<AheadListings> slot;
    return slot;
}

std::function<void()>& aheadHold() {
    static std::function<void()> hold;
    return hold;
}

// The thread making the listings ahead is waited for when the process ends, before the tables
// it fills are gone (they were made before this holder, so they go after it).
struct AheadThread {
    std::thread thread;
    ~AheadThread() {
        if (thread.joinable())
            thread.join();
    }
};

// The listing of `pattern` with `flags` made ahead, when its folder is as it was then.
std::optional<QStringList> takeAheadListing(const QString& pattern, ListFlag flags) {
    std::shared_ptr<AheadListings> ahead;
    size_t index = 0;
    {
        QMutexLocker lock(&keptMutex());
        std::shared_ptr<AheadListings>& slot = aheadSlot();
        if (!slot)
            return std::nullopt;
        const auto& asked = slot->asked;
        const auto it = std::find(asked.cbegin(), asked.cend(), std::make_pair(pattern, flags));
        index = size_t(it - asked.cbegin());
        if (it == asked.cend() || slot->taken[index])
            return std::nullopt;
        slot->taken[index] = true;
        ahead = slot;
        if (std::all_of(slot->taken.cbegin(), slot->taken.cend(), [](bool t) { return t; }))
            slot.reset();
    }
    std::unique_lock<std::mutex> lock(ahead->mutex);
    ahead->doneChanged.wait(lock, [&] { return ahead->done; });
    struct stat now {};
    if (!ahead->valid || ::stat(ahead->path.constData(), &now) != 0 || !ahead->stamp.matches(now))
        return std::nullopt;
    return std::move(ahead->results[index]);
}

} // namespace

void listAhead(const std::vector<std::pair<QString, ListFlag>>& listings) {
    if (listings.empty())
        return;
    auto ahead = std::make_shared<AheadListings>();
    ahead->asked = listings;
    ahead->taken.assign(listings.size(), false);
    ahead->path = folderBytes(splitPath(listings.front().first).folder);
    // Everything the thread uses is made before its holder, so it is gone only after the join.
    keptMutex();
    keptFiles();
    aheadSlot();
    registry();
    static AheadThread holder;
    if (holder.thread.joinable())
        holder.thread.join();
    QMutexLocker lock(&keptMutex());
    aheadSlot() = ahead;
    try {
        holder.thread = std::thread([ahead, hold = aheadHold()] { ahead->make(hold); });
    } catch (const std::system_error&) {
        aheadSlot().reset(); // no thread to be had: the listings read the folder themselves
    }
}

int listingsAheadUntaken() {
    QMutexLocker lock(&keptMutex());
    const std::shared_ptr<AheadListings>& slot = aheadSlot();
    return slot ? int(std::count(slot->taken.cbegin(), slot->taken.cend(), false)) : 0;
}

bool whenListedAhead(const QString& pattern, ListFlag flags, std::function<void()> done) {
    QMutexLocker lock(&keptMutex());
    const std::shared_ptr<AheadListings>& slot = aheadSlot();
    if (!slot)
        return false;
    const auto& asked = slot->asked;
    const auto it = std::find(asked.cbegin(), asked.cend(), std::make_pair(pattern, flags));
    if (it == asked.cend() || slot->taken[size_t(it - asked.cbegin())])
        return false;
    std::lock_guard<std::mutex> made(slot->mutex);
    if (slot->done)
        return false;
    slot->whenDone = std::move(done);
    return true;
}

void forgetListedAhead() {
    QMutexLocker lock(&keptMutex());
    if (const std::shared_ptr<AheadListings>& slot = aheadSlot()) {
        std::lock_guard<std::mutex> made(slot->mutex);
        slot->whenDone = nullptr;
    }
}

void setListAheadHold(std::function<void()> hold) {
    aheadHold() = std::move(hold);
}

QStringList listMatches(const QString& pattern, ListFlag flags) {
    if (std::optional<QStringList> made = takeAheadListing(pattern, flags))
        return *std::move(made);
    return listFolder(pattern, flags);
}

namespace {

// The name patterns of a listing, case-folded, each also as bytes for the keys of ASCII names.
struct NamePatterns {
    QStringList folded;
    std::vector<BytePattern> bytes;

    bool matches(std::string_view key, bool ascii, const QString& foldedName) const {
        if (ascii) {
            return std::any_of(bytes.cbegin(), bytes.cend(),
                               [&](const BytePattern& p) { return p.matches(key); });
        }
        return std::any_of(folded.cbegin(), folded.cend(), [&](const QString& p) {
            return wildcardMatch(QStringView(p), QStringView(foldedName));
        });
    }
};

// The patterns of the name part of a listing's pattern ("*.jpg;*.gif"); none when it has none.
std::optional<NamePatterns> parsePatterns(const QString& namePart) {
    NamePatterns patterns;
    if (namePart.isEmpty()) {
        patterns.folded.append(QStringLiteral("*"));
    } else {
        for (const QString& p : namePart.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" means every name, also one without a dot.
            patterns.folded.append(p == QLatin1String("*.*") ? QStringLiteral("*")
                                                             : p.toCaseFolded());
        }
    }
    if (patterns.folded.isEmpty())
        return std::nullopt;
    for (const QString& p : std::as_const(patterns.folded))
        patterns.bytes.emplace_back(p);
    return patterns;
}

// Appends the key of the entry name `bytes` (`size` bytes) to `keys`. A name beyond ASCII is
// decoded into `name` and folded into `folded` on the way; true for an ASCII name, which is
// neither.
bool appendEntryKey(std::string& keys, const char* bytes, size_t size, QString& name,
                    QString& folded) {
    if (appendAsciiKey(keys, bytes, size))
        return true;
    name = decodeEntry(bytes);
    folded = name.toCaseFolded();
    appendFoldedKey(keys, folded);
    return false;
}

// One read of a folder: the entries the patterns match with their keys and names, and the key
// of every ordinary file for the existence test.
class FolderRead {
public:
    FolderRead(const NamePatterns& namePatterns, ListFlag flags)
        : patterns(namePatterns), withFolders(flags == ListFlag::WithFolders),
          onlyFolders(flags == ListFlag::Folders) {}

    const NamePatterns& patterns;
    const bool withFolders;
    const bool onlyFolders;

    std::string keys;
    std::vector<KeySpan> fileKeys; // every ordinary file, for the existence test
    std::vector<ListedEntry> found;
    std::vector<QString> names;
    std::vector<bool> folder; // by the entries of `names`
    size_t shared = 0;        // how many bytes all keys of `found` begin with
    bool dot = false;
    bool dotDot = false;
    KeptFiles seen; // the files a listing of the subfolders passes over

    // Reads the folder at `path`, or takes the files a listing of its subfolders just saw while
    // it is as `folderStat` saw it; false when the folder cannot be read.
    bool read(const QByteArray& path, const QString& cacheKey, const struct stat* folderStat) {
        KeptFiles kept;
        if (!withFolders && !onlyFolders && folderStat)
            kept = takeKeptFiles(cacheKey, *folderStat);
        if (kept.valid) {
            readKept(kept);
            return true;
        }
        DIR* dir = ::opendir(path.constData());
        if (!dir)
            return false;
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
            if (onlyFolders && kind == EntryKind::File)
                seen.add(e->d_name);
            visit(e->d_name, kind, dots);
        }
        ::closedir(dir);
        return true;
    }

private:
    QString m_name;
    QString m_folded;

    void readKept(const KeptFiles& kept) {
        // Their number and length are known: room once, instead of growing through copies.
        keys.reserve(kept.names.size());
        fileKeys.reserve(kept.starts.size());
        found.reserve(kept.starts.size());
        names.reserve(kept.starts.size());
        for (const quint32 start : kept.starts)
            visit(kept.names.data() + start, EntryKind::File, false);
    }

    void visit(const char* entryName, EntryKind kind, bool dots) {
        if (kind == EntryKind::Folder ? !(withFolders || onlyFolders) : onlyFolders)
            return;
        const size_t size = std::strlen(entryName);
        const size_t at = keys.size();
        const bool ascii = appendEntryKey(keys, entryName, size, m_name, m_folded);
        const std::string_view key(keys.data() + at, keys.size() - at);
        if (!dots && kind == EntryKind::File)
            fileKeys.push_back({quint32(at), quint32(key.size())});
        if (!patterns.matches(key, ascii, m_folded))
            return;
        if (dots) {
            (size == 1 ? dot : dotDot) = true;
            return;
        }
        shareWith(key);
        if (ascii)
            m_name = QString::fromLatin1(entryName, qsizetype(size));
        found.push_back({{0, 0}, quint32(at), quint32(key.size()), quint32(names.size())});
        names.push_back(std::move(m_name));
        folder.push_back(kind == EntryKind::Folder);
    }

    // Narrows `shared` to the bytes `key` has in common with the keys found so far.
    void shareWith(std::string_view key) {
        if (found.empty()) {
            shared = key.size();
            return;
        }
        const char* first = keys.data() + found.front().keyAt;
        size_t n = 0;
        while (n < shared && n < key.size() && first[n] == key[n])
            ++n;
        shared = n;
    }
};

// By name, letter case ignored, ties in a fixed order: by key, then by name. The bytes all keys
// begin with decide nothing, so the heads start after them.
void sortFound(FolderRead& read) {
    const std::string& keys = read.keys;
    const size_t shared = read.shared;
    for (ListedEntry& e : read.found) {
        const char* rest = keys.data() + e.keyAt + shared;
        const size_t restSize = e.keySize - shared;
        e.head[0] = headNumber(rest, restSize);
        e.head[1] = restSize > 8 ? headNumber(rest + 8, restSize - 8) : 0;
    }
    sortByHead(read.found);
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
        return QString::compare(read.names[a.nameAt], read.names[b.nameAt], Qt::CaseSensitive) < 0;
    };
    std::vector<ListedEntry>& found = read.found;
    for (auto run = found.begin(); run != found.end();) {
        const auto end = std::find_if(run + 1, found.end(), [&](const ListedEntry& e) {
            return e.head[0] != run->head[0] || e.head[1] != run->head[1];
        });
        if (end - run > 1)
            std::sort(run, end, tieLess);
        run = end;
    }
}

// The listing reads every name anyway; it leaves them to the existence test as well, so the test
// right after a listing needs no scan of its own. Only when nothing changed since we began to
// read (`before`; null when it could not be had): then the names are the folder's names. A
// listing of the folders alone has not seen the files; it keeps the files it passed over for the
// listing of the files that follows. The keys move on here, after the sort that needed them.
void publishRead(const QString& cacheKey, const QByteArray& path, const struct stat* before,
                 FolderRead& read) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    struct stat after {};
    if (!before || !unchangedSince(path, *before, after))
        return;
    if (read.onlyFolders) {
        keepFiles(cacheKey, after, std::move(read.seen));
        return;
    }
    if (!r.folders.contains(cacheKey) && r.folders.size() >= kMaxCachedFolders)
        r.folders.clear();
    FolderCache& cache = r.folders[cacheKey];
    cache.names.assign(std::move(read.keys), std::move(read.fileKeys));
    cache.stamp(after);
}

// "." and ".." first, as the file systems that have an order give them; then the sorted names.
QStringList listedNames(FolderRead& read) {
    QStringList result;
    result.reserve(qsizetype(read.found.size()) + 2);
    if (read.dot)
        result.append(QStringLiteral("."));
    if (read.dotDot)
        result.append(QStringLiteral(".."));
    for (const ListedEntry& e : read.found)
        result.append(std::move(read.names[e.nameAt]));
    return result;
}

// A listing in steps: the patterns, one read of the folder (keys made on the way), the sort,
// what the read saw handed on to the existence test, the names; `folders` gets which of them
// are folders when it is given.
QStringList listFolder(const QString& pattern, ListFlag flags, std::vector<bool>* folders) {
    const SplitPath split = splitPath(pattern);
    const std::optional<NamePatterns> patterns = parsePatterns(split.name);
    if (!patterns || pattern.contains(QChar(0)))
        return {};
    const QByteArray folderPath = folderBytes(split.folder);
    struct stat folderStat {};
    const struct stat* before =
        ::stat(folderPath.constData(), &folderStat) == 0 ? &folderStat : nullptr;
    // A folder change lists the subfolders, then the files: the second listing takes the files
    // the first one saw, while the folder is as it was then, instead of reading it again.
    const QString cacheKey = folderKey(split.folder);
    FolderRead read(*patterns, flags);
    if (!read.read(folderPath, cacheKey, before))
        return {};
    sortFound(read);
    if (folders) {
        folders->clear();
        folders->reserve(read.found.size() + 2);
        folders->insert(folders->end(), size_t(read.dot) + size_t(read.dotDot), true);
        for (const ListedEntry& e : read.found)
            folders->push_back(read.folder[e.nameAt]);
    }
    publishRead(cacheKey, folderPath, before, read);
    return listedNames(read);
}

QStringList listFolder(const QString& pattern, ListFlag flags) {
    return listFolder(pattern, flags, nullptr);
}

} // namespace

QStringList listWithFolders(const QString& pattern, std::vector<bool>& folders) {
    return listFolder(pattern, ListFlag::WithFolders, &folders);
}

bool listedByPattern(const QString& name, const QString& patterns) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QChar(0)))
        return false; // hidden, or no name at all
    const QString folded = name.toCaseFolded();
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("*.*") ||
            wildcardMatch(QStringView(p.toCaseFolded()), QStringView(folded)))
            return true;
    }
    return false;
}

bool listedBefore(const QString& a, const QString& b) {
    // The listing's order: the keys' bytes, a shorter key first, then the names themselves.
    const std::string ka = keyOf(a);
    const std::string kb = keyOf(b);
    if (ka != kb)
        return ka < kb;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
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

} // namespace bb
