#pragma once

#include "core/batchrun.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace bb {

class FileOps;

// The real folder of a batch run: listings of the file services and renames through the
// no-clobber rename. The existence tests ask the folder's names as one listing read them at the
// first test, kept in step with the run's renames: a stat of the folder for each of them made
// the run cost twice what the renames cost. A name another program takes meanwhile is refused
// by the rename, so it costs a retry, never a file; one that another program frees counts as
// taken until the run ends.
class LiveBatchFolder : public BatchFolder {
public:
    // `folder` without a final separator or with one.
    LiveBatchFolder(const QString& folder, FileOps& fileOps);

    QVector<BatchFile> list(const QString& type) override;
    bool exists(const QString& name) override;
    Outcome rename(const QString& from, const QString& to) override;

private:
    QString m_prefix; // the folder with its separator
    FileOps& m_fileOps;
    std::optional<FolderNames> m_names;
};

// The files of `type` in `folder` as a pass lists them ("*.jpg", letter case ignored, in
// listing order), each with its modification time.
QVector<BatchFile> listBatchFiles(const QString& folder, const QString& type);

// The folder as it stands, copied into memory for a plan of a run over `types`.
PlannedFolder snapshotFolder(const QString& folder, const QStringList& types);

} // namespace bb
