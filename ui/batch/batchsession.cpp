// Batch rename of the current folder: the options dialog, the run, its plan and its undo.
#include "ui/batch/batchsession.h"

#include "core/batchrun.h"
#include "platform/clock.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "platform/visibletext.h"
#include "ui/batch/batchfolders.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/waitcursor.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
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

// The renames of one run as they happen, and when the file list was last read.
struct BatchSession::Progress {
    QString folder;
    QVector<Renamed> done;
    double refreshed = 0; // seconds of the clock
    double interval = kRefreshSeconds;
};

BatchSession::BatchSession(const Services& services, ViewerState& viewer, DirListBox* folder,
                           FileListBox* files, std::function<frmBatchrename*()> dialog,
                           QObject* parent)
    : QObject(parent), m_services(services), m_viewer(viewer), m_folder(folder), m_files(files),
      m_dialog(std::move(dialog)) {}

BatchSession::~BatchSession() = default;

QString BatchSession::newName(const QString& altername) {
    const BatchOptions options = m_dialog()->options();
    const QString folder = joinPath(m_folder->path(), QString());
    const NewName nn =
        neuerNameRechnen(altername, options, modificationTimeText(folder + altername),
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
    m_viewer.paused = 0;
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
    LiveBatchFolder live(folder, *m_services.fileOps);
    Progress progress;
    progress.folder = folder;
    progress.refreshed = m_services.clock->now();
    std::optional<WaitCursor> hourglass(std::in_place);
    const BatchResult result =
        runBatch(options, live, [&](const BatchStep& step) { stepDone(progress, step); });
    m_files->refresh();
    hourglass.reset();
    closeDialog(dialog);
    if (result.composed)
        m_viewer.datumtext = result.datumtext;
    if (!progress.done.isEmpty())
        m_undo = std::move(progress.done);
    report(result);
}

void BatchSession::stepDone(Progress& progress, const BatchStep& step) {
    if (step.result == BatchStep::Result::Renamed)
        progress.done.append({progress.folder + step.oldName, progress.folder + step.newName});
    const double now = m_services.clock->now();
    if (now - progress.refreshed < progress.interval)
        return;
    m_files->refresh();
    m_files->repaint();
    progress.refreshed = m_services.clock->now();
    progress.interval = std::max(kRefreshSeconds, (progress.refreshed - now) / kRefreshShare);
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
                .arg(result.steps.size()) +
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
    // The run itself, on a copy of the folder in memory: the list is what "OK" will do.
    PlannedFolder planned = snapshotFolder(folder, batchTypes(options));
    const BatchResult plan = runBatch(options, planned);
    auto* list = new PlanList(folder, plan.steps, dialog);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->open();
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

    // Backwards: a name the run gave may have been freed by a later rename of the same run.
    QVector<Renamed> left;
    QStringList failures;
    for (int i = count - 1; i >= 0; --i) {
        const Renamed& r = m_undo[i];
        const FileResult result = m_services.fileOps->renameNoReplace(r.to, r.from);
        if (result.ok)
            continue;
        left.prepend(r);
        failures.prepend(QStringLiteral("Die Datei: ") + visibleText(r.to) +
                         QStringLiteral(" kann nicht wieder in ") + visibleText(r.from) +
                         QStringLiteral(" umbenannt werden. ") + result.reason);
    }
    // What could not be reverted stays, so a second Undo can try again.
    m_undo = left;
    m_files->refresh();
    if (failures.isEmpty())
        return;
    m_services.prompts->messageBox(QStringLiteral("%1 von %2 Dateien wurden zurückbenannt.")
                                           .arg(count - failures.size())
                                           .arg(count) +
                                       kLineBreak + listed(failures),
                                   QStringLiteral("Wiederrufen nicht möglich"), PromptButtons::Ok);
}

} // namespace bb
