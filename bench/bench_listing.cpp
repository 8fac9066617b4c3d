// SPDX-License-Identifier: GPL-3.0-or-later
// The listing file of a card's worth of folders against what the machine needs at the least for
// the same facts (a plain readdir, statx and 20 KB header read per file), and against exiftool.
#include "benchmain.h"
#include "listingtrees.h"
#include "pairedruns.h"
#include "support/fakeservices.h"
#include "ui/listing/listingrun.h"
#include "ui/mainwindow/form1.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using listingtrees::fill;
using listingtrees::kHeaderBytes;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// 200 folders of 50 photos each and 3 in the root, as the window benchmark lists them.
const QString& cardTree() {
    static const QString root = [] {
        const QString r = scratch().filePath("card");
        QDir().mkpath(r);
        listingtrees::cardTree(r, 3);
        return r;
    }();
    return root;
}

// One folder of `count` photos (shorter ones, so 100,000 of them stay small on disk).
QString flatFolder(int count) {
    const QString f = scratch().filePath(QStringLiteral("flat%1").arg(count));
    if (!QFileInfo::exists(f))
        fill(f, count, listingtrees::kSmallPhotoBytes);
    return f;
}

// What any program needs for these facts: each name, one statx, the header bytes.
long long walkFolder(int dirFd, bool enter) {
    long long sum = 0;
    const int dupFd = ::dup(dirFd);
    DIR* dir = ::fdopendir(dupFd);
    if (!dir)
        return 0;
    static thread_local char buffer[kHeaderBytes];
    int folders = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct statx stx {};
        if (::statx(dirFd, e->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
            continue;
        if (S_ISDIR(stx.stx_mode)) {
            if (enter && folders++ < 200) {
                const int sub = ::openat(dirFd, e->d_name, O_RDONLY | O_DIRECTORY);
                sum += walkFolder(sub, false);
                ::close(sub);
            }
            continue;
        }
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY);
        if (fd < 0)
            continue;
        sum += ::read(fd, buffer, sizeof buffer) + qint64(stx.stx_size) + stx.stx_btime.tv_sec;
        ::close(fd);
    }
    ::closedir(dir);
    return sum;
}

long long plainWalk(const QString& root) {
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    const long long sum = walkFolder(fd, true);
    ::close(fd);
    return sum;
}

// The main window on a folder, writing its listing into a scratch working folder.
struct ListingWindow {
    TestServices t;
    std::unique_ptr<Form1> form;
    QPushButton* button = nullptr;
    explicit ListingWindow(const QString& folder) {
        QDir().mkpath(scratch().filePath("work"));
        QDir::setCurrent(scratch().filePath("work"));
        form = std::make_unique<Form1>(t.make(folder));
        form->Form_Load();
        form->show();
        button = form->findChild<QPushButton*>(QStringLiteral("dateiliste"));
    }
    // The click, and the run's end (its progress painted meanwhile), as the user waits for it.
    void click() {
        button->click();
        bb::ListingRun* run = form->findChild<bb::ListingRun*>();
        run->wait();
        delete run;
    }
};

