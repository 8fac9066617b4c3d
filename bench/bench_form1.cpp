// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's hot paths against what the machine needs at the least for the same work.
#include "benchmain.h"
#include "support/fakeservices.h"
#include "support/imageplugins.h"
#include "ui/mainwindow/form1.h"

#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <dirent.h>

namespace {

void makeEmptyFiles(const QString& folder, int count, const char* pattern) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        f.open(QIODevice::WriteOnly);
    }
}

int readdirCount(const QByteArray& folder) {
    int n = 0;
    DIR* d = opendir(folder.constData());
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A photo-like picture: smooth areas and fine noise, so the decoder does real work.
QString photo(int w, int h) {
    const QString path = scratch().filePath(QStringLiteral("photo_%1x%2.jpg").arg(w).arg(h));
    if (QFile::exists(path))
        return path;
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng.bounded(24));
            line[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, (128 + n) & 255);
        }
    }
    img.save(path, "JPG", 90);
    return path;
}

// --- The file list filling a folder of 100,000 pictures -------------------------------------

const QString& bigFolder() {
    static const QString folder = [] {
        const QString f = scratch().filePath(QStringLiteral("big"));
        makeEmptyFiles(f, 100000, "IMG_%06d.JPG");
        return f;
    }();
    return folder;
}

void BM_FileListFill(benchmark::State& state) {
    const QString folder = bigFolder(); // made before the clock runs
    bb::FileListBox list;
    list.setPattern(QStringLiteral("*.bmp;*.wmf;*.ico;*.jpg;*.jpeg;*.gif"));
    for (auto _ : state) {
        list.setFolder(folder);
        benchmark::DoNotOptimize(list.listCount());
    }
}
BENCHMARK(BM_FileListFill)->Unit(benchmark::kMillisecond);

void BM_FileListFill_Baseline_Readdir(benchmark::State& state) {
    const QByteArray f = QFile::encodeName(bigFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(readdirCount(f));
}
BENCHMARK(BM_FileListFill_Baseline_Readdir)->Unit(benchmark::kMillisecond);

// --- Showing a big photo fitted into a 1030 x 912 frame, preview on --------------------------

struct ViewerOn {
    QTemporaryDir dir;
    TestServices t;
    std::unique_ptr<Form1> form;
    explicit ViewerOn(const QString& picture) {
        QFile::copy(picture, dir.filePath(QStringLiteral("bild.jpg")));
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->Form_Load();
        form->show();
        form->findChild<QWidget*>(QStringLiteral("Check1"))->setProperty("checked", true);
    }
};

// A click until the picture is shown, decoded afresh each time: the file's time moves on, so
// nothing kept from before may serve it.
void loadPicBench(benchmark::State& state, int w, int h) {
    ViewerOn v(photo(w, h));
    auto* list = v.form->findChild<bb::FileListBox*>(QStringLiteral("File1"));
    QFile file(v.dir.filePath(QStringLiteral("bild.jpg")));
    file.open(QIODevice::ReadWrite);
    QDateTime stamp = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        stamp = stamp.addSecs(1);
        file.setFileTime(stamp, QFileDevice::FileModificationTime);
        list->setListIndex(-1);
        state.ResumeTiming();
        list->setListIndex(0); // the click shows the picture
        v.form->waitForPicture();
    }
    state.counters["frame_w"] = v.form->findChild<bb::PictureBox*>("Open")->width();
}

