// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batchrun.h"

#include <QDialog>
#include <QVector>

#include <atomic>
#include <memory>

class QLabel;
class QTableView;
class QThread;

// "Alle anzeigen …": every file the batch run will take, with its new name, its modification
// time and why it gets a number or is skipped. Rows of JPEG files whose EXIF capture time lies
// more than a minute from the modification time are marked with the date the name takes. When
// the names take the capture time ("Aufnahmedatum (EXIF)"), the steps carry it and a file
// without one is marked too; otherwise the EXIF blocks are read in the background, so a big
// folder's list opens at once.
class PlanList : public QDialog {
    Q_OBJECT
public:
    enum Column { OldName, NewName, Modified, Why, Capture, ColumnCount };

    PlanList(const QString& folder, const QVector<bb::BatchStep>& steps, bool byCapture,
             QWidget* parent);
    ~PlanList() override;

    QTableView* view() const { return m_view; }
    // True once every JPEG's capture time was read.
    bool exifChecked() const { return m_exifDone; }

signals:
    void exifCheckDone();

private:
    void startExifCheck(const QString& folder, const QVector<bb::BatchStep>& steps);
    void markCapture(int row, const QString& text);
    void showMarks(int marked, int withoutCapture);
    void showColumnsWhole();

    class Model;
    Model* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_summary = nullptr;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    bool m_exifDone = false;
    int m_marked = 0;
    bool m_widened = false; // the mark column was sized to its first marks
    QString m_summaryText;
};
