// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileservice.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders are made once for the whole run: 100,000 files take a few seconds to create.
struct Folders {
    QTemporaryDir root;
    QString big;    // 100,000 files "x000000.jpg" ...
    QString photo;  // 20,000 files "IMG_00000.JPG" ...
    QString umlaut; // 20,000 files "Übersee_00000.JPG" ...: names beyond ASCII

    static void fill(const QString& folder, const char* format, int count) {
        const QByteArray base = folder.toLocal8Bit();
        ::mkdir(base.constData(), 0755);
        char name[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, format, i);
            const int fd = ::open((base + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }

    Folders() {
        big = root.filePath("big");
        photo = root.filePath("photo");
        umlaut = root.filePath("umlaut");
        fill(big, "x%06d.jpg", 100000);
        fill(photo, "IMG_%05d.JPG", 20000);
        fill(umlaut, "\303\234bersee_%05d.JPG", 20000); // "Ü" in UTF-8
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

// What the machine needs at the least: every name read and kept.
void readdirNames(benchmark::State& state, const QString& folder) {
    const QByteArray path = folder.toLocal8Bit();
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = ::opendir(path.constData());
        while (const dirent* e = ::readdir(dir))
            names.emplace_back(e->d_name);
        ::closedir(dir);
        benchmark::DoNotOptimize(names.data());
    }
}

void BM_ReaddirBaseline100k(benchmark::State& state) {
    readdirNames(state, folders().big);
}

void BM_ListMatches100k(benchmark::State& state) {
    const QString pattern = folders().big + "/*.jpg";
    for (auto _ : state) {
        const QStringList names = bb::listMatches(pattern);
        if (names.size() != 100000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(names.constData());
    }
}

void BM_ReaddirBaseline20kUmlauts(benchmark::State& state) {
    readdirNames(state, folders().umlaut);
}

// Names beyond ASCII take the way through decoded and folded strings.
void BM_ListMatches20kUmlauts(benchmark::State& state) {
    const QString pattern = folders().umlaut + "/*.jpg";
    for (auto _ : state) {
        const QStringList names = bb::listMatches(pattern);
        if (names.size() != 20000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(names.constData());
    }
}

std::vector<QByteArray> exactNames() {
    std::vector<QByteArray> names;
    const QByteArray base = folders().photo.toLocal8Bit();
    char name[64];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i * 20);
        names.push_back(base + name);
    }
    return names;
}

// The candidates asked in lower case, as the numbering of a new name asks them.
std::vector<QString> candidates() {
    std::vector<QString> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(folders().photo + QString::asprintf("/img_%05d.jpg", i * 20));
    return names;
}

void BM_StatBaseline1000(benchmark::State& state) {
    const std::vector<QByteArray> names = exactNames();
    for (auto _ : state) {
        int found = 0;
        for (const QByteArray& n : names) {
            struct stat st {};
            found += ::stat(n.constData(), &st) == 0;
        }
        if (found != 1000)
            state.SkipWithError("wrong count");
    }
}

void BM_FileExists1000(benchmark::State& state) {
    const std::vector<QString> names = candidates();
    for (auto _ : state) {
        int found = 0;
        for (const QString& n : names)
            found += bb::fileExists(n);
        if (found != 1000)
            state.SkipWithError("wrong count");
    }
}

// The same with the folder's names read first, as on the first test after a change.
void BM_FileExists1000Cold(benchmark::State& state) {
    const std::vector<QString> names = candidates();
    for (auto _ : state) {
        bb::forgetFolderCache();
        int found = 0;
        for (const QString& n : names)
            found += bb::fileExists(n);
        if (found != 1000)
            state.SkipWithError("wrong count");
    }
}

} // namespace

BENCHMARK(BM_ReaddirBaseline100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListMatches100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirBaseline20kUmlauts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListMatches20kUmlauts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatBaseline1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileExists1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileExists1000Cold)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    folders(); // made before timing, removed with the temporary folder at the end
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
