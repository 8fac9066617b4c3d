// Batch rename of the current folder: the options dialog, the run, its plan and its undo.
#include "ui/mainwindow/form1.h"

#include "core/batchrun.h"
#include "platform/clock.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/visibletext.h"
#include "ui/batch/batchfolders.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/waitcursor.h"

#include <QApplication>

#include <QLabel>
#include <algorithm>
#include <optional>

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

frmBatchrename* Form1::batchDialog() {
    if (!m_batchDialog) {
        m_batchDialog = new frmBatchrename(
            [this](const QString& altername) { return NeuerNameRechnen(altername); }, m_viewer,
            this);
        connect(m_batchDialog, &frmBatchrename::planRequested, this, &Form1::showBatchPlan);
    }
    return m_batchDialog;
}

void Form1::closeBatchDialog() {
    delete m_batchDialog.data();
}

QString Form1::NeuerNameRechnen(const QString& altername) {
    const bb::BatchOptions options = batchDialog()->options();
    const QString folder = bb::joinPath(Dir1->path(), QString());
    const bb::NewName nn =
        bb::neuerNameRechnen(altername, options, bb::modificationTimeText(folder + altername),
                             [&](const QString& name) { return bb::fileExists(folder + name); });
    m_viewer.datumtext = nn.datumtext;
    return nn.name;
}

void Form1::Batchrename_Click() {
    const QString folder = bb::joinPath(Dir1->path(), QString());
    QString sample;
    for (const QString& type :
         {QStringLiteral("jpg"), QStringLiteral("mpg"), QStringLiteral("mov")}) {
        bb::PatternListing listing;
        sample = listing.first(folder + QStringLiteral("*.") + type);
        if (!sample.isEmpty())
            break;
    }
    if (sample.isEmpty()) {
        m_services.prompts->messageBox(QStringLiteral("Keine Dateien zum Umbenennen gefunden"),
                                       kBatchTitle, bb::PromptButtons::Ok);
        return;
    }

    frmBatchrename* dialog = batchDialog();
    dialog->Vorher->setText(sample);
    dialog->Nachher->setText(NeuerNameRechnen(sample));
    dialog->geaendert->setText(bb::modificationTimeText(folder + sample));
    m_viewer.paused = 0;
    dialog->exec();
    if (m_ending || !m_batchDialog)
        return;
    if (m_batchDialog->isClosed()) {
        // "Abbrechen" or the close button: the settings are lost.
        closeBatchDialog();
        return;
    }
    if (m_viewer.paused != -1)
        return;

    const bb::BatchOptions options = m_batchDialog->options();
    bb::LiveBatchFolder live(folder, *m_services.fileOps);
    QVector<BatchRenamed> done;
    double refreshed = m_services.clock->now();
    double interval = kRefreshSeconds;
    std::optional<bb::WaitCursor> hourglass(std::in_place);
    const bb::BatchResult result = bb::runBatch(options, live, [&](const bb::BatchStep& step) {
        if (step.result == bb::BatchStep::Result::Renamed)
            done.append({folder + step.oldName, folder + step.newName});
        const double now = m_services.clock->now();
        if (now - refreshed >= interval) {
            File1->refresh();
            File1->repaint();
            refreshed = m_services.clock->now();
            interval = std::max(kRefreshSeconds, (refreshed - now) / kRefreshShare);
        }
    });
    File1->refresh();
    hourglass.reset();
    closeBatchDialog();
    if (result.composed)
        m_viewer.datumtext = result.datumtext;
    if (!done.isEmpty())
        m_batchUndo = done;

    QStringList skipped;
    for (const bb::BatchStep& step : result.steps) {
        if (!step.skipped())
            continue;
        const QString names = step.newName.isEmpty()
                                  ? step.oldName
                                  : step.oldName + QStringLiteral(" → ") + step.newName;
        skipped << bb::visibleText(names + QStringLiteral(": ") + step.why());
    }
    if (!skipped.isEmpty()) {
        m_services.prompts->messageBox(
            QStringLiteral("%1 von %2 Dateien wurden umbenannt. Nicht umbenannt:")
                    .arg(result.renamed())
                    .arg(result.steps.size()) +
                kLineBreak + listed(skipped),
            kBatchTitle, bb::PromptButtons::Ok);
    }
}

void Form1::showBatchPlan() {
    frmBatchrename* dialog = batchDialog();
    const QString folder = bb::joinPath(Dir1->path(), QString());
    const bb::BatchOptions options = dialog->options();
    // The run itself, on a copy of the folder in memory: the list is what "OK" will do.
    bb::PlannedFolder planned = bb::snapshotFolder(folder, bb::batchTypes(options));
    const bb::BatchResult plan = bb::runBatch(options, planned);
    auto* list = new PlanList(folder, plan.steps, dialog);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->open();
}

void Form1::undoBatch() {
    const int count = int(m_batchUndo.size());
    const QString files =
        count == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(count);
    if (m_services.prompts->messageBox(QStringLiteral("Wollen Sie die letzte Stapelumbenennung (") +
                                           files + QStringLiteral(") wirklich rückgängig machen?"),
                                       QStringLiteral("Wiederrufen bestätigen"),
                                       bb::PromptButtons::OkCancel) != bb::PromptAnswer::Ok)
        return;

    // Backwards: a name the run gave may have been freed by a later rename of the same run.
    QVector<BatchRenamed> left;
    QStringList failures;
    for (int i = count - 1; i >= 0; --i) {
        const BatchRenamed& r = m_batchUndo[i];
        const bb::FileResult result = m_services.fileOps->renameNoReplace(r.to, r.from);
        if (result.ok)
            continue;
        left.prepend(r);
        failures.prepend(QStringLiteral("Die Datei: ") + bb::visibleText(r.to) +
                         QStringLiteral(" kann nicht wieder in ") + bb::visibleText(r.from) +
                         QStringLiteral(" umbenannt werden. ") + result.reason);
    }
    // What could not be reverted stays, so a second Undo can try again.
    m_batchUndo = left;
    File1->refresh();
    if (!failures.isEmpty()) {
        m_services.prompts->messageBox(QStringLiteral("%1 von %2 Dateien wurden zurückbenannt.")
                                               .arg(count - failures.size())
                                               .arg(count) +
                                           kLineBreak + listed(failures),
                                       QStringLiteral("Wiederrufen nicht möglich"),
                                       bb::PromptButtons::Ok);
    }
}
