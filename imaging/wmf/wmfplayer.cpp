// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/wmf/wmfplayer.h"

#include "imaging/wmf/wmfplayback.h"

#include <QElapsedTimer>

#include <cmath>

namespace bb::wmf {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qint64 kPlaceableSize = 22; // bytes
constexpr qint64 kHeaderSize = 18;    // bytes
// Most placeable files count 1440 units an inch; a zero there would divide by nothing.
constexpr int kDefaultUnitsPerInch = 1440;
// A metafile that sets no extent and draws nothing measurable still gets a picture.
constexpr QSizeF kFallbackPixels(640, 480);

bool plainHeaderAt(Bytes b, qint64 at) {
    const quint16 type = b.u16(at);
    const quint16 version = b.u16(at + 4);
    return b.has(at, 6) && (type == 1 || type == 2) && b.u16(at + 2) == 9 &&
           (version == 0x0100 || version == 0x0300);
}

// Files from office documents whose size lived in the document count twips, as Windows' own
// programs do; a window extent that makes an implausibly small picture that way is in pixels.
constexpr double kAssumedUnitsPerInch = 1440;
constexpr double kLeastShortSide = 16; // pixels
constexpr double kLeastLongSide = 48;

} // namespace

std::optional<Header> readHeader(Bytes file) {
    Header h;
    qint64 at = 0;
    if (file.u32(0) == kPlaceableKey) {
        if (!file.has(0, kPlaceableSize))
            return std::nullopt;
        h.placeable = true;
        h.box = QRectF(QPointF(file.s16(6), file.s16(8)), QPointF(file.s16(10), file.s16(12)))
                    .normalized();
        h.unitsPerInch = file.u16(14);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= file.u16(2 * i);
        h.checksumOk = sum == file.u16(20);
        at = kPlaceableSize;
    }
    if (!plainHeaderAt(file, at) || !file.has(at, kHeaderSize))
        return std::nullopt;
    h.objects = file.u16(at + 10);
    h.recordsAt = at + kHeaderSize;
    return h;
}

Frame findFrame(Bytes file, const Header& header, const Limits& limits,
                const QElapsedTimer& clock) {
    Frame f;
    if (header.placeable && header.box.width() > 0 && header.box.height() > 0) {
        const int upi = header.unitsPerInch > 0 ? header.unitsPerInch : kDefaultUnitsPerInch;
        f.rect = header.box;
        f.deviceDpi = upi;
        f.pixels = header.box.size() * (96.0 / upi);
        f.hasWindow = true;
        return f;
    }

    // Without a usable box the first mapping records say where the picture lies.
    int mapMode = 0;
    std::optional<QPointF> windowOrg, windowExt, viewportOrg, viewportExt;
    RecordWalk walk(file, header.recordsAt);
    Record r;
    for (qint64 n = 0; n < limits.maxRecords && walk.next(r); ++n) {
        if ((n & 1023) == 0 && clock.elapsed() >= limits.maxMilliseconds)
            break;
        const QPointF xy(r.s(1), r.s(0));
        const bool usable = r.hasWords(2) && xy.x() != 0 && xy.y() != 0;
        switch (r.function) {
        case fn::SetMapMode:
            if (!mapMode && r.hasWords(1))
                mapMode = r.u(0);
            break;
        case fn::SetWindowOrg:
            if (!windowOrg && r.hasWords(2))
                windowOrg = xy;
            break;
        case fn::SetWindowExt:
            if (!windowExt && usable)
                windowExt = xy;
            break;
        case fn::SetViewportOrg:
            if (!viewportOrg && r.hasWords(2))
                viewportOrg = xy;
            break;
        case fn::SetViewportExt:
            if (!viewportExt && usable)
                viewportExt = xy;
            break;
        default:
            break;
        }
    }

    const double metric = metricUnitsPerInch(mapMode);
    // No mapping mode: the player of a picture sets an anisotropic one before playing it.
    const bool scalable = mapMode == 0 || mapMode == 7 || mapMode == 8;
    auto absSize = [](QPointF p) { return QSizeF(std::abs(p.x()), std::abs(p.y())); };
    if (scalable && viewportExt) {
        f.rect = QRectF(viewportOrg.value_or(QPointF()), absSize(*viewportExt));
        f.pixels = f.rect.size();
        return f;
    }
    if (windowExt && metric > 0) {
        const double k = 96.0 / metric;
        f.rect = QRectF(QPointF(), QPointF(windowExt->x() * k, -windowExt->y() * k)).normalized();
        f.pixels = f.rect.size();
        return f;
    }
    if (windowExt) {
        f.rect = QRectF(windowOrg.value_or(QPointF()), absSize(*windowExt));
        f.hasWindow = scalable;
        f.pixels = f.rect.size();
        const QSizeF inTwips = f.pixels * (96.0 / kAssumedUnitsPerInch);
        if (scalable && qMin(inTwips.width(), inTwips.height()) >= kLeastShortSide &&
            qMax(inTwips.width(), inTwips.height()) >= kLeastLongSide)
            f.pixels = inTwips;
        return f;
    }
    // Nothing says how large the picture is: it is as large as what it draws.
    const QRectF drawn = drawnBounds(file, header, limits, clock);
    if (drawn.width() >= 1 || drawn.height() >= 1) {
        const QPointF topLeft(std::floor(drawn.left()), std::floor(drawn.top()));
        const QPointF bottomRight(std::ceil(drawn.right()), std::ceil(drawn.bottom()));
        f.rect = QRectF(topLeft, bottomRight);
        f.rect.setSize(f.rect.size().expandedTo(QSizeF(1, 1)));
    } else {
        f.rect = QRectF(QPointF(), kFallbackPixels);
    }
    f.pixels = f.rect.size();
    return f;
}