void naiveBench(benchmark::State& state, int w, int h) {
    const QString path = photo(w, h);
    for (auto _ : state) {
        QImage full(path);
        QImage fitted =
            full.scaled(QSize(1026, 684), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(fitted.bits());
    }
}

void readerAtSizeBench(benchmark::State& state, int w, int h) {
    const QString path = photo(w, h);
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setScaledSize(QSize(1026, h * 1026 / w));
        QImage img = reader.read();
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_LoadPic_6000x4000(benchmark::State& s) {
    loadPicBench(s, 6000, 4000);
}
void BM_LoadPic_6000x4000_BaselineA_FullDecodeSmoothScale(benchmark::State& s) {
    naiveBench(s, 6000, 4000);
}
void BM_LoadPic_6000x4000_BaselineB_ReaderAtFrameSize(benchmark::State& s) {
    readerAtSizeBench(s, 6000, 4000);
}
void BM_LoadPic_1600x1200(benchmark::State& s) {
    loadPicBench(s, 1600, 1200);
}
void BM_LoadPic_1600x1200_BaselineA_FullDecodeSmoothScale(benchmark::State& s) {
    naiveBench(s, 1600, 1200);
}
void BM_LoadPic_1600x1200_BaselineB_ReaderAtFrameSize(benchmark::State& s) {
    readerAtSizeBench(s, 1600, 1200);
}
BENCHMARK(BM_LoadPic_6000x4000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadPic_6000x4000_BaselineA_FullDecodeSmoothScale)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_LoadPic_6000x4000_BaselineB_ReaderAtFrameSize)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_LoadPic_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPic_1600x1200_BaselineA_FullDecodeSmoothScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPic_1600x1200_BaselineB_ReaderAtFrameSize)->Unit(benchmark::kMillisecond);

// --- "OK" in a folder of 20,000 pictures where the name and 001 to 999 are taken -------------

struct NumberedFolder {
    QTemporaryDir dir;
    TestServices t;
    std::unique_ptr<Form1> form;
    NumberedFolder() {
        makeEmptyFiles(dir.path(), 19000, "DSC_%05d.jpg");
        QFile(dir.filePath("Urlaub.jpg")).open(QIODevice::WriteOnly);
        makeEmptyFiles(dir.path(), 999, "Urlaub %03d.jpg");
        QFile::remove(dir.filePath("Urlaub 000.jpg"));
        QFile(dir.filePath("Urlaub 999.jpg")).open(QIODevice::WriteOnly);
        QFile(dir.filePath("AAA.jpg")).open(QIODevice::WriteOnly);
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->Form_Load();
        form->show();
    }
};

void BM_RenameNumbered1000(benchmark::State& state) {
    NumberedFolder f;
    auto* list = f.form->findChild<bb::FileListBox*>(QStringLiteral("File1"));
    auto* field = f.form->findChild<QLineEdit*>(QStringLiteral("Neuername"));
    auto* ok = f.form->findChild<QPushButton*>(QStringLiteral("OK"));
    const QByteArray from = QFile::encodeName(f.dir.filePath("Urlaub 1000.jpg"));
    const QByteArray back = QFile::encodeName(f.dir.filePath("AAA.jpg"));
    for (auto _ : state) {
        state.PauseTiming();
        list->setListIndex(-1);
        list->setListIndex(0); // AAA.jpg
        field->setText(QStringLiteral("Urlaub"));
        state.ResumeTiming();
        ok->click();
        state.PauseTiming();
        std::rename(from.constData(), back.constData());
        list->refresh();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenameNumbered1000)->Unit(benchmark::kMillisecond);

void BM_RenameNumbered1000_Baseline_RenameAndReaddir(benchmark::State& state) {
    NumberedFolder f;
    const QByteArray a = QFile::encodeName(f.dir.filePath("AAA.jpg"));
    const QByteArray b = QFile::encodeName(f.dir.filePath("Urlaub 1000.jpg"));
    const QByteArray folder = QFile::encodeName(f.dir.path());
    for (auto _ : state) {
        std::rename(a.constData(), b.constData());
        benchmark::DoNotOptimize(readdirCount(folder));
        state.PauseTiming();
        std::rename(b.constData(), a.constData());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenameNumbered1000_Baseline_RenameAndReaddir)->Unit(benchmark::kMillisecond);

} // namespace

BB_WIDGET_BENCH_MAIN("screen-1280x1024.json")
