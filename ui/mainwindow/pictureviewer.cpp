// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/pictureviewer.h"

#include "core/nameparts.h"
#include "core/statusline.h"
#include "imaging/aheaddecode.h"
#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "ui/common/photoprobe.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace bb {

namespace {

// What a picture shown in a picture box measures: the box less its border.
QSize insideOf(QSize box) {
    return innerSize(box, PictureBox::kBorder);
}

bool sameRoom(const FitInput& a, const FitInput& b) {
    return a.anzeigebreite == b.anzeigebreite && a.anzeigehoehe == b.anzeigehoehe && a.fw == b.fw &&
           a.fh == b.fh && a.opentop == b.opentop;
}

} // namespace

PictureViewer::PictureViewer(ViewerState& viewer, const Controls& controls, Room room,
                             QObject* parent)
    : QObject(parent), m_viewer(viewer), m_c(controls), m_room(std::move(room)) {
    connect(&m_decoder, &PictureDecoder::ready, this, &PictureViewer::pictureDecoded);
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeSettleMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &PictureViewer::load);
    m_stepPause.setSingleShot(true);
    m_stepPause.setInterval(kStepPauseMs);
    connect(&m_stepPause, &QTimer::timeout, this, &PictureViewer::stepPaused);
}

// The hourglass belongs to the application; it goes with the viewer, so a window that goes does
// not leave it standing.
PictureViewer::~PictureViewer() {
    forgetDecodeAhead(); // the start file's decode, had nobody taken it, is not wanted now
}

void PictureViewer::readHeaderSize(const QString& path) {
    applyPhotoProbe(probePhoto(path, m_options), m_viewer, *m_c.Infos);
}

void PictureViewer::setPictureOptions(const PictureOptions& options) {
    // Unchanged options keep the decodes made, and a decode function a test gave.
    if (options.upright == m_options.upright)
        return;
    m_options = options;
    m_decoder.setPictureOptions(options);
}

QSize PictureViewer::devicePixels(QSize logical) const {
    // Decoded for the screen's device pixels, so that a scaled desktop shows it as sharp as 100 %.
    return logical * m_c.Open->devicePixelRatioF();
}

void PictureViewer::setHourglass(bool on) {
    if (on && !m_hourglass)
        m_hourglass.emplace();
    else if (!on)
        m_hourglass.reset();
}

PictureViewer::DecodePlan PictureViewer::decodePlan(const QString& pfad, qint64 breite,
                                                    qint64 hoehe) const {
    DecodePlan plan;
    if (m_c.Check2->isChecked()) {
        FitInput in = m_room();
        in.bildbreite = breite;
        in.bildhoehe = hoehe;
        in.fitTicked = m_c.Fit->isChecked();
        if (in.bildbreite <= 0 || in.bildhoehe <= 0)
            in.decodedSize = pictureFacts(pfad, m_options).upright();
        plan = framePlan(in, m_c.Open->devicePixelRatioF());
    } else if (m_c.Check1->isChecked()) {
        const double aspect = hoehe > 0 ? double(breite) / double(hoehe) : 0;
        const QSize preview = aspect != 0 ? previewBox(aspect) : kPreviewDesignSize;
        plan.decode = true;
        plan.target = devicePixels(insideOf(preview));
    }
    return plan;
}

PictureViewer::DecodePlan PictureViewer::framePlan(const FitInput& in, qreal dpr) {
    DecodePlan plan;
    plan.fit = fitFrame(in);
    plan.forFrame = true;
    plan.decode = true;
    // A stretched frame shows the picture at its inner size: decoded straight to it.
    if (plan.fit.stretch)
        plan.target = insideOf(QSize(plan.fit.frameWidth, plan.fit.frameHeight)) * dpr;
    return plan;
}

void PictureViewer::cancel() {
    m_decoder.dropRequest();
    m_pending = false;
    m_resizeTimer.stop();
    m_stepPause.stop();
    setHourglass(false);
}

void PictureViewer::forget(const QString& path) {
    m_decoder.forget(path);
}

