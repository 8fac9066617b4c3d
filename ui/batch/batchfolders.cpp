// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/batchfolders.h"

#include "core/exifdate.h"
#include "platform/filereaders.h"
#include "platform/files/openfolder.h"

#include <algorithm>

namespace bb {

LiveBatchFolder::LiveBatchFolder(const QString& folder, FileOps& fileOps, Log log)
    : m_prefix(joinPath(folder, QString())), m_fileOps(fileOps), m_log(std::move(log)) {}

QVector<BatchFile> LiveBatchFolder::list(const QString& type, bool capture) {
    return listBatchFiles(m_prefix, type, capture);
}

bool LiveBatchFolder::exists(const QString& name) {
    if (!m_names)
        m_names.emplace(listMatches(m_prefix));
    return m_names->contains(name);
}

void LiveBatchFolder::runStarts(int files) {
    if (m_log.runStarts)
        m_log.runStarts(files);
}

BatchFolder::Outcome LiveBatchFolder::rename(const QString& from, const QString& to) {
    Outcome out;
    if (m_log.before) {
        const FileResult logged = m_log.before(from, to);
        if (!logged.ok) {
            out.ok = false;
            out.stop = true;
            out.reason = logged.reason;
            return out;
        }
    }
    const FileResult r = m_fileOps.renameNoReplace(m_prefix + from, m_prefix + to);
    out.ok = r.ok;
    out.taken = r.alreadyExists;
    out.reason = r.reason;
    if (!r.ok && m_log.notDone) {
        const FileResult logged = m_log.notDone();
        if (!logged.ok) {
            out.stop = true;
            out.reason = logged.reason;
        }
    }
    if (m_names) {
        if (r.ok)
            m_names->renamed(from, to);
        else if (r.alreadyExists && !m_names->contains(to))
            m_names->add(to);
    }
    return out;
}

QString captureTimeOf(const QString& path) {
    QByteArray head(kExifHeadBytes, Qt::Uninitialized);
    head.truncate(std::max<qsizetype>(0, readFileStart(path, head.data(), head.size())));
    return exifCaptureTime(head);
}

QVector<BatchFile> listBatchFiles(const QString& folder, const QString& type, bool capture) {
    const QString prefix = joinPath(folder, QString());
    const QStringList names = listMatches(prefix + QStringLiteral("*.") + type);
    QVector<BatchFile> files;
    files.reserve(names.size());
    // Only JPEG files carry an EXIF block that libexif reads; films keep their modification time.
    const bool withCapture =
        capture && type.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
    for (const QString& name : names)
        files.append({name, modificationTimeText(prefix + name),
                      withCapture ? captureTimeOf(prefix + name) : QString()});
    return files;
}

PlannedFolder snapshotFolder(const QString& folder, const QStringList& types, bool capture) {
    QHash<QString, QVector<BatchFile>> listings;
    for (const QString& type : types)
        listings.insert(type, listBatchFiles(folder, type, capture));
    // Every ordinary file counts for the existence tests, not only the listed types; a subfolder
    // only blocks a rename onto its own name.
    const QString prefix = joinPath(folder, QString());
    return PlannedFolder(listMatches(prefix), std::move(listings),
                         listMatches(prefix, ListFlag::Folders));
}

} // namespace bb
