// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/picturedecoder.h"

#include "platform/files/namebytes.h"

#include "imaging/aheaddecode.h"
#include "imaging/pictureloader.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace bb {

namespace {

enum JobState : int { Waiting = 0, Running = 1, Cancelled = 2 };

// Scaling a cached decode down costs about its own pixels on the window's thread; past this
// many times the wanted pixels a fresh decode (which the JPEG decoder shrinks as it reads) is
// the better deal.
constexpr qint64 kMaxScaleDownFactor = 4;

qint64 pixelBytes(const QImage& image) {
    return image.sizeInBytes();
}

} // namespace

DecodeKey decodeKeyFor(const QString& path, QSize target) {
    DecodeKey key;
    key.path = path;
    key.target = target;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(nameToBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        key.bytes = qint64(st.st_size);
        key.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
#else
    const QFileInfo info(path);
    if (info.isFile()) {
        key.bytes = info.size();
        key.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    }
#endif
    return key;
}

struct PictureDecoder::Job {
    DecodeKey key;
    bool forRequest = false;
    std::atomic<int> state{Waiting};
    std::atomic<bool> stop{false};      // running, but nobody wants it any more
    std::shared_ptr<AheadDecode> ahead; // the decode begun before the window, when taken

    void stopRunning() {
        stop = true;
        if (ahead)
            stopDecodeAhead(ahead);
    }

    bool wanted() const { return state != Cancelled && !stop; }

    // True when it could be stopped before it began.
    bool cancel() {
        int expected = Waiting;
        return state.compare_exchange_strong(expected, Cancelled) || expected == Cancelled;
    }
};

PictureDecoder::PictureDecoder(QObject* parent)
    : QObject(parent), m_decode(std::make_shared<DecodeFunction>(
                           [](const QString& path, QSize target, const std::atomic<bool>& stop) {
                               return loadPicture(path, target, stop);
                           })) {
    // One decode for the picture asked for and one for a neighbour side by side; more would only
    // take the cores from the window.
    m_pool.setMaxThreadCount(2);
    m_pool.setExpiryTimeout(-1);
}

PictureDecoder::~PictureDecoder() {
    for (const auto& job : m_jobs) {
        job->cancel();
        job->stop = true;
        if (job->ahead)
            dropDecodeAhead(job->ahead);
    }
    m_pool.waitForDone();
}

void PictureDecoder::setDecodeFunction(DecodeFunction decode) {
    m_decode = std::make_shared<DecodeFunction>(std::move(decode));
    m_loaderOptions.reset();
}

void PictureDecoder::setPictureOptions(const PictureOptions& options) {
    setDecodeFunction([options](const QString& path, QSize target, const std::atomic<bool>& stop) {
        return loadPicture(path, target, stop, options);
    });
    m_loaderOptions = options;
    m_cache.clear();
}

void PictureDecoder::setCacheLimits(int pictures, qint64 bytes) {
    m_maxPictures = std::max(1, pictures);
    m_maxBytes = bytes;
}

QImage PictureDecoder::cached(const QString& path, QSize target) {
    const DecodeKey key = decodeKeyFor(path, target);
    // A file that changed since it was decoded is read again.
    m_cache.remove_if([&](const Entry& e) { return e.key.path == path && !e.key.sameFile(key); });
    if (key.bytes < 0)
        return {};
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->key == key) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().image;
        }
    }
    if (!target.isValid() || target.isEmpty())
        return {};
    const qint64 wanted = qint64(target.width()) * target.height();
    for (const Entry& e : m_cache) {
        const QSize have = e.image.size();
        if (e.key.sameFile(key) && have.width() >= target.width() &&
            have.height() >= target.height() &&
            qint64(have.width()) * have.height() <= kMaxScaleDownFactor * wanted) {
            const QImage scaled =
                e.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            insert(key, scaled);
            return scaled;
        }
    }
    return {};
}

