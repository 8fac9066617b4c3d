// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace bb {

// Where a framed window goes so that its outer size (frame and title bar included) is the one
// asked for, and no part of it lies outside the screen's available area. All in pixels.
struct WindowPlacement {
    QPoint framePos;  // top left of the frame, in screen coordinates
    QSize clientSize; // the area inside the frame
};

// `frame` is the outer rectangle as the window stands, `margins` the frame's thickness on each
// side (0 without a window manager). The outer size shrinks to the available area, and the
// window moves as little as needed to lie inside it.
WindowPlacement placeFramedWindow(const QRect& frame, const QMargins& margins,
                                  const QSize& wantedOuter, const QRect& available);

// The outer size the main window's layout works from. The layout keeps its bottom row and status
// line clear of a frame of the classic thickness: 8 pixels across and 27 down, caption
// included. A thicker frame (a tall title bar, client-side decorations) would push them out of
// the window, so the layout then counts the frame as classic; a thinner one or none counts as
// it is.
QSize layoutOuterSize(const QSize& outer, const QSize& client);

} // namespace bb
