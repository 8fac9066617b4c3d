// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least a Qt program does to show a window, one label in it.
//   startup_baseline [TIMEFILE]
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Bereit"));
    FirstPaint done(argc > 1 ? argv[1] : nullptr);
    label.installEventFilter(&done);
    label.show();
    return app.exec();
}
