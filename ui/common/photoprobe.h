// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The header probe as the viewer frame, the preview and the slideshow use it for a photo: the
// design's probe (its suffix unchanged), the size of a HEIF/AVIF or camera RAW file, and the
// EXIF orientation the loader will turn the picture by, read from the probe's own bytes.

#include "core/headerprobe.h"
#include "imaging/pictureloader.h"

#include <QString>

namespace bb {

class BorderedLabel;
struct ViewerState;

struct PhotoProbe {
    // The design's probe; for HEIF, AVIF and RAW the size of the picture as their container
    // turns it, in the design's suffix form (" (heic: 3024 x 4032)"); for PNG, TIFF and WebP the
    // upright size from their header, with the design's suffix (" (png:)").
    ProbeResult probe;
    // The EXIF orientation the loader applies with the options given (1 when off, for HEIF and
    // RAW, and where the probe found no size).
    int orientation = 1;

    // The size the picture shows at, in pixels: the probe's with the sides swapped for a photo
    // lying on its side (5 to 8). Only meaningful when probe.sizeFound.
    qint64 width() const { return swapsSides(orientation) ? probe.height : probe.width; }
    qint64 height() const { return swapsSides(orientation) ? probe.width : probe.height; }
};

// One read of the file's first bytes (the design's, at most kMaxProbeBytes), and for a JPEG whose
// metadata runs past them a bounded read of the first 64 KiB, the loader's own.
PhotoProbe probePhoto(const QString& path, const PictureOptions& options);

// Keeps what it found as the windows keep a probe (applyProbe), with the upright size in
// `bildbreite` x `bildhoehe`; the suffix on `infos` keeps the header's numbers.
void applyPhotoProbe(const PhotoProbe& photo, ViewerState& viewer, BorderedLabel& infos);

} // namespace bb
