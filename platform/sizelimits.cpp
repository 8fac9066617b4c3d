// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sizelimits.h"

#include <algorithm>

namespace bb {

int clampExtent(qint64 pixels, int minimum) {
    return int(std::clamp<qint64>(pixels, minimum, kMaxShownExtent));
}

QSize clampedSize(qint64 width, qint64 height) {
    return {clampExtent(width), clampExtent(height)};
}

} // namespace bb
