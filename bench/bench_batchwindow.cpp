// SPDX-License-Identifier: GPL-3.0-or-later
// The batch rename as the user waits for it: the real main window in a process of its own on a
// real X display (Xvfb, started here when there is none), from the click on "OK" to the settled
// file list, journal included, against the floor: a C program that reads the folder once and
// renames each file once with renameat2(RENAME_NOREPLACE). The two take turns on fresh folders
// of the same photos, and the ratio is of their medians.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "pairedruns.h"
#include "xserver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString g_probe;
QString g_floor;

// `count` photos IMG_00000.JPG ... of one minute in a fresh folder: a small JPEG's bytes for a
// few hundred, empty files for thousands (their bytes would only measure the disk).
QString makePhotos(const QString& folder, int count) {
    QDir().mkpath(folder);
    QFile sample(QStringLiteral(BB_SAMPLES "/Sonnenuntergang.jpg"));
    sample.open(QIODevice::ReadOnly);
    const QByteArray bytes = count <= 1000 ? sample.readAll() : QByteArray();
    struct tm t {};
    t.tm_year = 2002 - 1900;
    t.tm_mon = 7;
    t.tm_mday = 28;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_isdst = -1;
    const time_t minute = mktime(&t);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
        const int fd = ::open((QFile::encodeName(folder) + name).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!bytes.isEmpty() && ::write(fd, bytes.constData(), size_t(bytes.size())) < 0)
            std::perror("write");
        const struct timespec times[2] = {{minute + i % 60, 0}, {minute + i % 60, 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
    ::sync();
    return folder;
}

// Runs one child on a fresh folder; its printed milliseconds, or -1.
double timedRun(const QString& program, const QString& folder, int count) {
    makePhotos(folder, count);
    const double ns = pairedruns::childNanoseconds(program, {folder});
    QDir(folder).removeRecursively();
    return ns < 0 ? -1 : ns / 1e6;
}

using pairedruns::median;

void BM_WindowRun(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir root;
    // The journal goes where the program keeps it, in a state folder of this run.
    qputenv("XDG_STATE_HOME", QFile::encodeName(root.filePath(QStringLiteral("state"))));
    std::vector<double> window;
    std::vector<double> floor;
    int turn = 0;
    for (auto _ : state) {
        const QString folder = root.filePath(QStringLiteral("photos"));
        double w = 0;
        double f = 0;
        // Taking turns: neither gets the warmer caches every time.
        if (++turn % 2) {
            f = timedRun(g_floor, folder, count);
            w = timedRun(g_probe, folder, count);
        } else {
            w = timedRun(g_probe, folder, count);
            f = timedRun(g_floor, folder, count);
        }
        QDir(root.filePath(QStringLiteral("state"))).removeRecursively();
        if (w < 0 || f < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        window.push_back(w);
        floor.push_back(f);
        state.SetIterationTime(w / 1000);
    }
    state.counters["window_ms"] = median(window);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = median(window) / median(floor);
}
BENCHMARK(BM_WindowRun)->Arg(500)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowRun)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    g_probe = dir + QStringLiteral("/batchwindow_probe");
    g_floor = dir + QStringLiteral("/rename_floor");
    XServer xserver;
    if (!xserver.start()) {
        std::fprintf(stderr, "bench_batchwindow: no X display and no Xvfb to start\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
