// SPDX-License-Identifier: GPL-3.0-or-later
// What the hostile metafiles of tests/support/hostilewmf.h cost through the picture loader: CPU
// time and peak memory of each decode, at full size and at the viewer frame's size, beside an
// ordinary drawing of the same frame (the baseline). Each decode runs in a process of its own
// (this program started again with --decode), so that its peak memory is its own and not the
// largest of the run. The goals: at most 2 s of CPU and kDecodeBudgetBytes (400 MiB) each.

#include "imaging/pictureloader.h"
#include "support/hostilewmf.h"
#include "support/imageplugins.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

const QSize kFrame(1026, 908);

struct Cost {
    double cpuSeconds = 0;
    double peakMiB = 0; // above the process's peak before the decode
    QSize size;         // of the picture decoded; invalid for none
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

QByteArray ordinaryDrawing() {
    hostilewmf::Writer w;
    w.pen(3).select(0).brush(qRgb(30, 120, 200)).select(1);
    for (int i = 0; i < 50; ++i)
        w.rec(0x0418, {100 + 10 * i, 100 + 15 * i, 10 * i, 15 * i});
    w.eof();
    return w.picture();
}

QByteArray caseBytes(int index) {
    if (index < 0)
        return ordinaryDrawing();
    return hostilewmf::cases()[size_t(index)].bytes;
}

// In the child: one decode, its cost on stdout.
int decodeOne(int index, bool scaled) {
    QByteArray bytes = caseBytes(index);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const double peakBefore = peakMiB();
    const double cpuBefore = cpuSeconds();
    const QImage image = bb::decodePicture(&buffer, scaled ? kFrame : QSize());
    std::printf("%f %f %d %d\n", cpuSeconds() - cpuBefore, peakMiB() - peakBefore,
                image.isNull() ? -1 : image.width(), image.isNull() ? -1 : image.height());
    return 0;
}

Cost measure(int index, bool scaled) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--decode"), QString::number(index),
                 scaled ? QStringLiteral("scaled") : QStringLiteral("full")});
    child.waitForFinished(120000);
    const QList<QByteArray> f = child.readAllStandardOutput().simplified().split(' ');
    Cost c;
    if (f.size() == 4) {
        c.cpuSeconds = f[0].toDouble();
        c.peakMiB = f[1].toDouble();
        c.size = QSize(f[2].toInt(), f[3].toInt());
    }
    return c;
}

void decode(benchmark::State& state, int index, bool scaled) {
    Cost c;
    for (auto _ : state)
        c = measure(index, scaled);
    state.counters["cpu_s"] = c.cpuSeconds;
    state.counters["peak_MiB"] = c.peakMiB;
    state.counters["cpu_of_2s"] = c.cpuSeconds / 2.0;
    state.counters["peak_of_budget"] = c.peakMiB / (bb::kDecodeBudgetBytes / 1048576.0);
    state.SetLabel(
        c.size.isValid()
            ? QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height()).toStdString()
            : std::string("no picture"));
}

void registerAll() {
    const auto add = [](const std::string& name, int index) {
        for (const bool scaled : {false, true})
            benchmark::RegisterBenchmark((name + (scaled ? " (frame)" : " (full size)")).c_str(),
                                         decode, index, scaled)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    };
    add("baseline: an ordinary drawing", -1);
    const std::vector<hostilewmf::Case> all = hostilewmf::cases();
    for (size_t i = 0; i < all.size(); ++i)
        add(all[i].name, int(i));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--decode") == 0) {
        QGuiApplication app(argc, argv);
        return decodeOne(std::atoi(argv[2]), std::strcmp(argv[3], "scaled") == 0);
    }
    QCoreApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
