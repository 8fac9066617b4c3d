// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least a Qt program does to show a window, one label in it.
//   startup_baseline [TIMEFILE [stay [WxH]]]   (stay: runs on after the first paint, to be
//                                               watched; WxH: the label's window that large)
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Bereit"));
    FirstPaint done(argc > 1 ? argv[1] : nullptr);
    if (!(argc > 2 && qstrcmp(argv[2], "stay") == 0))
        label.installEventFilter(&done);
    if (argc > 3) {
        // As large as the viewer's window: what the first paint of that many pixels costs alone.
        const QList<QByteArray> size = QByteArray(argv[3]).split('x');
        if (size.size() == 2)
            label.resize(size[0].toInt(), size[1].toInt());
    }
    label.show();
    return app.exec();
}
