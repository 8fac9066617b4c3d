// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The playback machinery behind render(): the header, the picture's frame and the device
// context that records change while they are played. Internal to the WMF player.

#include "imaging/wmf/wmfformat.h"
#include "imaging/wmf/wmfplayer.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <optional>
#include <queue>
#include <variant>
#include <vector>

namespace bb::wmf {

struct Header {
    bool placeable = false;
    QRectF box;           // placeable bounding box, normalised, in its own units
    int unitsPerInch = 0; // placeable only
    bool checksumOk = true;
    qint64 recordsAt = 0; // byte offset of the first record
    int objects = 0;      // object table entries the header declares
};

std::optional<Header> readHeader(Bytes file);

// Where the picture lies in the metafile's device space, and its size in pixels at 96 dpi.
// The device space is the placeable box's units, or pixels for a metafile without one.
struct Frame {
    QRectF rect;            // in device units
    QSizeF pixels;          // natural size, not yet capped
    double deviceDpi = 96;  // device units an inch
    bool hasWindow = false; // the window starts as the frame (players set it so)
    QPointF shift;          // device units the picture is moved by within the frame
};

// `clock` runs since the caller's work began: the search shares its time limit.
Frame findFrame(Bytes file, const Header& header, const Limits& limits, const QElapsedTimer& clock);

// The device-space box (pixels at 96 dpi) around everything the records draw when played
// without a frame; null when they draw nothing. Stops where `clock` passes the time limit.
QRectF drawnBounds(Bytes file, const Header& header, const Limits& limits,
                   const QElapsedTimer& clock);
// The same in the device space of `frame` (its units, not pixels).
QRectF drawnBounds(Bytes file, const Header& header, const Limits& limits, const Frame& frame,
                   const QElapsedTimer& clock);

// The size that fits `wanted` within the limits, keeping its aspect ratio; its image fits in
// Limits::maxBytes.
QSize capSize(QSizeF wanted, const Limits& limits);

// Objects of the table.
struct PenObject {
    quint16 style = 0;
    int width = 0; // logical units
    QRgb color = 0xff000000;
};
struct BrushObject {
    quint16 style = 0; // 0 solid, 1 none, 2 hatched, 3 and 5/6 patterns
    QRgb color = 0xffffffff;
    quint16 hatch = 0;
    QImage pattern;    // pattern brushes
    bool mono = false; // a monochrome pattern takes the text and background colours
};
struct FontObject {
    QString face;
    int height = 0; // logical units; below 0 the character height, above it the cell height
    int width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    quint8 charset = 0;
    quint8 pitchAndFamily = 0;
    QString family; // the installed font drawn for `face`
    enum class Signs : quint8 { None, Symbol, Wingdings } signs = Signs::None; // own tables
};
struct PaletteObject {
    QVector<QRgb> colors;
};
struct RegionObject {
    QRegion region; // logical units
};
using Object =
    std::variant<std::monostate, PenObject, BrushObject, FontObject, PaletteObject, RegionObject>;

// The device context: everything SaveDC keeps.
struct Dc {
    int mapMode = 8; // anisotropic, as players of pictures set it
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    PenObject pen;
    BrushObject brush;
    FontObject font;
    QVector<QRgb> palette;
    QRgb textColor = 0xff000000;
    QRgb bkColor = 0xffffffff;
    bool bkOpaque = true;
    int textAlign = 0;
    int rop2 = 13; // copy pen
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int stretchMode = 1;
    int charExtra = 0;
    QPointF position; // logical units
    bool clipped = false;
    QRegion clip; // image pixels
};

class Player {
public:
    // `clock` runs since playback began; long records give up when it passes the time limit.
    // `limits.maxBytes` is what images made while playing may take, the image drawn into not
    // counted.
    Player(QPainter& painter, const Frame& frame, QSize imageSize, const Header& header,
           const Limits& limits, const QElapsedTimer& clock);

    void play(const Record& r);

    // The box around the shapes drawn so far (text left out), in image pixels.
    QRectF shapesDrawn() const { return m_shapes; }

private:
    bool outOfTime() const { return m_clock.elapsed() >= m_limits.maxMilliseconds; }

