#include "core/sizeclamp.h"

#include "core/statusline.h"

#include <algorithm>
#include <cmath>

namespace bb {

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