void BM_Listing_Card(benchmark::State& state) {
    ListingWindow w(cardTree());
    for (auto _ : state)
        w.click();
    state.counters["files"] = 10000;
}
BENCHMARK(BM_Listing_Card)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Listing_Card_Baseline_PlainWalk(benchmark::State& state) {
    const QString root = cardTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainWalk(root));
}
BENCHMARK(BM_Listing_Card_Baseline_PlainWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turns, so that a busy machine slows both alike: the fastest run of each ("ratio") and
// the median of the pairs' ratios with their spread ("paired_ratio", "_min", "_max").
void ratioToPlainWalk(benchmark::State& state, const QString& root) {
    ListingWindow w(root);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double click = 1e30;
    double walk = 1e30;
    std::vector<double> ratios;
    int turn = 0;
    for (auto _ : state) {
        double c = 0;
        double p = 0;
        const bool clickFirst = ++turn % 2;
        for (int step = 0; step < 2; ++step) {
            const auto a = Clock::now();
            if ((step == 0) == clickFirst)
                w.click();
            else
                benchmark::DoNotOptimize(plainWalk(root));
            (((step == 0) == clickFirst) ? c : p) = ms(a, Clock::now());
        }
        click = std::min(click, c);
        walk = std::min(walk, p);
        ratios.push_back(c / p);
    }
    state.counters["click_ms"] = click;
    state.counters["walk_ms"] = walk;
    state.counters["ratio"] = click / walk;
    const auto [lo, hi] = std::minmax_element(ratios.cbegin(), ratios.cend());
    state.counters["paired_ratio_min"] = *lo;
    state.counters["paired_ratio"] = pairedruns::median(ratios);
    state.counters["paired_ratio_max"] = *hi;
}

void BM_Listing_Card_RatioToPlainWalk(benchmark::State& state) {
    ratioToPlainWalk(state, cardTree());
}
BENCHMARK(BM_Listing_Card_RatioToPlainWalk)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_Listing_Flat100000_RatioToPlainWalk(benchmark::State& state) {
    ratioToPlainWalk(state, flatFolder(100000));
}
BENCHMARK(BM_Listing_Flat100000_RatioToPlainWalk)->Unit(benchmark::kMillisecond)->Iterations(7);

// What a user would run instead: exiftool over the tree, printing the same fields.
void BM_Listing_Card_Baseline_Exiftool(benchmark::State& state) {
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty()) {
        state.SkipWithError("exiftool is not installed (tools/install-deps.sh --bench)");
        return;
    }
    const QByteArray command =
        "exiftool -q -r -T -FileTypeExtension -Directory -FileName -FileInodeChangeDate "
        "-FileModifyDate -FileSize# -ImageWidth -ImageHeight '" +
        QFile::encodeName(cardTree()) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("exiftool failed");
    }
}
BENCHMARK(BM_Listing_Card_Baseline_Exiftool)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// One root folder: the time should grow with the number of files and no faster.
void BM_Listing_Flat(benchmark::State& state) {
    const int count = int(state.range(0));
    ListingWindow w(flatFolder(count));
    for (auto _ : state)
        w.click();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Listing_Flat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 and 100,000 files in turns, the fastest of each: how much longer ten times the files take,
// beside the same figure of the plain walk.
void BM_Listing_Flat_Growth(benchmark::State& state) {
    const QString small = flatFolder(10000);
    const QString big = flatFolder(100000);
    ListingWindow smallWindow(small);
    ListingWindow bigWindow(big);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double click10k = 1e30, click100k = 1e30, walk10k = 1e30, walk100k = 1e30;
    for (auto _ : state) {
        const auto a = Clock::now();
        smallWindow.click();
        const auto b = Clock::now();
        bigWindow.click();
        const auto c = Clock::now();
        benchmark::DoNotOptimize(plainWalk(small));
        const auto d = Clock::now();
        benchmark::DoNotOptimize(plainWalk(big));
        const auto e = Clock::now();
        click10k = std::min(click10k, ms(a, b));
        click100k = std::min(click100k, ms(b, c));
        walk10k = std::min(walk10k, ms(c, d));
        walk100k = std::min(walk100k, ms(d, e));
    }
    state.counters["click10k_ms"] = click10k;
    state.counters["click100k_ms"] = click100k;
    state.counters["growth"] = click100k / click10k;
    state.counters["walk_growth"] = walk100k / walk10k;
}
BENCHMARK(BM_Listing_Flat_Growth)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_Listing_Flat_Baseline_PlainWalk(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString folder = flatFolder(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainWalk(folder));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Listing_Flat_Baseline_PlainWalk)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BB_WIDGET_BENCH_MAIN("screen-1280x1024.json")
