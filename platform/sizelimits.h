// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace bb {

// Sizes read from a file's header can be anything a hostile file states (up to 2^32 - 1, or
// 2^31 for a negative BMP height). Every such size is clamped here before a widget gets it, so
// no geometry arithmetic of the window overflows.

// The largest side, in pixels, a frame is given: the X11 window-size limit, far from int range.
constexpr int kMaxShownExtent = 32767;
// The smallest side of a frame that shows a picture: one pixel inside the 2-pixel border.
constexpr int kMinShownFrame = 5;

// `pixels` into [minimum, kMaxShownExtent].
int clampExtent(qint64 pixels, int minimum = 0);

// A width and height from a header as a widget size: each side into [0, kMaxShownExtent].
QSize clampedSize(qint64 width, qint64 height);

} // namespace bb
