#pragma once

#include "platform/sizelimits.h"

#include <QSize>

namespace bb {

// The preview box for an aspect ratio: `previewSize` rounded to whole pixels, never narrower or
// flatter than kMinShownFrame, so a 1 × 30000 picture still gets a visible sliver.
QSize previewBox(double aspect);

} // namespace bb
