// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace bb {

// The state the windows share: owned by Form1, handed to the batch dialog and the slideshow by
// reference, so each reads what the others last set.
struct ViewerState {
    // Pause flag of the slideshow and go-ahead of the batch dialog: -1 true, 0 false.
    qint16 paused = 0;
    // The shown picture's size in pixels after a probe; the screen's size in twips after a resize.
    qint64 bildbreite = 0;
    qint64 bildhoehe = 0;
    QString dateityp;  // the shown file's lower-cased extension, as the probe read it
    QString datumtext; // the shown file's modification date as "YYYYMMDD"
};

} // namespace bb
