// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batchrun.h"
#include "ui/batch/capturereader.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QTableView;

// "Alle anzeigen …": every file the batch run will take, with its new name, its modification
// time and why it gets a number or is skipped. Rows of JPEG files whose EXIF capture time lies
// more than a minute from the modification time are marked with the date the name takes. When
// the names take the capture time ("Aufnahmedatum (EXIF)"), the plan needs every photo's capture
// time first: the list opens at once and says they are being read (in the background, by the
// session) until the plan comes; the steps then carry the times and a file without one is marked
// too. Otherwise the EXIF blocks are read in the background after the plan is shown, so a big
// folder's list opens at once either way.
class PlanList : public QDialog {
    Q_OBJECT
public:
    enum Column { OldName, NewName, Modified, Why, Capture, ColumnCount };

    // Empty until showPlan() or showPlanByCapture(), saying that the capture times are being
    // read.
    explicit PlanList(QWidget* parent);
    ~PlanList() override;

    // While the plan waits for the capture times: `done` of `total` photos are read.
    void showReading(int done, int total);
    // The plan's `steps` of a run in `folder` by modification time. The JPEG files' capture
    // times are read afterwards through `read`, to mark the rows taken at another time.
    void showPlan(const QString& folder, const QVector<bb::BatchStep>& steps,
                  const bb::CaptureRead& read);
    // The plan's `steps` of a run by capture time: they carry the times the names take.
    // `otherTime[i]`: step i's capture time lies more than a minute from its modification time.
    void showPlanByCapture(const QVector<bb::BatchStep>& steps, const QVector<bool>& otherTime);

    QTableView* view() const { return m_view; }
    // True once the plan is shown and every JPEG's capture time was read.
    bool exifChecked() const { return m_exifDone; }

signals:
    void exifCheckDone();

private:
    void showSummary(const QVector<bb::BatchStep>& steps);
    void startExifCheck(const QString& folder, const QVector<bb::BatchStep>& steps,
                        const bb::CaptureRead& read);
    void showMarks(int marked, int withoutCapture);
    void showColumnsWhole();

    class Model;
    Model* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_summary = nullptr;
    bool m_exifDone = false;
    int m_marked = 0;
    bool m_widened = false; // the mark column was sized to its first marks
    QString m_summaryText;
};
