// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least a Qt program does to show a window, one label in it.
//   startup_baseline [TIMEFILE [stay]]   (stay: runs on after the first paint, to be watched)
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Bereit"));
    FirstPaint done(argc > 1 ? argv[1] : nullptr);
    if (!(argc > 2 && qstrcmp(argv[2], "stay") == 0))
        label.installEventFilter(&done);
    label.show();
    return app.exec();
}
