// SPDX-License-Identifier: GPL-3.0-or-later
// Batch rename of the current folder: the options dialog, the run, its plan and its undo.
#include "ui/batch/batchsession.h"

#include "core/batchrun.h"
#include "platform/clock.h"
#include "platform/files/journalfile.h"
#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "platform/visibletext.h"
#include "ui/batch/batchfolders.h"
#include "ui/batch/capturereader.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/waitcursor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace bb {

namespace {

const QString kBatchTitle = QStringLiteral("Automatische Umbenennung");

// Often enough to show progress, rarely enough that a big folder is not read again per file:
// about every 100 ms, and never more than a tenth of the run's time spent reading the list.
constexpr double kRefreshSeconds = 0.1;
constexpr double kRefreshShare = 0.1;

// A message box stays readable: the first lines, and how many more there are.
constexpr int kReportLines = 25;

// The lines of a report are broken by the line separator: the message box shows a line end as
// its visible sign ("␊"), since a line end inside a file name must be seen, not obeyed.
constexpr QChar kLineBreak = QChar::LineSeparator;

QString listed(const QStringList& lines) {
    QStringList shown = lines.mid(0, kReportLines);
    if (lines.size() > kReportLines)
        shown << QStringLiteral("… und %1 weitere").arg(lines.size() - kReportLines);
    return shown.join(kLineBreak);
}

} // namespace

// One run as it goes: its journal, whether it took Undo over yet, and when the file list was
// last read.
struct BatchSession::Progress {
    RunJournal journal;
    bool tookOver = false;
    double refreshed = 0; // seconds of the clock
    double interval = kRefreshSeconds;
};

BatchSession::BatchSession(const Services& services, ViewerState& viewer, DirListBox* folder,
                           FileListBox* files, std::function<frmBatchrename*()> dialog,
                           QObject* parent)
    : QObject(parent), m_services(services), m_viewer(viewer), m_folder(folder), m_files(files),
      m_dialog(std::move(dialog)), m_captureRead(captureTimeOf) {}

BatchSession::~BatchSession() = default;

QString BatchSession::timeFor(const QString& path, const BatchOptions& options) const {
    // As the run's listing: only JPEG files are asked for a capture time.
    if (options.exifDatum && path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        const QString capture = m_captureRead(path);
        if (!capture.isEmpty())
            return capture;
    }
    return modificationTimeText(path);
}

QString BatchSession::newName(const QString& altername) {
    const BatchOptions options = m_dialog()->options();
    const QString folder = joinPath(m_folder->path(), QString());
    const NewName nn =
        neuerNameRechnen(altername, options, timeFor(folder + altername, options),
                         [&](const QString& name) { return fileExists(folder + name); });
    m_viewer.datumtext = nn.datumtext;
    return nn.name;
}

QString BatchSession::sampleName(const QString& folder) const {
    // The type boxes play no part here: a photo if there is one, else a film.
    for (const QString& type :
         {QStringLiteral("jpg"), QStringLiteral("mpg"), QStringLiteral("mov")}) {
        PatternListing listing;
        const QString sample = listing.first(folder + QStringLiteral("*.") + type);
        if (!sample.isEmpty())
            return sample;
    }
    return QString();
}

