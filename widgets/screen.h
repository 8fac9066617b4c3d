#pragma once

#include <QSize>

namespace bb {

// The classic window sizes are in twips; on this screen a pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;

constexpr double twipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}
constexpr double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// Size of the primary screen, in twips.
QSize screenSizeTwips();

} // namespace bb
