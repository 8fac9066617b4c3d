// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files.h"
#include "support/pictures.h"
#include "ui/mainwindow/pictureviewer.h"

#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The viewer on the controls it writes, in a plain widget, with the room a 1280 × 1000 window
// gives its frame (1030 × 912 at 24), and the real loader counting its calls.
struct Bench {
    QTemporaryDir dir;
    QWidget host;
    bb::ViewerState state;
    bb::PictureViewer::Controls c;
    std::unique_ptr<bb::PictureViewer> viewer;
    std::shared_ptr<std::atomic<int>> decodes = std::make_shared<std::atomic<int>>(0);
    bb::FitInput room; // the window's, as its layout left it

    Bench() {
        c.Pfad = new bb::BorderedLabel(&host);
        c.Infos = new bb::BorderedLabel(&host);
        c.Erweiterung = new QLabel(&host);
        c.Open = new bb::PictureBox(&host);
        c.Image1 = new bb::PictureBox(&host);
        c.Image1->setStretch(true);
        c.File1 = new bb::FileListBox(&host);
        c.Fit = new QCheckBox(&host);
        c.Check1 = new QCheckBox(&host);
        c.Check2 = new QCheckBox(&host);
        c.Fit->setChecked(true);
        c.Check2->setChecked(true);
        room.anzeigebreite = 1030;
        room.anzeigehoehe = 912;
        room.fw = 1280;
        room.fh = 1000;
        room.opentop = 24;
        viewer = std::make_unique<bb::PictureViewer>(state, c, [this] { return room; });
        viewer->setDecodeFunction(
            [n = decodes](const QString& path, QSize target, const std::atomic<bool>& stop) {
                ++*n;
                return bb::loadPicture(path, target, stop);
            });
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void list() {
        c.File1->setPattern(QStringLiteral("*.jpg"));
        c.File1->setFolder(dir.path());
    }
    void show(int index) {
        c.File1->setListIndex(index);
        viewer->load();
    }
    bool quiet() const { return viewer->decoder().decodesInFlight() == 0; }
};

} // namespace

class TestPictureViewer : public QObject {
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void neighboursAreReadyForTheNextStep();
    void vanishedFileSaysSo();
    void resizeBurstLoadsOnce();
    void resizeOfTheSameRoomKeepsThePicture();
};

void TestPictureViewer::shows_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("frame"); // Check2; the preview (Check1) otherwise
    QTest::addColumn<QSize>("openSize");
    QTest::addColumn<bool>("fitOffered");
    QTest::addColumn<QSize>("shownSize"); // the decoded picture the box got
    QTest::addColumn<QString>("infosTail");
    QTest::addColumn<QSize>("previewSize");

    QTest::newRow("larger than the frame: fitted")
        << QSize(1600, 1200) << true << QSize(1030, 772) << true << QSize(1026, 768)
        << "; Datei 1 von 1 (jpg: 1600 x 1200), Pixel: 1026 / 768 Seitenverhältnis: 1.33333 "
           "(1:1.336)"
        << QSize(225, 169);
    QTest::newRow("smaller: its own size")
        << QSize(400, 600) << true << QSize(404, 604) << false << QSize(400, 600)
        << "; Datei 1 von 1 (jpg: 400 x 600), Pixel: 400 / 600 Seitenverhältnis: 0.66667 ( "
           "1.500:1)"
        << QSize(113, 169);
    // Only the preview: decoded to the preview's inside, the frame left empty.
    QTest::newRow("preview only") << QSize(1600, 1200) << false << QSize(1030, 912) << false
                                  << QSize(221, 165) << "; Datei 1 von 1 (jpg: 1600 x 1200)"
                                  << QSize(225, 169);
}

void TestPictureViewer::shows() {
    QFETCH(QSize, picture);
    QFETCH(bool, frame);
    QFETCH(QSize, openSize);
    QFETCH(bool, fitOffered);
    QFETCH(QSize, shownSize);
    QFETCH(QString, infosTail);
    QFETCH(QSize, previewSize);

    Bench b;
    writeFile(b.path(QStringLiteral("Urlaub.JPG")),
              encodedImage(picture.width(), picture.height(), "JPG"));
    b.list();
    b.c.Check2->setChecked(frame);
    b.c.Check1->setChecked(!frame);
    b.host.show();
    QSignalSpy named(b.viewer.get(), &bb::PictureViewer::nameShown);
    b.show(0);
    // The texts are there at once, the picture when decoded.
    QCOMPARE(b.c.Pfad->text(), b.path(QStringLiteral("Urlaub.JPG")));
    QCOMPARE(b.c.Erweiterung->text(), QStringLiteral(".jpg"));
    QCOMPARE(named.count(), 1);
    QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("Urlaub.JPG"));
    QCOMPARE(b.state.bildbreite, qint64(picture.width()));
    QCOMPARE(b.state.bildhoehe, qint64(picture.height()));
    QCOMPARE(b.state.dateityp, QStringLiteral("jpg"));
    QCOMPARE(b.state.datumtext.size(), 8);
    QVERIFY(b.viewer->waitForPicture(30000));

    QCOMPARE(b.c.Open->size(), openSize);
    QCOMPARE(b.c.Open->hasPicture(), frame);
    QCOMPARE(b.c.Fit->isVisibleTo(&b.host), fitOffered);
    const bb::PictureBox* shownIn = frame ? b.c.Open : b.c.Image1;
    QCOMPARE(shownIn->picture().size(), shownSize);
    QVERIFY2(b.c.Infos->text().startsWith(QStringLiteral("Geändert: ")),
             qPrintable(b.c.Infos->text()));
    QVERIFY2(b.c.Infos->text().endsWith(infosTail), qPrintable(b.c.Infos->text()));
    QCOMPARE(b.c.Image1->size(), previewSize);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// After a picture is shown its neighbours are decoded at the size they will show at, so a step
