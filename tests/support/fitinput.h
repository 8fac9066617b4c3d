// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fit's input for a window of 1280 × 1000 with the frame at 24: 1030 × 912 available, fit
// ticked, the picture decoded at its header's size.

#include "core/framefit.h"

#include <QSize>

inline bb::FitInput window1280x1000(qint64 w, qint64 h) {
    bb::FitInput in;
    in.bildbreite = w;
    in.bildhoehe = h;
    in.anzeigebreite = 1030;
    in.anzeigehoehe = 912;
    in.fw = 1280;
    in.fh = 1000;
    in.opentop = 24;
    in.fitTicked = true;
    in.decodedSize = QSize(int(w), int(h));
    return in;
}
