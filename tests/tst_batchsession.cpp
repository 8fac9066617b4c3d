// The batch session on its own: the folder and file lists, the dialog, no main window.
#include "support/fakeservices.h"
#include "support/files.h"
#include "ui/batch/batchsession.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/viewerstate.h"

#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QDateTime kMinute(QDate(2002, 8, 28), QTime(14, 30, 5));

// The session with the lists it reads and refreshes, and its dialog made on first touch.
struct Session {
    QTemporaryDir dir;
    TestServices t;
    bb::Services services = t.make(dir.path());
    bb::ViewerState viewer;
    QWidget window; // the lists' and the dialog's parent
    bb::DirListBox* folder = new bb::DirListBox(&t.volumes, &window);
    bb::FileListBox* files = new bb::FileListBox(&window);
    QPointer<frmBatchrename> dialog;
    int dialogsMade = 0;
    bb::BatchSession session{
        services, viewer, folder, files, [this] {
            if (!dialog) {
                dialog = new frmBatchrename(
                    [this](const QString& name) { return session.newName(name); }, viewer, &window);
                ++dialogsMade;
            }
            return dialog.data();
        }};

    Session() {
        folder->setPath(dir.path());
        files->setFolder(dir.path());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < files->listCount(); ++i)
            names << files->item(i);
        return names;
    }
    // Runs the session and ends its dialog by `button`, after reading its preview.
    QString runWith(const char* button) {
        QString preview;
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(dialog && dialog->isVisible());
            preview = dialog->Vorher->text() + " → " + dialog->Nachher->text() + " (" +
                      dialog->geaendert->text() + ")";
            dialog->findChild<QPushButton*>(button)->click();
        });
        session.run();
        return preview;
    }
};

} // namespace

class TestBatchSession : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // "OK": every photo renamed in listing order, the list refreshed, the dialog gone, and the
    // whole run undone by one Undo.
    void runAndUndo() {
        Session s;
        for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
            writeFileModified(s.path(name), kMinute);
        s.files->refresh();
        QCOMPARE(s.runWith("OKButton"),
                 QStringLiteral("IMG_0001.jpg → 0828_1430.jpg (28.08.2002 14:30:05)"));
        const QStringList renamed{"0828_1430 1.jpg", "0828_1430 2.jpg", "0828_1430.jpg"};
        QCOMPARE(fileEntries(s.dir.path()), renamed);
        QCOMPARE(s.listed(), renamed);
        QVERIFY(!s.dialog);
        QCOMPARE(s.viewer.datumtext, QStringLiteral("0828"));
        QVERIFY(s.t.prompts.asked.isEmpty());
        QCOMPARE(s.session.undoRecord().size(), 3);
        QCOMPARE(s.session.undoRecord()[1].from, s.path("IMG_0002.jpg"));
        QCOMPARE(s.session.undoRecord()[1].to, s.path("0828_1430 1.jpg"));

        s.session.undo();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Wollen Sie die letzte Stapelumbenennung (3 Dateien) wirklich "
                                "rückgängig machen?"));
        const QStringList before{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"};
        QCOMPARE(fileEntries(s.dir.path()), before);
        QCOMPARE(s.listed(), before);
        QVERIFY(!s.session.canUndo());
    }

    // "Abbrechen" renames nothing, whatever the go-ahead held, and the settings are lost.
    void cancelRenamesNothing() {
        Session s;
        writeFileModified(s.path("a.jpg"), kMinute);
        s.viewer.paused = -1;
        s.runWith("CancelButton");
        QCOMPARE(fileEntries(s.dir.path()), QStringList({"a.jpg"}));
        QVERIFY(!s.dialog);
        QVERIFY(!s.session.canUndo());
        QCOMPARE(s.dialogsMade, 1);
    }

    // Without a photo or film nothing is shown but the reason.
    void nothingToRename() {
        Session s;
        writeFile(s.path("a.gif"));
        s.session.run();
        QCOMPARE(s.t.prompts.titles(), QStringList({"Automatische Umbenennung"}));
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Keine Dateien zum Umbenennen gefunden"));
        QCOMPARE(s.dialogsMade, 0);
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBatchSession tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_batchsession.moc"
