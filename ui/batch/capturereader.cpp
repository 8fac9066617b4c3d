// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/capturereader.h"

#include <QElapsedTimer>
#include <QThread>

namespace bb {

namespace {

// Often enough that marks appear as the reading goes, rarely enough that ten thousand photos
// do not send ten thousand events.
constexpr qint64 kDeliverMs = 50;

} // namespace

CaptureReader::CaptureReader(QStringList paths, CaptureRead read, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_read(std::move(read)) {}

CaptureReader::~CaptureReader() {
    *m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void CaptureReader::start() {
    if (m_thread)
        return;
    // The reader waits for the thread before it goes, so `self` outlives every use here; a
    // queued call that arrives after the reader went is dropped with it.
    CaptureReader* self = this;
    m_thread = QThread::create([self, paths = m_paths, read = m_read, stop = m_stop] {
        const auto deliver = [self](int first, const QStringList& times) {
            QMetaObject::invokeMethod(
                self, [self, first, times] { emit self->read(first, times); },
                Qt::QueuedConnection);
        };
        QStringList times;
        int first = 0;
        QElapsedTimer sinceDelivered;
        sinceDelivered.start();
        for (const QString& path : paths) {
            if (*stop)
                return;
            times.append(read(path));
            if (sinceDelivered.elapsed() >= kDeliverMs) {
                deliver(first, times);
                first += int(times.size());
                times.clear();
                sinceDelivered.restart();
            }
        }
        if (!times.isEmpty())
            deliver(first, times);
        QMetaObject::invokeMethod(
            self, [self] { emit self->finished(); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

} // namespace bb
