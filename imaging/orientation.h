// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace bb {

// EXIF orientation of a photo, 1 to 8 as the tag numbers them: 1 stored upright, 2 mirrored,
// 3 upside down, 4 mirrored upside down, 5 to 8 lying on a side (6: turn 90° clockwise to view,
// 8: 90° counter-clockwise). Anything else counts as 1.
//
// From a picture's first bytes (the header probe's or the loader's first read): the EXIF of a
// JPEG's APP1 segment, of a TIFF's first directory, of a PNG's eXIf chunk or of a WebP's EXIF
// chunk found in these bytes. 1 when there is none or it cannot be read.
int exifOrientation(const QByteArray& head);

// The same from a seekable device at the picture's start, reading no more than needed: for a
// WebP (whose EXIF chunk follows the image data) and a PNG the chunk headers are walked with
// seeks, at most kMaxOrientationBytes read in all. The device is left at its start.
int exifOrientation(QIODevice* device);
constexpr qint64 kMaxOrientationBytes = 256 * 1024;

// Whether `orientation` swaps width and height (5 to 8).
inline bool swapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The size a picture stored at `stored` shows upright.
inline QSize uprightSize(QSize stored, int orientation) {
    return swapsSides(orientation) ? stored.transposed() : stored;
}

// `image` turned and mirrored as `orientation` says, so that it shows upright.
QImage turnedUpright(const QImage& image, int orientation);

} // namespace bb
