// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/decodecost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bb {

namespace {

quint32 le16(const QByteArray& b, qint64 p) {
    return quint32(quint8(b[p])) | quint32(quint8(b[p + 1])) << 8;
}
quint32 le32(const QByteArray& b, qint64 p) {
    return le16(b, p) | le16(b, p + 2) << 16;
}
quint32 be16(const QByteArray& b, qint64 p) {
    return quint32(quint8(b[p])) << 8 | quint32(quint8(b[p + 1]));
}
quint32 be32(const QByteArray& b, qint64 p) {
    return be16(b, p) << 16 | be16(b, p + 2);
}

bool startsWith(const QByteArray& b, const char* magic, int n) {
    return b.size() >= n && std::equal(magic, magic + n, b.constData());
}

// `n` bytes from `p` on are not all there yet: ask for them.
DecodeHeader& needs(DecodeHeader& h, qint64 bytes) {
    h.complete = false;
    h.bytesNeeded = bytes;
    return h;
}

DecodeHeader& done(DecodeHeader& h) {
    h.complete = true;
    h.bytesNeeded = 0;
    return h;
}

bool isFrameMarker(quint8 m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

DecodeHeader readJpeg(const QByteArray& b) {
    DecodeHeader h;
    h.format = PictureFormat::Jpeg;
    const qint64 n = b.size();
    qint64 p = 2;
    bool progressive = false;
    for (;;) {
        // As libjpeg's next_marker: bytes up to an FF are skipped (with a warning), fill bytes FF
        // pad a marker, and FF 00 is a stuffed data byte, no marker: the search goes on.
        quint8 m = 0;
        do {
            while (p < n && quint8(b[p]) != 0xFF)
                ++p;
            while (p < n && quint8(b[p]) == 0xFF)
                ++p;
            if (p >= n)
                return needs(h, n + 1);
            m = quint8(b[p++]);
        } while (m == 0x00);
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue; // markers without a length
        if (m == 0xD9) {
            // The end before the first scan: nothing to decode.
            h.bytesNeeded = 0;
            h.complete = h.sizeKnown;
            return h;
        }
        if (p + 2 > n)
            return needs(h, p + 2);
        const qint64 len = be16(b, p);
        const bool skipped = (m >= 0xE0 && m <= 0xEF) || m == 0xFE; // APPn, COM
        if (len < 2 && skipped) {
            p += 2; // libjpeg skips nothing after a bogus length of these and reads on
            continue;
        }
        if (len < 2)
            return h; // a frame, table or scan of such a length is an error to libjpeg
        if (m != 0xDA && p + len > n)
            return needs(h, p + len + 4); // the whole segment, the next marker and its length
        if (m == 0xDA) {
            if (!h.sizeKnown)
                return h; // a scan before the frame is an error to libjpeg
            if (p + 3 > n)
                return needs(h, p + 3);
            const int inScan = quint8(b[p + 2]);
            h.wholeImageBuffer = progressive || inScan < h.components.size();
            return done(h);
        }
        if (isFrameMarker(m) && !h.sizeKnown) {
            if (p + 8 > n)
                return needs(h, p + 8);
            h.height = be16(b, p + 3);
            h.width = be16(b, p + 5);
            const int count = quint8(b[p + 7]);
            if (p + 8 + 3 * qint64(count) > n)
                return needs(h, p + 8 + 3 * qint64(count));
            for (int i = 0; i < count; ++i) {
                const quint8 hv = quint8(b[p + 8 + 3 * i + 1]);
                h.components.append({std::max(1, hv >> 4), std::max(1, hv & 0x0F)});
            }
            h.sizeKnown = true;
            h.grey = count == 1;
            progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            // Until the first scan is read, the costlier decode is assumed.
            h.wholeImageBuffer = true;
        }
        p += len;
        if (p > n)
            return needs(h, p + 4); // past this segment, the next marker and its length
    }
}

DecodeHeader readBmp(const QByteArray& b) {
    DecodeHeader h;
    h.format = PictureFormat::Bmp;
    if (b.size() < 18)
        return needs(h, 18);
    const quint32 infoSize = le32(b, 14);
    if (infoSize == 12) {
        if (b.size() < 26)
            return needs(h, 26);
        h.width = le16(b, 18);
        h.height = le16(b, 20);
        h.bitsPerPixel = int(le16(b, 24));
    } else {
        if (b.size() < 30)
            return needs(h, 30);
        // Signed fields; a negative height marks a top-down picture, -2^31 included.
        h.width = std::abs(qint64(qint32(le32(b, 18))));
        h.height = std::abs(qint64(qint32(le32(b, 22))));
        h.bitsPerPixel = int(le16(b, 28));
    }
    h.sizeKnown = true;
    return done(h);
}

DecodeHeader readGif(const QByteArray& b) {
    DecodeHeader h;
    h.format = PictureFormat::Gif;
    const qint64 n = b.size();
    if (n < 13)
        return needs(h, 13);
    h.width = le16(b, 6);
    h.height = le16(b, 8);
    h.sizeKnown = true;
    const quint8 flags = quint8(b[10]);
    qint64 p = 13;
    if (flags & 0x80)
        p += 3LL << ((flags & 7) + 1);
    // Walk the extensions to the first frame, which may reach past the canvas.
    while (p < n) {
        const quint8 kind = quint8(b[p]);
        if (kind == 0x2C) {
            if (p + 9 > n)
                return needs(h, p + 9);
            h.width = std::max<qint64>(h.width, qint64(le16(b, p + 1)) + le16(b, p + 5));
            h.height = std::max<qint64>(h.height, qint64(le16(b, p + 3)) + le16(b, p + 7));
            return done(h);
        }
        if (kind != 0x21)
            return done(h); // the trailer, or bytes the decoder stops at
        p += 2;
        for (;;) {
            if (p >= n)
                return needs(h, p + 1);
            const int len = quint8(b[p]);
            p += 1 + len;
            if (len == 0)
                break;
        }
    }
    return needs(h, p + 1);
}

DecodeHeader readPngAt(const QByteArray& b, qint64 at, PictureFormat format) {
    DecodeHeader h;
    h.format = format;
    if (at + 26 > b.size())
        return needs(h, at + 26);
    h.width = be32(b, at + 16);
    h.height = be32(b, at + 20);
    h.bitsPerSample = quint8(b[at + 24]);
    h.pngAt = at;
    h.sizeKnown = true;
    return done(h);
}

DecodeHeader readIco(const QByteArray& b) {
    DecodeHeader h;
    h.format = PictureFormat::Ico;
    if (b.size() < 22)
        return needs(h, 22);
    if (le16(b, 4) == 0)
        return done(h); // no image at all
    const qint64 offset = le32(b, 18);
    if (offset + 8 > b.size())
        return needs(h, offset + 8);
    if (std::equal(b.constData() + offset, b.constData() + offset + 8, "\x89PNG\r\n\x1a\n")) {
        DecodeHeader png = readPngAt(b, offset, PictureFormat::Ico);
        png.bitsPerPixel = 32;
        return png;
    }
    if (offset + 16 > b.size())
        return needs(h, offset + 16);
    // A BMP info header whose height counts the picture and its mask.
    h.width = std::abs(qint64(qint32(le32(b, offset + 4))));
    h.height = std::abs(qint64(qint32(le32(b, offset + 8)))) / 2;
    h.bitsPerPixel = 32;
    h.sizeKnown = true;
    return done(h);
}

// Multiplies sizes in floating point: hostile headers overflow 64-bit integers.
double pixels(qint64 w, qint64 h) {
    return double(w) * double(h);
}

double ceilDiv(double a, double b) {
    return std::ceil(a / b);
}

double roundUp(double a, int multiple) {
    return std::ceil(a / multiple) * multiple;
}

// libjpeg's coefficient arrays: 64 coefficients of two bytes per 8 × 8 block of each component,
// rounded up to whole sampling units.
double jpegCoefficientBytes(const DecodeHeader& h) {
    int hmax = 1, vmax = 1;
    for (const JpegComponent& c : h.components) {
        hmax = std::max(hmax, c.h);
        vmax = std::max(vmax, c.v);
    }
    double bytes = 0;
    for (const JpegComponent& c : h.components) {
        const double bw = roundUp(ceilDiv(double(h.width) * c.h, 8.0 * hmax), c.h);
        const double bh = roundUp(ceilDiv(double(h.height) * c.v, 8.0 * vmax), c.v);
        bytes += bw * bh * 128;
    }
    return bytes;
}

double jpegCost(const DecodeHeader& h, QSize target) {
    const bool scaled = target.isValid() && !target.isEmpty();
    double outW = double(h.width), outH = double(h.height);
    if (scaled && 2.0 * target.width() <= h.width && 2.0 * target.height() <= h.height) {
        // Qt asks libjpeg for M/8 of the size, the smallest M that still covers the target.
        const double f =
            std::min(double(h.width) / target.width(), double(h.height) / target.height());
        const double num = std::clamp(std::ceil(8.0 / f), 1.0, 8.0);
        outW = std::ceil(h.width * num / 8.0);
        outH = std::ceil(h.height * num / 8.0);
    }
    const double perPixel = h.grey ? 1 : 4;
    // Row buffers for upsampling and colour conversion: two block rows of every component.
    const double rows = double(h.components.size()) * roundUp(double(h.width), 16) * 32 * 2;
    double cost = outW * outH * perPixel + rows;
    if (h.wholeImageBuffer)
        cost += jpegCoefficientBytes(h);
    if (scaled)
        cost += pixels(target.width(), target.height()) * 4;
    return cost;
}

double plainCost(const DecodeHeader& h, QSize target, double perPixel) {
    double cost = pixels(h.width, h.height) * perPixel;
    if (target.isValid() && !target.isEmpty())
        cost += pixels(target.width(), target.height()) * 4;
    return cost;
}

} // namespace

DecodeHeader readDecodeHeader(const QByteArray& head) {
    if (startsWith(head, "\xFF\xD8", 2))
        return readJpeg(head);
    if (startsWith(head, "BM", 2))
        return readBmp(head);
    if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return readGif(head);
    if (startsWith(head, "\x89PNG\r\n\x1a\n", 8))
        return readPngAt(head, 0, PictureFormat::Png);
    if (startsWith(head, "\0\0\1\0", 4))
        return readIco(head);
    DecodeHeader h;
    // Too few bytes to tell the format yet.
    if (head.size() < 8)
        h.bytesNeeded = 8;
    return h;
}

qint64 decodeCost(const DecodeHeader& h, QSize target) {
    double cost = 0;
    switch (h.format) {
    case PictureFormat::Jpeg:
        cost = jpegCost(h, target);
        break;
    case PictureFormat::Bmp:
        // Qt keeps 1-bit pictures at a bit a pixel, 4- and 8-bit ones at a byte, others at four.
        cost = plainCost(h, target, h.bitsPerPixel == 1 ? 0.125 : h.bitsPerPixel <= 8 ? 1 : 4);
        break;
    case PictureFormat::Gif:
        // The canvas and the copy kept to restore it between frames.
        cost = plainCost(h, target, 8);
        break;
    case PictureFormat::Ico:
        // The picture and its mask turned into an alpha channel.
        cost = plainCost(h, target, 8);
        break;
    case PictureFormat::Png:
        cost = plainCost(h, target, h.bitsPerSample > 8 ? 8 : 4);
        break;
    case PictureFormat::Unknown:
        cost = plainCost(h, target, 4);
        break;
    }
    constexpr double kMax = 9.0e18;
    return cost >= kMax ? qint64(kMax) : qint64(cost);
}

void JpegScanCounter::feed(const char* data, qsizetype size) {
    if (size <= 0)
        return;
    if (m_afterFF && quint8(data[0]) == 0xDA)
        ++m_scans;
    // memchr runs at memory speed; the file was just read, so this is a pass over the cache.
    const char* end = data + size;
    for (const char* p = data;
         (p = static_cast<const char*>(std::memchr(p, 0xFF, size_t(end - p))));) {
        if (++p == end)
            break;
        if (quint8(*p) == 0xDA)
            ++m_scans;
    }
    m_afterFF = quint8(data[size - 1]) == 0xFF;
}

bool decodeAllowed(const DecodeHeader& header, QSize target, qint64 budget) {
    if (!header.sizeKnown || decodeCost(header, target) > budget)
        return false;
    if (header.format == PictureFormat::Jpeg && header.wholeImageBuffer) {
        const double passes = double(std::max<qint64>(1, header.scans));
        if (passes * jpegCoefficientBytes(header) > double(kDecodeWorkFactor) * double(budget))
            return false;
    }
    return true;
}

} // namespace bb
