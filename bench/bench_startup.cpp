// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and memory of the whole program, each run as its own process on a real X server
// (Xvfb), beside a baseline process measured in the same run, the two taking turns so that a
// drift of the machine's speed hits both alike.
#include "xserver.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib's macros (Status, Bool) would break the headers after it.
#include "screengrab.h"

extern char** environ;

namespace {

std::string g_probe;
std::string g_baseline;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

double nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString makeFolder(const QString& name, int files) {
    const QString f = scratch().filePath(name);
    QDir().mkpath(f);
    for (int i = 0; i < files; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "/DSC_%06d.jpg", i + 1);
        QFile(f + QLatin1String(file)).open(QIODevice::WriteOnly);
    }
    return f;
}

const QString& emptyFolder() {
    static const QString f = makeFolder(QStringLiteral("leer"), 0);
    return f;
}

const QString& hugeFolder() {
    static const QString f = makeFolder(QStringLiteral("riesig"), 100000);
    return f;
}

const QString& bigPhotoFolder() {
    static const QString folder = [] {
        const QString f = scratch().filePath(QStringLiteral("gross"));
        QDir().mkpath(f);
        QImage img(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator rng(7);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int n = int(rng.bounded(24));
                line[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, (128 + n) & 255);
            }
        }
        img.save(f + QStringLiteral("/bild.jpg"), "JPG", 90);
        return f;
    }();
    return folder;
}

struct Run {
    double shownNs = -1; // spawn to first paint
    long peakKiB = -1;
};

std::string scratchFile(const char* name) {
    return scratch().filePath(QString::fromLatin1(name)).toStdString();
}

long readNumber(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toLong() : -1;
}

Run spawnAndWait(const std::string& exe, std::vector<std::string> args, const std::string& timeFile,
                 const std::string& peakFile) {
    QFile::remove(QString::fromStdString(timeFile));
    QFile::remove(QString::fromStdString(peakFile));
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    const double start = nowNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    QFile f(QString::fromStdString(timeFile));
    if (f.open(QIODevice::ReadOnly))
        run.shownNs = f.readAll().toDouble() - start;
    run.peakKiB = readNumber(peakFile);
    return run;
}

// The main window on `folder`, "form1" or "show" (the first picture shown too).
Run runProgram(const char* mode, const QString& folder) {
    const std::string timeFile = scratchFile("shown");
    const std::string peakFile = scratchFile("peak");
    return spawnAndWait(g_probe, {mode, folder.toStdString(), peakFile, timeFile}, timeFile,
                        peakFile);
}

Run runBaseline() {
    const std::string timeFile = scratchFile("shown");
    return spawnAndWait(g_baseline, {timeFile}, timeFile, scratchFile("none"));
}

// One plain read of the folder's names, as `ls -f` would: the least any listing costs.
double readdirNs(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const double start = nowNs();
    int n = 0;
    DIR* d = opendir(path.constData());
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    benchmark::DoNotOptimize(n);
    return nowNs() - start;
}

// The first window on `folder` against the one-label program, taking turns; min, median and max.
void firstWindowVsOneLabel(benchmark::State& state, const QString& folder) {
    std::vector<double> program, baseline, ratio;
    for (auto _ : state) {
        const Run a = runProgram("form1", folder);
        const Run b = runBaseline();
        if (a.shownNs <= 0 || b.shownNs <= 0) {
            state.SkipWithError("a probe did not show its window");
            return;
        }
        program.push_back(a.shownNs);
        baseline.push_back(b.shownNs);
        ratio.push_back(a.shownNs / b.shownNs);
        state.SetIterationTime(a.shownNs / 1e9);
    }
    const auto [pMin, pMax] = std::minmax_element(program.cbegin(), program.cend());
    const auto [bMin, bMax] = std::minmax_element(baseline.cbegin(), baseline.cend());
    state.counters["program_min_ms"] = *pMin / 1e6;
    state.counters["program_ms"] = median(program) / 1e6;
    state.counters["program_max_ms"] = *pMax / 1e6;
    state.counters["label_min_ms"] = *bMin / 1e6;
    state.counters["label_ms"] = median(baseline) / 1e6;
    state.counters["label_max_ms"] = *bMax / 1e6;
    state.counters["ratio"] = median(ratio);
}

