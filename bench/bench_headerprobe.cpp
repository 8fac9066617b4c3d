// SPDX-License-Identifier: GPL-3.0-or-later
// Header probe over a folder of 10,000 JPEG files, beside the bare cost of opening, reading the
// same 20,000 bytes and closing each file. The probe should stay within 1.5 × that baseline.

#include "core/headerprobe.h"
#include "ui/common/probefile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kFileBytes = 24 * 1024;

// SOI, an Exif segment with a thumbnail, tables, the frame header, then entropy-coded data with
// its FF bytes stuffed, as a camera writes it.
QByteArray cameraLikeJpeg(QRandomGenerator& rng) {
    auto seg = [](int marker, const QByteArray& body) {
        QByteArray s;
        s.append(char(0xFF)).append(char(marker));
        s.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF));
        return s + body;
    };
    auto sof = [](int w, int h) {
        QByteArray b;
        b.append(char(8)).append(char(h >> 8)).append(char(h & 0xFF));
        b.append(char(w >> 8)).append(char(w & 0xFF));
        b.append(QByteArray::fromHex("03012200021101031101"));
        return b;
    };
    auto entropy = [&rng](int n) {
        QByteArray e;
        e.reserve(n + n / 128);
        while (e.size() < n) {
            const char c = char(rng.bounded(256));
            e.append(c);
            if (uchar(c) == 0xFF)
                e.append('\0');
        }
        return e;
    };

    QByteArray thumb = QByteArray::fromHex("ffd8") + seg(0xC0, sof(160, 120)) +
                       seg(0xDA, QByteArray(10, '\x01')) + entropy(6000) +
                       QByteArray::fromHex("ffd9");
    QByteArray f = QByteArray::fromHex("ffd8") + seg(0xE1, "Exif" + QByteArray(2, '\0') + thumb) +
                   seg(0xDB, QByteArray(65, '\x03')) + seg(0xC0, sof(4000, 3000)) +
                   seg(0xC4, QByteArray(28, '\x04')) + seg(0xDA, QByteArray(10, '\x01'));
    f += entropy(kFileBytes - f.size());
    return f.left(kFileBytes);
}

struct Folder {
    QTemporaryDir dir;
    QStringList paths;
    std::vector<QByteArray> nativePaths;

    Folder() {
        QRandomGenerator rng(42);
        const QByteArray content = cameraLikeJpeg(rng);
        paths.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            const QString path =
                dir.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
                std::abort();
            paths << path;
            nativePaths.push_back(QFile::encodeName(path));
        }
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_BareOpenRead20000Close(benchmark::State& state) {
    Folder& f = folder();
    static char buffer[20000];
    for (auto _ : state) {
        for (const QByteArray& p : f.nativePaths) {
            const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
            ::close(fd);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BareOpenRead20000Close)->Unit(benchmark::kMillisecond);

void BM_ProbeFile(benchmark::State& state) {
    Folder& f = folder();
    qint64 sum = 0;
    for (auto _ : state) {
        for (const QString& p : f.paths) {
            const bb::ProbeResult r = bb::probeFile(p, QLatin1Char('/'));
            sum += r.width + r.suffix.size();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ProbeFile)->Unit(benchmark::kMillisecond);

// The probe's own work on bytes already in memory, without the file system.
void BM_ProbeHeaderInMemory(benchmark::State& state) {
    QRandomGenerator rng(42);
    const QByteArray bytes = cameraLikeJpeg(rng).left(20001);
    const QString ext = QStringLiteral("jpg");
    qint64 sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            const bb::ProbeResult r = bb::probeHeader(ext, bytes);
            sum += r.width + r.suffix.size();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ProbeHeaderInMemory)->Unit(benchmark::kMillisecond);

// Collects each case's time per iteration so the ratio to the baseline is printed in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the case.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                !m_median.count(run.run_name.function_name))
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_median[run.run_name.function_name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = m_times.find("BM_BareOpenRead20000Close");
        const auto probe = m_times.find("BM_ProbeFile");
        if (base != m_times.end() && probe != m_times.end() && base->second > 0)
            std::printf("probe / bare open-read-close: %.2f (%.2f us vs %.2f us a file)\n",
                        probe->second / base->second, probe->second * 1000 / kFiles,
                        base->second * 1000 / kFiles);
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_median;
};

} // namespace

int main(int argc, char** argv) {
    // The file system's timing wanders between runs; unless told otherwise, repeat the cases
    // interleaved and compare their medians.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=10";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (argc == 1)
        args.insert(args.end(), {repetitions, interleave, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
