// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QVector>

namespace bb {

// The largest amount of memory, in bytes, one picture's decode may take. Chosen so that a
// 100-megapixel photo shows: a progressive one with 4:2:2 or 4:2:0 colour keeps 300 to 400
// million bytes of coefficients, a baseline one decoded at full size needs 400 million bytes of
// pixels. Files whose header asks for more are refused before the decoder sees them.
constexpr qint64 kDecodeBudgetBytes = 400LL * 1024 * 1024;

// A progressive JPEG is decoded in one pass over all its coefficients per scan: 10 scans are
// usual, a hostile file can hold thousands in a few kilobytes. The passes over the coefficient
// arrays may add up to this many times the budget (a 100-megapixel photo may have 20 scans).
constexpr int kDecodeWorkFactor = 20;

// The formats whose headers we read ourselves; anything else is Unknown.
enum class PictureFormat { Unknown, Jpeg, Bmp, Gif, Ico, Png };

// Sampling factors of one JPEG colour component.
struct JpegComponent {
    int h = 1;
    int v = 1;
};

// What a decoder of the file will have to hold, read from the file's first bytes.
struct DecodeHeader {
    PictureFormat format = PictureFormat::Unknown;
    bool sizeKnown = false; // width and height were found
    // The picture's extent in pixels as the header states it (a hostile header can state
    // anything up to 2^32 - 1); for a GIF the canvas that holds every frame seen.
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerSample = 8; // PNG: 16-bit samples double the decoded picture
    int bitsPerPixel = 0;  // BMP: below 8 the decoder keeps a byte or less per pixel
    bool grey = false;     // JPEG with one component, decoded to one byte per pixel
    QVector<JpegComponent> components;
    // JPEG: progressive, or more scans than one: libjpeg then keeps the coefficients of the
    // whole picture, whatever size it is decoded to. Assumed when the first scan is not read.
    bool wholeImageBuffer = false;
    // JPEG with wholeImageBuffer: the scans in the file, counted by the loader over all its
    // bytes (JpegScanCounter); 0 while not counted, taken as one.
    qint64 scans = 0;
    // Where a PNG stream begins (a PNG file at 0, an icon's PNG image at its offset); -1 for
    // none. The loader checks its chunk lengths against the file.
    qint64 pngAt = -1;
    // False while the header goes on past the bytes given; `bytesNeeded` is then how many bytes
    // from the start would settle it (0 when more bytes cannot help).
    bool complete = false;
    qint64 bytesNeeded = 0;
};

// Reads the header of a BMP, GIF, ICO (its first image, which is the one shown), JPEG (up to the
// first scan) or PNG file from its first bytes. Never reads outside `head`.
DecodeHeader readDecodeHeader(const QByteArray& head);

// The peak memory in bytes a decode takes when the picture is decoded to `target` pixels (an
// invalid or empty size: decoded at its stored size), counting the decoder's buffers and the
// scaled copy. Saturates instead of overflowing. For an Unknown format with a known size four
// bytes per pixel are assumed.
qint64 decodeCost(const DecodeHeader& header, QSize target);

// Counts the scan markers of a JPEG fed in pieces. Entropy-coded data stuffs every 0xFF with a
// zero byte, so each FF DA is a scan (or lies in a metadata segment, which only errs high).
class JpegScanCounter {
public:
    void feed(const char* data, qsizetype size);
    qint64 scans() const { return m_scans; }

private:
    bool m_afterFF = false;
    qint64 m_scans = 0;
};

// Whether the loader shows the picture: its size is known, its cost within `budget`, and a
// progressive JPEG's scans times its coefficient bytes within kDecodeWorkFactor × `budget`.
bool decodeAllowed(const DecodeHeader& header, QSize target, qint64 budget = kDecodeBudgetBytes);

} // namespace bb