QSize capSize(QSizeF wanted, const Limits& limits) {
    const double side = qMax(1, limits.maxSide);
    // The image alone must fit in the memory allowed, 4 bytes a pixel.
    const double pixels = double(qMax<qint64>(1, qMin(limits.maxPixels, limits.maxBytes / 4)));
    double w = qMax(1.0, wanted.width());
    double h = qMax(1.0, wanted.height());
    double scale = qMin(1.0, qMin(side / w, side / h));
    if (w * h * scale * scale > pixels)
        scale = std::sqrt(pixels / (w * h));
    w = qBound(1.0, std::floor(w * scale + 0.5), side);
    h = qBound(1.0, std::floor(h * scale + 0.5), side);
    // Rounding may have crossed the pixel bound again.
    while (w * h > pixels && (w > 1 || h > 1)) {
        if (w >= h)
            --w;
        else
            --h;
    }
    return QSize(int(w), int(h));
}

bool looksLikeWmf(const QByteArray& head) {
    const Bytes b(head);
    return b.u32(0) == kPlaceableKey || plainHeaderAt(b, 0);
}

QSize naturalSize(const QByteArray& data, const Limits& limits) {
    const Bytes file(data);
    const std::optional<Header> header = readHeader(file);
    if (!header)
        return {};
    QElapsedTimer clock;
    clock.start();
    return capSize(findFrame(file, *header, limits, clock).pixels, limits);
}

namespace {

// Plays the records into `image` within `frame`; the box around the shapes drawn, in pixels.
QRectF playInto(QImage& image, Bytes file, const Header& header, const Frame& frame,
                const Limits& limits, const QElapsedTimer& clock, PlayResult& result) {
    // White like the paper the metafile was drawn for; raster operations need opaque pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    // What the image takes is not left for the bitmaps and patterns of the records.
    Limits rest = limits;
    rest.maxBytes = limits.maxBytes - qint64(image.sizeInBytes());
    Player player(painter, frame, image.size(), header, rest, clock);
    RecordWalk walk(file, header.recordsAt);
    Record r;
    result.stop = Stop::End;
    result.records = 0;
    while (true) {
        if (result.records >= limits.maxRecords) {
            result.stop = Stop::RecordLimit;
            break;
        }
        // Checked before every record: one record can take long on its own.
        if (clock.elapsed() >= limits.maxMilliseconds) {
            result.stop = Stop::TimeLimit;
            break;
        }
        if (!walk.next(r)) {
            result.stop = walk.stop();
            break;
        }
        player.play(r);
        ++result.records;
    }
    return player.shapesDrawn();
}

// Some programs write a placeable box of the right size in the wrong place, so the drawing
// spills over one side and leaves paper on the other. Windows' own conversion then shows the
// drawing whole; so do we, moving it into the box (never scaling) when it fits there.
std::optional<QPointF> misplacement(Bytes file, const Header& header, const Frame& frame,
                                    const Limits& limits, const QElapsedTimer& clock, QSize size,
                                    const QRectF& shapes) {
    const double tolerance = qMax(2.0, 0.02 * qMax(size.width(), size.height()));
    const bool spills = shapes.left() < -tolerance || shapes.top() < -tolerance ||
                        shapes.right() > size.width() + tolerance ||
                        shapes.bottom() > size.height() + tolerance;
    if (!spills || shapes.width() > size.width() + tolerance ||
        shapes.height() > size.height() + tolerance)
        return std::nullopt;
    const QRectF drawn = drawnBounds(file, header, limits, frame, clock); // text included
    // A measuring cut short by the time limit says nothing of where the drawing lies; the
    // picture stays as played.
    if (clock.elapsed() >= limits.maxMilliseconds)
        return std::nullopt;
    const double slack = tolerance * frame.rect.width() / size.width();
    if (drawn.isNull() || drawn.width() > frame.rect.width() + slack ||
        drawn.height() > frame.rect.height() + slack)
        return std::nullopt;
    return frame.rect.center() - drawn.center();
}

} // namespace

PlayResult play(const QByteArray& data, QSize targetSize, const Limits& limits) {
    PlayResult result;
    QElapsedTimer clock;
    clock.start();
    const Bytes file(data);
    const std::optional<Header> header = readHeader(file);
    if (!header)
        return result;
    result.checksumOk = header->checksumOk;
    Frame frame = findFrame(file, *header, limits, clock);
    const QSize size = targetSize.isValid() && !targetSize.isEmpty()
                           ? capSize(QSizeF(targetSize), limits)
                           : capSize(frame.pixels, limits);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        result.stop = Stop::NoMetafile;
        return result;
    }
    const QRectF shapes = playInto(image, file, *header, frame, limits, clock, result);
    if (header->placeable && result.stop != Stop::TimeLimit && result.stop != Stop::RecordLimit) {
        if (const auto shift = misplacement(file, *header, frame, limits, clock, size, shapes)) {
            frame.shift = *shift;
            PlayResult again = result;
            playInto(image, file, *header, frame, limits, clock, again);
            result = again;
        }
    }
    image.convertTo(QImage::Format_ARGB32); // in place: a second copy of a large picture hurts
    result.image = image;
    return result;
}

QImage render(const QByteArray& data, QSize targetSize, const Limits& limits) {
    return play(data, targetSize, limits).image;
}

} // namespace bb::wmf
