#include "ui/slideshow/slideprefetch.h"

#include "imaging/pictureloader.h"

#include <condition_variable>
#include <mutex>

struct SlideDecode {
    QString path;
    QSize size;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QImage image;
};

SlidePrefetch::SlidePrefetch(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
}

SlidePrefetch::~SlidePrefetch() {
    m_pool.waitForDone();
}

void SlidePrefetch::start(const QString& path, QSize size) {
    auto job = std::make_shared<SlideDecode>();
    job->path = path;
    job->size = size;
    m_pending = job;
    m_pool.clear(); // a decode not begun yet is wanted no more
    m_pool.start([job] {
        QImage image = bb::loadPicture(job->path, job->size);
        std::lock_guard<std::mutex> lock(job->mutex);
        job->image = std::move(image);
        job->done = true;
        job->finished.notify_all();
    });
}

QImage SlidePrefetch::take(const QString& path, QSize size) {
    std::shared_ptr<SlideDecode> job = std::move(m_pending);
    m_pending.reset();
    if (!job || job->path != path || job->size != size)
        return bb::loadPicture(path, size);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
    return std::move(job->image);
}

bool SlidePrefetch::ready() const {
    if (!m_pending)
        return true;
    std::lock_guard<std::mutex> lock(m_pending->mutex);
    return m_pending->done;
}

void SlidePrefetch::clear() {
    m_pending.reset();
}