quint64 PictureDecoder::request(const QString& path, QSize target) {
    const DecodeKey key = decodeKeyFor(path, target);
    m_ticket = m_nextTicket++;
    m_wanted = key;
    // Nothing asked for before is wanted any more: what has not begun does not run, what runs
    // is told to stop, so the cores go to this picture.
    std::shared_ptr<Job> same;
    for (const auto& job : m_jobs) {
        if (job->key == key && job->wanted() && !same) {
            same = job;
        } else if (!job->cancel()) {
            job->stopRunning();
        }
    }
    // A prefetch of this very picture that has not begun yet goes to the front instead.
    if (same && !same->forRequest && same->cancel())
        same.reset();
    if (!same && m_loaderOptions) {
        // The start file, decoded while the window was being made: that decode is this one.
        if (std::shared_ptr<AheadDecode> ahead = takeDecodeAhead(key, *m_loaderOptions)) {
            auto job = std::make_shared<Job>();
            job->key = key;
            job->forRequest = true;
            job->state = Running;
            job->ahead = ahead;
            m_jobs.push_back(job);
            whenDecodedAhead(ahead, [this, job](const QImage& image) {
                QMetaObject::invokeMethod(
                    this, [this, job, image] { finished(job, image); }, Qt::QueuedConnection);
            });
            return m_ticket;
        }
    }
    if (!same) {
        auto job = std::make_shared<Job>();
        job->key = key;
        job->forRequest = true;
        submit(job, 1);
    }
    return m_ticket;
}

void PictureDecoder::dropRequest() {
    m_ticket = 0;
    m_wanted = DecodeKey();
}

void PictureDecoder::prefetch(const QString& path, QSize target) {
    const DecodeKey key = decodeKeyFor(path, target);
    if (key.bytes < 0 || jobFor(key))
        return;
    // Wanted again: kept before the pictures that are wanted less, so the decode in progress
    // does not push it out when it comes in.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->key == key) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return;
        }
    }
    auto job = std::make_shared<Job>();
    job->key = key;
    submit(job, 0);
}

void PictureDecoder::forget(const QString& path) {
    m_cache.remove_if([&](const Entry& e) { return e.key.path == path; });
}

qint64 PictureDecoder::cacheBytes() const {
    qint64 sum = 0;
    for (const Entry& e : m_cache)
        sum += pixelBytes(e.image);
    return sum;
}

void PictureDecoder::submit(const std::shared_ptr<Job>& job, int priority) {
    m_jobs.push_back(job);
    const std::shared_ptr<DecodeFunction> decode = m_decode;
    m_pool.start(
        [this, job, decode] {
            QImage image;
            int expected = Waiting;
            if (job->state.compare_exchange_strong(expected, Running))
                image = (*decode)(job->key.path, job->key.target, job->stop);
            QMetaObject::invokeMethod(
                this, [this, job, image] { finished(job, image); }, Qt::QueuedConnection);
        },
        priority);
}

void PictureDecoder::finished(const std::shared_ptr<Job>& job, const QImage& image) {
    m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), job), m_jobs.end());
    if (job->state == Running) {
        if (!image.isNull())
            insert(job->key, image);
        // A decode told to stop gave up; the same picture asked for again has a job of its own.
        const bool answered = !image.isNull() || !job->stop;
        if (m_ticket != 0 && m_wanted == job->key && answered) {
            const quint64 ticket = m_ticket;
            dropRequest();
            emit ready(ticket, image);
        }
    }
    emit decodeEnded();
}

void PictureDecoder::insert(const DecodeKey& key, const QImage& image) {
    m_cache.remove_if([&](const Entry& e) { return e.key == key; });
    m_cache.push_front({key, image});
    qint64 bytes = cacheBytes();
    while (m_cache.size() > 1 && (int(m_cache.size()) > m_maxPictures || bytes > m_maxBytes)) {
        bytes -= pixelBytes(m_cache.back().image);
        m_cache.pop_back();
    }
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::jobFor(const DecodeKey& key) const {
    for (const auto& job : m_jobs)
        if (job->key == key && job->wanted())
            return job;
    return nullptr;
}

} // namespace bb
