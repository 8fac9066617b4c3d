// SPDX-License-Identifier: GPL-3.0-or-later
// The feature runs' entry points: each click is handed to the run object that does the work.
#include "ui/mainwindow/form1.h"

#include "ui/batch/frmbatchrename.h"
#include "ui/listing/listingrun.h"
#include "ui/slideshow/form2.h"
#include "ui/slideshow/slideshowrun.h"
#include "ui/trash/trashundo.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

void Form1::createRuns() {
    m_slideshow = new bb::SlideshowRun(
        m_services, m_viewer, Infos, [this] { return form2(); }, this);
    m_batch = new bb::BatchSession(
        m_services, m_viewer, Dir1, File1, [this] { return batchDialog(); }, this);
    // Ending is at once: a run under way stops, and nothing of it runs on.
    connect(this, &Form1::ending, m_slideshow, &bb::SlideshowRun::end);
    connect(this, &Form1::ending, m_batch, &bb::BatchSession::end);
    m_trashUndo = std::make_unique<bb::TrashUndo>(m_services, File1);
}

Form2* Form1::form2() {
    if (!m_form2 || m_form2->isClosed()) {
        m_form2 = new Form2(m_viewer, this);
        connect(this, &Form1::ending, m_form2, &QWidget::close);
    }
    return m_form2;
}

void Form1::Warten(double seconds) {
    m_slideshow->wait(seconds);
}

void Form1::slideshow_Click() {
    m_slideshow->run(screen(), File1->folder());
}

frmBatchrename* Form1::batchDialog() {
    if (!m_batchDialog) {
        m_batchDialog = new frmBatchrename(
            [this](const QString& altername) { return NeuerNameRechnen(altername); }, m_viewer,
            this);
        connect(m_batchDialog, &frmBatchrename::planRequested, m_batch,
                &bb::BatchSession::showPlan);
    }
    return m_batchDialog;
}

QString Form1::NeuerNameRechnen(const QString& altername) {
    return m_batch->newName(altername);
}

void Form1::Batchrename_Click() {
    const QVector<bb::BatchSession::Renamed> before = m_batch->undoRecord();
    m_batch->run();
    // A run that renamed something is newer than a deletion into the Trash: Undo takes the run
    // back first. (A run that renamed nothing leaves the record as it was, shared with `before`.)
    if (m_batch->undoRecord().constData() != before.constData())
        m_trashUndo->forget();
}

void Form1::dateiliste_Click() {
    // One listing at a time; a click meanwhile is left alone, the progress says why.
    for (const bb::ListingRun* run : findChildren<bb::ListingRun*>(Qt::FindDirectChildrenOnly)) {
        if (run->isRunning())
            return;
    }
    auto* run = new bb::ListingRun(m_services, m_viewer, Infos, this);
    connect(this, &Form1::ending, run, &bb::ListingRun::end);
    connect(run, &bb::ListingRun::finished, run, &QObject::deleteLater);
    run->start(Dir1->path());
}
