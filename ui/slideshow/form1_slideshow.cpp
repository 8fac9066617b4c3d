// The slideshow: every *.jpg of the file list's folder over the whole screen, seven seconds each.
#include "ui/mainwindow/form1.h"

#include "core/slideshow.h"
#include "imaging/pictureloader.h"
#include "platform/clock.h"
#include "platform/fileservice.h"
#include "platform/visibletext.h"
#include "ui/common/probefile.h"
#include "ui/slideshow/form2.h"
#include "ui/slideshow/screensaver.h"
#include "widgets/filelistbox.h"

#include <QEventLoop>
#include <QLabel>
#include <QScreen>

#include <limits>

namespace {

constexpr double kSecondsPerPicture = 7;

// The show writes the black copy first and gives the white copy the same text. Names are shown
// as everywhere else in the program: a line feed or TAB in one does not break the line.
void setPair(QLabel* black, QLabel* white, const QString& text) {
    black->setText(bb::visibleText(text));
    white->setText(black->text());
}

} // namespace

Form2* Form1::form2() {
    if (!m_form2 || m_form2->isClosed()) {
        m_form2 = new Form2(m_viewer, this);
        connect(this, &Form1::ending, m_form2, &QWidget::close);
    }
    return m_form2;
}

bool Form1::slideshowShown() const {
    return m_form2 && !m_form2->isClosed() && m_form2->isVisible();
}

void Form1::Warten(double seconds) {
    if (seconds < 1)
        seconds = 3;
    m_services.clock->waitEvents(seconds, [this] { return isEnding(); });
}

void Form1::slideshow_Click() {
    QScreen* onScreen = screen();
    const QRect area = onScreen->geometry();
    const double sw = area.width();
    const double sh = area.height();
    m_viewer.paused = 0;

    QPointer<Form2> show = form2();
    // By geometry, so the window covers the screen with no window manager to make it full screen.
    show->setGeometry(area);
    show->show();
    show->activateWindow();

    const bb::SlideshowGeometry g = bb::slideshowGeometry(sw, sh);
    show->Bild->setGeometry(g.bild);
    show->Text->setGeometry(g.text);
    show->textw->setGeometry(g.textw);
    show->textobenrechts->setGeometry(g.textobenrechts);
    show->textobenrechtsw->setGeometry(g.textobenrechtsw);
    setPair(show->textobenlinks, show->textobenlinksw, bb::slideshowInstructions());
    setPair(show->textobenrechts, show->textobenrechtsw, File1->folder());

    const QChar separator = bb::folderSeparator();
    const QString folder = bb::slideFolderText(File1->folder(), separator);
    bb::PatternListing listing;
    QString current = listing.first(folder + QStringLiteral("*.jpg"));

    if (!m_slideDecoder) {
        m_slideDecoder = new bb::PictureDecoder(this);
        m_slideDecoder->setObjectName(QStringLiteral("slideshowDecoder"));
        // Only the next picture is kept; the shown one belongs to the window alone.
        m_slideDecoder->setCacheLimits(1, std::numeric_limits<qint64>::max());
    }
    if (!m_screenSaver)
        m_screenSaver = new bb::ScreenSaverInhibitor(this);
    m_screenSaver->inhibit(QStringLiteral("Diaschau"));

    // Where a picture of W x H goes; the stored size is read only where the header's sizes are
    // unusable or say the picture fits.
    auto placement = [&](qint64 W, qint64 H, const QString& path) {
        bb::SlidePlacement p = bb::slidePlacement(sw, sh, W, H);
        if (p.fit == bb::SlidePlacement::Fit::Decoded || p.fit == bb::SlidePlacement::Fit::Fits)
            p = bb::slidePlacement(sw, sh, W, H, bb::pictureSize(path));
        return p;
    };

    // The picture at `size`: decoded during the wait before, or else now, off this thread, with
    // the events running meanwhile. Null when it cannot be decoded or the show ended meanwhile.
    auto decoded = [&](const QString& path, QSize size) {
        QImage image = m_slideDecoder->cached(path, size);
        if (image.isNull()) {
            QEventLoop loop;
            const quint64 ticket = m_slideDecoder->request(path, size);
            connect(m_slideDecoder, &bb::PictureDecoder::ready, &loop,
                    [&](quint64 answered, const QImage& got) {
                        if (answered != ticket)
                            return;
                        image = got;
                        loop.quit();
                    });
            connect(this, &Form1::ending, &loop, &QEventLoop::quit);
            loop.exec();
            m_slideDecoder->dropRequest();
        }
        m_slideDecoder->forget(path);
        return image;
    };

    QString prefetched;
    do {
        if (current.isEmpty())
            break;
        show = m_form2.data();
        const QString path = folder + current;
        BildgroesseLesen(path);
        const qint64 W = m_viewer.bildbreite;
        const qint64 H = m_viewer.bildhoehe;
        show->Bild->clearPicture();
        show->Bild->setStretch(false);
        show->Bild->setGeometry(g.bild);
        setPair(show->Text, show->textw, current);

        const bb::SlidePlacement p = placement(W, H, path);
        show->Bild->setStretch(p.stretch);
        show->Bild->setGeometry(p.box);
        setPair(show->textobenlinks, show->textobenlinksw, bb::slideSizeText(W, H));
        // Decoded for the screen's device pixels, so a high-density screen shows it sharp.
        const qreal dpr = show->devicePixelRatioF();
        const QSize logical = p.decodeSize();
        QImage picture = decoded(path, logical.isValid() ? logical * dpr : logical);
        if (!show || !slideshowShown() || isEnding())
            break;
        const bool decodable = !picture.isNull();
        if (logical.isValid())
            picture.setDevicePixelRatio(dpr);
        // Handed over, not copied: the shown picture is held once.
        show->Bild->setPicture(std::move(picture));

        const QString next = listing.next();
        setPair(show->Text, show->textw, bb::slideBottomText(current, next, decodable));
        if (!next.isEmpty()) {
            // The next picture is placed by its own header, or by this one's sizes when its
            // header gives none, as its pass will do.
            const QString nextPath = folder + next;
            const bb::ProbeResult probe = bb::probeFile(nextPath, separator);
            const qint64 nextW = probe.sizeFound ? probe.width : W;
            const qint64 nextH = probe.sizeFound ? probe.height : H;
            const QSize nextSize = placement(nextW, nextH, nextPath).decodeSize();
            m_slideDecoder->prefetch(nextPath, nextSize.isValid() ? nextSize * dpr : nextSize);
            prefetched = nextPath;
        }
        // The picture is on the screen before its seconds begin.
        show->repaint();
        current = next;

        Warten(kSecondsPerPicture);
        while (m_viewer.paused && slideshowShown() && !isEnding())
            m_services.clock->waitEvents(
                3600, [this] { return !m_viewer.paused || !slideshowShown() || isEnding(); });
    } while (slideshowShown() && !isEnding() && !current.isEmpty());

    // A picture decoded for a turn that never came is not kept.
    m_slideDecoder->forget(prefetched);
    m_screenSaver->release();
    if (isEnding())
        return;
    // A window closed by a click is touched here again and so comes back hidden, as designed.
    show = form2();
    show->Bild->clearPicture();
    show->hide();
}
