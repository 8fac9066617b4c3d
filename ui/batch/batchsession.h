// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/batch/capturereader.h"
#include "ui/batch/runjournal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class frmBatchrename;

namespace bb {

class DirListBox;
class FileListBox;
struct BatchOptions;
struct BatchResult;
struct BatchStep;
struct Services;
struct ViewerState;

// The batch rename of the current folder: the options dialog with its preview, the run, its
// plan ("Alle anzeigen …"), the report of what was not renamed, and the undo of a whole run.
// The undo record is the run's journal in the state folder (runjournal.h), written before each
// rename, so a run cut off by a crash can be undone after a restart, and a finished run stays
// undoable across restarts until a later run or a single rename takes Undo over. The main
// window owns one session for the program's life.
class BatchSession : public QObject {
    Q_OBJECT
public:
    // `folder` is the folder list whose folder is renamed in, `files` the file list that follows
    // the run; `dialog` gives the options dialog, making one, hidden with its design values, when
    // there is none. `services` and `viewer` outlive the session.
    BatchSession(const Services& services, ViewerState& viewer, DirListBox* folder,
                 FileListBox* files, std::function<frmBatchrename*()> dialog,
                 QObject* parent = nullptr);
    ~BatchSession() override;

    // The whole run: a sample and its preview, the dialog shown modally, and after "OK" the
    // renames, the file list refreshed, the report. "Abbrechen" renames nothing.
    void run();

    // The new name of `altername`, a file of the current folder (name with its extension,
    // without folder), composed with the dialog's options; writes `datumtext`.
    QString newName(const QString& altername);

    // The list of every rename the dialog's options give, in a window over the dialog. The
    // photos' capture times are read beside the window's thread.
    void showPlan();
    // Tests: how a photo's capture time is read, for the plan and the preview (to count where
    // it runs). bb::captureTimeOf unless set.
    void setCaptureRead(CaptureRead read) { m_captureRead = std::move(read); }

    // One rename of the last run, as full paths, and its number in the run's journal.
    struct Renamed {
        QString from;
        QString to;
        int index = 0;
    };
    // What Undo reverts: the last run's renames that are not reverted yet.
    const QVector<Renamed>& undoRecord() const { return m_undo; }
    bool canUndo() const { return !m_undo.isEmpty(); }
    // A single rename since: Undo is a single-rename undo again, and the journal goes.
    void forgetUndo();
    // Asks, then reverts the last run backwards; what cannot be reverted stays for another try.
    void undo();
    // At start-up: takes up the journals earlier runs of the program left. A run that was cut
    // off is offered for undo at once; "Abbrechen" keeps it as the undo record, as a finished
    // run's journal is kept. A damaged journal, or one of a folder that is gone, is reported
    // and set aside, never acted on.
    void resumeJournals();
    // The journal of the undo record; not open when there is none.
    const RunJournal& journal() const { return m_journal; }

    // The program is ending: a run whose dialog is shown renames nothing.
    void end() { m_ending = true; }

private:
    struct Progress;
    QString sampleName(const QString& folder) const;
    void stepDone(Progress& progress, const BatchStep& step);
    void report(const BatchResult& result);
    void closeDialog(frmBatchrename* dialog);
    // The sample's time the name takes: its capture time with "Aufnahmedatum (EXIF)" ticked,
    // where it has one, else its modification time.
    QString timeFor(const QString& path, const BatchOptions& options) const;
    void takeUndoFrom(RunJournal& journal, const journal::Contents& contents);
    void revertPending();
    // Resumes one journal; false when it was no undo record to keep.
    bool resumeJournal(const QString& path, bool superseded);
    void setAside(RunJournal& journal, const QString& why);

    const Services& m_services;
    ViewerState& m_viewer;
    DirListBox* m_folder;
    FileListBox* m_files;
    std::function<frmBatchrename*()> m_dialog;
    CaptureRead m_captureRead;
    RunJournal m_journal;
    QVector<Renamed> m_undo; // the journal's renames not reverted yet
    bool m_ending = false;
};

} // namespace bb
