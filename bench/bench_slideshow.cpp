// SPDX-License-Identifier: GPL-3.0-or-later
// The slideshow's wait and its change of picture, each beside what a user could not beat.
#include "benchmain.h"
#include "support/fakeservices.h"

#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "platform/clock.h"
#include "ui/mainwindow/form1.h"

#include <QPushButton>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr double kWaitSeconds = 7.0;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `wait` once and reports the process's CPU time as a share of the wall time.
template <typename Wait> void measureCpuShare(benchmark::State& state, Wait wait) {
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const double wall0 = wallSeconds();
        wait();
        state.counters["cpu_percent"] =
            100.0 * (processCpuSeconds() - cpu0) / (wallSeconds() - wall0);
    }
}

// The show's seven seconds between pictures: blocks in the event loop until the deadline.
void BM_Warten(benchmark::State& state) {
    bb::SteadyClock clock;
    measureCpuShare(state, [&] { clock.waitEvents(kWaitSeconds, [] { return false; }); });
}
BENCHMARK(BM_Warten)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(
    benchmark::kMillisecond);

// Baseline: a thread that does nothing but sleep for the same time.
void BM_BlockedThread(benchmark::State& state) {
    measureCpuShare(
        state, [] { std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds)); });
}
BENCHMARK(BM_BlockedThread)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// What a wait costs when it lets pending events run in a loop until the clock says so.
void BM_PollingWait(benchmark::State& state) {
    measureCpuShare(state, [] {
        QDeadlineTimer deadline(static_cast<qint64>(kWaitSeconds * 1000));
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
}
BENCHMARK(BM_PollingWait)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A 24-megapixel photo-like JPEG: smooth areas with fine noise, so the decoder does real work.
QString photo24(const QString& name) {
    const QString path = scratch().filePath(name);
    if (QFile::exists(path))
        return path;
    static QImage img;
    if (img.isNull()) {
        img = QImage(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator rng(7);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int n = int(rng.bounded(20));
                line[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40 + n) & 255);
            }
        }
    }
    img.save(path, "JPEG", 90);
    return path;
}

// Baseline of the change of picture: decoding the photo straight to the size it is shown at on
// a 1024 × 768 screen (fitted by its width: 1024 × 680), as a viewer without prefetching must.
void BM_PlainScaledDecode(benchmark::State& state) {
    const QString path = photo24(QStringLiteral("IMG_0001.jpg"));
    for (auto _ : state) {
        const QImage image = bb::loadPicture(path, QSize(1024, 680));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainScaledDecode)->Unit(benchmark::kMillisecond);

// The show's clock for the change of picture: each wait lasts until the next picture is decoded
// (the seven seconds leave ample time for that) and notes when the show came back to wait again.
class ChangeClock : public bb::Clock {
public:
    bb::PictureDecoder* decoder = nullptr;
    std::vector<double> changes; // seconds from the end of one wait to the start of the next
    double now() override { return wallSeconds(); }
    void restart() {
        changes.clear();
        m_left = 0;
    }
    void waitEvents(double, const std::function<bool()>&) override {
        const double entered = wallSeconds();
        if (m_left > 0)
            changes.push_back(entered - m_left);
        QCoreApplication::processEvents();
        while (decoder && decoder->decodesInFlight() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_left = wallSeconds();
    }

private:
    double m_left = 0;
};

// From the end of one 24-megapixel picture's seven seconds until the next one is on the screen.
void BM_NextPictureChange(benchmark::State& state) {
    const QString folder = scratch().filePath(QStringLiteral("show"));
    QDir().mkpath(folder);
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg"})
        if (!QFile::exists(folder + '/' + name))
            QFile::copy(photo24(QStringLiteral("IMG_0001.jpg")), folder + '/' + name);
    TestServices t;
    ChangeClock clock;
    bb::Services services = t.make(folder);
    services.clock = &clock;
    Form1 form(services);
    form.Form_Load();
    form.show();
    QPushButton* start = form.findChild<QPushButton*>(QStringLiteral("slideshow"));
    start->click(); // the first show creates its decoder
    clock.decoder = form.findChild<bb::PictureDecoder*>(QStringLiteral("slideshowDecoder"));
    for (auto _ : state) {
        clock.restart();
        start->click();
        if (clock.changes.size() != 1) {
            state.SkipWithError("the show did not change picture once");
            break;
        }
        state.SetIterationTime(clock.changes[0]);
    }
}
BENCHMARK(BM_NextPictureChange)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BB_WIDGET_BENCH_MAIN("screen-1024x768.json")
