#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class frmBatchrename;

namespace bb {

class DirListBox;
class FileListBox;
struct BatchResult;
struct BatchStep;
struct Services;
struct ViewerState;

// The batch rename of the current folder: the options dialog with its preview, the run, its
// plan ("Alle anzeigen …"), the report of what was not renamed, and the undo of a whole run.
// The main window owns one for the program's life, since the undo record outlives a run.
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

    // The list of every rename the dialog's options give, in a window over the dialog.
    void showPlan();

    // One rename of the last run, as full paths.
    struct Renamed {
        QString from;
        QString to;
    };
    // What Undo reverts: the last run's renames that are not reverted yet.
    const QVector<Renamed>& undoRecord() const { return m_undo; }
    bool canUndo() const { return !m_undo.isEmpty(); }
    // A single rename since: Undo is a single-rename undo again.
    void forgetUndo() { m_undo.clear(); }
    // Asks, then reverts the last run backwards; what cannot be reverted stays for another try.
    void undo();

    // The program is ending: a run whose dialog is shown renames nothing.
    void end() { m_ending = true; }

private:
    struct Progress;
    QString sampleName(const QString& folder) const;
    void stepDone(Progress& progress, const BatchStep& step);
    void report(const BatchResult& result);
    void closeDialog(frmBatchrename* dialog);

    const Services& m_services;
    ViewerState& m_viewer;
    DirListBox* m_folder;
    FileListBox* m_files;
    std::function<frmBatchrename*()> m_dialog;
    QVector<Renamed> m_undo;
    bool m_ending = false;
};

} // namespace bb
