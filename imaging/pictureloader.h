#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace bb {

// Loads a BMP, WMF, ICO, JPEG or GIF picture (the first frame of an animation, the first image of
// an icon) through QImageReader; the format is told by the content, not the name. Metafiles need
// the WMF image plugin registered (Q_IMPORT_PLUGIN(WmfImagePlugin)). `targetSize` valid: the
// picture is decoded straight to that size where the decoder can (a JPEG skips detail it would
// throw away, a metafile is drawn at that size), which is what a stretched box shows. Returns a
// null image when the file cannot be read or decoded.
QImage loadPicture(const QString& path, QSize targetSize = QSize());

// Whether a picture is held: false for the empty picture.
inline bool holdsPicture(const QImage& image) {
    return !image.isNull();
}

} // namespace bb

namespace bb {
// The picture's stored size, read from its header without decoding; invalid when unknown.
QSize pictureSize(const QString& path);
} // namespace bb
