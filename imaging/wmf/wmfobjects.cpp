// SPDX-License-Identifier: GPL-3.0-or-later
// The object table of the WMF player: pens, brushes, palettes and regions (fonts are made in
// wmftext.cpp), their selection and deletion, and the QPen and QBrush they become.

#include "imaging/wmf/wmfplayback.h"

#include <cmath>

namespace bb::wmf {

namespace {

// QRegion takes rectangles as they are only when they come in its own banded order; a file's
// scans need not, and are then joined one by one, a bounded number of them.
QRegion bandedRegion(const QVector<QRect>& rects) {
    constexpr int kMostJoined = 2048;
    bool banded = true;
    for (qsizetype i = 1; i < rects.size() && banded; ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        banded = b.top() == a.top() ? b.bottom() == a.bottom() && b.left() > a.right() + 1
                                    : b.top() > a.bottom();
    }
    QRegion region;
    if (banded) {
        region.setRects(rects.constData(), int(rects.size()));
    } else {
        for (qsizetype i = 0; i < rects.size() && i < kMostJoined; ++i)
            region += rects[i];
    }
    return region;
}

} // namespace

QRgb Player::color(quint32 ref) const {
    if ((ref >> 24) == 1) { // an index into the selected palette
        const int index = int(ref & 0xFFFF);
        return index < m_dc.palette.size() ? m_dc.palette[index] : qRgb(0, 0, 0);
    }
    return qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

void Player::addObject(Object o) {
    int index;
    if (!m_free.empty()) {
        index = m_free.top();
        m_free.pop();
    } else if (m_objectsUsed < m_objectCapacity) {
        index = m_objectsUsed++;
    } else {
        return; // the table the header declares is full; GDI drops the object as well
    }
    if (size_t(index) >= m_objects.size())
        m_objects.resize(size_t(index) + 1);
    m_objects[size_t(index)] = std::move(o);
}

void Player::deleteObject(int index) {
    if (size_t(index) >= m_objects.size() ||
        std::holds_alternative<std::monostate>(m_objects[size_t(index)]))
        return;
    m_objects[size_t(index)] = std::monostate{};
    m_free.push(index);
}

void Player::selectObject(int index) {
    if (size_t(index) >= m_objects.size())
        return;
    const Object& o = m_objects[size_t(index)];
    if (auto* pen = std::get_if<PenObject>(&o)) {
        m_dc.pen = *pen;
        m_penDirty = true;
    } else if (auto* brush = std::get_if<BrushObject>(&o)) {
        m_dc.brush = *brush;
        m_brushDirty = true;
    } else if (auto* font = std::get_if<FontObject>(&o)) {
        m_dc.font = *font;
        m_fontDirty = true;
    } else if (auto* region = std::get_if<RegionObject>(&o)) {
        QRegion device;
        for (const QRect& rect : region->region)
            device += deviceRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        setClip(device);
    }
}

QPen Player::makePen() const {
    const PenObject& p = m_dc.pen;
    const int style = p.style & 0x0F;
    if (style == 5)
        return Qt::NoPen;
    QPen pen{QColor(p.color)};
    const double scale = std::abs(m_world.m11());
    const double device = std::abs(p.width) * scale;
    if (device <= 1.0) {
        pen.setWidth(0); // one pixel, whatever the mapping
        switch (style) {
        case 1:
            pen.setStyle(Qt::DashLine);
            break;
        case 2:
        case 8:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    } else {
        // Wider than the picture's diagonal is no wider to the eye (its stroke covers the
        // picture from any point on it), and keeps the stroker's and rasterizer's work bounded.
        const double most = std::hypot(double(m_imageSize.width()), double(m_imageSize.height()));
        pen.setWidthF(device > most ? most / scale : std::abs(p.width));
    }
    switch (p.style & 0x0F00) {
    case 0x0100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x0200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (p.style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush Player::makeBrush(const BrushObject& b) const {
    QBrush brush;
    switch (b.style) {
    case 1:
        return Qt::NoBrush;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        brush = QBrush(QColor(b.color), b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
        break;
    }
    case 3:
    case 5:
    case 6: {
        if (b.pattern.isNull())
            return Qt::NoBrush;
        QImage pattern = b.pattern;
        if (b.mono) { // 0 bits take the text colour, 1 bits the background colour
            for (int y = 0; y < pattern.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
                for (int x = 0; x < pattern.width(); ++x)
                    line[x] = qRed(line[x]) ? m_dc.bkColor : m_dc.textColor;
            }
        }
        brush = QBrush(pattern);
        break;
    }
    default:
        return QBrush(QColor(b.color));
    }
    // Patterns repeat in image pixels, as they do on a screen.
    brush.setTransform(m_world.inverted());
    return brush;
}

void Player::createPen(const Record& r) {
    PenObject pen;
    pen.style = r.u(0);
    pen.width = r.s(1); // x of the width point; y is unused
    pen.color = color(r.u32(3));
    addObject(pen);
}

void Player::createBrush(const Record& r) {
    BrushObject brush;
    brush.style = r.u(0);
    brush.color = color(r.u32(1));
    brush.hatch = r.u(3);
    if (brush.style == 3 || brush.style == 5 || brush.style == 6)
        brush.style = 0; // a pattern needs its bitmap, which this record cannot carry
    addObject(brush);
}

void Player::createPalette(const Record& r) {
    PaletteObject palette;
    const qint64 n = qMin<qint64>(r.u(1), (r.words() - 2) / 2);
    palette.colors.reserve(int(n));
    for (qint64 i = 0; i < n; ++i) {
        const quint32 entry = r.u32(2 + 2 * i); // red, green, blue, flags
        palette.colors.append(qRgb(entry & 0xFF, (entry >> 8) & 0xFF, (entry >> 16) & 0xFF));
    }
    addObject(palette);
}

void Player::createRegion(const Record& r) {
    // Next-in-chain, type, count, size, scan count, largest scan, bounds, then the scans: a count
    // of x values, top, bottom, the left-right pairs and the count again.
    RegionObject region;
    const qint64 scans = r.s(5);
    qint64 at = 11;
    QVector<QRect> rects;
    for (qint64 i = 0; i < scans && r.hasWords(at + 3); ++i) {
        const qint64 xs = r.u(at);
        const int top = r.s(at + 1), bottom = r.s(at + 2);
        if (!r.hasWords(at + 3 + xs + 1))
            break;
        for (qint64 k = 0; k + 1 < xs; k += 2) {
            const int left = r.s(at + 3 + k), right = r.s(at + 4 + k);
            if (right > left && bottom > top)
                rects.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        }
        at += 3 + xs + 1;
    }
    region.region = bandedRegion(rects);
    addObject(region);
}

} // namespace bb::wmf
