#pragma once

#include "imaging/decodecost.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class QIODevice;

namespace bb {

// Loads a BMP, WMF, ICO, JPEG or GIF picture (the first frame of an animation, the first image of
// an icon) through QImageReader; the format is told by the content, not the name. Metafiles need
// the WMF image plugin registered (Q_IMPORT_PLUGIN(WmfImagePlugin)). `targetSize` valid: the
// picture is decoded straight to that size where the decoder can (a JPEG skips detail it would
// throw away, a metafile is drawn at that size), which is what a stretched box shows. Returns a
// null image when the file cannot be read or decoded, when it is no ordinary file (a FIFO is
// never waited on), and when its header asks for more memory than the decode budget allows.
QImage loadPicture(const QString& path, QSize targetSize = QSize());
// The same, giving up once `stop` is set (then a null image): a decode nobody waits for any
// more hands its core back within one read of the file.
QImage loadPicture(const QString& path, QSize targetSize, const std::atomic<bool>& stop);

// The decode behind loadPicture, from any readable device positioned at the picture's start.
// Before the decoder runs, the header is read and the decode's memory cost worked out from the
// format, size, progressive or multi-scan layout and components (imaging/decodecost.h); a cost
// beyond `budget` bytes, or a header that tells no size, gives a null image. Every caller of the
// loader (main window, slideshow, batch dialog) goes through here.
QImage decodePicture(QIODevice* device, QSize targetSize = QSize(),
                     qint64 budget = kDecodeBudgetBytes);

// Whether a picture is held: false for the empty picture.
inline bool holdsPicture(const QImage& image) {
    return !image.isNull();
}

} // namespace bb

namespace bb {
// The picture's stored size, read from its header without decoding; invalid when unknown.
QSize pictureSize(const QString& path);
} // namespace bb
