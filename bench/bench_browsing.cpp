// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing as people do it: arrow keys through big photos, bursts of keys, "OK" in big folders;
// each figure beside what the machine needs at the least for the same work.
#include "benchmain.h"
#include "support/fakeservices.h"
#include "support/imageplugins.h"
#include "ui/mainwindow/form1.h"

#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A 24-megapixel photo-like JPEG: smooth areas and fine noise, so the decoder does real work.
const QString& bigPhoto() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("photo_6000x4000.jpg"));
        QImage img(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator rng(42);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int n = int(rng.bounded(24));
                line[x] =
                    qRgb((x * 255 / 6000 + n) & 255, (y * 255 / 4000 + n) & 255, (128 + n) & 255);
            }
        }
        img.save(p, "JPG", 90);
        return p;
    }();
    return path;
}

// A folder of `count` copies of the big photo, each its own file.
struct PhotoFolder {
    QTemporaryDir dir;
    TestServices t;
    std::unique_ptr<Form1> form;
    bb::FileListBox* list = nullptr;

    explicit PhotoFolder(int count) {
        for (int i = 0; i < count; ++i)
            QFile::copy(bigPhoto(),
                        dir.filePath(QStringLiteral("DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->Form_Load();
        form->show();
        form->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        list = form->findChild<bb::FileListBox*>(QStringLiteral("File1"));
        list->setFocus();
    }
    // Until the shown picture is in and no decode runs, prefetches included.
    void settle() {
        form->waitForPicture();
        while (form->pictureDecoder().decodesInFlight() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    bool shown() { return form->findChild<bb::PictureBox*>(QStringLiteral("Open"))->hasPicture(); }
};

// The Down key as the keyboard sends it: press and release.
void pressDown(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

QSize frameInner(const PhotoFolder& f) {
    return f.form->findChild<bb::PictureBox*>(QStringLiteral("Open"))->size() - QSize(4, 4);
}

// The baseline: one decode of `path` scaled to the frame, as a viewer without a cache does it.
double scaledDecodeNs(const QString& path, const QSize& inner) {
    QElapsedTimer clock;
    clock.start();
    const QImage image = bb::loadPicture(path, inner);
    benchmark::DoNotOptimize(image.constBits());
    return double(clock.nsecsElapsed());
}

// The median of `v`, in place.
double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// --- One Down key to a neighbour decoded ahead, against one scaled decode at frame size ------

void BM_ArrowKey_PrefetchedNeighbour_vs_ScaledDecode(benchmark::State& state) {
    PhotoFolder f(12);
    f.list->setListIndex(0);
    f.settle();
    const QSize inner = frameInner(f);
    std::vector<double> step, decode;
    for (auto _ : state) {
        if (f.list->listIndex() + 1 >= f.list->listCount()) {
            state.PauseTiming();
            f.list->setListIndex(0);
            f.settle();
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        pressDown(f.list);
        f.form->waitForPicture(); // returns at once when the picture came from the cache
        const double stepNs = double(clock.nsecsElapsed());
        state.SetIterationTime(stepNs / 1e9);
        step.push_back(stepNs);

        state.PauseTiming();
        const QString next = f.dir.filePath(f.list->item(f.list->listIndex()));
        decode.push_back(scaledDecodeNs(next, inner));
        f.settle();
        state.ResumeTiming();
    }
    const double s = median(step);
    const double d = median(decode);
    state.counters["step_ms"] = s / 1e6;
    state.counters["scaled_decode_ms"] = d / 1e6;
    state.counters["ratio"] = s / d;
    state.counters["frame_w"] = inner.width();
}
BENCHMARK(BM_ArrowKey_PrefetchedNeighbour_vs_ScaledDecode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// --- 20 Down keys within 0.7 s through 24-megapixel photos -----------------------------------

// Ticks of a 2 ms timer show how long the window's thread was kept from its events.
class StallMeter : public QObject {
public:
    StallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_last = 0;
        m_timer.start(2);
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void BM_Burst_20DownKeysIn700ms(benchmark::State& state) {
    std::vector<double> shownAfter, idleAfter, stalls;
    for (auto _ : state) {
        state.PauseTiming();
        // Each burst a first pass through a folder: nothing kept from the burst before.
        auto folder = std::make_unique<PhotoFolder>(22);
        PhotoFolder& f = *folder;
        f.list->setListIndex(0);
        f.settle();
        state.ResumeTiming();

        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        int sent = 0;
        qint64 lastKey = 0;
        QTimer keys;
        keys.setTimerType(Qt::PreciseTimer);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            pressDown(f.list);
            lastKey = clock.nsecsElapsed();
            if (++sent == 20)
                keys.stop();
        });
        keys.start(700 / 20);
        while (sent < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        f.form->waitForPicture();
        const qint64 shown = clock.nsecsElapsed();
        f.settle();
        const qint64 idle = clock.nsecsElapsed();
        state.SetIterationTime(double(idle) / 1e9);
        shownAfter.push_back(double(shown - lastKey) / 1e6);
        idleAfter.push_back(double(idle - lastKey) / 1e6);
        stalls.push_back(meter.longestMs());
        if (f.list->listIndex() != 20 || !f.shown())
            state.SkipWithError("the last key's picture is not shown");
    }
    state.counters["shown_after_last_key_ms"] = median(shownAfter);
    state.counters["idle_after_last_key_ms"] = median(idleAfter);
    state.counters["longest_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_Burst_20DownKeysIn700ms)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// --- A step back after a 20-key burst, against one scaled decode at frame size ---------------

// The Up key as the keyboard sends it.
void pressUp(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Events run for `ms` milliseconds, as while the user looks at the picture.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// 20 Down keys in 0.7 s, half a second on the picture they ended on, then Up. Arg 0: the burst
// ends inside the folder (the entry behind is decoded once the keys pause); arg 1: on its last
// entry (decoded at once, nothing being ahead).
void BM_StepBack_After20KeyBurst_vs_ScaledDecode(benchmark::State& state) {
    const bool toTheEnd = state.range(0) == 1;
    std::vector<double> back, decode;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<PhotoFolder>(toTheEnd ? 21 : 22);
        PhotoFolder& f = *folder;
        f.list->setListIndex(0);
        f.settle();
        int sent = 0;
        QTimer keys;
        keys.setTimerType(Qt::PreciseTimer);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            pressDown(f.list);
            if (++sent == 20)
                keys.stop();
        });
        keys.start(700 / 20);
        while (sent < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        f.form->waitForPicture();
        runEventsFor(500);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        pressUp(f.list);
        f.form->waitForPicture();
        const double backNs = double(clock.nsecsElapsed());
        state.SetIterationTime(backNs / 1e9);
        back.push_back(backNs);

        state.PauseTiming();
        if (f.list->listIndex() != 19 || !f.shown())
            state.SkipWithError("the step back's picture is not shown");
        const QString path = f.dir.filePath(f.list->item(f.list->listIndex()));
        const QSize inner = frameInner(f);
        f.settle();
        decode.push_back(scaledDecodeNs(path, inner));
        folder.reset();
        state.ResumeTiming();
    }
    const double b = median(back);
    const double d = median(decode);
    state.counters["step_back_ms"] = b / 1e6;
    state.counters["scaled_decode_ms"] = d / 1e6;
    state.counters["ratio"] = b / d;
}
BENCHMARK(BM_StepBack_After20KeyBurst_vs_ScaledDecode)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// --- What the cache holds at most while stepping through 50 photos ---------------------------

void BM_CachePeak_Stepping50Photos(benchmark::State& state) {
    PhotoFolder f(50);
    qint64 peak = 0;
    int most = 0;
    for (auto _ : state) {
        f.list->setListIndex(0);
        f.settle();
        for (int i = 1; i < 50; ++i) {
            pressDown(f.list);
            f.settle();
            peak = std::max(peak, f.form->pictureDecoder().cacheBytes());
            most = std::max(most, f.form->pictureDecoder().cachedPictures());
        }
    }
    state.counters["cache_peak_MiB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["cache_most_pictures"] = most;
}
BENCHMARK(BM_CachePeak_Stepping50Photos)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- "OK" in folders of 2,000, 20,000 and 200,000 files --------------------------------------

struct BigFolder {
    QTemporaryDir dir;
    TestServices t;
    std::unique_ptr<Form1> form;
    explicit BigFolder(int files) {
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/DSC_%06d.jpg", i);
            QFile(dir.path() + QLatin1String(name)).open(QIODevice::WriteOnly);
        }
        QFile(dir.filePath(QStringLiteral("AAA.jpg"))).open(QIODevice::WriteOnly);
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->Form_Load();
        form->show();
    }
};

// Renames the first file to a name at the end and back, each through "OK".
void BM_OK_InFolderOf(benchmark::State& state) {
    BigFolder f(int(state.range(0)));
    auto* list = f.form->findChild<bb::FileListBox*>(QStringLiteral("File1"));
    auto* field = f.form->findChild<QLineEdit*>(QStringLiteral("Neuername"));
    auto* ok = f.form->findChild<QPushButton*>(QStringLiteral("OK"));
    bool atFront = true;
    for (auto _ : state) {
        state.PauseTiming();
        list->setListIndex(atFront ? 0 : list->listCount() - 1);
        f.form->waitForPicture();
        field->setText(atFront ? QStringLiteral("ZZZ") : QStringLiteral("AAA"));
        state.ResumeTiming();
        ok->click();
        state.PauseTiming();
        f.form->waitForPicture();
        atFront = !atFront;
        state.ResumeTiming();
    }
    state.counters["files"] = double(list->listCount());
}
BENCHMARK(BM_OK_InFolderOf)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

} // namespace

BB_WIDGET_BENCH_MAIN("screen-1280x1024.json")
