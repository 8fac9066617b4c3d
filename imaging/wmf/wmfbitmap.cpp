// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps, pattern brushes, block transfers and regions of the WMF player.

#include "imaging/wmf/wmfdib.h"
#include "imaging/wmf/wmfplayback.h"

#include <cmath>

namespace bb::wmf {

namespace {

constexpr int kHalftone = 4; // stretch mode that asks for smoothing
constexpr qint64 kMostPatternPixels = 1024 * 1024;
constexpr qint64 kPatternBudget = 32 * 1024 * 1024;
// Bytes a pixel of a pattern holds while the pattern lives: its own, and the coloured copy the
// brush made of it paints with.
constexpr qint64 kPatternPixelBytes = 2 * 4;
// A bitmap drawn: decoded, mirrored from a copy of its part shown.
constexpr qint64 kBitmapPixelBytes = 3 * 4;

// The operation index of a ternary raster operation (its third byte).
int rop3Index(quint32 rop) {
    return int((rop >> 16) & 0xFF);
}

bool usesSource(int index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}

QPainter::CompositionMode sourceMode(int index) {
    using M = QPainter::CompositionMode;
    switch (index) {
    case 0xEE:
        return M::RasterOp_SourceOrDestination; // SRCPAINT
    case 0x88:
        return M::RasterOp_SourceAndDestination; // SRCAND
    case 0x66:
        return M::RasterOp_SourceXorDestination; // SRCINVERT
    case 0x44:
        return M::RasterOp_SourceAndNotDestination; // SRCERASE
    case 0x33:
        return M::RasterOp_NotSource; // NOTSRCCOPY
    case 0x11:
        return M::RasterOp_NotSourceAndNotDestination; // NOTSRCERASE
    case 0xBB:
        return M::RasterOp_NotSourceOrDestination; // MERGEPAINT
    default:
        return M::CompositionMode_SourceOver; // SRCCOPY and the rest
    }
}

// Whether the info header says the rows run top down (a negative height).
bool topDownDib(Bytes dib) {
    return dib.u32(0) >= 40 && dib.s32(8) < 0;
}

} // namespace

void Player::createPatternBrush(const Record& r, bool dib) {
    BrushObject brush;
    brush.style = 3;
    // Patterns live as long as their objects: each is bounded, and so is their sum, since a
    // few bytes of one bit a pixel would otherwise hold many times their size.
    const qint64 most = qMin(qMin(kMostPatternPixels, kPatternBudget - m_patternPixels),
                             m_bytesLeft / kPatternPixelBytes);
    if (dib) {
        // Style, colour usage, then the bitmap; a plain pattern always has RGB colours.
        const bool paletteIndices = r.u(0) != 3 && r.u(1) == 1;
        brush.pattern = decodeDib(r.params.mid(4), paletteIndices, m_dc.palette, most);
    } else {
        brush.pattern = decodeMonoBitmap16(r.params, most);
        brush.mono = true;
    }
    const qint64 pixels = qint64(brush.pattern.width()) * brush.pattern.height();
    m_patternPixels += pixels;
    m_bytesLeft -= pixels * kPatternPixelBytes;
    addObject(brush); // a pattern that fails to decode paints nothing, but keeps its slot
}

void Player::fillRop3(const QRectF& dest, quint32 rop) {
    const QRectF rect = dest.normalized();
    if (rect.isEmpty())
        return;
    QBrush brush = makeBrush(m_dc.brush);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop3Index(rop)) {
    case 0x00:
        brush = QColor(Qt::black);
        break; // BLACKNESS
    case 0xFF:
        brush = QColor(Qt::white);
        break; // WHITENESS
    case 0x55: // DSTINVERT
        brush = QColor(Qt::white);
        mode = QPainter::RasterOp_NotDestination;
        break;
    case 0x5A:
        mode = QPainter::RasterOp_SourceXorDestination;
        break; // PATINVERT
    case 0xAA:
        return; // the destination stays
    default:
        break; // PATCOPY and the rest
    }
    if (brush.style() == Qt::NoBrush)
        return;
    setComposition(mode, false);
    applyBackground();
    m_p.fillRect(rect, brush);
}

qint64 Player::bitmapPixels() const {
    return qMin(m_limits.maxPixels, m_bytesLeft / kBitmapPixelBytes);
}

