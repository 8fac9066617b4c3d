// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace bb {

// How a photo's capture time is read, as Zeitstempeltext ("" when it has none):
// bb::captureTimeOf, or a test's wrapper around it.
using CaptureRead = std::function<QString(const QString& path)>;

// Reads the EXIF capture times of photos on a thread of its own, so that a folder of thousands
// of photos on a slow card keeps the window answering, and compares each with the photo's
// modification time there too (reading a time text costs more than one would think). The
// results come back in order on the thread that made the reader, a part at a time: about every
// 50 ms while the reading goes on, and the rest at its end.
class CaptureReader : public QObject {
    Q_OBJECT
public:
    struct Photo {
        QString path;
        QString zeitstempel; // its modification time
    };
    struct Capture {
        QString time;           // "" when it has none
        bool otherTime = false; // more than a minute from the modification time
    };

    CaptureReader(QVector<Photo> photos, CaptureRead read, QObject* parent = nullptr);
    // Stops at the file being read and waits for the thread; nothing more is delivered.
    ~CaptureReader() override;

    void start();

signals:
    // `captures[i]` is what was read of photos[first + i].
    void read(int first, const QVector<bb::CaptureReader::Capture>& captures);
    // Every photo was read (and delivered by read()).
    void finished();

private:
    QVector<Photo> m_photos;
    CaptureRead m_read;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};

} // namespace bb
