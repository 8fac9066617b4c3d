// SPDX-License-Identifier: GPL-3.0-or-later
// The slideshow: every *.jpg of the file list's folder over the whole screen, seven seconds each.
#include "ui/slideshow/slideshowrun.h"

#include "imaging/photoformats.h"
#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "platform/visibletext.h"
#include "ui/common/photoprobe.h"
#include "ui/slideshow/form2.h"
#include "ui/slideshow/screensaver.h"
#include "ui/viewerstate.h"

#include <QEventLoop>
#include <QLabel>
#include <QScreen>

#include <limits>
#include <utility>

namespace bb {

namespace {

// The show writes the black copy first and gives the white copy the same text. Names are shown
// as everywhere else in the program: a line feed or TAB in one does not break the line.
void setPair(QLabel* black, QLabel* white, const QString& text) {
    black->setText(visibleText(text));
    white->setText(black->text());
}

} // namespace

SlideshowRun::SlideshowRun(const Services& services, ViewerState& viewer, BorderedLabel* infos,
                           std::function<Form2*()> window, QObject* parent)
    : QObject(parent), m_services(services), m_viewer(viewer), m_infos(infos),
      m_window(std::move(window)) {}

SlideshowRun::~SlideshowRun() = default;

void SlideshowRun::end() {
    m_ending = true;
    emit ended();
}

void SlideshowRun::wait(double seconds) {
    if (seconds < 1)
        seconds = 3;
    m_services.clock->waitEvents(seconds, [this] { return m_ending; });
}

bool SlideshowRun::shown(const Show& show) const {
    return show.window && !show.window->isClosed() && show.window->isVisible() && !m_ending;
}

void SlideshowRun::run(QScreen* screen, const QString& folder) {
    Show show;
    start(show, screen, folder);
    while (!show.current.isEmpty() && showPicture(show)) {
        wait(kSecondsPerPicture);
        pause(show);
        if (!shown(show))
            break;
    }
    finish(show);
}

void SlideshowRun::start(Show& show, QScreen* screen, const QString& folder) {
    const QRect area = screen->geometry();
    show.sw = area.width();
    show.sh = area.height();
    m_viewer.paused = 0;

    show.window = m_window();
    Form2* w = show.window;
    // By geometry, so the window covers the screen with no window manager to make it full screen.
    w->setGeometry(area);
    w->show();
    w->activateWindow();

    show.geometry = slideshowGeometry(show.sw, show.sh);
    w->Bild->setGeometry(show.geometry.bild);
    w->Text->setGeometry(show.geometry.text);
    w->textw->setGeometry(show.geometry.textw);
    w->textobenrechts->setGeometry(show.geometry.textobenrechts);
    w->textobenrechtsw->setGeometry(show.geometry.textobenrechtsw);
    setPair(w->textobenlinks, w->textobenlinksw, slideshowInstructions());
    setPair(w->textobenrechts, w->textobenrechtsw, folder);

    show.folder = slideFolderText(folder, folderSeparator());
    show.current = show.listing.first(show.folder + slidePattern());

    if (!m_decoder) {
        m_decoder = new PictureDecoder(this);
        m_decoder->setObjectName(QStringLiteral("slideshowDecoder"));
        // Only the next picture is kept; the shown one belongs to the window alone.
        m_decoder->setCacheLimits(1, std::numeric_limits<qint64>::max());
        m_decoder->setPictureOptions(m_options);
    }
    if (!m_screenSaver)
        m_screenSaver = new ScreenSaverInhibitor(this);
    m_screenSaver->inhibit(QStringLiteral("Diaschau"));
}

bool SlideshowRun::showPicture(Show& show) {
    Form2* w = show.window;
    const QString path = show.folder + show.current;
    applyPhotoProbe(probePhoto(path, m_options), m_viewer, *m_infos);
    const qint64 W = m_viewer.bildbreite;
    const qint64 H = m_viewer.bildhoehe;
    w->Bild->clearPicture();
    w->Bild->setStretch(false);
    w->Bild->setGeometry(show.geometry.bild);
    setPair(w->Text, w->textw, show.current);

    const SlidePlacement p = placement(show, W, H, path);
    w->Bild->setStretch(p.stretch);
    w->Bild->setGeometry(p.box);
    setPair(w->textobenlinks, w->textobenlinksw, slideSizeText(W, H));
    // Decoded for the screen's device pixels, so a high-density screen shows it sharp.
    const qreal dpr = w->devicePixelRatioF();
    const QSize logical = p.decodeSize();
    QImage picture = decoded(path, logical.isValid() ? logical * dpr : logical);
    if (!shown(show))
        return false;
    const bool decodable = !picture.isNull();
    if (logical.isValid())
        picture.setDevicePixelRatio(dpr);
    // Handed over, not copied: the shown picture is held once.
    w->Bild->setPicture(std::move(picture));

    const QString next = show.listing.next();
    setPair(w->Text, w->textw, slideBottomText(show.current, next, decodable));
    if (!next.isEmpty())
        prefetchNext(show, next, W, H, dpr);
    // The picture is on the screen before its seconds begin.
    w->repaint();
    show.current = next;
    return true;
}

void SlideshowRun::prefetchNext(Show& show, const QString& next, qint64 W, qint64 H, qreal dpr) {
    // The next picture is placed by its own header, or by this one's sizes when its header gives
    // none, as its pass will do.
    const QString nextPath = show.folder + next;
    const PhotoProbe probe = probePhoto(nextPath, m_options);
    const qint64 nextW = probe.probe.sizeFound ? probe.width() : W;
    const qint64 nextH = probe.probe.sizeFound ? probe.height() : H;
    const QSize nextSize = placement(show, nextW, nextH, nextPath).decodeSize();
    m_decoder->prefetch(nextPath, nextSize.isValid() ? nextSize * dpr : nextSize);
    show.prefetched = nextPath;
}

void SlideshowRun::pause(const Show& show) {
    while (m_viewer.paused && shown(show))
        m_services.clock->waitEvents(3600, [&] { return !m_viewer.paused || !shown(show); });
}

void SlideshowRun::finish(Show& show) {
    // A picture decoded for a turn that never came is not kept.
    m_decoder->forget(show.prefetched);
    m_screenSaver->release();
    if (m_ending)
        return;
    // A window closed by a click is touched here again and so comes back hidden, as designed.
    Form2* w = m_window();
    w->Bild->clearPicture();
    w->hide();
}

SlidePlacement SlideshowRun::placement(const Show& show, qint64 W, qint64 H,
                                       const QString& path) const {
    // The stored size is read only where the header's sizes are unusable or say the picture
    // fits.
    SlidePlacement p = slidePlacement(show.sw, show.sh, W, H);
    if (p.fit == SlidePlacement::Fit::Decoded || p.fit == SlidePlacement::Fit::Fits)
        p = slidePlacement(show.sw, show.sh, W, H, pictureFacts(path, m_options).upright());
    return p;
}

void SlideshowRun::setPictureOptions(const PictureOptions& options) {
    if (options.upright == m_options.upright)
        return;
    m_options = options;
    if (m_decoder)
        m_decoder->setPictureOptions(options);
}

QString SlideshowRun::slidePattern() const {
    // The added photo types join the JPEGs in the listing's one order.
    return m_addedFormats ? QStringLiteral("*.jpg;") + addedPicturePattern()
                          : QStringLiteral("*.jpg");
}

QImage SlideshowRun::decoded(const QString& path, QSize size) {
    QImage image = m_decoder->cached(path, size);
    if (image.isNull()) {
        QEventLoop loop;
        const quint64 ticket = m_decoder->request(path, size);
        connect(m_decoder, &PictureDecoder::ready, &loop, [&](quint64 answered, const QImage& got) {
            if (answered != ticket)
                return;
            image = got;
            loop.quit();
        });
        connect(this, &SlideshowRun::ended, &loop, &QEventLoop::quit);
        if (!m_ending)
            loop.exec();
        m_decoder->dropRequest();
    }
    m_decoder->forget(path);
    return image;
}

} // namespace bb
