// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/capturereader.h"

#include "core/batchrun.h"

#include <QElapsedTimer>
#include <QThread>

namespace bb {

namespace {

// Often enough that marks appear as the reading goes, rarely enough that ten thousand photos
// do not send ten thousand events.
constexpr qint64 kDeliverMs = 50;

} // namespace

CaptureReader::CaptureReader(QVector<Photo> photos, CaptureRead read, QObject* parent)
    : QObject(parent), m_photos(std::move(photos)), m_read(std::move(read)) {}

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
    m_thread = QThread::create([self, photos = m_photos, read = m_read, stop = m_stop] {
        const auto deliver = [self](int first, const QVector<Capture>& captures) {
            QMetaObject::invokeMethod(
                self, [self, first, captures] { emit self->read(first, captures); },
                Qt::QueuedConnection);
        };
        QVector<Capture> part;
        int first = 0;
        QElapsedTimer sinceDelivered;
        sinceDelivered.start();
        for (const Photo& photo : photos) {
            if (*stop)
                return;
            Capture c;
            c.time = read(photo.path);
            c.otherTime = capturedAtOtherTime(c.time, photo.zeitstempel);
            part.append(c);
            if (sinceDelivered.elapsed() >= kDeliverMs) {
                deliver(first, part);
                first += int(part.size());
                part.clear();
                sinceDelivered.restart();
            }
        }
        if (!part.isEmpty())
            deliver(first, part);
        QMetaObject::invokeMethod(
            self, [self] { emit self->finished(); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

} // namespace bb
