#include "ui/batch/batchfolders.h"

#include "platform/fileservice.h"

namespace bb {

LiveBatchFolder::LiveBatchFolder(const QString& folder, FileOps& fileOps)
    : m_prefix(joinPath(folder, QString())), m_fileOps(fileOps) {}

QVector<BatchFile> LiveBatchFolder::list(const QString& type) {
    return listBatchFiles(m_prefix, type);
}

bool LiveBatchFolder::exists(const QString& name) {
    if (!m_names)
        m_names.emplace(listMatches(m_prefix));
    return m_names->contains(name);
}

BatchFolder::Outcome LiveBatchFolder::rename(const QString& from, const QString& to) {
    const FileResult r = m_fileOps.renameNoReplace(m_prefix + from, m_prefix + to);
    Outcome out;
    out.ok = r.ok;
    out.taken = r.alreadyExists;
    out.reason = r.reason;
    if (m_names) {
        if (r.ok)
            m_names->renamed(from, to);
        else if (r.alreadyExists && !m_names->contains(to))
            m_names->add(to);
    }
    return out;
}

QVector<BatchFile> listBatchFiles(const QString& folder, const QString& type) {
    const QString prefix = joinPath(folder, QString());
    const QStringList names = listMatches(prefix + QStringLiteral("*.") + type);
    QVector<BatchFile> files;
    files.reserve(names.size());
    for (const QString& name : names)
        files.append({name, modificationTimeText(prefix + name)});
    return files;
}

PlannedFolder snapshotFolder(const QString& folder, const QStringList& types) {
    QHash<QString, QVector<BatchFile>> listings;
    for (const QString& type : types)
        listings.insert(type, listBatchFiles(folder, type));
    // Every ordinary file counts for the existence tests, not only the listed types; a subfolder
    // only blocks a rename onto its own name.
    const QString prefix = joinPath(folder, QString());
    return PlannedFolder(listMatches(prefix), std::move(listings),
                         listMatches(prefix, ListFlag::Folders));
}

} // namespace bb
