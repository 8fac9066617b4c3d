// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/framefit.h"
#include "imaging/picturedecoder.h"
#include "widgets/waitcursor.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace bb {

class BorderedLabel;
class FileListBox;
struct ViewerState;
class PictureBox;

// Shows the file chosen in the main window's file list: the path line, the extension, the
// status line, the viewer frame `Open` and the preview `Image1`. The picture is decoded off the
// window's thread, its neighbours ahead of need; the hourglass stands until it is in.
class PictureViewer : public QObject {
    Q_OBJECT
public:
    // The controls it writes (and the check boxes it reads), as the main window names them.
    struct Controls {
        BorderedLabel* Pfad = nullptr;
        BorderedLabel* Infos = nullptr;
        QLabel* Erweiterung = nullptr;
        PictureBox* Open = nullptr;
        PictureBox* Image1 = nullptr;
        FileListBox* File1 = nullptr;
        QCheckBox* Fit = nullptr;
        QCheckBox* Check1 = nullptr;
        QCheckBox* Check2 = nullptr;
    };
    // The window's room for the frame as the layout last left it: the fit's input without the
    // picture (anzeigebreite, anzeigehoehe, the outer size fw × fh, opentop).
    using Room = std::function<FitInput()>;

    PictureViewer(ViewerState& viewer, const Controls& controls, Room room,
                  QObject* parent = nullptr);
    ~PictureViewer() override;

    // LoadPic: shows File1's chosen entry. The texts are written at once; the picture and the
    // status line's ", Pixel: ..." follow when decoded (at once when decoded before).
    void load();
    // BildgroesseLesen: the header's size into the shared state, the probe's text onto `Infos`.
    void readHeaderSize(const QString& path);
    // The window changed its size: the frame's picture (or the one on its way) is fitted anew
    // once the size has stood still for kResizeSettleMs.
    void windowResized();
    // The picture on its way is not wanted any more (its file was renamed or deleted).
    void cancel();
    // Drops every decode kept of `path` (a file that is gone).
    void forget(const QString& path);

    // A picture asked for is not shown yet, or a resize waits to be fitted.
    bool busy() const;
    // Runs events until the picture asked for last is shown, at most `timeoutMs`; true when it
    // is (or none was asked for).
    bool waitForPicture(int timeoutMs);
    void setDecodeFunction(DecodeFunction decode);
    const PictureDecoder& decoder() const { return m_decoder; }
    // How pictures are decoded from now on (Anzeige/ExifDrehen); the probe turns its size alike.
    void setPictureOptions(const PictureOptions& options);

    // How long the window's size must stay still before the picture is fitted to it anew.
    static constexpr int kResizeSettleMs = 40;
    // How long no step must come before the stepping counts as paused: the entry left behind
    // is decoded too then, so a step back shows at once.
    static constexpr int kStepPauseMs = 250;

    // What load() decodes for a picture whose header gave `breite` × `hoehe` pixels: the frame's
    // fit and the size to decode at (invalid: its own size); decode false when no box shows it.
    struct DecodePlan {
        FitResult fit;
        QSize target;
        bool forFrame = false;
        bool decode = false;
    };
    // The plan for the frame `Open` with its fit input complete, at `dpr` device pixels a pixel
    // (the start file's decode ahead uses it before the window exists).
    static DecodePlan framePlan(const FitInput& in, qreal dpr);

signals:
    // A file is shown: its name, with extension and without folder, for the name field.
    void nameShown(const QString& fileName);
    // load()'s work is complete: the picture (or the lack of one) is on screen.
    void pictureShown();

private:
    DecodePlan decodePlan(const QString& pfad, qint64 breite, qint64 hoehe) const;
    void pictureDecoded(quint64 ticket, const QImage& image);
    void showPicture(const QImage& decoded);
    void finishPicture();
    void prefetchNeighbours();
    void stepPaused();
    void prefetchEntry(int index); // decodes the entry ahead of need, at the size it will show
    void setHourglass(bool on);
    QSize devicePixels(QSize logical) const;

    ViewerState& m_viewer;
    Controls m_c;
    Room m_room;
    PictureOptions m_options;
    // A window dragged to a new size sends a burst of resizes; the picture follows the last.
    QTimer m_resizeTimer;
    // Runs from each step; when it ends, the stepping has paused.
    QTimer m_stepPause;

    // The picture load() asked for, until it is shown.
    struct ShownPicture {
        QString path;
        double aspect = 0; // the header's, 0 when it gave none
        bool forFrame = false;
        // What it was fitted to: the window's room and density, and the header's size.
        FitInput room;
        qreal dpr = 1;
        qint64 breite = 0;
        qint64 hoehe = 0;
        QSize openSize; // the frame as the fit (or the picture's own size) left it
    };
    ShownPicture m_shown;
    quint64 m_ticket = 0;
    bool m_pending = false;
    std::optional<WaitCursor> m_hourglass;
    int m_loadedIndex = -1; // the file list's entry shown last, for the direction of a step
    int m_step = 0;         // from that entry to the one shown now
    // Last, so that it goes first: it waits for its running decodes while the rest still stands.
    PictureDecoder m_decoder;
};

} // namespace bb
