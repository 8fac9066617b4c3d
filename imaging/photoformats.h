// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QIODevice;

namespace bb {

// The picture types shown only with Anzeige/WeitereFormate on, in one place for the file list,
// the slideshow and the command line: PNG (Qt), TIFF and WebP (Qt's image-format plugins), HEIF
// and AVIF (imaging/heif/ on libheif) and the camera RAW types LibRaw reads (imaging/raw/).

// As a file-list pattern, "*.png;*.tif;…;*.x3f", to append to the design's pattern with ";".
QString addedPicturePattern();
// The extensions, lower case, without dot, in the pattern's order.
const QStringList& addedPictureExtensions();
// Whether `extension` (any case, without dot) is one of them.
bool isAddedPictureExtension(const QString& extension);
// Whether it is a camera RAW type. Several (dng, nef, kdc, …) are TIFF files by their bytes; the
// loader tells them from a TIFF by this.
bool isCameraRawExtension(const QString& extension);

// The size for the status line's probe suffix of an added type, as the design writes it for the
// others (" (heic: 3024 x 4032)"): for HEIF and AVIF the primary image's size as libheif reports
// it, already turned and mirrored by the container (irot, imir), which is how it shows; for a
// camera RAW the size of the picture LibRaw makes, turned by the file's flip. Reads the container
// only, never the image data. Invalid when the file is none of these types or cannot be read; for
// PNG, TIFF and WebP invalid too (their header probe is the design's).
QSize photoProbeSize(const QString& path);
QSize photoProbeSize(QIODevice* device, const QString& extension);

} // namespace bb