void BM_Startup_ToFirstWindow_vs_OneLabel(benchmark::State& state) {
    firstWindowVsOneLabel(state, emptyFolder());
}
BENCHMARK(BM_Startup_ToFirstWindow_vs_OneLabel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// What 100,000 files in the start folder add, against one plain read of that folder.
void BM_Startup_100000Files_ExtraOverEmpty_vs_Readdir(benchmark::State& state) {
    const QString huge = hugeFolder();
    const QString empty = emptyFolder();
    std::vector<double> withFiles, without, readdir;
    for (auto _ : state) {
        const Run a = runProgram("form1", huge);
        const Run b = runProgram("form1", empty);
        if (a.shownNs <= 0 || b.shownNs <= 0) {
            state.SkipWithError("a probe did not show its window");
            return;
        }
        withFiles.push_back(a.shownNs);
        without.push_back(b.shownNs);
        readdir.push_back(readdirNs(huge));
        state.SetIterationTime(a.shownNs / 1e9);
    }
    const double extra = median(withFiles) - median(without);
    state.counters["files_ms"] = median(withFiles) / 1e6;
    state.counters["empty_ms"] = median(without) / 1e6;
    state.counters["extra_ms"] = extra / 1e6;
    state.counters["readdir_ms"] = median(readdir) / 1e6;
    state.counters["ratio"] = extra / median(readdir);
}
BENCHMARK(BM_Startup_100000Files_ExtraOverEmpty_vs_Readdir)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

// The first window on a start folder of 100,000 files against the one-label program, taking
// turns: the window need not wait for the folder's lists.
void BM_Startup_100000Files_ToFirstWindow_vs_OneLabel(benchmark::State& state) {
    firstWindowVsOneLabel(state, hugeFolder());
}
BENCHMARK(BM_Startup_100000Files_ToFirstWindow_vs_OneLabel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

std::string g_program;

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(const std::vector<double>& v) {
    if (v.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(v.cbegin(), v.cend());
    return {*lo / 1e6, median(v) / 1e6, *hi / 1e6};
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
    const Spread s = spread(v);
    state.counters[name + "_min_ms"] = s.min;
    state.counters[name + "_ms"] = s.median;
    state.counters[name + "_max_ms"] = s.max;
}

bool installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What a user sees, from the screen: `bildbetrachter FOTO.jpg` (6000 x 4000) to the window and
// to the photo on screen, against the one-label program's window and against feh and qimgv, each
// to its window and its photo, when they are installed; the programs take turns. "mapped" is the
// window manager's frame on the screen, before the program drew its window into it.
void BM_Screen_StartToWindowAndPhoto(benchmark::State& state) {
    ScreenGrab screen;
    if (!screen.ok()) {
        state.SkipWithError("no X display to grab");
        return;
    }
    const std::string photo = (bigPhotoFolder() + QStringLiteral("/bild.jpg")).toStdString();
    struct Viewer {
        const char* name;
        std::vector<double> mapped, window, photo, photoRatio;
    };
    std::vector<Viewer> others;
    for (const char* name : {"feh", "qimgv"})
        if (installed(name))
            others.push_back({name, {}, {}, {}, {}});
    std::vector<double> mapped, window, shown, labelMapped, label, windowRatio, bigLabel,
        bigLabelRatio;
    for (auto _ : state) {
        const ScreenGrab::Times a = screen.run({g_program, photo}, true);
        const ScreenGrab::Times b = screen.run({g_baseline, "-", "stay"}, false);
        // The same label in a window as large as ours: what painting that many pixels costs.
        const ScreenGrab::Times big = screen.run({g_baseline, "-", "stay", "1280x1000"}, false);
        if (big.windowNs > 0) {
            bigLabel.push_back(big.windowNs);
            bigLabelRatio.push_back(a.windowNs / big.windowNs);
        }
        if (a.photoNs <= 0 || b.windowNs <= 0) {
            const std::string what = a.photoNs <= 0 ? "bildbetrachter showed no photo"
                                                    : "the one-label program showed no window";
            state.SkipWithError(what.c_str());
            return;
        }
        mapped.push_back(a.mappedNs);
        window.push_back(a.windowNs);
        shown.push_back(a.photoNs);
        labelMapped.push_back(b.mappedNs);
        label.push_back(b.windowNs);
        windowRatio.push_back(a.windowNs / b.windowNs);
        for (Viewer& v : others) {
            const ScreenGrab::Times c = screen.run({v.name, photo}, true);
            if (c.photoNs <= 0)
                continue;
            v.mapped.push_back(c.mappedNs);
            v.window.push_back(c.windowNs);
            v.photo.push_back(c.photoNs);
            v.photoRatio.push_back(a.photoNs / c.photoNs);
        }
        state.SetIterationTime(a.photoNs / 1e9);
    }
    report(state, "mapped", mapped);
    report(state, "window", window);
    report(state, "label_mapped", labelMapped);
    report(state, "label", label);
    state.counters["window_ratio"] = median(windowRatio);
    if (!bigLabel.empty()) {
        report(state, "label_1280x1000", bigLabel);
        state.counters["window_ratio_same_size"] = median(bigLabelRatio);
    }
    report(state, "photo", shown);
    for (const Viewer& v : others) {
        if (v.photo.empty())
            continue;
        report(state, std::string(v.name) + "_mapped", v.mapped);
        report(state, std::string(v.name) + "_window", v.window);
        report(state, std::string(v.name) + "_photo", v.photo);
        state.counters[std::string("photo_ratio_") + v.name] = median(v.photoRatio);
    }
    if (!screen.sharedMemory())
        state.SetLabel("grabs without XShm");
}
BENCHMARK(BM_Screen_StartToWindowAndPhoto)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

// From the screen: `bildbetrachter` on a start folder of 100,000 files to its window, against
// the one-label program's, taking turns.
void BM_Screen_100000Files_ToWindow_vs_OneLabel(benchmark::State& state) {
    ScreenGrab screen;
    if (!screen.ok()) {
        state.SkipWithError("no X display to grab");
        return;
    }
    const std::string huge = hugeFolder().toStdString();
    std::vector<double> window, label, ratio;
    for (auto _ : state) {
        const ScreenGrab::Times a = screen.run({g_program, huge}, false);
        const ScreenGrab::Times b = screen.run({g_baseline, "-", "stay"}, false);
        if (a.windowNs <= 0 || b.windowNs <= 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        window.push_back(a.windowNs);
        label.push_back(b.windowNs);
        ratio.push_back(a.windowNs / b.windowNs);
        state.SetIterationTime(a.windowNs / 1e9);
    }
    report(state, "window", window);
    report(state, "label", label);
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_Screen_100000Files_ToWindow_vs_OneLabel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

// Peak memory of showing a 6000 x 4000 photo fitted, against the idle window.
void BM_Memory_ShowBigPhoto(benchmark::State& state) {
    const QString folder = bigPhotoFolder();
    long shown = 0, idle = 0;
    for (auto _ : state) {
        shown = runProgram("show", folder).peakKiB;
        idle = runProgram("form1", folder).peakKiB;
    }
    state.counters["peak_shown_MiB"] = shown / 1024.0;
    state.counters["peak_idle_MiB"] = idle / 1024.0;
    state.counters["extra_MiB"] = (shown - idle) / 1024.0;
}
BENCHMARK(BM_Memory_ShowBigPhoto)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// qimgv greets a new user with a notice over the photo, and a newer version with its news: its
// settings say it has run before, as this very version.
void quietQimgv() {
    QDir().mkpath(scratch().filePath(QStringLiteral("config/qimgv")));
    QFile conf(scratch().filePath(QStringLiteral("config/qimgv/qimgv.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    // "1.0.2-2" from the package gives 1, 0 and 2.
    std::FILE* version = popen("dpkg-query -W -f='${Version}' qimgv 2>/dev/null", "r");
    char text[64] = {};
    if (version) {
        if (!std::fgets(text, sizeof text, version))
            text[0] = 0;
        pclose(version);
    }
    int major = 0, minor = 0, micro = 0;
    std::sscanf(text, "%d.%d.%d", &major, &minor, &micro);
    conf.write(QStringLiteral("[General]\nfirstRun=false\nlastVerMajor=%1\nlastVerMinor=%2\n"
                              "lastVerMicro=%3\n")
                   .arg(major)
                   .arg(minor)
                   .arg(micro)
                   .toUtf8());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    g_probe = (dir + QStringLiteral("/startup_probe")).toStdString();
    g_baseline = (dir + QStringLiteral("/startup_baseline")).toStdString();
    g_program = (dir + QStringLiteral("/../run/bildbetrachter")).toStdString();
    // Another build of the program to time on the screen, e.g. one of an older version.
    if (qEnvironmentVariableIsSet("BB_STARTUP_PROGRAM"))
        g_program = qEnvironmentVariable("BB_STARTUP_PROGRAM").toStdString();
    // The program as a new user starts it: settings and state of its own.
    setenv("XDG_CONFIG_HOME", scratch().filePath(QStringLiteral("config")).toLocal8Bit(), 1);
    setenv("XDG_STATE_HOME", scratch().filePath(QStringLiteral("state")).toLocal8Bit(), 1);
    setenv("XDG_CACHE_HOME", scratch().filePath(QStringLiteral("cache")).toLocal8Bit(), 1);
    setenv("XDG_DATA_HOME", scratch().filePath(QStringLiteral("data")).toLocal8Bit(), 1);
    quietQimgv();
    XServer xserver;
    if (!xserver.start(true)) {
        std::fprintf(stderr, "bench_startup: no X display and no Xvfb to start\n");
        return 1;
    }
    // Windows are framed and mapped as on a desktop, so the window manager must be up first.
    if (xserver.windowManagerStarted() && !ScreenGrab().waitForWindowManager())
        std::fprintf(stderr, "bench_startup: the window manager did not come up\n");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
