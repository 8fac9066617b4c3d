// SPDX-License-Identifier: GPL-3.0-or-later
// The box around everything a metafile draws, text and pen widths included: the picture's
// frame when the file itself gives none. The records are played by the same player into a
// paint device that draws nothing and only widens a rectangle.

#include "imaging/wmf/wmfplayback.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <cmath>

namespace bb::wmf {

namespace {

// Device pixels each way from the origin the measuring device covers; the logical
// coordinates of a file (16-bit) in any mapping mode stay within it.
constexpr int kReach = 1 << 17;

class BoundsEngine : public QPaintEngine {
public:
    BoundsEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
    }

    void drawPath(const QPainterPath& path) override { addShape(path.controlPointRect(), true); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count <= 0)
            return;
        QRectF r(points[0], points[0]);
        for (int i = 1; i < count; ++i) {
            r.setLeft(qMin(r.left(), points[i].x()));
            r.setRight(qMax(r.right(), points[i].x()));
            r.setTop(qMin(r.top(), points[i].y()));
            r.setBottom(qMax(r.bottom(), points[i].y()));
        }
        addShape(r, mode != PolylineMode);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { add(r, 0); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override {
        add(r, 0);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { add(r, 0); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        add(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()), 0);
    }

    QRectF bounds() const { return m_bounds; }

private:
    void addShape(const QRectF& r, bool filled) {
        const bool stroked = m_pen.style() != Qt::NoPen;
        if (!stroked && !(filled && m_brush.style() != Qt::NoBrush))
            return;
        double half = 0;
        if (stroked) {
            // A pen of a pixel stays inside the shape's pixels, as GDI draws it; wider ones
            // stand out by half their width beyond the first pixel.
            const double w = m_pen.isCosmetic() ? 1 : m_pen.widthF() * std::abs(m_transform.m11());
            half = qMax(0.0, (w - 1) / 2);
        }
        add(r, half);
    }
    void add(const QRectF& logical, double grow) {
        QRectF r = m_transform.mapRect(logical).adjusted(-grow, -grow, grow, grow);
        if (r.width() <= 0 && r.height() <= 0 && grow <= 0)
            return;
        m_bounds = m_bounds.isNull() ? r : m_bounds.united(r);
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QRectF m_bounds;
};

class BoundsDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QRectF bounds() const { return m_engine.bounds(); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 2 * kReach;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(2.0 * kReach * 25.4 / 96);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96; // as the image the picture is drawn into
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable BoundsEngine m_engine;
};

} // namespace

namespace {

// Plays the records into the measuring device; the box in image pixels of `imageSize`.
QRectF measure(Bytes file, const Header& header, const Limits& limits, const Frame& measuring,
               QSize imageSize, const QElapsedTimer& clock) {
    BoundsDevice device;
    {
        QPainter painter(&device);
        Player player(painter, measuring, imageSize, header, limits, clock);
        RecordWalk walk(file, header.recordsAt);
        Record r;
        for (qint64 n = 0; n < limits.maxRecords && walk.next(r); ++n) {
            if (clock.elapsed() >= limits.maxMilliseconds)
                break;
            player.play(r);
        }
    }
    return device.bounds();
}

} // namespace

QRectF drawnBounds(Bytes file, const Header& header, const Limits& limits,
                   const QElapsedTimer& clock) {
    Frame measuring;
    measuring.rect = QRectF(-kReach, -kReach, 2 * kReach, 2 * kReach);
    measuring.pixels = measuring.rect.size();
    const QRectF b = measure(file, header, limits, measuring, QSize(2 * kReach, 2 * kReach), clock);
    return b.isNull() ? QRectF() : b.translated(-kReach, -kReach);
}

QRectF drawnBounds(Bytes file, const Header& header, const Limits& limits, const Frame& frame,
                   const QElapsedTimer& clock) {
    // One image pixel a device unit, the frame's corner at the image's.
    Frame measuring = frame;
    measuring.shift = QPointF();
    const QSize size(qBound(1, int(std::ceil(frame.rect.width())), 2 * kReach),
                     qBound(1, int(std::ceil(frame.rect.height())), 2 * kReach));
    measuring.rect.setSize(QSizeF(size));
    const QRectF b = measure(file, header, limits, measuring, size, clock);
    return b.isNull() ? QRectF() : b.translated(frame.rect.topLeft());
}

} // namespace bb::wmf
