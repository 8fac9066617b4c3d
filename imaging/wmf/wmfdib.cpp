// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/wmf/wmfdib.h"

namespace bb::wmf {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitfields = 3;

// One colour channel of a bit-field pixel, spread to 0..255.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m) : mask(m) {
        if (!m)
            return;
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        max = m; // the mask's bits may have gaps; treating them as a run only changes odd files
    }
    int value(quint32 px) const {
        if (!max)
            return 0;
        return int((quint64((px & mask) >> shift) * 255 + max / 2) / max);
    }
};

} // namespace

QImage decodeDib(Bytes dib, bool paletteIndices, const QVector<QRgb>& palette, qint64 maxPixels) {
    maxPixels = qMin(maxPixels, qint64(1) << 40); // keeps every size product below 2^63
    const quint32 headerSize = dib.u32(0);
    qint64 width = 0;
    qint64 height = 0;
    int bpp = 0;
    quint32 compression = kBiRgb;
    qint64 tableEntries = 0;
    int entrySize = 4;
    bool topDown = false;

    if (headerSize == 12) {
        width = dib.u16(4);
        height = dib.u16(6);
        bpp = dib.u16(10);
        entrySize = 3;
    } else if (headerSize >= 40 && dib.has(0, headerSize)) {
        width = dib.s32(4);
        height = dib.s32(8);
        bpp = dib.u16(14);
        compression = dib.u32(16);
        tableEntries = dib.u32(32);
        if (height < 0) {
            height = -height;
            topDown = true;
        }
    } else {
        return {};
    }
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};
    if (compression == kBiBitfields ? (bpp != 16 && bpp != 32) : compression != kBiRgb)
        return {};

    qint64 pos = headerSize;
    quint32 masks[3] = {0, 0, 0};
    if (compression == kBiBitfields) {
        // An info header of 40 bytes is followed by the masks; longer ones hold them.
        const qint64 at = headerSize == 40 ? pos : 40;
        if (!dib.has(at, 12))
            return {};
        for (int i = 0; i < 3; ++i)
            masks[i] = dib.u32(at + 4 * i);
        if (headerSize == 40)
            pos += 12;
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }

    if (tableEntries == 0 && bpp <= 8)
        tableEntries = qint64(1) << bpp;
    if (paletteIndices)
        entrySize = 2;
    const qint64 tableBytes = tableEntries * entrySize;
    if (!dib.has(pos, tableBytes))
        return {};

    QVector<QRgb> colours;
    if (bpp <= 8) {
        colours.resize(1 << bpp, qRgb(0, 0, 0));
        const qint64 n = qMin<qint64>(tableEntries, colours.size());
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = pos + i * entrySize;
            if (paletteIndices) {
                const int index = dib.u16(at);
                colours[i] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            } else {
                colours[i] = qRgb(dib.u8(at + 2), dib.u8(at + 1), dib.u8(at));
            }
        }
    }
    pos += tableBytes;

    const qint64 stride = (width * bpp + 31) / 32 * 4;
    if (!dib.has(pos, stride * height))
        return {};

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const uchar* bits = dib.data() + pos;
    for (qint64 row = 0; row < height; ++row) {
        const uchar* src = bits + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(topDown ? row : height - 1 - row)));
        switch (bpp) {
        case 1:
            for (qint64 x = 0; x < width; ++x)
                dst[x] = colours[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (qint64 x = 0; x < width; ++x)
                dst[x] = colours[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            break;
        case 8:
            for (qint64 x = 0; x < width; ++x)
                dst[x] = colours[src[x]];
            break;
        case 16:
            for (qint64 x = 0; x < width; ++x) {
                const quint32 px = quint32(src[2 * x] | (src[2 * x + 1] << 8));
                dst[x] = qRgb(red.value(px), green.value(px), blue.value(px));
            }
            break;
        case 24:
            for (qint64 x = 0; x < width; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            if (compression == kBiRgb) {
                for (qint64 x = 0; x < width; ++x)
                    dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            } else {
                for (qint64 x = 0; x < width; ++x) {
                    const quint32 px = quint32(src[4 * x]) | (quint32(src[4 * x + 1]) << 8) |
                                       (quint32(src[4 * x + 2]) << 16) |
                                       (quint32(src[4 * x + 3]) << 24);
                    dst[x] = qRgb(red.value(px), green.value(px), blue.value(px));
                }
            }
            break;
        }
    }
    return image;
}

QImage decodeMonoBitmap16(Bytes bitmap, qint64 maxPixels) {
    // Type, width, height, bytes a row, planes, bits a pixel, a 4-byte pointer and 18 reserved
    // bytes come before the bits.
    constexpr qint64 kBitsAt = 32;
    maxPixels = qMin(maxPixels, qint64(1) << 40);
    const qint64 width = bitmap.s16(2);
    const qint64 height = bitmap.s16(4);
    const qint64 stride = bitmap.s16(6);
    if (bitmap.u8(8) != 1 || bitmap.u8(9) != 1)
        return {};
    if (width <= 0 || height <= 0 || width * height > maxPixels || stride * 8 < width)
        return {};
    if (!bitmap.has(kBitsAt, stride * height))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 y = 0; y < height; ++y) {
        const uchar* src = bitmap.data() + kBitsAt + y * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x)
            dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

} // namespace bb::wmf