void PictureViewer::windowResized() {
    // The frame's picture (or the one on its way) is fitted anew once the size settles; what
    // is on its way at the old size is not wanted.
    if (m_c.Open->hasPicture() || (m_pending && m_shown.forFrame)) {
        // A resize that leaves the room as it was (the first showing brings the size set before
        // it) would fit the picture just as it is fitted: it stays, and so does its decode; the
        // frame the layout gave the whole room takes its fitted size again.
        if (sameRoom(m_room(), m_shown.room) && m_c.Open->devicePixelRatioF() == m_shown.dpr) {
            m_viewer.bildbreite = m_shown.breite;
            m_viewer.bildhoehe = m_shown.hoehe;
            m_c.Open->resize(m_shown.openSize);
            return;
        }
        m_c.Fit->hide();
        if (m_pending) {
            m_decoder.dropRequest();
            m_pending = false;
        }
        m_resizeTimer.start();
    }
}

void PictureViewer::load() {
    // Whatever was asked for before is not wanted any more.
    cancel();
    setHourglass(true);
    m_c.Image1->clearPicture();
    m_c.Image1->resize(kPreviewDesignSize);
    m_c.Open->clearPicture();
    m_viewer.bildbreite = 0;
    m_viewer.bildhoehe = 0;
    double aspect = 0;
    m_c.Fit->hide();
    m_c.Open->setStretch(false);

    const int index = m_c.File1->listIndex();
    m_step = index - std::exchange(m_loadedIndex, index);
    if (m_step == 1 || m_step == -1)
        m_stepPause.start();
    if (index < 0) {
        // Nothing chosen (the folder changed since): show nothing rather than the folder.
        m_c.Pfad->clear();
        m_c.Infos->clear();
        finishPicture();
        return;
    }
    m_c.Pfad->setText(joinPath(m_c.File1->folder(), m_c.File1->fileName()));
    m_c.Pfad->refreshNow();
    const QString pfad = m_c.Pfad->text();

    const QString zeitstempel = modificationTimeText(pfad);
    const qint64 size = fileLength(pfad);
    if (zeitstempel.isEmpty() || size < 0) {
        // Still there but a folder, a FIFO or a device since the listing: say so, not "gone".
        m_c.Infos->setText((fileAttributes(pfad) >= 0 ? QStringLiteral("Keine normale Datei: ")
                                                      : QStringLiteral("Datei nicht gefunden: ")) +
                           pfad);
        finishPicture();
        return;
    }

    QString copy = pfad;
    m_c.Erweiterung->setText(
        dateinamenTeil(copy, QStringLiteral(".Ext"), folderSeparator()).toLower());
    emit nameShown(m_c.File1->fileName());
    m_c.Erweiterung->repaint();

    const QLocale locale = QLocale::system();
    m_viewer.datumtext = zeitstempel;
    m_c.Infos->setText(
        statusHead(zeitstempel, size, m_c.File1->listIndex(), m_c.File1->listCount(), locale));
    m_viewer.datumtext = datumtextFrom(zeitstempel);
    readHeaderSize(pfad);
    if (m_viewer.bildhoehe > 0)
        aspect = double(m_viewer.bildbreite) / double(m_viewer.bildhoehe);
    m_c.Infos->refreshNow();

    const FitInput room = m_room();
    const FrameSize frame = viewerFrameSize(room.fw, room.fh, room.opentop);
    m_c.Open->resize(frame.width, frame.height);

    const DecodePlan plan = decodePlan(pfad, m_viewer.bildbreite, m_viewer.bildhoehe);
    QSize target = plan.target;
    if (plan.forFrame) {
        m_c.Fit->setVisible(plan.fit.showFit);
        m_c.Open->setStretch(plan.fit.stretch);
        if (plan.fit.stretch) {
            m_c.Open->resize(plan.fit.frameWidth, plan.fit.frameHeight);
            target = devicePixels(insideOf(m_c.Open->size()));
        }
    } else if (aspect != 0) {
        m_c.Image1->resize(previewBox(aspect));
    }

    m_shown = {pfad,
               aspect,
               plan.forFrame,
               room,
               m_c.Open->devicePixelRatioF(),
               m_viewer.bildbreite,
               m_viewer.bildhoehe,
               m_c.Open->size()};
    if (!plan.decode) {
        showPicture(QImage());
        return;
    }
    // A picture decoded before (a neighbour, the same file at this or a larger size) shows at
    // once; any other comes from the decoder while the window goes on.
    const QImage ready = m_decoder.cached(pfad, target);
    if (!ready.isNull()) {
        showPicture(ready);
        return;
    }
    m_pending = true;
    m_ticket = m_decoder.request(pfad, target);
    // A key held down: the entry ahead decodes beside this one, so the next step finds its
    // decode begun or done, and the decoder is quiet soon after the last key.
    if (m_step == 1 || m_step == -1)
        prefetchEntry(index + m_step);
}

