#include "widgets/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace bb {

QSize screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : QSize(1024, 768);
    return px * kTwipsPerPixel;
}

} // namespace bb
