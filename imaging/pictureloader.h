// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/decodecost.h"
#include "imaging/orientation.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class QIODevice;

namespace bb {

// How a picture is shown.
struct PictureOptions {
    // Turned and mirrored upright by its EXIF orientation (JPEG, TIFF, PNG, WebP); the asked
    // size is then the upright one. HEIF and RAW are always shown as their container turns them.
    bool upright = true;
    // The file name's extension (any case, without dot): tells a TIFF-based camera RAW file
    // (dng, nef, kdc, …) from a TIFF. loadPicture fills it from the path.
    QString extension;
};

// Loads a BMP, WMF, ICO, JPEG or GIF picture (the first frame of an animation, the first image of
// an icon) through QImageReader; the format is told by the content, not the name. Metafiles need
// the WMF image plugin registered (Q_IMPORT_PLUGIN(WmfImagePlugin)). `targetSize` valid: the
// picture is decoded straight to that size where the decoder can (a JPEG skips detail it would
// throw away, a metafile is drawn at that size), which is what a stretched box shows. Returns a
// null image when the file cannot be read or decoded, when it is no ordinary file (a FIFO is
// never waited on), and when its header asks for more memory than the decode budget allows.
// With the added formats (imaging/photoformats.h) as well: PNG, TIFF, WebP (Qt's plugins),
// HEIF/AVIF and camera RAW (our plugins, registered as the WMF one).
QImage loadPicture(const QString& path, QSize targetSize = QSize(),
                   const PictureOptions& options = PictureOptions());
// The same, giving up once `stop` is set (then a null image): a decode nobody waits for any
// more hands its core back within one read of the file. Such a stop is quiet: the decoder's
// complaint about the data ending early is not printed.
QImage loadPicture(const QString& path, QSize targetSize, const std::atomic<bool>& stop,
                   const PictureOptions& options = PictureOptions());

// The decode behind loadPicture, from any readable device positioned at the picture's start.
// Before the decoder runs, the header is read and the decode's memory cost worked out from the
// format, size, progressive or multi-scan layout and components (imaging/decodecost.h); a cost
// beyond `budget` bytes, or a header that tells no size, gives a null image. Every caller of the
// loader (main window, slideshow, batch dialog) goes through here.
QImage decodePicture(QIODevice* device, QSize targetSize = QSize(),
                     qint64 budget = kDecodeBudgetBytes,
                     const PictureOptions& options = PictureOptions());

// Whether a picture is held: false for the empty picture.
inline bool holdsPicture(const QImage& image) {
    return !image.isNull();
}

} // namespace bb

namespace bb {
// The picture's stored size, read from its header without decoding; invalid when unknown.
QSize pictureSize(const QString& path);

// What the loader knows of a file before decoding it.
struct PictureFacts {
    QSize stored;        // as the header states it (HEIF, RAW: as their container turns it)
    int orientation = 1; // EXIF orientation the loader applies (1 for HEIF, RAW, or when off)
    QSize upright() const { return swapsSides(orientation) ? stored.transposed() : stored; }
};
// From the file's header and EXIF: the size the loader's picture has when decoded whole with
// these options. `upright` is the size to fit, to write as ", Pixel:" and to take the aspect of.
PictureFacts pictureFacts(const QString& path, const PictureOptions& options = PictureOptions());
} // namespace bb