void BatchSession::run() {
    const QString folder = joinPath(m_folder->path(), QString());
    const QString sample = sampleName(folder);
    if (sample.isEmpty()) {
        m_services.prompts->messageBox(QStringLiteral("Keine Dateien zum Umbenennen gefunden"),
                                       kBatchTitle, PromptButtons::Ok);
        return;
    }

    QPointer<frmBatchrename> dialog = m_dialog();
    dialog->Vorher->setText(sample);
    dialog->Nachher->setText(newName(sample));
    dialog->geaendert->setText(modificationTimeText(folder + sample));
    // The time shown follows "Aufnahmedatum (EXIF)".
    dialog->zeitstempelText = [this, folder](const QString& name, const BatchOptions& options) {
        return timeFor(folder + name, options);
    };
    m_viewer.paused = 0;
    // The system makes the hourglass on its first showing, which costs a display a millisecond;
    // made now, while the dialog opens, it is ready when "OK" starts the run.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    dialog->exec();
    if (m_ending || !dialog)
        return;
    if (dialog->isClosed()) {
        // "Abbrechen" or the close button: the settings are lost.
        closeDialog(dialog);
        return;
    }
    if (m_viewer.paused != -1)
        return;

    const BatchOptions options = dialog->options();
    Progress progress;
    int files = 0;
    LiveBatchFolder::Log log;
    log.runStarts = [&](int n) { files = n; };
    // The journal is made at the first rename, so a run that renames nothing leaves the undo
    // record as it was. No rename happens before its record is with the system.
    log.before = [&](const QString& from, const QString& to) {
        FileResult r = progress.journal.isOpen() ? FileResult::success()
                                                 : progress.journal.begin(folder, files);
        if (r.ok)
            r = progress.journal.renaming(from, to);
        if (!r.ok)
            r.reason = QStringLiteral("Die Aufzeichnung für Undo in ") + stateFolder() +
                       QStringLiteral(" kann nicht geschrieben werden. ") + r.reason;
        return r;
    };
    log.notDone = [&] { return progress.journal.notDone(); };
    LiveBatchFolder live(folder, *m_services.fileOps, log);
    progress.refreshed = m_services.clock->now();
    std::optional<WaitCursor> hourglass(std::in_place);
    const BatchResult result =
        runBatch(options, live, [&](const BatchStep& step) { stepDone(progress, step); });
    if (progress.journal.isOpen())
        progress.journal.finish();
    m_files->refresh();
    hourglass.reset();
    closeDialog(dialog);
    if (result.composed)
        m_viewer.datumtext = result.datumtext;
    // The undo record is what the journal holds, read back as a restart would read it.
    if (progress.tookOver)
        takeUndoFrom(progress.journal, progress.journal.read());
    else
        progress.journal.remove();
    report(result);
}

void BatchSession::stepDone(Progress& progress, const BatchStep& step) {
    if (step.result == BatchStep::Result::Renamed && !progress.tookOver) {
        // The first rename of this run: the run before it is no longer what Undo reverts.
        progress.tookOver = true;
        m_journal.remove();
        m_undo.clear();
    }
    const double now = m_services.clock->now();
    if (now - progress.refreshed < progress.interval)
        return;
    m_files->refresh();
    m_files->repaint();
    progress.refreshed = m_services.clock->now();
    progress.interval = std::max(kRefreshSeconds, (progress.refreshed - now) / kRefreshShare);
}

void BatchSession::takeUndoFrom(RunJournal& journal, const journal::Contents& contents) {
    m_journal.remove();
    m_journal.swap(journal);
    m_undo.clear();
    const QString folder = nameFromBytes(contents.folder);
    for (int i = 0; i < contents.renames.size(); ++i) {
        const journal::Rename& r = contents.renames[i];
        if (!r.reverted)
            m_undo.append({joinPath(folder, nameFromBytes(r.from)),
                           joinPath(folder, nameFromBytes(r.to)), i});
    }
    if (m_undo.isEmpty())
        m_journal.remove();
}

void BatchSession::forgetUndo() {
    m_journal.remove();
    m_undo.clear();
}

void BatchSession::report(const BatchResult& result) {
    QStringList skipped;
    for (const BatchStep& step : result.steps) {
        if (!step.skipped())
            continue;
        const QString names = step.newName.isEmpty()
                                  ? step.oldName
                                  : step.oldName + QStringLiteral(" → ") + step.newName;
        skipped << visibleText(names + QStringLiteral(": ") + step.why());
    }
    if (skipped.isEmpty())
        return;
    m_services.prompts->messageBox(
        QStringLiteral("%1 von %2 Dateien wurden umbenannt. Nicht umbenannt:")
                .arg(result.renamed())
                .arg(result.files) +
            kLineBreak + listed(skipped),
        kBatchTitle, PromptButtons::Ok);
}