void PictureViewer::pictureDecoded(quint64 ticket, const QImage& image) {
    if (!m_pending || ticket != m_ticket)
        return; // overtaken by a newer load()
    m_pending = false;
    showPicture(image);
}

void PictureViewer::showPicture(const QImage& decoded) {
    double aspect = m_shown.aspect;
    bool undecodable = false;
    if (m_shown.forFrame) {
        if (decoded.isNull()) {
            undecodable = true;
        } else {
            m_c.Open->setPicture(decoded);
            m_shown.openSize = m_c.Open->size();
            const QSize shown = insideOf(m_c.Open->size());
            aspect = shownAspect(aspect, shown.width(), shown.height());
            m_c.Infos->setText(m_c.Infos->text() +
                               pixelPart(shown.width(), shown.height(), aspect, QLocale::system()));
        }
        m_c.Infos->refreshNow();
        if (aspect != 0)
            m_c.Image1->resize(previewBox(aspect));
    }
    if (m_c.Check1->isChecked() && !undecodable) {
        // The preview shows the picture already decoded; the file is read once.
        if (decoded.isNull())
            undecodable = true;
        else
            m_c.Image1->setPicture(decoded);
    }
    if (undecodable)
        m_c.Infos->setText(m_c.Infos->text() +
                           QStringLiteral("; Bild kann nicht angezeigt werden"));
    finishPicture();
    prefetchNeighbours();
}

void PictureViewer::finishPicture() {
    setHourglass(false);
    emit pictureShown();
}

void PictureViewer::prefetchNeighbours() {
    // The next entry first: stepping down is what people do most. During a burst of steps the
    // entry left behind was shown (and kept) or skipped: only the one ahead is decoded, so the
    // decoder is quiet soon after the last key.
    const int index = m_c.File1->listIndex();
    if (index < 0)
        return;
    if (m_step == 1 || m_step == -1) {
        const int ahead = index + m_step;
        prefetchEntry(ahead);
        // Once the steps pause, or at the list's end, the way back is made ready as well.
        if (!m_stepPause.isActive() || ahead < 0 || ahead >= m_c.File1->listCount())
            prefetchEntry(index - m_step);
        return;
    }
    prefetchEntry(index + 1);
    prefetchEntry(index - 1);
}

void PictureViewer::stepPaused() {
    // A picture still on its way decodes its neighbours when it is in.
    const int index = m_c.File1->listIndex();
    if (!m_pending && index >= 0 && (m_step == 1 || m_step == -1))
        prefetchEntry(index - m_step);
}

void PictureViewer::prefetchEntry(int index) {
    if (index < 0 || index >= m_c.File1->listCount())
        return;
    const QString path = joinPath(m_c.File1->folder(), m_c.File1->item(index));
    const PhotoProbe photo = probePhoto(path, m_options);
    const bool sized = photo.probe.sizeFound;
    const DecodePlan plan = decodePlan(path, sized ? photo.width() : 0, sized ? photo.height() : 0);
    if (plan.decode)
        m_decoder.prefetch(path, plan.target);
}

bool PictureViewer::busy() const {
    return m_pending || m_resizeTimer.isActive();
}

bool PictureViewer::waitForPicture(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (busy()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        connect(this, &PictureViewer::pictureShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void PictureViewer::setDecodeFunction(DecodeFunction decode) {
    m_decoder.setDecodeFunction(std::move(decode));
}

} // namespace bb
