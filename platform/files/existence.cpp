#include "platform/files/existence.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace bb {

using namespace files;

Registry& files::registry() {
    static Registry r;
    return r;
}

namespace {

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

} // namespace

int files::existingSpellings(const QString& folder, const QString& name) {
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

} // namespace bb
