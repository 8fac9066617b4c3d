// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/planlist.h"

#include "platform/fileservice.h"
#include "platform/visibletext.h"
#include "ui/batch/batchfolders.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

class PlanList::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // `capture`: the marks, one a step, or none yet.
    void setSteps(QVector<bb::BatchStep> steps, QVector<QString> capture = {}) {
        beginResetModel();
        m_steps = std::move(steps);
        m_capture = std::move(capture);
        m_capture.resize(m_steps.size());
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_steps.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const bb::BatchStep& s = m_steps[index.row()];
        switch (index.column()) {
        case OldName:
            return bb::visibleText(s.oldName);
        case NewName:
            return s.skipped() ? QString() : bb::visibleText(s.newName);
        case Modified:
            return s.zeitstempel;
        case Why:
            return bb::visibleText(s.why());
        case Capture:
            return m_capture[index.row()];
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case OldName:
            return QStringLiteral("Bisheriger Name");
        case NewName:
            return QStringLiteral("Neuer Name");
        case Modified:
            return QStringLiteral("Geändert");
        case Why:
            return QStringLiteral("Grund");
        case Capture:
            return QStringLiteral("Datum prüfen");
        }
        return {};
    }

    void setCapture(int row, const QString& text) {
        m_capture[row] = text;
        const QModelIndex at = index(row, Capture);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }

private:
    QVector<bb::BatchStep> m_steps;
    QVector<QString> m_capture;
};

namespace {

QString byModification(const QString& capture) {
    return QStringLiteral("Aufnahme laut EXIF: ") + capture +
           QStringLiteral("; der Name nimmt das Änderungsdatum");
}

QString byCaptureTime(const QString& capture) {
    return QStringLiteral("Aufnahme laut EXIF: ") + capture +
           QStringLiteral("; der Name nimmt das Aufnahmedatum");
}

} // namespace

