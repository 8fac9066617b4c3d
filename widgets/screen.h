// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <functional>

class QWidget;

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

// The main window's inner size as the design sizes it on a screen of `screenTwips`: the screen's
// width, and its height less the picture frame's top `openTop` (pixels), each rounded to pixels.
inline QSize designedWindowSize(QSize screenTwips, int openTop) {
    return QSize(qRound(twipsToPixels(screenTwips.width())),
                 qRound(twipsToPixels(screenTwips.height() - pixelsToTwips(openTop))));
}

// Runs `then` once, from the event loop, after `window` is first exposed: the window manager
// frames a window before it exposes it, so frameGeometry() then holds the real frame (before the
// first showing there is none). Call it from the window's showEvent; later calls do nothing.
void whenFirstFramed(QWidget* window, std::function<void()> then);

} // namespace bb