// shows a ready picture within load() itself; after a step only the entry ahead is decoded.
void TestPictureViewer::neighboursAreReadyForTheNextStep() {
    Bench b;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writeFile(b.path(QLatin1String(name)), encodedImage(1600, 1200, "JPG"));
    b.list();
    b.host.show();
    b.show(1);
    QVERIFY(b.viewer->waitForPicture(30000));
    QTRY_VERIFY(b.quiet());
    QCOMPARE(b.decodes->load(), 3); // b, then c and a ahead

    for (const int index : {2, 3}) {
        b.show(index);
        QVERIFY2(!b.viewer->busy(), qPrintable(QString::number(index)));
        QVERIFY(b.c.Open->hasPicture());
        QCOMPARE(b.c.Open->picture().size(), QSize(1026, 768));
        QTRY_VERIFY(b.quiet());
    }
    // The step to c decoded d ahead; the step to d, the last, nothing.
    QCOMPARE(b.decodes->load(), 4);
}

void TestPictureViewer::vanishedFileSaysSo() {
    Bench b;
    writeFile(b.path(QStringLiteral("weg.jpg")), encodedImage(64, 48, "JPG"));
    b.list();
    QVERIFY(QFile::remove(b.path(QStringLiteral("weg.jpg"))));
    QSignalSpy shown(b.viewer.get(), &bb::PictureViewer::pictureShown);
    b.show(0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(b.c.Infos->text(), QStringLiteral("Datei nicht gefunden: ") + b.path("weg.jpg"));
    QVERIFY(!b.c.Open->hasPicture());
    QVERIFY(!b.viewer->busy());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(b.decodes->load(), 0);
}

// A burst of resizes fits the shown picture once, after the size stood still.
void TestPictureViewer::resizeBurstLoadsOnce() {
    Bench b;
    writeFile(b.path(QStringLiteral("a.jpg")), encodedImage(1600, 1200, "JPG"));
    b.list();
    b.host.show();
    b.show(0);
    QVERIFY(b.viewer->waitForPicture(30000));
    QSignalSpy shown(b.viewer.get(), &bb::PictureViewer::pictureShown);
    // Dragged narrower and back to where it was.
    for (const int w : {1270, 1260, 1250, 1260, 1280}) {
        b.room.fw = w;
        b.room.anzeigebreite = w - 250;
        b.viewer->windowResized();
    }
    QVERIFY(b.viewer->busy());
    QVERIFY(!b.c.Fit->isVisibleTo(&b.host));
    QVERIFY(b.viewer->waitForPicture(30000));
    QCOMPARE(shown.count(), 1);
    QVERIFY(b.c.Fit->isVisibleTo(&b.host));
    QCOMPARE(b.c.Open->picture().size(), QSize(1026, 768));
}

// A resize that leaves the frame's room as it was (as the first showing of a window sized
// before it does) keeps the picture shown and the one on its way.
void TestPictureViewer::resizeOfTheSameRoomKeepsThePicture() {
    Bench b;
    writeFile(b.path(QStringLiteral("a.jpg")), encodedImage(1600, 1200, "JPG"));
    b.list();
    b.host.show();
    b.show(0);
    QVERIFY(b.viewer->busy());
    // As Form_Resize leaves them: the screen's width in twips, the frame the whole room.
    b.state.bildbreite = 19200;
    b.c.Open->resize(1030, 912);
    b.viewer->windowResized();
    QCOMPARE(b.state.bildbreite, 1600);
    QCOMPARE(b.c.Open->size(), QSize(1030, 772));
    QVERIFY(b.viewer->waitForPicture(30000));
    QTRY_VERIFY(b.quiet());
    const int decodes = b.decodes->load();
    QSignalSpy shown(b.viewer.get(), &bb::PictureViewer::pictureShown);
    b.c.Open->resize(1030, 912);
    b.viewer->windowResized();
    QVERIFY(!b.viewer->busy());
    QCOMPARE(b.c.Open->size(), QSize(1030, 772));
    QVERIFY(b.c.Fit->isVisibleTo(&b.host));
    QCOMPARE(b.c.Open->picture().size(), QSize(1026, 768));
    QCOMPARE(shown.count(), 0);
    QCOMPARE(b.decodes->load(), decodes);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestPictureViewer tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_pictureviewer.moc"
