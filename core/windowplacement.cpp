// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windowplacement.h"

#include <algorithm>

namespace bb {

WindowPlacement placeFramedWindow(const QRect& frame, const QMargins& margins,
                                  const QSize& wantedOuter, const QRect& available) {
    const QSize outer = wantedOuter.boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(),
                             available.left() + available.width() - outer.width());
    const int y = std::clamp(frame.y(), available.top(),
                             available.top() + available.height() - outer.height());
    const QSize client(std::max(1, outer.width() - margins.left() - margins.right()),
                       std::max(1, outer.height() - margins.top() - margins.bottom()));
    return {QPoint(x, y), client};
}

QSize layoutOuterSize(const QSize& outer, const QSize& client) {
    constexpr int kClassicFrameWidth = 8;
    constexpr int kClassicFrameHeight = 27;
    return {std::min(outer.width(), client.width() + kClassicFrameWidth),
            std::min(outer.height(), client.height() + kClassicFrameHeight)};
}

} // namespace bb
