// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batchjournal.h"
#include "platform/files/journalfile.h"
#include "platform/fileservice.h"

#include <QElapsedTimer>
#include <QString>

namespace bb {

// One batch run's journal in the state folder (core/batchjournal.h holds its format): written
// while the run renames, and afterwards the run's undo record, across restarts too, until it is
// removed. Every record goes to the system at once; the data is synced to the disk at most
// kSyncMs after a record and at the run's end.
class RunJournal {
public:
    static constexpr qint64 kSyncMs = 100;
    // The name ending of journals; one set aside ends differently, so it is never read again.
    static QString suffix() { return QStringLiteral(".journal"); }
    static QString asideSuffix() { return QStringLiteral(".beiseite"); }

    // A new journal of a run in `folder` that sets out to rename `files` files.
    FileResult begin(const QString& folder, int files);
    // An existing journal, locked for this program; `busy` when another program holds it.
    FileResult adopt(const QString& path, bool* busy);
    bool isOpen() const { return m_file.isOpen(); }
    const QString& path() const { return m_file.path(); }

    // Just before the rename of `from` to `to` (names without folder).
    FileResult renaming(const QString& from, const QString& to);
    // The rename written down last did not happen.
    FileResult notDone();
    // The run's end; synced.
    FileResult finish();
    // Undo reverted the rename numbered `index` (journal::Contents::renames).
    FileResult reverted(int index);
    // The start-up question was answered "keep".
    FileResult keep();
    // Synced now, if anything was written since the last sync.
    FileResult sync();

    // The journal as it stands; afterwards records are written after its last whole record.
    journal::Contents read(FileResult* failure = nullptr);
    // The journal is no longer the undo record: the file goes.
    void remove();
    void swap(RunJournal& other);

private:
    FileResult write(const QByteArray& record, bool syncNow);

    JournalFile m_file;
    QElapsedTimer m_sinceSync;
    bool m_unsynced = false;
};

} // namespace bb
