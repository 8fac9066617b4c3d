// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/batchfolders.h"

#include "core/exifdate.h"
#include "platform/filereaders.h"
#include "platform/files/openfolder.h"

#include <algorithm>

namespace bb {

namespace {

// Only JPEG files carry an EXIF block that libexif reads; films keep their modification time.
bool hasCaptureTime(const QString& type) {
    return type.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

} // namespace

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
    const bool withCapture = capture && hasCaptureTime(type);
    for (const QString& name : names)
        files.append({name, modificationTimeText(prefix + name),
                      withCapture ? captureTimeOf(prefix + name) : QString()});
    return files;
}

FolderSnapshot snapshotFolder(const QString& folder, const QStringList& types) {
    FolderSnapshot s;
    s.prefix = joinPath(folder, QString());
    s.types = types;
    for (const QString& type : types)
        s.listings.insert(type, listBatchFiles(folder, type, false));
    // Every ordinary file counts for the existence tests, not only the listed types; a subfolder
    // only blocks a rename onto its own name.
    s.files = listMatches(s.prefix);
    s.otherEntries = listMatches(s.prefix, ListFlag::Folders);
    return s;
}

QVector<BatchFile> FolderSnapshot::photos() const {
    QVector<BatchFile> photos;
    for (const QString& type : types) {
        if (hasCaptureTime(type))
            photos += listings.value(type);
    }
    return photos;
}

void FolderSnapshot::setCaptureTimes(const QStringList& times) {
    qsizetype next = 0;
    for (const QString& type : std::as_const(types)) {
        if (!hasCaptureTime(type))
            continue;
        for (BatchFile& f : listings[type])
            f.capture = next < times.size() ? times[next++] : QString();
    }
}

PlannedFolder FolderSnapshot::planned() const {
    return PlannedFolder(files, listings, otherEntries);
}

} // namespace bb
