// SPDX-License-Identifier: GPL-3.0-or-later
// The listing run on its own: a status line and the shared state, no main window.
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "ui/listing/listingrun.h"
#include "ui/viewerstate.h"

#include "platform/files/filefacts.h"
#include "widgets/borderedlabel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file's own times as the listing writes them: created, then modified.
QString times(const QString& path) {
    const bb::FileFacts facts = bb::fileFacts(path);
    return bb::zeitstempeltext(facts.created) + '\t' + bb::zeitstempeltext(facts.modified);
}

// Records the label's text at each paint.
class PaintRecorder : public QObject {
public:
    QStringList painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << static_cast<bb::BorderedLabel*>(watched)->shownText();
        return false;
    }
};

// A folder to list, a working folder for the file, and what the run writes to.
struct Listing {
    QTemporaryDir dir;
    QTemporaryDir work;
    TestServices t;
    bb::Services services = t.make(dir.path());
    bb::ViewerState viewer;
    bb::BorderedLabel infos;
    PaintRecorder paints;
    QString oldCwd = QDir::currentPath();

    Listing() { QDir::setCurrent(work.path()); }
    ~Listing() { QDir::setCurrent(oldCwd); }
    void watchPaints() {
        infos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&infos));
        infos.installEventFilter(&paints);
    }
    void run() { bb::ListingRun(services, viewer, &infos).run(dir.path()); }
};

} // namespace

class TestListingRun : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // The lines in their three blocks, the probe's findings kept, the progress painted first
    // and then not again before 50 ms of the clock have passed, and the end always.
    void listsFolderAndSubfolder() {
        Listing l;
        writeFile(l.dir.filePath("a.jpg"), jpegHeader(1600, 1200));
        writeFile(l.dir.filePath("b.txt"), "bb");
        makeFolder(l.dir.filePath("Urlaub"));
        writeFile(l.dir.filePath("Urlaub/c.jpg"), jpegHeader(640, 480));
        l.watchPaints();
        l.run();
        const QByteArray expected =
            "jpg\ta.jpg\t" + times(l.dir.filePath("a.jpg")).toUtf8() + "\t 23\t 1600\t 1200\r\n" +
            "txt\tb.txt\t" + times(l.dir.filePath("b.txt")).toUtf8() + "\t 2\t 0\t 0\r\n" +
            "<DIR>\tUrlaub\r\n" + "jpg\tUrlaub/c.jpg\t" +
            times(l.dir.filePath("Urlaub/c.jpg")).toUtf8() + "\t 23\t 640\t 480\r\n";
        QCOMPARE(readFile(l.work.filePath("Dateiliste.TXT")), expected);
        QCOMPARE(l.t.prompts.beeps, 1);
        QVERIFY(l.t.prompts.asked.isEmpty());
        QCOMPARE(l.infos.text(), QStringLiteral("Dateiliste wurde erstellt."));
        QCOMPARE(l.paints.painted, QStringList({"Datei: a.jpg", "Dateiliste wurde erstellt."}));
        QCOMPARE(l.viewer.dateityp, QStringLiteral("jpg"));
        QCOMPARE(l.viewer.bildbreite, 640);
        QCOMPARE(l.viewer.bildhoehe, 480);
    }

    // A file that cannot be written leaves what was there, says so, and does not beep.
    void failureKeepsWhatWasThere() {
        Listing l;
        writeFile(l.dir.filePath("a.txt"), "x");
        makeFolder(l.work.filePath("Dateiliste.TXT/innen"));
        l.run();
        QVERIFY(QFileInfo(l.work.filePath("Dateiliste.TXT/innen")).isDir());
        QCOMPARE(l.t.prompts.beeps, 0);
        QCOMPARE(l.t.prompts.titles(), QStringList({"Dateiliste nicht erstellt"}));
        QCOMPARE(l.t.prompts.asked[0].prompt,
                 "Die Dateiliste " + l.work.filePath("Dateiliste.TXT") +
                     " kann nicht geschrieben werden. Das ist ein Ordner, keine Datei.");
        QCOMPARE(l.infos.text(), QStringLiteral("Dateiliste wurde nicht erstellt."));
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestListingRun tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_listingrun.moc"
