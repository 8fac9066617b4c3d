// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace bb {

QSize screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : QSize(1024, 768);
    return px * kTwipsPerPixel;
}

namespace {

const QString kFirstExposure = QStringLiteral("bb-first-exposure");

// Watches a window's first exposure; it stays behind, by its name, as the mark that the window
// had one.
class FirstExposure : public QObject {
public:
    FirstExposure(QWidget* window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        setObjectName(kFirstExposure);
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = m_window->windowHandle();
        if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            handle->removeEventFilter(this);
            QTimer::singleShot(0, m_window, std::move(m_then));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

} // namespace

void whenFirstFramed(QWidget* window, std::function<void()> then) {
    if (!window->windowHandle() ||
        window->findChild<QObject*>(kFirstExposure, Qt::FindDirectChildrenOnly))
        return;
    new FirstExposure(window, std::move(then));
}

} // namespace bb
