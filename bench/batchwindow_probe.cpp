// SPDX-License-Identifier: GPL-3.0-or-later
// One batch rename in the main window as a whole process, for bench_batchwindow:
//   batchwindow_probe FOLDER
// starts the window on FOLDER with the real file services and clock, opens the batch dialog,
// clicks "OK" and waits until the run is done and the file list settled (the events it left,
// its paints included, handled). It prints the nanoseconds from the click to then, or fails
// when a photo kept its name or the run said anything.
#include "platform/fileservice.h"
#include "support/fakeservices.h"
#include "support/imageplugins.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/mainwindow/form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Form1::listStartFolderAhead(folder);
    QApplication app(argc, argv);
    TestServices t;
    bb::SteadyClock clock;
    bb::RealFileOps fileOps;
    bb::Services services = t.make(folder);
    services.clock = &clock;
    services.fileOps = &fileOps;
    Form1 form(services);
    form.Form_Load();
    form.show();
    QElapsedTimer wait;
    wait.start();
    // Shown, and the start folder's lists filled (they may follow the first frame).
    while (!(form.windowHandle() && form.windowHandle()->isExposed() &&
             bb::listingsAheadUntaken() == 0) &&
           wait.elapsed() < 5000)
        app.processEvents(QEventLoop::AllEvents, 50);
    app.processEvents();
    t.prompts.asked.clear(); // the settings file's absence

    QElapsedTimer timer;
    qint64 elapsed = -1;
    QTimer::singleShot(0, &form, [&] {
        QTimer::singleShot(0, &form, [&] {
            timer.start();
            form.findChild<frmBatchrename*>()->OKButton->click();
        });
        form.findChild<QPushButton*>(QStringLiteral("Batchrename"))->click();
        // Settled: every event the run left behind, the list's paints among them, was handled.
        QTimer::singleShot(0, &form, [&] {
            elapsed = timer.nsecsElapsed();
            app.quit();
        });
    });
    app.exec();
    if (!t.prompts.asked.isEmpty() ||
        !QDir(folder).entryList({QStringLiteral("IMG_*")}).isEmpty()) {
        std::fprintf(stderr, "batchwindow_probe: not every photo was renamed\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}
