// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/slideshow.h"
#include "imaging/pictureloader.h"
#include "platform/fileservice.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class Form2;
class QImage;
class QScreen;

namespace bb {

class BorderedLabel;
class PictureDecoder;
class ScreenSaverInhibitor;
struct Services;
struct ViewerState;

// The slideshow: every *.jpg of a folder (and the added photo types when they are on) over the
// whole screen in the slideshow window, seven seconds each, with pause. The main window owns one
// and hands it each click of "Diaschau"; the show runs inside that click, letting events run while
// it waits, so a show may even start another inside its wait. The values of one show live on the
// stack of its run(); what outlives a show is the decoder that makes the next picture ready during
// a wait, and the screen-saver inhibitor, held from the start of each show to its end.
class SlideshowRun : public QObject {
    Q_OBJECT
public:
    // `infos` is the status line the header probe appends to; `window` gives the slideshow
    // window, making one, hidden with its design values, when there is none or a click closed it.
    // `services` and `viewer` outlive the run.
    SlideshowRun(const Services& services, ViewerState& viewer, BorderedLabel* infos,
                 std::function<Form2*()> window, QObject* parent = nullptr);
    ~SlideshowRun() override;

    // The whole show of `folder`'s pictures on `screen`: Start, one pass per picture, End.
    // Returns when the last picture's time is over, a click closed the window, or the program
    // ends.
    void run(QScreen* screen, const QString& folder);

    // Lets events run for `seconds` of the services' clock (3 when below 1); ends at once when
    // the program ends.
    void wait(double seconds);

    // The program is ending: a wait or a decode waited for stops at once, and no show goes on.
    void end();
    bool isEnding() const { return m_ending; }

    static constexpr double kSecondsPerPicture = 7;

    // How pictures are decoded (Anzeige/ExifDrehen): upright, their placement by the upright size.
    void setPictureOptions(const PictureOptions& options);
    // Anzeige/WeitereFormate: the added photo types are shown beside the JPEGs.
    void setAddedFormats(bool on) { m_addedFormats = on; }
    // The listing pattern of one show: "*.jpg", and the added types when they are on.
    QString slidePattern() const;

signals:
    // Raised by end(), for the waits under way.
    void ended();

private:
    // The values of one show.
    struct Show {
        QPointer<Form2> window;
        double sw = 0; // the screen, pixels
        double sh = 0;
        SlideshowGeometry geometry;
        QString folder; // with the separator at its end
        PatternListing listing;
        QString current;    // names without folder
        QString prefetched; // full path of the picture decoded ahead, "" for none
    };
    void start(Show& show, QScreen* screen, const QString& folder);
    // One picture: probed, placed, decoded, labelled, the next one decoded ahead, then its
    // seconds and the pause. False when the show is over before its seconds began.
    bool showPicture(Show& show);
    void prefetchNext(Show& show, const QString& next, qint64 W, qint64 H, qreal dpr);
    void pause(const Show& show);
    void finish(Show& show);

    // Where a picture of W x H goes on the show's screen.
    SlidePlacement placement(const Show& show, qint64 W, qint64 H, const QString& path) const;
    // The picture at `size`: decoded during the wait before, or else now, off this thread, with
    // the events running meanwhile. Null when it cannot be decoded or the program ends meanwhile.
    QImage decoded(const QString& path, QSize size);
    bool shown(const Show& show) const;

    const Services& m_services;
    ViewerState& m_viewer;
    BorderedLabel* m_infos;
    std::function<Form2*()> m_window;
    PictureDecoder* m_decoder = nullptr; // the next picture, during the wait; made by a first show
    ScreenSaverInhibitor* m_screenSaver = nullptr;
    bool m_ending = false;
    PictureOptions m_options;
    bool m_addedFormats = false;
};

} // namespace bb
