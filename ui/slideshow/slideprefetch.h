#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

struct SlideDecode;

// Decodes the show's next picture on a thread of its own while the current one is shown, at the
// size it will be shown at, so the change of picture costs no decode. Holds at most one picture.
class SlidePrefetch : public QObject {
    Q_OBJECT
public:
    explicit SlidePrefetch(QObject* parent = nullptr);
    ~SlidePrefetch() override; // waits for a decode under way (at most one)

    // Starts decoding `path` at `size` (invalid: its own size); drops any earlier picture.
    void start(const QString& path, QSize size);
    // The picture for `path` at `size`: the prefetched one (waiting for it if still under way),
    // or decoded now when another was prefetched. Null when the file cannot be decoded.
    QImage take(const QString& path, QSize size);
    // Drops the prefetched picture, at the end of a show.
    void clear();
    // True when the picture last started is decoded, or none was started.
    bool ready() const;

private:
    QThreadPool m_pool;
    std::shared_ptr<SlideDecode> m_pending;
};
