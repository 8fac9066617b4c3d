// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace bb {

// How a photo's capture time is read, as Zeitstempeltext ("" when it has none):
// bb::captureTimeOf, or a test's wrapper around it.
using CaptureRead = std::function<QString(const QString& path)>;

// Reads the EXIF capture times of photos on a thread of its own, so that a folder of thousands
// of photos on a slow card keeps the window answering. The times come back in order on the
// thread that made the reader, a part at a time: about every 50 ms while the reading goes on,
// and the rest at its end.
class CaptureReader : public QObject {
    Q_OBJECT
public:
    CaptureReader(QStringList paths, CaptureRead read, QObject* parent = nullptr);
    // Stops at the file being read and waits for the thread; nothing more is delivered.
    ~CaptureReader() override;

    void start();
    int count() const { return int(m_paths.size()); }

signals:
    // `times[i]` is the capture time of the photo at paths[first + i].
    void read(int first, const QStringList& times);
    // Every photo was read (and delivered by read()).
    void finished();

private:
    QStringList m_paths;
    CaptureRead m_read;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};

} // namespace bb
