// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/wmf/wmfplayback.h"

#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace bb::wmf {

namespace {

// SaveDC nests a handful of levels in real files; a hostile file would pile up states.
constexpr size_t kMaxSavedStates = 1024;

// The rasterizer's work grows with the rows of the image each edge crosses: a polygon of a
// hundred thousand edges from top to bottom, or a polyline under a pen as wide as the picture,
// holds it for minutes in one call. Such shapes are drawn in pieces of about this many rows of
// edges (a tenth of a second or less each), watching the clock between pieces; cheaper ones,
// which are all real drawings, go whole and look as they always did.
constexpr double kStrokePieceRows = 100'000;
// A segment under a wide pen paints its length and width in pixels, up to the whole picture;
// a piece paints about this many at most (a 64-megapixel picture takes one segment a piece).
constexpr double kStrokePiecePixels = 16.0 * 1024 * 1024;
constexpr double kFillBandRows = 250'000;

constexpr double kMostCoordinate = 2147483647.0; // extents and origins, as GDI's 32-bit ints

QRectF rectFromWords(const Record& r, qint64 w) { // bottom, right, top, left
    return QRectF(QPointF(r.s(w + 3), r.s(w + 2)), QPointF(r.s(w + 1), r.s(w))).normalized();
}

// The raster operation a ROP2 code stands for, where QPainter has one.
struct Rop2 {
    bool draws = true;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    std::optional<QRgb> color; // black and white replace the colour instead
};

Rop2 rop2Effect(int rop2) {
    using M = QPainter::CompositionMode;
    switch (rop2) {
    case 1:
        return {true, M::CompositionMode_SourceOver, qRgb(0, 0, 0)};
    case 2:
        return {true, M::RasterOp_NotSourceAndNotDestination, {}};
    case 3:
        return {true, M::RasterOp_NotSourceAndDestination, {}};
    case 4:
        return {true, M::RasterOp_NotSource, {}};
    case 5:
        return {true, M::RasterOp_SourceAndNotDestination, {}};
    case 6:
        return {true, M::RasterOp_NotDestination, {}};
    case 7:
        return {true, M::RasterOp_SourceXorDestination, {}};
    case 8:
        return {true, M::RasterOp_NotSourceOrNotDestination, {}};
    case 9:
        return {true, M::RasterOp_SourceAndDestination, {}};
    case 10:
        return {true, M::RasterOp_NotSourceXorDestination, {}};
    case 11:
        return {false, M::CompositionMode_SourceOver, {}};
    case 12:
        return {true, M::RasterOp_NotSourceOrDestination, {}};
    case 14:
        return {true, M::RasterOp_SourceOrNotDestination, {}};
    case 15:
        return {true, M::RasterOp_SourceOrDestination, {}};
    case 16:
        return {true, M::CompositionMode_SourceOver, qRgb(255, 255, 255)};
    default:
        return {};
    }
}

bool isRasterOp(QPainter::CompositionMode mode) {
    return mode >= QPainter::RasterOp_SourceOrDestination;
}

// A shape this many times the picture's size across is cut to the picture before it is drawn:
// the rasterizer walks a shape's whole outline (an ellipse a thousand times the picture's size
// held it for seconds), wherever the picture lies.
constexpr double kFarShape = 16;

// The part of a closed polygon inside `box` (Sutherland and Hodgman), so its fill there stays.
QPolygonF cutClosed(const QPolygonF& poly, const QRectF& box) {
    QPolygonF in = poly;
    for (int edge = 0; edge < 4 && !in.isEmpty(); ++edge) {
        const auto inside = [&](QPointF p) {
            return edge == 0   ? p.x() >= box.left()
                   : edge == 1 ? p.x() <= box.right()
                   : edge == 2 ? p.y() >= box.top()
                               : p.y() <= box.bottom();
        };
        const auto cross = [&](QPointF a, QPointF b) {
            const double t =
                edge < 2 ? ((edge == 0 ? box.left() : box.right()) - a.x()) / (b.x() - a.x())
                         : ((edge == 2 ? box.top() : box.bottom()) - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        QPolygonF out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF a = in[(i + in.size() - 1) % in.size()], b = in[i];
            if (inside(b)) {
                if (!inside(a))
                    out << cross(a, b);
                out << b;
            } else if (inside(a)) {
                out << cross(a, b);
            }
        }
        in = out;
    }
    return in;
}

// The pieces of an open polyline inside `box` (Liang and Barsky, segment by segment).
QVector<QPolygonF> cutOpen(const QPolygonF& poly, const QRectF& box) {
    QVector<QPolygonF> pieces;
    QPolygonF piece;
    for (qsizetype i = 1; i < poly.size(); ++i) {
        const QPointF a = poly[i - 1], d = poly[i] - a;
        double t0 = 0, t1 = 1;
        const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                             box.bottom() - a.y()};
        bool visible = true;
        for (int k = 0; k < 4 && visible; ++k) {
            if (p[k] == 0) {
                visible = q[k] >= 0;
            } else if (p[k] < 0) {
                t0 = qMax(t0, q[k] / p[k]);
            } else {
                t1 = qMin(t1, q[k] / p[k]);
            }
        }
        if (!visible || t0 > t1) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
            continue;
        }
        if (piece.isEmpty() || t0 > 0)
            piece << a + d * t0;
        piece << a + d * t1;
        if (t1 < 1) {
            pieces << piece;
            piece.clear();
        }
    }
    if (piece.size() > 1)
        pieces << piece;
    return pieces;
}

} // namespace

