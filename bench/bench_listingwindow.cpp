// SPDX-License-Identifier: GPL-3.0-or-later
// "Dateiliste" as the user waits for it: the real program on a real X display (Xvfb, started
// here when there is none), a click through XTest on its button, and the time until the window
// on screen shows the run's end ("Dateiliste wurde erstellt." and whatever else the run left
// there), against the floor: a C program that reads the folders once, asks each entry with
// statx, reads each file's first 20,001 bytes and writes its lines with fsync and rename. The
// two take turns; the ratio is the median of the pairs' ratios.
#include "listingtrees.h"
#include "pairedruns.h"
#include "xserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros would break the headers after it.
#include "windowclick.h"

extern char** environ;

namespace {

using windowclick::nowNs;
using windowclick::Rect;

std::string g_program;
QString g_floor;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// 200 folders of 50 photos and 3 in the root.
const QString& cardTree() {
    static const QString root = [] {
        const QString r = scratch().filePath(QStringLiteral("karte"));
        QDir().mkpath(r);
        listingtrees::cardTree(r, 3);
        ::sync();
        return r;
    }();
    return root;
}

const QString& flatFolder() {
    static const QString f = [] {
        const QString r = scratch().filePath(QStringLiteral("flach"));
        listingtrees::fill(r, 100000, listingtrees::kSmallPhotoBytes);
        ::sync();
        return r;
    }();
    return f;
}

// The program's "Dateiliste" button inside its window, and its middle.
constexpr int kButtonX = 440 + 73 / 2;
constexpr int kButtonY = 7 + 17 / 2;

// The program on `folder`, its window shown and settled, the pointer resting on the button (its
// help text and tooltip shown), so that the click is all that is left.
class Program {
public:
    Program(windowclick::Screen& screen, const QString& folder) : m_screen(screen) {
        const std::string f = QFile::encodeName(folder).toStdString();
        std::vector<char*> argv{g_program.data(), const_cast<char*>(f.c_str()), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        const int rc =
            posix_spawn(&m_pid, g_program.c_str(), &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) {
            m_pid = -1;
            return;
        }
        const double start = nowNs();
        while (m_area.width == 0 && nowNs() - start < 20e9) {
            windowclick::sleepMs(10);
            m_area = m_screen.findWindow("Bildbetrachter");
        }
        // Where it settled: the first frame may still have been resized and moved.
        if (m_area.width > 0 && m_screen.waitUntilStill(m_area, 500, 30000))
            m_area = m_screen.findWindow("Bildbetrachter");
        if (m_area.width == 0 || !m_screen.waitUntilStill(m_area, 500, 30000)) {
            std::fprintf(stderr, "bench_listingwindow: no window of the program, or never still\n");
            return;
        }
        m_screen.movePointer(m_area.x + kButtonX, m_area.y + kButtonY);
        m_ready = m_screen.waitUntilStill(m_area, 1500, 10000);
        if (!m_ready)
            std::fprintf(stderr, "bench_listingwindow: the window is never still\n");
    }
    ~Program() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool ready() const { return m_ready; }
    const Rect& area() const { return m_area; }

    // Clicks and grabs until the window shows `end`; the nanoseconds, or -1 after `limitMs`.
    double clickUntil(const std::vector<char>& end, double limitMs) {
        const double start = nowNs();
        m_screen.click();
        while (nowNs() - start < limitMs * 1e6) {
            if (!m_screen.grab(m_area))
                return -1;
            const double at = nowNs();
            if (m_screen.shows(end))
                return at - start;
            windowclick::sleepMs(1);
        }
        return -1;
    }

private:
    windowclick::Screen& m_screen;
    pid_t m_pid = -1;
    Rect m_area;
    bool m_ready = false;
};

QString listingPath() {
    return QDir::current().filePath(QStringLiteral("Dateiliste.TXT"));
}

// The window's end state: one run waited for until the file is there and the screen still.
bool endState(windowclick::Screen& screen, const QString& folder, std::vector<char>& end,
              qint64& fileSize) {
    QFile::remove(listingPath());
    Program p(screen, folder);
    if (!p.ready())
        return false;
    screen.grab(p.area());
    const std::vector<char> before = screen.copy();
    screen.click();
    const double start = nowNs();
    while (!QFileInfo::exists(listingPath()) && nowNs() - start < 60e9)
        windowclick::sleepMs(20);
    if (!screen.waitUntilStill(p.area(), 1500, 60000))
        return false;
    screen.grab(p.area());
    end = screen.copy();
    fileSize = QFileInfo(listingPath()).size();
    return end != before && fileSize > 0;
}

void windowAgainstFloor(benchmark::State& state, const QString& folder) {
    windowclick::Screen screen;
    if (!screen.ok()) {
        state.SkipWithError("no X display");
        return;
    }
    std::vector<char> end;
    qint64 fileSize = 0;
    if (!endState(screen, folder, end, fileSize)) {
        state.SkipWithError("the window did not come to its end state");
        return;
    }
    const QString floorFile = QDir::current().filePath(QStringLiteral("floor.txt"));
    std::vector<double> window, floor, ratios;
    int turn = 0;
    for (auto _ : state) {
        double w = -1;
        double f = -1;
        const auto runWindow = [&] {
            QFile::remove(listingPath());
            Program p(screen, folder);
            if (p.ready())
                w = p.clickUntil(end, 60000);
            if (QFileInfo(listingPath()).size() != fileSize)
                w = -1;
        };
        // Taking turns: neither gets the warmer caches every time.
        if (++turn % 2) {
            f = pairedruns::childNanoseconds(g_floor, {folder, floorFile});
            runWindow();
        } else {
            runWindow();
            f = pairedruns::childNanoseconds(g_floor, {folder, floorFile});
        }
        if (w <= 0 || f <= 0) {
            state.SkipWithError("a run failed");
            return;
        }
        window.push_back(w);
        floor.push_back(f);
        ratios.push_back(w / f);
        state.SetIterationTime(w / 1e9);
    }
    pairedruns::reportSpread(state, "window", window);
    pairedruns::reportSpread(state, "floor", floor);
    pairedruns::reportRatios(state, ratios);
}

void BM_ListingWindow_Card_vs_Floor(benchmark::State& state) {
    windowAgainstFloor(state, cardTree());
}
BENCHMARK(BM_ListingWindow_Card_vs_Floor)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

void BM_ListingWindow_Flat100000_vs_Floor(benchmark::State& state) {
    windowAgainstFloor(state, flatFolder());
}
BENCHMARK(BM_ListingWindow_Flat100000_vs_Floor)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    g_program = (dir + QStringLiteral("/../run/bildbetrachter")).toStdString();
    g_floor = dir + QStringLiteral("/listing_floor");
    // The program as a new user starts it, writing its listing into a working folder of its own.
    setenv("XDG_CONFIG_HOME", scratch().filePath(QStringLiteral("config")).toLocal8Bit(), 1);
    setenv("XDG_STATE_HOME", scratch().filePath(QStringLiteral("state")).toLocal8Bit(), 1);
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = scratch().filePath(QStringLiteral("laufzeit"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit(), 1);
    }
    QDir().mkpath(scratch().filePath(QStringLiteral("arbeit")));
    QDir::setCurrent(scratch().filePath(QStringLiteral("arbeit")));
    XServer xserver;
    if (!xserver.start()) {
        std::fprintf(stderr, "bench_listingwindow: no X display and no Xvfb to start\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