void BatchSession::closeDialog(frmBatchrename* dialog) {
    delete dialog;
}

void BatchSession::showPlan() {
    frmBatchrename* dialog = m_dialog();
    const QString folder = joinPath(m_folder->path(), QString());
    const BatchOptions options = dialog->options();
    FolderSnapshot snapshot = snapshotFolder(folder, batchTypes(options));
    auto* list = new PlanList(dialog);
    list->setAttribute(Qt::WA_DeleteOnClose);
    // The run itself, on a copy of the folder in memory: the list is what "OK" will do.
    if (!options.exifDatum) {
        PlannedFolder planned = snapshot.planned();
        list->showPlan(folder, runBatch(options, planned).steps, m_captureRead);
        list->open();
        return;
    }
    // The names take the capture times, so the plan needs every photo read first: that is done
    // beside the window, which shows the list waiting meanwhile. Closing the list stops it.
    const auto planByCapture = [list, options](FolderSnapshot& snapshot,
                                               const QVector<CaptureReader::Capture>& read) {
        QStringList times;
        QHash<QString, bool> otherTime; // by name
        const QVector<BatchFile> photos = snapshot.photos();
        for (qsizetype i = 0; i < std::min(read.size(), photos.size()); ++i) {
            times.append(read[i].time);
            otherTime.insert(photos[i].name, read[i].otherTime);
        }
        snapshot.setCaptureTimes(times);
        PlannedFolder planned = snapshot.planned();
        const QVector<BatchStep> steps = runBatch(options, planned).steps;
        QVector<bool> marks;
        marks.reserve(steps.size());
        for (const BatchStep& step : steps)
            marks.append(otherTime.value(step.oldName));
        list->showPlanByCapture(steps, marks);
    };
    QVector<CaptureReader::Photo> photos;
    for (const BatchFile& f : snapshot.photos())
        photos.append({snapshot.prefix + f.name, f.zeitstempel});
    if (photos.isEmpty()) {
        planByCapture(snapshot, {});
        list->open();
        return;
    }
    const int total = int(photos.size());
    auto* reader = new CaptureReader(std::move(photos), m_captureRead, list);
    auto read = std::make_shared<QVector<CaptureReader::Capture>>();
    connect(reader, &CaptureReader::read, list,
            [list, read, total](int, const QVector<CaptureReader::Capture>& part) {
                *read += part;
                list->showReading(int(read->size()), total);
            });
    connect(reader, &CaptureReader::finished, list,
            [planByCapture, read, snapshot = std::move(snapshot)]() mutable {
                planByCapture(snapshot, *read);
            });
    list->showReading(0, total);
    list->open();
    reader->start();
}

