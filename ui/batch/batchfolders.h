// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batchrun.h"
#include "platform/fileservice.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace bb {

// The real folder of a batch run: listings of the file services and renames through the
// no-clobber rename. The existence tests ask the folder's names as one listing read them at the
// first test, kept in step with the run's renames: a stat of the folder for each of them made
// the run cost twice what the renames cost. A name another program takes meanwhile is refused
// by the rename, so it costs a retry, never a file; one that another program frees counts as
// taken until the run ends.
class LiveBatchFolder : public BatchFolder {
public:
    // What the run writes down around each rename (names without folder): `before` runs just
    // before it, and a failure there stops the run without renaming; `notDone` runs after a
    // rename that did not happen.
    struct Log {
        std::function<void(int files)> runStarts;
        std::function<FileResult(const QString& from, const QString& to)> before;
        std::function<FileResult()> notDone;
    };

    // `folder` without a final separator or with one.
    LiveBatchFolder(const QString& folder, FileOps& fileOps, Log log = {});

    QVector<BatchFile> list(const QString& type, bool capture) override;
    bool exists(const QString& name) override;
    void runStarts(int files) override;
    Outcome rename(const QString& from, const QString& to) override;

private:
    QString m_prefix; // the folder with its separator
    FileOps& m_fileOps;
    Log m_log;
    std::optional<FolderNames> m_names;
};

// The files of `type` in `folder` as a pass lists them ("*.jpg", letter case ignored, in
// listing order), each with its modification time and, with `capture`, its capture time.
QVector<BatchFile> listBatchFiles(const QString& folder, const QString& type, bool capture);

// The EXIF capture time of the file at `path` as Zeitstempeltext; "" when it has none.
QString captureTimeOf(const QString& path);

// The folder as it stands, copied into memory for a plan of a run over some types: the names
// of its ordinary files, each type's listing with the modification times, the names of its
// other entries. The capture times are read apart (photos(), setCaptureTimes()), on a
// thread of their own, since that means reading every photo.
struct FolderSnapshot {
    QString prefix; // the folder with its separator
    QStringList types;
    QStringList files;
    QHash<QString, QVector<BatchFile>> listings;
    QStringList otherEntries;

    // The photos a run by capture time asks for one (names without folder), in the run's order.
    QVector<BatchFile> photos() const;
    // Their capture times, in that order, as the run's listing reads them.
    void setCaptureTimes(const QStringList& times);
    PlannedFolder planned() const;
};

// The folder's files and the listings of `types` as a run over them lists them.
FolderSnapshot snapshotFolder(const QString& folder, const QStringList& types);

} // namespace bb