PlanList::PlanList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("Planliste"));
    setWindowTitle(QStringLiteral("Geplante Umbenennung"));
    setModal(true);

    m_summary = new QLabel(QStringLiteral("Die Aufnahmedaten der Fotos werden gelesen …"), this);
    m_summary->setObjectName(QStringLiteral("Zusammenfassung"));
    // Its sentences about the dates may be long: broken into lines, not widening the window.
    m_summary->setWordWrap(true);

    m_model = new Model(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Plan"));
    m_view->setAccessibleName(QStringLiteral("Geplante Namen"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Widths from the first rows only: measuring ten thousand rows would hold up the opening.
    m_view->horizontalHeader()->setResizeContentsPrecision(200);
    m_view->resizeColumnsToContents();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close =
        buttons->addButton(QStringLiteral("Schliessen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Schliessen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(900, 440);
}

PlanList::~PlanList() = default;

void PlanList::showReading(int done, int total) {
    m_summary->setText(QStringLiteral("Die Aufnahmedaten der Fotos werden gelesen … (%1 von %2)")
                           .arg(done)
                           .arg(total));
}

void PlanList::showSummary(const QVector<bb::BatchStep>& steps) {
    int renamed = 0;
    int skipped = 0;
    for (const bb::BatchStep& s : steps) {
        renamed += s.result == bb::BatchStep::Result::Renamed;
        skipped += s.skipped();
    }
    m_summaryText = steps.isEmpty()
                        ? QStringLiteral("Mit diesen Optionen wird keine Datei umbenannt.")
                        : QStringLiteral("%1 von %2 Dateien werden umbenannt, %3 übersprungen.")
                              .arg(renamed)
                              .arg(steps.size())
                              .arg(skipped);
    m_summary->setText(m_summaryText);
}

void PlanList::showPlan(const QString& folder, const QVector<bb::BatchStep>& steps,
                        const bb::CaptureRead& read) {
    showSummary(steps);
    m_model->setSteps(steps);
    m_view->resizeColumnsToContents();
    startExifCheck(folder, steps, read);
}

void PlanList::showPlanByCapture(const QVector<bb::BatchStep>& steps,
                                 const QVector<bool>& otherTime) {
    showSummary(steps);
    // Nothing is left to read. The marks go in with the rows: a change a row would cost the
    // shown table a pass each.
    QVector<QString> marks(steps.size());
    int marked = 0;
    int without = 0;
    for (int row = 0; row < steps.size(); ++row) {
        const bb::BatchStep& s = steps[row];
        if (s.capture.isEmpty()) {
            marks[row] = QStringLiteral("kein Aufnahmedatum: Änderungsdatum");
            ++without;
        } else if (row < otherTime.size() && otherTime[row]) {
            marks[row] = byCaptureTime(s.capture);
            ++marked;
        }
    }
    m_model->setSteps(steps, std::move(marks));
    m_view->resizeColumnsToContents();
    m_exifDone = true;
    showMarks(marked, without);
    emit exifCheckDone();
}

void PlanList::startExifCheck(const QString& folder, const QVector<bb::BatchStep>& steps,
                              const bb::CaptureRead& read) {
    QVector<int> rows;
    QVector<bb::CaptureReader::Photo> photos;
    for (int row = 0; row < steps.size(); ++row) {
        if (steps[row].oldName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
            rows.append(row);
            photos.append({bb::joinPath(folder, steps[row].oldName), steps[row].zeitstempel});
        }
    }
    if (photos.isEmpty()) {
        m_exifDone = true;
        return;
    }
    auto* reader = new bb::CaptureReader(photos, read, this);
    connect(reader, &bb::CaptureReader::read, this,
            [this, rows](int first, const QVector<bb::CaptureReader::Capture>& captures) {
                const int before = m_marked;
                for (int i = 0; i < captures.size(); ++i) {
                    if (!captures[i].otherTime)
                        continue;
                    m_model->setCapture(rows[first + i], byModification(captures[i].time));
                    ++m_marked;
                }
                if (m_marked != before)
                    showMarks(m_marked, 0);
            });
    connect(reader, &bb::CaptureReader::finished, this, [this] {
        m_exifDone = true;
        emit exifCheckDone();
    });
    reader->start();
}

void PlanList::showMarks(int marked, int withoutCapture) {
    QString text = m_summaryText;
    if (marked == 1)
        text += QStringLiteral(" Bei einem Foto weicht das Aufnahmedatum laut EXIF vom "
                               "Änderungsdatum ab.");
    else if (marked > 1)
        text += QStringLiteral(" Bei %1 Fotos weicht das Aufnahmedatum laut EXIF vom "
                               "Änderungsdatum ab.")
                    .arg(marked);
    if (withoutCapture == 1)
        text += QStringLiteral(" Eine Datei hat kein Aufnahmedatum und wird nach dem "
                               "Änderungsdatum benannt.");
    else if (withoutCapture > 1)
        text += QStringLiteral(" %1 Dateien haben kein Aufnahmedatum und werden nach dem "
                               "Änderungsdatum benannt.")
                    .arg(withoutCapture);
    m_summary->setText(text);
    if (marked + withoutCapture > 0 && !m_widened) {
        m_widened = true;
        m_view->resizeColumnToContents(Capture);
        showColumnsWhole();
    }
}

void PlanList::showColumnsWhole() {
    // The mark is what the column is for: widen the window until it is read whole, within the
    // screen, rather than leave its time behind the right edge.
    const int missing = m_view->horizontalHeader()->length() - m_view->viewport()->width();
    if (missing <= 0)
        return;
    const QRect area = screen()->availableGeometry();
    const int frame = frameGeometry().width() - width();
    resize(std::min(width() + missing, area.width() - frame), height());
    if (frameGeometry().right() > area.right())
        move(std::max(area.left(), area.right() - frameGeometry().width() + 1), y());
}
