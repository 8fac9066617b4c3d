// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The existence cache: the names of the folders asked about lately, checked against each
// folder's change time. Not for use outside platform/files/.

#include "platform/files/entries.h"
#include "platform/files/namekeys.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

namespace bb::files {

constexpr int kMaxCachedFolders = 32;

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
};

Registry& registry();

// How many ordinary files of `folder` have `name`, letter case ignored. One stat of the folder
// per call; its names are read again only when it changed.
int existingSpellings(const QString& folder, const QString& name);
// Makes the look-up table of the names a listing of `folder` left, while it still holds, so that
// the first existence test need not; a folder not cached or changed since is left alone.
void prepareExistence(const QString& folder);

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

} // namespace bb::files
