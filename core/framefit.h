// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sizelimits.h"

#include <QSize>
#include <QSizeF>

namespace bb {

// Where a picture goes in the main window: the viewer frame `Open`, the fit of a picture into
// it, and the preview `Image1`. Sizes in pixels; a frame's size includes its border.

// The viewer frame `Open` for a window of outer size W × H (frame included): right of the left
// column (240) with a 10-pixel margin, from its top `opentop` down to 64 pixels above the
// window's bottom. Never negative.
struct FrameSize {
    int width = 0;
    int height = 0;
};
FrameSize viewerFrameSize(int W, int H, int opentop);

// The room a picture has inside a frame of `frame` with `border` pixels a side (the picture
// box's).
QSize innerSize(QSize frame, int border);

// Inputs of the viewer frame's fit.
struct FitInput {
    qint64 bildbreite = 0; // header size
    qint64 bildhoehe = 0;
    int anzeigebreite = 0; // the frame's available size, as the layout last set it
    int anzeigehoehe = 0;
    int fw = 0; // the window's outer size
    int fh = 0;
    int opentop = 0;
    bool fitTicked = true;
    // The decoded picture's size, used for the ratios when the header gave a zero side.
    QSize decodedSize;
};

struct FitResult {
    bool showFit = false; // the picture is larger than the frame: offer `Fit`
    bool stretch = false; // scale the picture into frameWidth × frameHeight
    // The frame's size (border included) when stretched. Without stretch the frame takes the
    // picture's own size plus its border instead.
    int frameWidth = 0;
    int frameHeight = 0;
};

// Shrinks the frame to the picture's proportions when the header size exceeds the available
// size and `Fit` is ticked: the side with the smaller ratio keeps the frame's extent, the other
// is cut to Int(ratio × size) in double precision. Never divides by zero: with a zero header
// side the decoded size stands in, and without a usable size nothing is stretched.
FitResult fitFrame(const FitInput& in);

// Width / height of the header size; 0 when the header gave no height.
double headerAspect(qint64 bildbreite, qint64 bildhoehe);

// The aspect ratio after the picture is shown: the header's, or else that of the shown size
// `w` × `h` (the frame's inside); 0 when neither gives one.
double shownAspect(double aspect, int w, int h);

// The preview's design size, border included, and the ratio it is shaped around.
constexpr QSize kPreviewDesignSize(225, 169);
constexpr double kPreviewRatio = 1.33;

// The preview's size for an aspect ratio: kPreviewDesignSize narrowed or flattened around
// kPreviewRatio; 0 leaves it at the design size.
QSizeF previewSize(double aspect);

// The preview box for an aspect ratio: `previewSize` rounded to whole pixels, never narrower or
// flatter than kMinShownFrame, so a 1 × 30000 picture still gets a visible sliver.
QSize previewBox(double aspect);

} // namespace bb
