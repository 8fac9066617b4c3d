// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/framefit.h"

#include <algorithm>
#include <cmath>

namespace bb {

FrameSize viewerFrameSize(int W, int H, int opentop) {
    // An `opentop` below the window's bottom must not hand the frame a negative height.
    return {std::max(0, W - 240 - 10), std::max(0, H - 64 - opentop)};
}

QSize innerSize(QSize frame, int border) {
    return frame - QSize(2 * border, 2 * border);
}

FitResult fitFrame(const FitInput& in) {
    FitResult r;
    const FrameSize frame = viewerFrameSize(in.fw, in.fh, in.opentop);
    r.frameHeight = frame.height;
    r.frameWidth = frame.width;

    if (!(in.bildbreite > in.anzeigebreite || in.bildhoehe > in.anzeigehoehe))
        return r;
    r.showFit = true;
    if (!in.fitTicked)
        return r;

    double w = double(in.bildbreite);
    double h = double(in.bildhoehe);
    if (in.bildbreite <= 0 || in.bildhoehe <= 0) {
        // A header that gave one side only: the picture as decoded decides, and a picture that
        // then is not larger than the frame is shown at its own size, not blown up.
        if (in.decodedSize.width() <= 0 || in.decodedSize.height() <= 0)
            return r;
        w = in.decodedSize.width();
        h = in.decodedSize.height();
        if (!(w > in.anzeigebreite || h > in.anzeigehoehe))
            return r;
    }

    r.stretch = true;
    const double rw = in.anzeigebreite / w;
    const double rh = in.anzeigehoehe / h;
    if (rw < rh)
        r.frameHeight = int(std::floor(rw * h));
    else
        r.frameWidth = int(std::floor(rh * w));
    // A sliver of a picture (1 × 30000) would round to no pixel at all: it keeps one.
    r.frameWidth = std::max(r.frameWidth, kMinShownFrame);
    r.frameHeight = std::max(r.frameHeight, kMinShownFrame);
    return r;
}

double headerAspect(qint64 bildbreite, qint64 bildhoehe) {
    return bildhoehe > 0 ? double(bildbreite) / double(bildhoehe) : 0;
}

double shownAspect(double aspect, int w, int h) {
    if (aspect != 0)
        return aspect;
    return w >= 0 && h > 0 ? double(w) / double(h) : 0;
}

QSizeF previewSize(double aspect) {
    const double w = kPreviewDesignSize.width();
    const double h = kPreviewDesignSize.height();
    if (aspect > kPreviewRatio)
        return {w, h * kPreviewRatio / aspect};
    if (aspect > 0)
        return {w * aspect / kPreviewRatio, h};
    return {w, h};
}

QSize previewBox(double aspect) {
    const QSizeF s = previewSize(aspect);
    // Rounded in double: a ratio near 0 or infinity must not reach int conversion unbounded.
    auto side = [](double v) {
        return std::isfinite(v)
                   ? clampExtent(qint64(std::llround(std::min(v, 1e9))), kMinShownFrame)
                   : kMinShownFrame;
    };
    return {side(s.width()), side(s.height())};
}

} // namespace bb