Player::Player(QPainter& painter, const Frame& frame, QSize imageSize, const Header& header,
               const Limits& limits, const QElapsedTimer& clock)
    : m_p(painter), m_frame(frame), m_imageSize(imageSize), m_limits(limits), m_clock(clock),
      m_bytesLeft(qMax<qint64>(0, limits.maxBytes)) {
    m_objectCapacity = qBound(0, header.objects, qMax(0, limits.maxObjects));
    const QRectF& f = frame.rect;
    const double sx = imageSize.width() / f.width();
    const double sy = imageSize.height() / f.height();
    m_frameToImage =
        QTransform(sx, 0, 0, sy, (frame.shift.x() - f.x()) * sx, (frame.shift.y() - f.y()) * sy);
    if (frame.hasWindow) {
        m_dc.windowOrg = m_dc.viewportOrg = f.topLeft();
        m_dc.windowExt = m_dc.viewportExt = QPointF(f.width(), f.height());
    }
    m_p.setRenderHint(QPainter::Antialiasing, true);
    m_p.setRenderHint(QPainter::TextAntialiasing, true);
    updateTransform();
}

void Player::updateTransform() {
    const Dc& dc = m_dc;
    double sx = 1, sy = 1;
    const double metric = metricUnitsPerInch(dc.mapMode);
    if (dc.mapMode == 1) {
        sx = sy = 1;
    } else if (metric > 0) {
        sx = m_frame.deviceDpi / metric;
        sy = -sx;
    } else {
        sx = dc.viewportExt.x() / dc.windowExt.x();
        sy = dc.viewportExt.y() / dc.windowExt.y();
        if (dc.mapMode == 7) { // isotropic: one scale, the smaller, with each axis' direction
            const double m = qMin(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    const QTransform toDevice(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                              dc.viewportOrg.y() - dc.windowOrg.y() * sy);
    m_world = toDevice * m_frameToImage;
    m_p.setWorldTransform(m_world);
    m_penDirty = m_brushDirty = m_fontDirty = true;
}

QRect Player::deviceRect(int left, int top, int right, int bottom) const {
    QRectF r = m_world.mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    // Clamped to just beyond the image so the conversion to int cannot overflow.
    r = r.intersected(QRectF(-1, -1, m_imageSize.width() + 2, m_imageSize.height() + 2));
    if (r.isEmpty())
        return {};
    return QRect(QPoint(qRound(r.left()), qRound(r.top())),
                 QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1));
}

void Player::setClip(const QRegion& deviceRegion) {
    m_dc.clipped = true;
    m_dc.clip = deviceRegion;
    applyClip();
}

void Player::applyClip() {
    if (!m_dc.clipped) {
        m_p.setClipping(false);
        return;
    }
    m_p.resetTransform();
    m_p.setClipRegion(m_dc.clip);
    m_p.setWorldTransform(m_world);
}

void Player::setComposition(QPainter::CompositionMode mode, bool antialias) {
    // Raster-operation tricks (xor, mask, xor) cancel out only where every pass covers the same
    // pixels, so once a file uses them its shapes are drawn without smoothing.
    if (isRasterOp(mode))
        m_aliased = true;
    antialias = antialias && !m_aliased;
    if (mode != m_mode) {
        m_p.setCompositionMode(mode);
        m_mode = mode;
    }
    if (antialias != m_antialias) {
        m_p.setRenderHint(QPainter::Antialiasing, antialias);
        m_antialias = antialias;
    }
}

void Player::applyBackground() {
    if (m_bkDirty) {
        m_p.setBackgroundMode(m_dc.bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
        m_p.setBackground(QColor(m_dc.bkColor));
        m_bkDirty = false;
    }
}

bool Player::prepareShape(bool* stroke, bool* fill) {
    const Rop2 rop = rop2Effect(m_dc.rop2);
    if (!rop.draws)
        return false;
    // Fills choose their smoothing when drawn (fillAndOutline); lines are smoothed.
    setComposition(rop.mode, fill ? m_antialias : !isRasterOp(rop.mode));
    applyBackground();
    if (stroke) {
        if (m_penDirty) {
            QPen pen = makePen();
            if (rop.color && pen.style() != Qt::NoPen)
                pen.setColor(QColor(*rop.color));
            m_p.setPen(pen);
            m_penDirty = false;
        }
        *stroke = m_p.pen().style() != Qt::NoPen;
    }
    if (fill) {
        if (m_brushDirty) {
            QBrush brush = makeBrush(m_dc.brush);
            if (rop.color && brush.style() != Qt::NoBrush)
                brush = QBrush(QColor(*rop.color));
            m_p.setBrush(brush);
            m_brushDirty = false;
        }
        *fill = m_p.brush().style() != Qt::NoBrush;
    }
    return (stroke && *stroke) || (fill && *fill);
}

bool Player::prepareStroke() {
    bool stroke = false;
    return prepareShape(&stroke, nullptr);
}

bool Player::prepareFill() {
    bool stroke = false, fill = false;
    return prepareShape(&stroke, &fill);
}

template <typename Draw> void Player::fillAndOutline(Draw draw) {
    const bool stroke = m_p.pen().style() != Qt::NoPen;
    const bool fill = m_p.brush().style() != Qt::NoBrush;
    if (fill) {
        const QPen pen = m_p.pen();
        if (stroke)
            m_p.setPen(Qt::NoPen);
        setComposition(m_mode, false);
        draw();
        if (stroke)
            m_p.setPen(pen);
    }
    if (stroke) {
        const QBrush brush = m_p.brush();
        if (fill)
            m_p.setBrush(Qt::NoBrush);
        setComposition(m_mode, true);
        draw();
        if (fill)
            m_p.setBrush(brush);
    }
}

bool Player::isFar(const QRectF& logical) const {
    const QRectF device = m_world.mapRect(logical);
    const double most = kFarShape * (m_imageSize.width() + m_imageSize.height());
    return device.width() + device.height() > most;
}

void Player::drawCut(const QPainterPath& logical, bool closed) {
    const double margin = penPixels() + 2; // the cut's own edges stay out of sight
    const QRectF box =
        QRectF(QPointF(), QSizeF(m_imageSize)).adjusted(-margin, -margin, margin, margin);
    QPen pen = m_p.pen();
    if (!pen.isCosmetic())
        pen.setWidthF(pen.widthF() * std::abs(m_world.m11()));
    QBrush brush = m_p.brush();
    brush.setTransform(QTransform()); // patterns repeat in image pixels already
    QPainterPath cut;
    cut.setFillRule(logical.fillRule());
    QVector<QPolygonF> lines;
    for (const QPolygonF& poly : logical.toSubpathPolygons(m_world)) {
        if (closed)
            cut.addPolygon(cutClosed(poly, box));
        else
            lines += cutOpen(poly, box);
    }
    m_p.save();
    m_p.resetTransform();
    m_p.setPen(pen);
    m_p.setBrush(brush);
    if (closed)
        fillAndOutline([&] { m_p.drawPath(cut); });
    for (const QPolygonF& line : lines)
        m_p.drawPolyline(line);
    m_p.restore();
}

void Player::drawShape(const QPainterPath& path, bool closed) {
    if (closed ? !prepareFill() : !prepareStroke())
        return;
    if (isFar(path.controlPointRect())) {
        drawCut(path, closed);
        return;
    }
    if (closed) {
        fillAndOutline([&] { m_p.drawPath(path); });
    } else {
        m_p.strokePath(path, m_p.pen());
    }
}

void Player::playShape(const Record& r) {
    const qint64 at = r.function == fn::RoundRect ? 2 : 0;
    if (!r.hasWords(at + 4) || !prepareFill())
        return;
    const QRectF rect = rectFromWords(r, at);
    noteShape(rect);
    if (isFar(rect)) {
        QPainterPath path;
        if (r.function == fn::Rectangle)
            path.addRect(rect);
        else if (r.function == fn::Ellipse)
            path.addEllipse(rect);
        else
            path.addRoundedRect(rect, std::abs(r.s(1)) / 2.0, std::abs(r.s(0)) / 2.0);
        drawCut(path, true);
        return;
    }
    fillAndOutline([&] {
        switch (r.function) {
        case fn::Rectangle:
            m_p.drawRect(rect);
            break;
        case fn::Ellipse:
            m_p.drawEllipse(rect);
            break;
        default:
            m_p.drawRoundedRect(rect, std::abs(r.s(1)) / 2.0, std::abs(r.s(0)) / 2.0,
                                Qt::AbsoluteSize);
            break;
        }
    });
}

double Player::penPixels() const {
    const QPen& pen = m_p.pen();
    return pen.style() == Qt::NoPen ? 0 : qMax(1.0, pen.widthF() * std::abs(m_world.m11()));
}

// Rows of the image the edge from `a` to `b` crosses (device pixels), widened by `grow`.
double Player::edgeRows(QPointF a, QPointF b, double grow) const {
    const double dy = std::abs((b.y() - a.y()) * m_world.m22());
    return qMin(dy + grow, double(m_imageSize.height())) + 1;
}

bool Player::strokeIsCostly(const QPolygonF& poly) const {
    const double grow = penPixels();
    double rows = 0, pixels = 0;
    for (qsizetype i = 1; i < poly.size(); ++i) {
        rows += edgeRows(poly[i - 1], poly[i], grow);
        pixels += segmentPixels(poly[i - 1], poly[i], grow);
    }
    return rows > kStrokePieceRows || pixels > kStrokePiecePixels;
}

double Player::fillWork(const QPainterPath& path) const {
    double rows = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        if (!path.elementAt(i).isMoveTo())
            rows += edgeRows(path.elementAt(i - 1), path.elementAt(i), 0);
    return rows;
}

double Player::segmentPixels(QPointF a, QPointF b, double width) const {
    const double length = QLineF(m_world.map(a), m_world.map(b)).length();
    return qMin((length + width) * width, double(m_imageSize.width()) * m_imageSize.height());
}

void Player::strokeInPieces(const QPolygonF& poly, bool closed) {
    const double grow = penPixels();
    const qsizetype n = poly.size();
    qsizetype start = 0;
    double rows = 0, pixels = 0;
    for (qsizetype i = 1; i < n; ++i) {
        rows += edgeRows(poly[i - 1], poly[i], grow);
        pixels += segmentPixels(poly[i - 1], poly[i], grow);
        if (rows < kStrokePieceRows && pixels < kStrokePiecePixels && i + 1 < n)
            continue;
        if (outOfTime())
            return;
        m_p.drawPolyline(poly.constData() + start, int(i - start + 1));
        start = i;
        rows = pixels = 0;
    }
    if (closed && n > 2 && !outOfTime())
        m_p.drawLine(poly.last(), poly.first());
}

void Player::fillInBands(const QPainterPath& path) {
    const double work = fillWork(path);
    const int height = m_imageSize.height();
    if (work <= kFillBandRows) {
        m_p.drawPath(path);
        return;
    }
    // The rasterizer leaves out what lies outside the clip: a band costs its share.
    const int rows = qBound(1, int(kFillBandRows * height / work), height);
    for (int top = 0; top < height; top += rows) {
        if (outOfTime())
            return;
        m_p.save();
        m_p.resetTransform();
        m_p.setClipRect(QRect(0, top, m_imageSize.width(), rows), Qt::IntersectClip);
        m_p.setWorldTransform(m_world);
        m_p.drawPath(path);
        m_p.restore();
    }
}

bool Player::fillIsCostly(const QPainterPath& path, const QVector<QPolygonF>& outlines) const {
    if (m_p.brush().style() != Qt::NoBrush && fillWork(path) > kFillBandRows)
        return true;
    if (m_p.pen().style() == Qt::NoPen)
        return false;
    // Many small outlines are as costly as one long one.
    QPolygonF all;
    for (const QPolygonF& poly : outlines)
        all += poly;
    return strokeIsCostly(all);
}

void Player::fillThenStroke(const QPainterPath& path, const QVector<QPolygonF>& outlines) {
    const QPen pen = m_p.pen();
    m_p.setPen(Qt::NoPen);
    setComposition(m_mode, false);
    fillInBands(path);
    m_p.setPen(pen);
    if (pen.style() == Qt::NoPen)
        return;
    setComposition(m_mode, true);
    for (const QPolygonF& poly : outlines) {
        if (outOfTime())
            return; // a poly-polygon may hold tens of thousands of outlines
        strokeInPieces(poly, true);
    }
}

void Player::playPoly(const Record& r) {
    const qint64 n = qMin<qint64>(r.u(0), (r.words() - 1) / 2);
    if (n <= 0)
        return;
    QPolygonF poly(static_cast<int>(n));
    for (qint64 i = 0; i < n; ++i)
        poly[int(i)] = QPointF(r.s(1 + 2 * i), r.s(2 + 2 * i));
    if (r.function == fn::Polygon) {
        if (!prepareFill())
            return;
        noteShape(poly.boundingRect());
        QPainterPath path;
        path.setFillRule(m_dc.fillRule);
        path.addPolygon(poly);
        if (fillIsCostly(path, {poly}))
            fillThenStroke(path, {poly});
        else
            fillAndOutline([&] { m_p.drawPolygon(poly, m_dc.fillRule); });
    } else if (prepareStroke()) {
        noteShape(poly.boundingRect());
        strokeInPieces(poly, false); // whole, unless it is costly
    }
}

void Player::playPolyPolygon(const Record& r) {
    const qint64 count = r.u(0);
    if (!r.hasWords(1 + count))
        return;
    qint64 available = (r.words() - 1 - count) / 2;
    qint64 at = 1 + count;
    QPainterPath path;
    path.setFillRule(m_dc.fillRule);
    QVector<QPolygonF> polys;
    for (qint64 i = 0; i < count && available > 0; ++i) {
        const qint64 n = qMin<qint64>(r.u(1 + i), available);
        if (n == 0)
            continue;
        QPolygonF poly(static_cast<int>(n));
        for (qint64 k = 0; k < n; ++k)
            poly[int(k)] = QPointF(r.s(at + 2 * k), r.s(at + 2 * k + 1));
        path.addPolygon(poly);
        path.closeSubpath();
        polys.append(poly);
        at += 2 * n;
        available -= n;
    }
    if (path.isEmpty() || !prepareFill())
        return;
    noteShape(path.controlPointRect());
    if (fillIsCostly(path, polys))
        fillThenStroke(path, polys);
    else
        fillAndOutline([&] { m_p.drawPath(path); });
}

void Player::playArc(const Record& r) {
    if (!r.hasWords(8))
        return;
    const QRectF rect = rectFromWords(r, 4);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPointF c = rect.center();
    const double rx = rect.width() / 2, ry = rect.height() / 2;
    // The radial points cut the ellipse where Qt's parametric angles point.
    auto angle = [&](double x, double y) {
        return qRadiansToDegrees(std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx));
    };
    const double start = angle(r.s(3), r.s(2));
    double sweep = angle(r.s(1), r.s(0)) - start;
    if (sweep <= 0)
        sweep += 360; // counter-clockwise, a full turn when both points agree
    QPainterPath path;
    if (r.function == fn::Pie) {
        path.moveTo(c);
        path.arcTo(rect, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        if (r.function == fn::Chord)
            path.closeSubpath();
    }
    noteShape(rect);
    drawShape(path, r.function != fn::Arc);
}

void Player::play(const Record& r) {
    Dc& dc = m_dc;
    const QPointF xy(r.s(1), r.s(0)); // the y, x pair most records begin with
    switch (r.function) {
    case fn::SetBkColor:
        dc.bkColor = color(r.u32(0));
        m_bkDirty = m_brushDirty = true;
        break;
    case fn::SetBkMode:
        if (r.u(0) == 1 || r.u(0) == 2) {
            dc.bkOpaque = r.u(0) == 2;
            m_bkDirty = true;
        }
        break;
    case fn::SetTextColor:
        dc.textColor = color(r.u32(0));
        m_brushDirty = true;
        break;
    case fn::SetMapMode:
        if (r.u(0) >= 1 && r.u(0) <= 8) {
            dc.mapMode = r.u(0);
            updateTransform();
        }
        break;
    case fn::SetRop2:
        if (r.u(0) >= 1 && r.u(0) <= 16) {
            dc.rop2 = r.u(0);
            m_penDirty = m_brushDirty = true;
        }
        break;
    case fn::SetPolyFillMode:
        dc.fillRule = r.u(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case fn::SetStretchBltMode:
        dc.stretchMode = r.u(0);
        break;
    case fn::SetTextCharExtra:
        dc.charExtra = r.s(0);
        break;
    case fn::SetTextAlign:
        dc.textAlign = r.u(0);
        break;
    case fn::SetWindowOrg:
        dc.windowOrg = xy;
        updateTransform();
        break;
    case fn::SetViewportOrg:
        dc.viewportOrg = xy;
        updateTransform();
        break;
    case fn::OffsetWindowOrg:
    case fn::OffsetViewportOrg: {
        // GDI keeps origins in 32 bits; beyond that repeated offsets are nonsense.
        QPointF& org = r.function == fn::OffsetWindowOrg ? dc.windowOrg : dc.viewportOrg;
        if (std::abs(org.x() + xy.x()) <= kMostCoordinate &&
            std::abs(org.y() + xy.y()) <= kMostCoordinate) {
            org += xy;
            updateTransform();
        }
        break;
    }
    case fn::SetWindowExt:
    case fn::SetViewportExt:
        if (xy.x() != 0 && xy.y() != 0) {
            (r.function == fn::SetWindowExt ? dc.windowExt : dc.viewportExt) = xy;
            updateTransform();
        }
        break;
    case fn::ScaleWindowExt:
    case fn::ScaleViewportExt: {
        // y denominator, y numerator, x denominator, x numerator
        QPointF& ext = r.function == fn::ScaleWindowExt ? dc.windowExt : dc.viewportExt;
        if (r.s(0) == 0 || r.s(2) == 0)
            break;
        const QPointF scaled(std::trunc(ext.x() * r.s(3) / r.s(2)),
                             std::trunc(ext.y() * r.s(1) / r.s(0)));
        if (scaled.x() != 0 && scaled.y() != 0 && std::abs(scaled.x()) <= kMostCoordinate &&
            std::abs(scaled.y()) <= kMostCoordinate) {
            ext = scaled;
            updateTransform();
        }
        break;
    }
    case fn::SaveDc:
        if (m_saved.size() < kMaxSavedStates)
            m_saved.push_back(dc);
        break;
    case fn::RestoreDc: {
        const qint64 n = r.s(0);
        const qint64 depth = qint64(m_saved.size());
        const qint64 keep = n < 0 ? depth + n : n - 1; // the state that becomes current
        if (n == 0 || keep < 0 || keep >= depth)
            break;
        dc = m_saved[size_t(keep)];
        m_saved.resize(size_t(keep));
        m_bkDirty = true;
        updateTransform();
        applyClip();
        break;
    }
    case fn::SelectObject:
        selectObject(r.u(0));
        break;
    case fn::DeleteObject:
        deleteObject(r.u(0));
        break;
    case fn::SelectPalette:
        if (size_t(r.u(0)) < m_objects.size()) {
            if (auto* p = std::get_if<PaletteObject>(&m_objects[r.u(0)]))
                dc.palette = p->colors;
        }
        break;
    case fn::CreatePenIndirect:
        createPen(r);
        break;
    case fn::CreateBrushIndirect:
        createBrush(r);
        break;
    case fn::CreateFontIndirect:
        createFont(r);
        break;
    case fn::CreatePalette:
        createPalette(r);
        break;
    case fn::CreatePatternBrush:
        createPatternBrush(r, false);
        break;
    case fn::DibCreatePatternBrush:
        createPatternBrush(r, true);
        break;
    case fn::CreateRegion:
        createRegion(r);
        break;
    case fn::MoveTo:
        dc.position = xy;
        break;
    case fn::LineTo:
        if (r.hasWords(2) && prepareStroke()) {
            noteShape(QRectF(dc.position, xy).normalized());
            m_p.drawLine(QLineF(dc.position, xy));
        }
        dc.position = xy;
        break;
    case fn::Rectangle:
    case fn::Ellipse:
    case fn::RoundRect:
        playShape(r);
        break;
    case fn::Arc:
    case fn::Pie:
    case fn::Chord:
        playArc(r);
        break;
    case fn::Polygon:
    case fn::Polyline:
        playPoly(r);
        break;
    case fn::PolyPolygon:
        playPolyPolygon(r);
        break;
    case fn::SetPixel: {
        if (!r.hasWords(4))
            break;
        const QPointF p = toDevice(QPointF(r.s(3), r.s(2)));
        if (p.x() < 0 || p.y() < 0 || p.x() >= m_imageSize.width() || p.y() >= m_imageSize.height())
            break;
        setComposition(QPainter::CompositionMode_SourceOver, m_antialias);
        m_p.resetTransform();
        m_p.fillRect(QRect(int(p.x()), int(p.y()), 1, 1), QColor(color(r.u32(0))));
        m_p.setWorldTransform(m_world);
        break;
    }
    case fn::TextOut:
        playText(r);
        break;
    case fn::ExtTextOut:
        playExtText(r);
        break;
    case fn::StretchDib:
    case fn::DibStretchBlt:
    case fn::DibBitBlt:
    case fn::PatBlt:
        playBlt(r);
        break;
    case fn::IntersectClipRect:
    case fn::ExcludeClipRect: {
        if (!r.hasWords(4))
            break;
        const QRect rect = deviceRect(r.s(3), r.s(2), r.s(1), r.s(0));
        const QRegion base = dc.clipped ? dc.clip : QRegion(QRect(QPoint(), m_imageSize));
        setClip(r.function == fn::IntersectClipRect ? base.intersected(rect)
                                                    : base.subtracted(rect));
        break;
    }
    case fn::OffsetClipRgn:
        if (dc.clipped) {
            // Offsets beyond the image move everything out; clamping keeps the ints sound.
            const double limit = 4.0 * qMax(m_imageSize.width(), m_imageSize.height());
            const double dx = qBound(-limit, xy.x() * m_world.m11(), limit);
            const double dy = qBound(-limit, xy.y() * m_world.m22(), limit);
            dc.clip.translate(qRound(dx), qRound(dy));
            applyClip();
        }
        break;
    case fn::SelectClipRegion:
        if (size_t(r.u(0)) < m_objects.size() &&
            std::holds_alternative<RegionObject>(m_objects[r.u(0)])) {
            selectObject(r.u(0));
        } else {
            dc.clipped = false;
            applyClip();
        }
        break;
    case fn::FillRegion:
    case fn::FrameRegion:
    case fn::InvertRegion:
    case fn::PaintRegion:
        playRegion(r);
        break;
    default:
        break; // records without a visible effect here, or unknown ones
    }
}

} // namespace bb::wmf
