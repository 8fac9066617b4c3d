// Start-up and memory of the whole program, each run as its own process beside a baseline
// process measured in the same run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_probe;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

const QString& pictureFolder() {
    static const QString folder = [] {
        const QString f = scratch().filePath(QStringLiteral("fotos"));
        QDir().mkpath(f);
        for (int i = 0; i < 2000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "DSC_%04d.jpg", i + 1);
            QFile(f + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
        }
        return f;
    }();
    return folder;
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

// Runs the probe; returns its own peak memory in KiB, as it reports it (the spawning process's
// memory must not count).
long runProbe(std::vector<std::string> args) {
    const std::string peakFile = scratch().filePath(QStringLiteral("peak")).toStdString();
    if (args.size() == 2)
        args.push_back(peakFile);
    std::vector<char*> argv{const_cast<char*>(g_probe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, g_probe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    QFile f(QString::fromStdString(peakFile));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toLong() : -1;
}

void BM_Startup_Form1_2000Pictures(benchmark::State& state) {
    const std::string folder = pictureFolder().toStdString();
    for (auto _ : state)
        runProbe({"form1", folder});
}
BENCHMARK(BM_Startup_Form1_2000Pictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Startup_Baseline_EmptyWidget(benchmark::State& state) {
    for (auto _ : state)
        runProbe({"empty"});
}
BENCHMARK(BM_Startup_Baseline_EmptyWidget)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory of showing a 6000 x 4000 photo fitted, against the idle window.
void BM_Memory_ShowBigPhoto(benchmark::State& state) {
    const std::string folder = bigPhotoFolder().toStdString();
    long shown = 0, idle = 0;
    for (auto _ : state) {
        shown = runProbe({"show", folder});
        idle = runProbe({"form1", folder});
    }
    state.counters["peak_shown_MiB"] = shown / 1024.0;
    state.counters["peak_idle_MiB"] = idle / 1024.0;
    state.counters["extra_MiB"] = (shown - idle) / 1024.0;
}
BENCHMARK(BM_Memory_ShowBigPhoto)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    g_probe =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe")).toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
