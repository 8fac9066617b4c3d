#pragma once

#include "core/batchrun.h"

#include <QString>
#include <QStringList>

namespace bb {

class FileOps;

// The real folder of a batch run: listings and existence tests of the file services, renames
// through the no-clobber rename.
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
};

// The files of `type` in `folder` as a pass lists them ("*.jpg", letter case ignored, in
// listing order), each with its modification time.
QVector<BatchFile> listBatchFiles(const QString& folder, const QString& type);

// The folder as it stands, copied into memory for a plan of a run over `types`.
PlannedFolder snapshotFolder(const QString& folder, const QStringList& types);

} // namespace bb
