// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace bb {

// The program's few pictures, drawn rather than loaded: no image files to ship or decode at
// start-up.
QIcon folderIcon(bool open); // 16 x 16, for the folder list
QIcon wasteBinIcon();        // 32 x 32 and 16 x 16, grey, for the delete button
QIcon programIcon();         // 32 x 32 and 16 x 16, a framed landscape
// The program's icon at any size, in pixels, for the desktop's icon theme.
QImage programIconImage(int size);
// The same drawing on a 32 x 32 grid onto any paint device (the scalable icon is drawn so).
void paintProgramIcon(QPainter& painter);

} // namespace bb