void BatchSession::undo() {
    const int count = int(m_undo.size());
    const QString files =
        count == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(count);
    if (m_services.prompts->messageBox(QStringLiteral("Wollen Sie die letzte Stapelumbenennung (") +
                                           files + QStringLiteral(") wirklich rückgängig machen?"),
                                       QStringLiteral("Wiederrufen bestätigen"),
                                       PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    revertPending();
}

void BatchSession::revertPending() {
    const int count = int(m_undo.size());
    // Backwards: a name the run gave may have been freed by a later rename of the same run.
    QVector<Renamed> left;
    QStringList failures;
    for (int i = count - 1; i >= 0; --i) {
        const Renamed& r = m_undo[i];
        const FileResult result = m_services.fileOps->renameNoReplace(r.to, r.from);
        if (result.ok) {
            m_journal.reverted(r.index);
            continue;
        }
        left.prepend(r);
        failures.prepend(QStringLiteral("Die Datei: ") + visibleText(r.to) +
                         QStringLiteral(" kann nicht wieder in ") + visibleText(r.from) +
                         QStringLiteral(" umbenannt werden. ") + result.reason);
    }
    // What could not be reverted stays, so a second Undo can try again.
    m_undo = left;
    if (m_undo.isEmpty())
        m_journal.remove();
    else
        m_journal.sync();
    m_files->refresh();
    if (failures.isEmpty())
        return;
    m_services.prompts->messageBox(QStringLiteral("%1 von %2 Dateien wurden zurückbenannt.")
                                           .arg(count - failures.size())
                                           .arg(count) +
                                       kLineBreak + listed(failures),
                                   QStringLiteral("Wiederrufen nicht möglich"), PromptButtons::Ok);
}

void BatchSession::resumeJournals() {
    QStringList names = filesEndingIn(stateFolder(), RunJournal::suffix());
    // Newest first: the newest run with renames left is the undo record; the older ones were
    // taken over by it.
    std::sort(names.begin(), names.end(), std::greater<QString>());
    bool found = m_journal.isOpen();
    for (const QString& name : std::as_const(names))
        found = resumeJournal(joinPath(stateFolder(), name), found) || found;
}

bool BatchSession::resumeJournal(const QString& path, bool superseded) {
    RunJournal j;
    bool busy = false;
    // Another running copy of the program holds its own run's journal: not ours to touch.
    if (!j.adopt(path, &busy).ok)
        return false;
    FileResult readFailure;
    journal::Contents c = j.read(&readFailure);
    if (!readFailure.ok || c.damaged) {
        setAside(j, QStringLiteral("Die Aufzeichnung einer Stapelumbenennung ist beschädigt und "
                                   "wird nicht verwendet: ") +
                        visibleText(path));
        return false;
    }
    const QString folder = nameFromBytes(c.folder);
    if (superseded || (c.pending() == 0 && c.undecided.from.isEmpty())) {
        j.remove();
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        setAside(j, QStringLiteral("Die Aufzeichnung der Stapelumbenennung in ") +
                        visibleText(folder) +
                        QStringLiteral(" wird nicht verwendet: Der Ordner ist nicht mehr "
                                       "vorhanden."));
        return false;
    }
    if (!c.undecided.from.isEmpty()) {
        // Cut off around this rename: the disk tells whether it happened.
        const journal::Rename r = c.undecided;
        if (entryExists(joinPath(folder, nameFromBytes(r.to))) &&
            !entryExists(joinPath(folder, nameFromBytes(r.from))))
            c.renames.append(r);
        else
            j.notDone();
        c.undecided = {};
    }
    const bool cutOff = !c.ended && !c.kept;
    takeUndoFrom(j, c);
    if (m_undo.isEmpty())
        return false;
    if (!cutOff)
        return true;
    const PromptAnswer answer = m_services.prompts->messageBox(
        QStringLiteral("Die letzte Stapelumbenennung in ") + visibleText(folder) +
            QStringLiteral(" wurde unterbrochen (%1 von %2 Dateien umbenannt). Wollen Sie sie "
                           "rückgängig machen?")
                .arg(m_undo.size())
                .arg(c.files),
        QStringLiteral("Stapelumbenennung unterbrochen"), PromptButtons::OkCancel);
    if (answer == PromptAnswer::Ok)
        revertPending();
    else
        m_journal.keep();
    return true;
}

void BatchSession::setAside(RunJournal& journal, const QString& why) {
    const QString path = journal.path();
    const QString aside =
        path.left(path.size() - RunJournal::suffix().size()) + RunJournal::asideSuffix();
    const FileResult moved = m_services.fileOps->renameNoReplace(path, aside);
    RunJournal closed;
    journal.swap(closed); // the lock goes with `closed`
    m_services.prompts->messageBox(
        why + kLineBreak +
            (moved.ok ? QStringLiteral("Sie wurde beiseitegelegt: ") + visibleText(aside)
                      : QStringLiteral("Sie kann nicht beiseitegelegt werden. ") + moved.reason),
        kBatchTitle, PromptButtons::Ok);
}

} // namespace bb
