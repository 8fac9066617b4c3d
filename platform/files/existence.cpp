// SPDX-License-Identifier: GPL-3.0-or-later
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
            appendFoldedKey(keys, decodeEntry(e->d_name).toCaseFolded());
        }
        spans.push_back({quint32(at), quint32(keys.size() - at)});
    }
    ::closedir(dir);
    cache.names.assign(std::move(keys), std::move(spans));
    cache.stamp(st);
    return true;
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

void files::prepareExistence(const QString& folder) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.folders.find(folderKey(folder));
    struct stat st {};
    if (it != r.folders.end() && it->trusted && ::stat(folderBytes(folder).constData(), &st) == 0 &&
        it->matches(st))
        it->names.prepare();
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

} // namespace bb
