// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace bb {

namespace {
long long steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SteadyClock::SteadyClock() : m_start(steadyNanos()) {}

double SteadyClock::now() {
    return (steadyNanos() - m_start) / 1e9;
}

void SteadyClock::waitEvents(double seconds, const std::function<bool()>& stop) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!deadline.hasExpired() && !(stop && stop())) {
        // Sleeps in the event loop until the next event or the deadline.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // A coarse timer may fire 5 % late, which would make seven seconds last 7.35.
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace bb
