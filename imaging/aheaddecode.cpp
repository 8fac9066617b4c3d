// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/aheaddecode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace bb {

struct AheadDecode {
    QString path;
    PictureOptions options;
    std::function<std::optional<QSize>()> plan;
    std::atomic<bool> stop{false};

    std::mutex mutex;
    std::condition_variable changed;
    bool planned = false;
    std::optional<DecodeKey> key; // empty: nothing to decode
    bool done = false;
    QImage image;
    std::function<void(const QImage&)> whenDone;

    void make(const std::function<void()>& hold) {
        // The identity before any read: a file changed while it is read has another one by then.
        DecodeKey identity = decodeKeyFor(path, QSize());
        std::optional<QSize> target;
        if (identity.bytes >= 0 && !stop)
            target = plan();
        {
            std::lock_guard<std::mutex> lock(mutex);
            planned = true;
            if (target) {
                identity.target = *target;
                key = identity;
            }
        }
        changed.notify_all();
        QImage decoded;
        if (target) {
            decoded = loadPicture(path, *target, stop, options);
            if (hold)
                hold();
        }
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        image = std::move(decoded);
        if (whenDone)
            std::exchange(whenDone, nullptr)(image);
        changed.notify_all();
    }
};

namespace {

std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<AheadDecode>& slot() {
    static std::shared_ptr<AheadDecode> s;
    return s;
}
std::function<void()>& aheadHold() {
    static std::function<void()> h;
    return h;
}
std::atomic<int> g_taken{0};

// The thread of the decode begun last, and those stopped before it: a decode begun anew does not
// wait for the one it replaces, and the program that ends waits for them all.
struct AheadThread {
    std::thread thread;
    std::shared_ptr<AheadDecode> decode;
    std::vector<std::thread> stopped;
    void replace() {
        if (decode)
            decode->stop = true;
        if (thread.joinable())
            stopped.push_back(std::move(thread));
        decode.reset();
    }
    void end() {
        replace();
        for (std::thread& t : stopped)
            t.join();
        stopped.clear();
    }
    ~AheadThread() { end(); }
};
AheadThread& holder() {
    static AheadThread h;
    return h;
}

} // namespace

void startDecodeAhead(const QString& path, const PictureOptions& options,
                      std::function<std::optional<QSize>()> plan) {
    auto ahead = std::make_shared<AheadDecode>();
    ahead->path = path;
    ahead->options = options;
    ahead->plan = std::move(plan);
    // Before the application is made, the image plugins' loader is made here and not by the
    // decode's thread: made there, it reads the list of plugin folders while the application's
    // construction deletes that list and makes it anew (a crash in some starts out of a hundred).
    // A format no plugin has makes the loader read the plugins' descriptions and load none.
    if (!QCoreApplication::instance()) {
        QBuffer nothing;
        QImageReader reader(&nothing, QByteArrayLiteral("bildbetrachter-none"));
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        reader.canRead();
    }
    slotMutex();
    slot();
    AheadThread& h = holder();
    h.replace();
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        slot() = ahead;
    }
    try {
        h.decode = ahead;
        h.thread = std::thread([ahead, hold = aheadHold()] { ahead->make(hold); });
    } catch (const std::system_error&) {
        // No thread to be had: the window decodes the file itself.
        h.decode.reset();
        std::lock_guard<std::mutex> lock(slotMutex());
        slot().reset();
    }
}

std::shared_ptr<AheadDecode> takeDecodeAhead(const DecodeKey& key, const PictureOptions& options) {
    std::shared_ptr<AheadDecode> ahead;
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        ahead = std::exchange(slot(), nullptr);
    }
    if (!ahead)
        return nullptr;
    std::unique_lock<std::mutex> lock(ahead->mutex);
    ahead->changed.wait(lock, [&] { return ahead->planned; });
    if (!ahead->key || !(*ahead->key == key) || ahead->options.upright != options.upright) {
        ahead->stop = true;
        return nullptr;
    }
    ++g_taken;
    return ahead;
}

void whenDecodedAhead(const std::shared_ptr<AheadDecode>& ahead,
                      std::function<void(const QImage&)> done) {
    std::unique_lock<std::mutex> lock(ahead->mutex);
    if (!ahead->done) {
        ahead->whenDone = std::move(done);
        return;
    }
    const QImage image = ahead->image;
    lock.unlock();
    done(image);
}

void stopDecodeAhead(const std::shared_ptr<AheadDecode>& ahead) {
    ahead->stop = true;
}

void dropDecodeAhead(const std::shared_ptr<AheadDecode>& ahead) {
    ahead->stop = true;
    std::lock_guard<std::mutex> lock(ahead->mutex);
    ahead->whenDone = nullptr;
}

void forgetDecodeAhead() {
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        slot().reset();
    }
    holder().end();
}

int decodesAheadTaken() {
    return g_taken;
}

void setDecodeAheadHold(std::function<void()> hold) {
    aheadHold() = std::move(hold);
}

} // namespace bb