void Player::drawBitmap(const QImage& image, QRectF dest, QRectF source, quint32 rop) {
    if (image.isNull() || dest.width() == 0 || dest.height() == 0 || source.width() == 0 ||
        source.height() == 0)
        return;
    // Negative extents mirror; after this both rectangles are normal.
    const bool flipX = (dest.width() < 0) != (source.width() < 0);
    const bool flipY = (dest.height() < 0) != (source.height() < 0);
    dest = dest.normalized();
    source = source.normalized();
    // A source partly outside the bitmap shows only its inside part, at the matching place.
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty())
        return;
    const double kx = dest.width() / source.width(), ky = dest.height() / source.height();
    const double left = flipX ? source.right() - inside.right() : inside.left() - source.left();
    const double top = flipY ? source.bottom() - inside.bottom() : inside.top() - source.top();
    dest = QRectF(dest.left() + left * kx, dest.top() + top * ky, inside.width() * kx,
                  inside.height() * ky);

    QImage shown = image;
    QRectF from = inside;
    if (flipX || flipY) {
        shown = image.copy(inside.toAlignedRect()).mirrored(flipX, flipY);
        from = QRectF(shown.rect());
    }
    const int index = rop3Index(rop);
    if (!usesSource(index)) {
        fillRop3(dest, rop);
        return;
    }
    const QRectF onImage = m_world.mapRect(dest);
    const bool smooth = m_dc.stretchMode == kHalftone || onImage.width() < from.width() ||
                        onImage.height() < from.height();
    setComposition(sourceMode(index), false);
    m_p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    m_p.drawImage(dest, shown, from);
}

void Player::playBlt(const Record& r) {
    const quint32 rop = r.u32(0);
    const bool noBitmap = r.words() == (r.function >> 8);
    auto dib = [&](qint64 word) { return r.params.mid(word * 2); };
    auto decode = [&](Bytes bytes, bool paletteIndices) {
        return decodeDib(bytes, paletteIndices, m_dc.palette, bitmapPixels());
    };
    switch (r.function) {
    case fn::PatBlt: // height, width, y, x
        if (r.hasWords(6))
            fillRop3(QRectF(r.s(5), r.s(4), r.s(3), r.s(2)), rop);
        break;
    case fn::StretchDib: {
        // usage, source height, width, y, x, destination height, width, y, x, bitmap
        if (!r.hasWords(11))
            break;
        const Bytes bits = dib(11);
        const QImage image = decode(bits, r.u(2) == 1);
        if (image.isNull())
            break;
        const double h = r.s(3), w = r.s(4);
        // The source origin of a bottom-up bitmap is its lower-left corner.
        const double y = topDownDib(bits) ? r.s(5) : image.height() - r.s(5) - h;
        drawBitmap(image, QRectF(r.s(10), r.s(9), r.s(8), r.s(7)), QRectF(r.s(6), y, w, h), rop);
        break;
    }
    case fn::DibStretchBlt:
        if (noBitmap) { // a reserved word comes before the destination
            if (r.hasWords(11))
                fillRop3(QRectF(r.s(10), r.s(9), r.s(8), r.s(7)), rop);
        } else if (r.hasWords(10)) {
            drawBitmap(decode(dib(10), false), QRectF(r.s(9), r.s(8), r.s(7), r.s(6)),
                       QRectF(r.s(5), r.s(4), r.s(3), r.s(2)), rop);
        }
        break;
    case fn::DibBitBlt:
        if (noBitmap) {
            if (r.hasWords(9))
                fillRop3(QRectF(r.s(8), r.s(7), r.s(6), r.s(5)), rop);
        } else if (r.hasWords(8)) {
            drawBitmap(decode(dib(8), false), QRectF(r.s(7), r.s(6), r.s(5), r.s(4)),
                       QRectF(r.s(3), r.s(2), r.s(5), r.s(4)), rop);
        }
        break;
    default:
        break;
    }
}

void Player::paintRegion(const QRegion& logical, const QBrush& brush) {
    if (brush.style() == Qt::NoBrush)
        return;
    applyBackground();
    int n = 0;
    for (const QRect& rect : logical) {
        if ((++n & 255) == 0 && outOfTime())
            break;
        m_p.fillRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()), brush);
    }
}

void Player::playRegion(const Record& r) {
    const size_t regionIndex = r.u(0);
    if (regionIndex >= m_objects.size())
        return;
    const auto* region = std::get_if<RegionObject>(&m_objects[regionIndex]);
    if (!region)
        return;
    auto brushAt = [&](size_t index) -> QBrush {
        if (index < m_objects.size())
            if (const auto* b = std::get_if<BrushObject>(&m_objects[index]))
                return makeBrush(*b);
        return Qt::NoBrush;
    };
    setComposition(QPainter::CompositionMode_SourceOver, false);
    switch (r.function) {
    case fn::FillRegion:
        paintRegion(region->region, brushAt(r.u(1)));
        break;
    case fn::PaintRegion:
        paintRegion(region->region, makeBrush(m_dc.brush));
        break;
    case fn::InvertRegion:
        setComposition(QPainter::RasterOp_NotDestination, false);
        paintRegion(region->region, QColor(Qt::white));
        break;
    case fn::FrameRegion: {
        // The frame is what the region loses when shrunk by the brush's width and height.
        const int h = qBound(0, int(r.s(2)), 0x7FFF), w = qBound(0, int(r.s(3)), 0x7FFF);
        const QRegion& g = region->region;
        const QRegion inner = g.intersected(g.translated(w, 0))
                                  .intersected(g.translated(-w, 0))
                                  .intersected(g.translated(0, h))
                                  .intersected(g.translated(0, -h));
        paintRegion(g.subtracted(inner), brushAt(r.u(1)));
        break;
    }
    default:
        break;
    }
}

} // namespace bb::wmf
