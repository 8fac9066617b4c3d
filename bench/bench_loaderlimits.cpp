// SPDX-License-Identifier: GPL-3.0-or-later
// What the loader's header rule costs: loading a 100-megapixel photo (baseline and progressive)
// scaled to the viewer frame through loadPicture, beside a bare QImageReader doing the same
// decode without any check. The difference is the header read and, for the progressive photo,
// the scan count over the whole file.

#include "imaging/pictureloader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QSize kFrame(1026, 908);

// The photos are kept compressed beside the tests; unpacked once into a temporary folder.
QString photo(const char* packed) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(packed)).chopped(3);
    if (!QFile::exists(path)) {
        QFile in(QStringLiteral(BB_BENCHDATA "/hostile/") + QLatin1String(packed));
        QFile out(path);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(qUncompress(in.readAll()));
    }
    return path;
}

void bareReader(benchmark::State& state, const char* packed) {
    const QString path = photo(packed);
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setScaledSize(kFrame);
        benchmark::DoNotOptimize(reader.read());
    }
}

void guardedLoader(benchmark::State& state, const char* packed) {
    const QString path = photo(packed);
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::loadPicture(path, kFrame));
}

BENCHMARK_CAPTURE(bareReader, baseline100MP, "baseline-10000x10000.jpg.qz")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(guardedLoader, baseline100MP, "baseline-10000x10000.jpg.qz")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareReader, progressive100MP, "progressive-10000x10000.jpg.qz")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(guardedLoader, progressive100MP, "progressive-10000x10000.jpg.qz")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
