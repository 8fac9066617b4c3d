// SPDX-License-Identifier: GPL-3.0-or-later
// One start of the program as a whole process, for the start-up and memory benchmarks:
//   startup_probe form1 FOLDER [PEAKFILE [TIMEFILE]]   the main window started on FOLDER
//   startup_probe show FOLDER [PEAKFILE [TIMEFILE]]    the same, then the first picture shown
// It ends as soon as the window has been painted (and, for "show", the picture is in). PEAKFILE
// gets the process's peak memory in KiB, TIMEFILE the monotonic time of the first paint in ns
// ("-" for neither).
#include "firstpaint.h"
#include "platform/fileservice.h"
#include "support/fakeservices.h"
#include "support/imageplugins.h"
#include "ui/mainwindow/form1.h"

#include "widgets/filelistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTimer>

#include <cstring>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace {
void writePeak(const char* file) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!file || std::strcmp(file, "-") == 0 || !status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) {
            QFile out(QString::fromLocal8Bit(file));
            if (out.open(QIODevice::WriteOnly))
                out.write(line.mid(6).trimmed().split(' ').first());
        }
}
} // namespace

int main(int argc, char* argv[]) {
    // As the program does: the start folder read while the toolkit starts.
    const QString folder = QString::fromLocal8Bit(argc > 2 ? argv[2] : ".");
    Form1::listStartFolderAhead(folder);
    // And the font configuration.
    std::thread fontConfig([] { FcInit(); });
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "form1";
    TestServices t;
    // As the program runs: its own folder (for the settings file) is not the start folder.
    bb::Services services = t.make(QCoreApplication::applicationDirPath());
    services.startFolder = folder;
    fontConfig.join();
    Form1 form(services);
    form.Form_Load();
    FirstPaint done(argc > 4 ? argv[4] : nullptr);
    const bool show = std::strcmp(mode, "show") == 0;
    if (!show)
        form.installEventFilter(&done);
    form.show();
    if (show) {
        while (bb::listingsAheadUntaken() > 0) // the lists follow the first frame
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        form.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        form.findChild<bb::FileListBox*>(QStringLiteral("File1"))->setListIndex(0);
        form.waitForPicture();
        QTimer::singleShot(0, &app, &QApplication::quit);
    }
    const int rc = app.exec();
    writePeak(argc > 3 ? argv[3] : nullptr);
    return rc;
}
