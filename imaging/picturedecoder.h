// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/pictureloader.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace bb {

// One decode: the file as it stands now (length, modification time) and the size it is decoded
// to (invalid: the picture's own size). A file that changed gets another key.
struct DecodeKey {
    QString path;
    qint64 bytes = -1;
    qint64 modifiedNs = 0;
    QSize target;

    bool sameFile(const DecodeKey& o) const {
        return path == o.path && bytes == o.bytes && modifiedNs == o.modifiedNs;
    }
    bool operator==(const DecodeKey& o) const { return sameFile(o) && target == o.target; }
};

// The key of `path` as it stands on disk now; bytes -1 when it cannot be read.
DecodeKey decodeKeyFor(const QString& path, QSize target);

// Decodes `path` at `target` (invalid: own size); a null image when it cannot. Runs on a worker
// thread, so it must not touch widgets. `stop` is set when nobody wants the picture any more:
// the decode may then give up early.
using DecodeFunction =
    std::function<QImage(const QString& path, QSize target, const std::atomic<bool>& stop)>;

// Decodes pictures off the window's thread and keeps the last few. Only the newest request is
// answered: the answer to an older one is dropped, decodes still waiting for it are not run, and
// those running are told to stop.
// Prefetches fill the cache behind the requests. Everything but the decode itself runs on the
// thread that owns the decoder.
class PictureDecoder : public QObject {
    Q_OBJECT
public:
    explicit PictureDecoder(QObject* parent = nullptr);
    ~PictureDecoder() override; // waits for decodes already running

    // The decode used from now on (the loader's by default).
    void setDecodeFunction(DecodeFunction decode);
    // The loader's decode from now on, with these options (Anzeige/ExifDrehen: upright or as
    // stored); pictures kept from before are dropped, as they may show the other way.
    void setPictureOptions(const PictureOptions& options);
    // At most `pictures` decodes and `bytes` of pixels are kept; the newest always stays.
    void setCacheLimits(int pictures, qint64 bytes);

    // The picture of `path` at `target` from the cache, without reading the file: an equal decode,
    // or a larger decode of the unchanged file scaled down. Null when there is none.
    QImage cached(const QString& path, QSize target);

    // Asks for `path` at `target`. The answer comes as ready(ticket, image) with the returned
    // ticket, unless a newer request came first; a null image means it could not be decoded.
    // The first request of the process takes the start file's decode begun ahead when it is the
    // same decode (imaging/aheaddecode.h).
    quint64 request(const QString& path, QSize target);
    // Forgets the pending request: its answer will not come.
    void dropRequest();
    bool requestPending() const { return m_ticket != 0; }

    // Decodes into the cache in the background when neither the cache nor a running decode
    // holds it. A new request cancels the prefetches that have not started.
    void prefetch(const QString& path, QSize target);

    // Drops every kept decode of `path`.
    void forget(const QString& path);
    // Decodes queued or running, for tools that wait for the decoder to be quiet.
    int decodesInFlight() const { return int(m_jobs.size()); }
    // Pixels kept, in bytes.
    qint64 cacheBytes() const;
    int cachedPictures() const { return int(m_cache.size()); }

signals:
    void ready(quint64 ticket, const QImage& image);
    // A decode ended (answered, dropped or cached); the decoder may be quiet now.
    void decodeEnded();

private:
    struct Job;
    struct Entry {
        DecodeKey key;
        QImage image;
    };

    void submit(const std::shared_ptr<Job>& job, int priority);
    void finished(const std::shared_ptr<Job>& job, const QImage& image);
    void insert(const DecodeKey& key, const QImage& image);
    std::shared_ptr<Job> jobFor(const DecodeKey& key) const;

    QThreadPool m_pool;
    std::shared_ptr<DecodeFunction> m_decode;
    std::list<Entry> m_cache; // newest first
    std::vector<std::shared_ptr<Job>> m_jobs;
    // The loader's options while the loader decodes; empty while a decode of a test's runs.
    std::optional<PictureOptions> m_loaderOptions = PictureOptions();
    int m_maxPictures = 3;
    qint64 m_maxBytes = 256LL * 1024 * 1024;
    quint64 m_nextTicket = 1;
    quint64 m_ticket = 0; // the request waiting for its answer, 0 for none
    DecodeKey m_wanted;
};

} // namespace bb