    // mapping
    void updateTransform();
    QPointF toDevice(QPointF logical) const { return m_world.map(logical); }
    void setClip(const QRegion& deviceRegion);
    void applyClip();
    QRect deviceRect(int left, int top, int right, int bottom) const;

    // objects
    void addObject(Object o);
    void selectObject(int index);
    void deleteObject(int index);
    QRgb color(quint32 colorRef) const;

    // drawing state
    bool prepareStroke(); // false when nothing is to be drawn
    bool prepareFill();
    bool prepareShape(bool* stroke, bool* fill);
    void applyBackground();
    void setComposition(QPainter::CompositionMode mode, bool antialias);
    QBrush makeBrush(const BrushObject& b) const;
    QPen makePen() const;
    void drawShape(const QPainterPath& path, bool closed);
    // Shapes far larger than the picture, cut to it in image pixels and drawn there.
    bool isFar(const QRectF& logical) const;
    void drawCut(const QPainterPath& logical, bool closed);
    // Draws a closed shape prepared by prepareFill(): the inside without smoothing, as GDI
    // fills, so that neighbours meet without a light seam; the outline smoothed on top.
    template <typename Draw> void fillAndOutline(Draw draw);
    void noteShape(const QRectF& logical) { m_shapes |= m_world.mapRect(logical); }
    // costly shapes, drawn in pieces with the clock watched between them
    double penPixels() const;
    double edgeRows(QPointF a, QPointF b, double grow) const;
    double segmentPixels(QPointF a, QPointF b, double width) const;
    bool strokeIsCostly(const QPolygonF& poly) const;
    double fillWork(const QPainterPath& path) const;
    bool fillIsCostly(const QPainterPath& path, const QVector<QPolygonF>& outlines) const;
    void strokeInPieces(const QPolygonF& poly, bool closed); // whole when cheap
    void fillInBands(const QPainterPath& path);              // whole when cheap
    void fillThenStroke(const QPainterPath& path, const QVector<QPolygonF>& outlines);

    // records
    void playShape(const Record& r);
    void playPoly(const Record& r);
    void playPolyPolygon(const Record& r);
    void playArc(const Record& r);
    void playText(const Record& r);
    void playExtText(const Record& r);
    void playBlt(const Record& r);
    void playRegion(const Record& r);
    void createPen(const Record& r);
    void createBrush(const Record& r);
    void createFont(const Record& r);
    void createPalette(const Record& r);
    void createPatternBrush(const Record& r, bool dib);
    void createRegion(const Record& r);

    // text
    void drawText(QPointF ref, const QByteArray& text, const QVector<int>& dx, int options,
                  const QRect& logicalRect, bool hasRect);
    QFont deviceFont(double* ascent, double* descent);
    QString decode(const QByteArray& text) const;

    // bitmaps
    // The most pixels a bitmap may have now: it, its mirrored copy and the copy drawn from
    // must fit in what is left of the memory.
    qint64 bitmapPixels() const;
    void drawBitmap(const QImage& image, QRectF dest, QRectF source, quint32 rop);
    void fillRop3(const QRectF& dest, quint32 rop);
    void paintRegion(const QRegion& logical, const QBrush& brush);

    QPainter& m_p;
    Frame m_frame;
    QSize m_imageSize;
    Limits m_limits;
    const QElapsedTimer& m_clock;
    qint64 m_patternPixels = 0; // pattern bitmaps decoded so far
    qint64 m_bytesLeft = 0;     // for images made while playing; patterns take theirs for good
    QTransform m_frameToImage;
    QTransform m_world;
    Dc m_dc;
    std::vector<Dc> m_saved;
    QRectF m_shapes;

    std::vector<Object> m_objects;
    int m_objectCapacity = 0;
    int m_objectsUsed = 0; // slots ever handed out; the free ones below are in m_free
    std::priority_queue<int, std::vector<int>, std::greater<int>> m_free;

    // painter state already applied, to skip redundant changes
    bool m_penDirty = true, m_brushDirty = true, m_bkDirty = true;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    bool m_antialias = true;
    bool m_aliased = false; // set for good by the first raster operation

    // the last device font, kept while font and mapping stay
    bool m_fontDirty = true;
    QFont m_deviceFont;
    std::optional<QFontMetricsF> m_metrics;
    double m_ascent = 0, m_descent = 0;
    bool m_fontOnPainter = false;
};

} // namespace bb::wmf
