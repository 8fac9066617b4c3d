// One start of the program as a whole process, for the start-up and memory benchmarks:
//   startup_probe empty              an empty QApplication showing an empty QWidget
//   startup_probe form1 FOLDER       the main window started on FOLDER
//   startup_probe show FOLDER        the same, then the first picture of FOLDER shown
// It ends as soon as the window has been shown; a further argument names a file that then gets
// the process's peak memory in KiB.
#include "support/fakeservices.h"
#include "support/imageplugins.h"
#include "ui/mainwindow/form1.h"

#include "widgets/filelistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTimer>

#include <cstring>

namespace {
void writePeak(const char* file) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!file || !status.open(QIODevice::ReadOnly))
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
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "empty";
    if (std::strcmp(mode, "empty") == 0) {
        QWidget w;
        w.show();
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }
    TestServices t;
    Form1 form(t.make(QString::fromLocal8Bit(argc > 2 ? argv[2] : ".")));
    form.Form_Load();
    form.show();
    if (std::strcmp(mode, "show") == 0) {
        form.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        form.findChild<bb::FileListBox*>(QStringLiteral("File1"))->setListIndex(0);
    }
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int rc = app.exec();
    writePeak(argc > 3 ? argv[3] : nullptr);
    return rc;
}
