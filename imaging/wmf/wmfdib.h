// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/wmf/wmfformat.h"

#include <QImage>
#include <QVector>

namespace bb::wmf {

// Decodes a device-independent bitmap as metafiles embed it: an info or core header, the colour
// table, then the bits. `palette` resolves a colour table of palette indices (`paletteIndices`).
// Every size is checked against the bytes present before the image is allocated; a bitmap of more
// than `maxPixels` pixels, a compression other than none or bit fields, or too few bytes give a
// null image. The result is RGB32, top row first.
QImage decodeDib(Bytes dib, bool paletteIndices, const QVector<QRgb>& palette, qint64 maxPixels);

// A monochrome device-dependent bitmap (the old pattern-brush form) with 1 bits white and 0 bits
// black, for the caller to colour. Null when it is not 1 bit per pixel or the bytes run short.
QImage decodeMonoBitmap16(Bytes bitmap, qint64 maxPixels);

} // namespace bb::wmf
