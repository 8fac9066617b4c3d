// SPDX-License-Identifier: GPL-3.0-or-later
// The batch rename of a folder of same-minute photos against what a user would do instead
// (exiftool) and against the least the system has to do (one directory read and one
// no-replace rename a file).
#include "benchmain.h"
#include "support/fakeservices.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// 28.08.2002 14:30 in local time, whatever the machine's zone.
time_t sameMinute() {
    struct tm t {};
    t.tm_year = 2002 - 1900;
    t.tm_mon = 7;
    t.tm_mday = 28;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_isdst = -1;
    return mktime(&t);
}

// A real photo's bytes, so exiftool reads what it reads in a camera folder.
const QByteArray& smallJpeg() {
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(BB_SAMPLES "/Sonnenuntergang.jpg"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return bytes;
}

// `count` photos IMG_00000.JPG ... modified within one minute, in a fresh folder.
QString makePhotos(const QTemporaryDir& root, int count) {
    static int serial = 0;
    const QString folder = root.filePath(QStringLiteral("run%1").arg(++serial));
    QDir().mkpath(folder);
    const time_t minute = sameMinute();
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
        const QByteArray path = QFile::encodeName(folder) + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Ten thousand photos' bytes would only measure the disk; there the files stay empty.
        if (count <= 1000 && ::write(fd, smallJpeg().constData(), size_t(smallJpeg().size())) < 0)
            std::perror("write");
        const struct timespec times[2] = {{minute + i % 60, 0}, {minute + i % 60, 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
    return folder;
}

void removeFolder(const QString& folder) {
    QDir(folder).removeRecursively();
}

// The whole run after "OK" in the main window: the dialog's options read, every photo renamed
// through the no-clobber rename, the file list refreshed as the run goes and at its end.
void BM_BatchRun(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir root;
    // The run's journal in a state folder of this benchmark, emptied after each run.
    const QString stateHome = root.filePath(QStringLiteral("state"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome));
    for (auto _ : state) {
        const QString folder = makePhotos(root, count);
        bb::forgetFolderCache();
        TestServices t;
        bb::SteadyClock clock;
        bb::Services services = t.make(folder);
        services.clock = &clock;
        Form1 form(services);
        form.Form_Load();
        form.show();
        t.prompts.asked.clear(); // the settings file's absence

        QElapsedTimer timer;
        QTimer::singleShot(0, &form, [&] {
            frmBatchrename* dialog = form.findChild<frmBatchrename*>();
            timer.start();
            dialog->OKButton->click();
        });
        form.findChild<QPushButton*>(QStringLiteral("Batchrename"))->click();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (QDir(folder).entryList({QStringLiteral("IMG_*")}).size() != 0 ||
            !t.prompts.asked.isEmpty())
            state.SkipWithError("not every photo was renamed");
        removeFolder(folder);
        removeFolder(stateHome);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// (a) What a photographer would run instead: exiftool names by the modification time and
// numbers names that are taken ("%-c").
void BM_Exiftool(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty()) {
        state.SkipWithError("exiftool not installed (tools/install-deps.sh --bench)");
        return;
    }
    QTemporaryDir root;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = makePhotos(root, count);
        state.ResumeTiming();

        QProcess p;
        p.start(exiftool,
                {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("%m%d_%H%M%%-c.%%le"),
                 QStringLiteral("-FileName<FileModifyDate"), folder});
        p.waitForFinished(-1);
        if (p.exitCode() != 0 || QDir(folder).entryList({QStringLiteral("IMG_*")}).size() != 0)
            state.SkipWithError("exiftool did not rename every photo");

        state.PauseTiming();
        removeFolder(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// (b) The least any program must do: read the folder once and rename each file once, without
// replacing.
void BM_BareRenameat2(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir root;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = makePhotos(root, count);
        const QByteArray base = QFile::encodeName(folder);
        state.ResumeTiming();

        std::vector<std::string> names;
        DIR* d = ::opendir(base.constData());
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        }
        ::closedir(d);
        const int dirFd = ::open(base.constData(), O_RDONLY | O_DIRECTORY);
        int n = 0;
        for (const std::string& name : names) {
            char to[32];
            std::snprintf(to, sizeof to, "0828_1430 %d.jpg", ++n);
            if (::syscall(SYS_renameat2, dirFd, name.c_str(), dirFd, to, 1 /* NOREPLACE */) != 0)
                state.SkipWithError("renameat2 failed");
        }
        ::close(dirFd);

        state.PauseTiming();
        removeFolder(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// `count` camera photos (an EXIF head with its capture time) modified within one minute.
QString makeCameraPhotos(const QTemporaryDir& root, int count) {
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(BB_TESTDATA "/exif/lens-info.jpg"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    static int serial = 0;
    const QString folder = root.filePath(QStringLiteral("plan%1").arg(++serial));
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return folder;
}

// "Alle anzeigen …" in the batch dialog over camera photos, from the click to the list with
// every capture time read, with "Aufnahmedatum (EXIF)" ticked (the plan needs every photo read
// before it can be shown) and unticked (the baseline: the plan at once, the marks read after).
// `window_ms`: how long the click held the window's thread; `hold_ms`: the longest the window's
// thread was held at a time until the list was complete (the click, or one turn of its loop: an
// idle turn lasts 5 ms).
void BM_Plan(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool byCapture = state.range(1) != 0;
    QTemporaryDir root;
    const QString folder = makeCameraPhotos(root, count);
    double windowMs = 0;
    double holdMs = 0;
    for (auto _ : state) {
        bb::forgetFolderCache();
        TestServices t;
        bb::Services services = t.make(folder);
        Form1 form(services);
        form.Form_Load();
        form.show();
        QElapsedTimer timer;
        qint64 held = 0;    // the click
        qint64 longest = 0; // the click, or a turn of the event loop after it
        bool shown = false;
        QTimer::singleShot(0, &form, [&] {
            frmBatchrename* dialog = form.findChild<frmBatchrename*>();
            dialog->ExifDatum->setChecked(byCapture);
            timer.start();
            dialog->AlleAnzeigen->click();
            held = timer.nsecsElapsed();
            auto* list = dialog->findChild<PlanList*>();
            longest = held;
            QElapsedTimer turn;
            turn.start();
            while (list && !list->exifChecked()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                longest = std::max(longest, turn.nsecsElapsed());
                turn.restart();
            }
            shown = list && list->view()->model()->rowCount() == count;
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            delete list;
            dialog->CancelButton->click();
        });
        form.findChild<QPushButton*>(QStringLiteral("Batchrename"))->click();
        windowMs += double(held) / 1e6;
        holdMs += double(longest) / 1e6;
        if (!shown)
            state.SkipWithError("the plan did not list every photo");
    }
    state.counters["window_ms"] = windowMs / double(state.iterations());
    state.counters["hold_ms"] = holdMs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_Plan)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1);
BENCHMARK(BM_BatchRun)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareRenameat2)->Arg(500)->Unit(benchmark::kMillisecond);
// exiftool runs as a child process: only the wall-clock time says what it costs.
BENCHMARK(BM_Exiftool)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BatchRun)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2)->UseManualTime();
BENCHMARK(BM_BareRenameat2)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

BB_WIDGET_BENCH_MAIN("screen-1280x1024.json")
