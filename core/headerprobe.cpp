// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/headerprobe.h"

#include "core/nameparts.h"

#include <QStringBuilder>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace bb {

namespace {

constexpr int kIcoBytes = 11;
constexpr int kBmpBytes = 31;
constexpr int kGifBytes = 11;
constexpr int kJpgScanLimit = 20000; // the last position a JPEG frame header may reach
static_assert(kMaxProbeBytes == kJpgScanLimit + 1);

enum class Kind { None, Ico, Bmp, Gif, Jpg };

Kind kindOf(const QString& extLower) {
    if (extLower == u"ico")
        return Kind::Ico;
    if (extLower == u"bmp")
        return Kind::Bmp;
    if (extLower == u"gif")
        return Kind::Gif;
    if (extLower == u"jpg")
        return Kind::Jpg;
    return Kind::None;
}

int bytesToRead(Kind kind) {
    switch (kind) {
    case Kind::Ico:
        return kIcoBytes;
    case Kind::Bmp:
        return kBmpBytes;
    case Kind::Gif:
        return kGifBytes;
    case Kind::Jpg:
        return kMaxProbeBytes;
    case Kind::None:
        break;
    }
    return 0;
}

// Header bytes as the fixed layout sees them: 0 past the end of what was read.
struct Bytes {
    const uchar* data;
    qsizetype size;
    quint32 at(qsizetype i) const { return i < size ? data[i] : 0u; }
    quint32 le16(qsizetype i) const { return at(i) | at(i + 1) << 8; }
    quint32 le32(qsizetype i) const { return le16(i) | le16(i + 2) << 16; }
};

// The counting text of a size (one blank, then the digits; sizes are never negative), written
// straight into `out`: the file list probes thousands of files, and the temporaries of
// countingText() would cost as much as the scan itself.
void appendCounting(QString& out, qint64 value) {
    char digits[24];
    digits[0] = ' ';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, value).ptr;
    out.append(QLatin1String(digits, static_cast<qsizetype>(end - digits)));
}

// " 640 x 480"
void appendSizes(QString& out, qint64 width, qint64 height) {
    if (out.capacity() < 48)
        out.reserve(48);
    appendCounting(out, width);
    out.append(QLatin1String(" x"));
    appendCounting(out, height);
}

ProbeResult finish(ProbeResult r) {
    r.suffix = QLatin1String(" (") % r.ext % QLatin1Char(':') % r.sizes % QLatin1Char(')');
    return r;
}

// The size in a fixed layout; false for a kind that has none.
bool fixedSize(Kind kind, const Bytes& b, qint64& width, qint64& height) {
    switch (kind) {
    case Kind::Ico:
        width = b.at(6);
        height = b.at(7);
        return true;
    case Kind::Bmp:
        if (b.le32(14) == 12) {
            // OS/2 core header: 16-bit width and height side by side.
            width = b.le16(18);
            height = b.le16(20);
        } else {
            // Signed 32-bit fields; a negative height marks a top-down bitmap.
            width = std::llabs(static_cast<qint32>(b.le32(18)));
            height = std::llabs(static_cast<qint32>(b.le32(22)));
        }
        return true;
    case Kind::Gif:
        width = b.le16(6);
        height = b.le16(8);
        return true;
    case Kind::Jpg:
    case Kind::None:
        break;
    }
    return false;
}

void probeFixed(Kind kind, const Bytes& b, ProbeResult& r) {
    if (!fixedSize(kind, b, r.width, r.height))
        return;
    r.sizeFound = true;
    appendSizes(r.sizes, r.width, r.height);
}

// Every SOF0..SOF3 marker pair counts, thumbnails included, without following the segments: a
// frame header is taken wherever its nine bytes lie within the bytes read. `frame` gets each
// one's width and height, in order.
template <typename Frame> void scanJpeg(const Bytes& b, Frame frame) {
    const qsizetype n = std::min<qsizetype>(b.size, kMaxProbeBytes);
    const qsizetype lastStart = n - 9; // p + 8 must be a byte that was read
    const uchar* const data = b.data;
    qsizetype p = 0;
    while (p <= lastStart) {
        const void* hit = std::memchr(data + p, 0xFF, static_cast<size_t>(lastStart - p + 1));
        if (!hit)
            break;
        p = static_cast<const uchar*>(hit) - data;
        const uchar marker = data[p + 1];
        if (marker >= 0xC0 && marker <= 0xC3)
            frame(256 * data[p + 7] + data[p + 8], 256 * data[p + 5] + data[p + 6]);
        ++p;
    }
}

void probeJpeg(const Bytes& b, ProbeResult& r) {
    scanJpeg(b, [&r](qint64 width, qint64 height) {
        r.width = width;
        r.height = height;
        if (r.sizeFound)
            r.sizes.append(QLatin1String(" /"));
        appendSizes(r.sizes, r.width, r.height);
        r.sizeFound = true;
    });
}

ProbeResult probe(const QString& ext, Kind kind, const uchar* data, qsizetype size) {
    ProbeResult r;
    r.ext = ext;
    const Bytes b{data, size};
    if (kind == Kind::Jpg)
        probeJpeg(b, r);
    else if (kind != Kind::None)
        probeFixed(kind, b, r);
    return finish(std::move(r));
}

} // namespace

int probeByteCount(const QString& extLower, qint64 fileLength) {
    const Kind kind = kindOf(extLower);
    if (kind == Kind::Jpg)
        return static_cast<int>(std::clamp<qint64>(fileLength, 0, kJpgScanLimit)) + 1;
    return bytesToRead(kind);
}

ProbeResult probeHeader(const QString& extLower, QByteArrayView bytesRead) {
    return probe(extLower, kindOf(extLower), reinterpret_cast<const uchar*>(bytesRead.constData()),
                 bytesRead.size());
}

QString probeExtension(const QString& path, QChar separator) {
    QString copy = path;
    return dateinamenTeil(copy, QStringLiteral("Ext"), separator).toLower();
}

int probeReadSize(const QString& extLower) {
    // Reading up to 20001 bytes is the same as min(length, 20000) + 1 bytes without asking for
    // the length first.
    return bytesToRead(kindOf(extLower));
}

ProbedSize probeHeaderSize(const QString& extLower, QByteArrayView bytesRead) {
    ProbedSize size;
    const Kind kind = kindOf(extLower);
    const Bytes b{reinterpret_cast<const uchar*>(bytesRead.constData()), bytesRead.size()};
    if (kind == Kind::Jpg) {
        scanJpeg(b, [&size](qint64 width, qint64 height) { size = {true, width, height}; });
    } else {
        size.found = fixedSize(kind, b, size.width, size.height);
    }
    return size;
}

ProbeResult probeUnreadable(const QString& extLower) {
    ProbeResult r;
    r.ext = extLower;
    return finish(std::move(r));
}

} // namespace bb
