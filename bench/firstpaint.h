// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends a start-up probe once its window has been painted for the first time: the moment a user
// sees it. The monotonic time of that paint goes to a file, so the benchmark can time from the
// spawn to the window without counting the teardown.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstring>

#include <time.h>

class FirstPaint : public QObject {
public:
    // No file for nullptr or "-".
    explicit FirstPaint(const char* timeFile)
        : m_timeFile(timeFile && std::strcmp(timeFile, "-") != 0 ? timeFile : nullptr) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint handler ran and the backing store went to the server.
            QTimer::singleShot(0, this, [this] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                if (m_timeFile) {
                    QFile out(QString::fromLocal8Bit(m_timeFile));
                    if (out.open(QIODevice::WriteOnly))
                        out.write(
                            QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec));
                }
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char* m_timeFile;
    bool m_seen = false;
};
