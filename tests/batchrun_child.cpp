// SPDX-License-Identifier: GPL-3.0-or-later
// A program that runs one batch rename over the folder it is given, slowly, so that a test can
// kill it in the middle with SIGKILL as a crash would. It uses the state folder of its
// environment: the test's own.
#include "support/fakeservices.h"
#include "ui/batch/batchsession.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/viewerstate.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TestServices t;
    // A rename a millisecond: the test has time to kill the run in its middle.
    t.fileOps.beforeRename = [](const QString&, const QString&) { QThread::usleep(1000); };
    const bb::Services services = t.make(folder);
    bb::ViewerState viewer;
    QWidget window;
    auto* dirs = new bb::DirListBox(&t.volumes, &window);
    auto* files = new bb::FileListBox(&window);
    dirs->setPath(folder);
    files->setFolder(folder);
    QPointer<frmBatchrename> dialog;
    bb::BatchSession session(services, viewer, dirs, files, [&]() -> frmBatchrename* {
        if (!dialog)
            dialog = new frmBatchrename([&](const QString& name) { return session.newName(name); },
                                        viewer, &window);
        return dialog;
    });
    QTimer::singleShot(0, &window, [&] { dialog->OKButton->click(); });
    session.run();
    return 0;
}
