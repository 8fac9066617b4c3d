// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/runjournal.h"

#include "platform/files/namebytes.h"

#include <QCoreApplication>
#include <QDateTime>

#include <utility>

#include <unistd.h>

namespace bb {

FileResult RunJournal::begin(const QString& folder, int files) {
    FileResult made = makeStateFolder();
    if (!made.ok)
        return made;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Start time and process in the name: several copies of the program may run at once, and the
    // names sort by age.
    const QString path =
        joinPath(stateFolder(), QStringLiteral("stapel-%1-%2%3")
                                    .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmsszzz")))
                                    .arg(::getpid())
                                    .arg(suffix()));
    // The folder as the user reads it, without a final separator.
    QString bare = folder;
    while (bare.size() > 1 && bare.endsWith(folderSeparator()))
        bare.chop(1);
    RunJournal fresh;
    FileResult result = fresh.m_file.create(path);
    // Synced with the records that follow: a disk sync costs as much as a hundred renames.
    if (result.ok)
        result =
            fresh.write(journal::start(now.toMSecsSinceEpoch(), files, nameToBytes(bare)), false);
    if (!result.ok) {
        fresh.remove();
        return result;
    }
    swap(fresh);
    return result;
}

FileResult RunJournal::adopt(const QString& path, bool* busy) {
    m_unsynced = false;
    return m_file.open(path, busy);
}

FileResult RunJournal::write(const QByteArray& record, bool syncNow) {
    FileResult result = m_file.append(record);
    if (!result.ok)
        return result;
    if (!m_unsynced)
        m_sinceSync.start();
    m_unsynced = true;
    if (syncNow || m_sinceSync.elapsed() >= kSyncMs)
        result = sync();
    return result;
}

FileResult RunJournal::sync() {
    if (!m_unsynced)
        return FileResult::success();
    m_unsynced = false;
    return m_file.sync();
}

FileResult RunJournal::renaming(const QString& from, const QString& to) {
    return write(journal::rename(nameToBytes(from), nameToBytes(to)), false);
}

FileResult RunJournal::notDone() {
    return write(journal::notDone(), false);
}

FileResult RunJournal::finish() {
    return write(journal::end(), true);
}

FileResult RunJournal::reverted(int index) {
    return write(journal::reverted(index), false);
}

FileResult RunJournal::keep() {
    return write(journal::kept(), true);
}

journal::Contents RunJournal::read(FileResult* failure) {
    journal::Contents c = journal::parse(m_file.readAll(failure));
    // What follows the last whole record (a torn record, the zeros of room made ahead) goes,
    // so that records written now follow it.
    if (!c.damaged && (!failure || failure->ok) && c.length != m_file.length()) {
        const FileResult cut = m_file.setLength(c.length);
        if (failure && !cut.ok)
            *failure = cut;
    }
    return c;
}

void RunJournal::remove() {
    if (!m_file.isOpen())
        return;
    // Removed while still locked, so no other copy of the program takes it up in between.
    ::unlink(nameToBytes(m_file.path()).constData());
    m_file.discard();
    m_unsynced = false;
}

void RunJournal::swap(RunJournal& other) {
    m_file.swap(other.m_file);
    std::swap(m_sinceSync, other.m_sinceSync);
    std::swap(m_unsynced, other.m_unsynced);
}

} // namespace bb
