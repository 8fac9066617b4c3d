// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/imageplugins.h"
#include "support/pictures.h"
#include "ui/mainwindow/form1.h"

#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QColor kFill(30, 90, 160);

// A JPEG whose APP1 segment carries a 160 x 120 thumbnail's frame header before the main one.
QByteArray jpegWithThumbnail(int w, int h) {
    QByteArray main = encodedImage(w, h, "JPG", kFill);
    const QByteArray thumbFrame = QByteArray::fromHex("ffc0001108007800a003012200021101031101");
    QByteArray app1 = QByteArray::fromHex("ffe1") + QByteArray(2, '\0') + "Exif" +
                      QByteArray(2, '\0') + thumbFrame;
    const int len = app1.size() - 2;
    app1[2] = char(len >> 8);
    app1[3] = char(len & 0xff);
    main.insert(2, app1);
    return main;
}

void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

class TestForm1Picture : public QObject {
    Q_OBJECT

    QString infos(Form1& f) { return f.findChild<bb::BorderedLabel*>("Infos")->text(); }
    QString pfad(Form1& f) { return f.findChild<bb::BorderedLabel*>("Pfad")->text(); }
    bb::FileListBox* files(Form1& f) { return f.findChild<bb::FileListBox*>("File1"); }
    bb::PictureBox* open(Form1& f) { return f.findChild<bb::PictureBox*>("Open"); }
    bb::PictureBox* preview(Form1& f) { return f.findChild<bb::PictureBox*>("Image1"); }

    void select(Form1& f, const QString& name) {
        bb::FileListBox* list = files(f);
        for (int i = 0; i < list->listCount(); ++i)
            if (list->item(i) == name)
                list->setListIndex(i);
        QVERIFY(f.waitForPicture());
    }

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void workedTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QSize>("previewSize");
        QTest::addColumn<bool>("fitShown");

        QTest::newRow("1600 x 1200 fitted by width")
            << "a.jpg" << encodedImage(1600, 1200, "JPG", kFill) << QSize(1030, 772)
            << ", Pixel: 1026 / 768 Seitenverhältnis: 1,33333 (1:1,336)" << QSize(225, 169) << true;
        QTest::newRow("1216 x 1824 fitted by height")
            << "b.jpg" << encodedImage(1216, 1824, "JPG", kFill) << QSize(608, 912)
            << ", Pixel: 604 / 908 Seitenverhältnis: 0,66667 ( 1,503:1)" << QSize(113, 169) << true;
        QTest::newRow("640 x 480 not fitted")
            << "c.bmp" << encodedImage(640, 480, "BMP", kFill) << QSize(644, 484)
            << ", Pixel: 640 / 480 Seitenverhältnis: 1,33333 (1:1,333)" << QSize(225, 169) << false;
        QTest::newRow("32 x 32 icon")
            << "d.ico" << encodedImage(32, 32, "ICO", kFill) << QSize(36, 36)
            << ", Pixel: 32 / 32 Seitenverhältnis: 1,00000 ( 1,000:1)" << QSize(169, 169) << false;
        QTest::newRow("133 x 100 keeps the preview")
            << "e.bmp" << encodedImage(133, 100, "BMP", kFill) << QSize(137, 104)
            << ", Pixel: 133 / 100 Seitenverhältnis: 1,33000 (1:1,330)" << QSize(225, 169) << false;
    }
    void workedTable() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, frame);
        QFETCH(QString, appended);
        QFETCH(QSize, previewSize);
        QFETCH(bool, fitShown);

        QTemporaryDir dir;
        writeFile(dir.filePath(name), bytes);
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        QCOMPARE(form.frameGeometry().size(), QSize(1280, 1000));
        QCOMPARE(form.state().anzeigebreite, 1030);
        QCOMPARE(form.state().anzeigehoehe, 912);
        form.findChild<QCheckBox*>("Check1")->click();
        select(form, name);

        QCOMPARE(pfad(form), dir.filePath(name));
        QCOMPARE(open(form)->size(), frame);
        QVERIFY2(infos(form).endsWith(appended), qPrintable(infos(form)));
        QCOMPARE(preview(form)->size(), previewSize);
        QVERIFY(preview(form)->hasPicture());
        QVERIFY(open(form)->hasPicture());
        QCOMPARE(form.findChild<QCheckBox*>("Fit")->isVisible(), fitShown);
        // Stretched pictures are decoded straight at the frame's inner size.
        QCOMPARE(open(form)->picture().size(), frame - QSize(4, 4));
    }

    void fullStatusLine() {
        QTemporaryDir dir;
        for (int i = 0; i < 14; ++i)
            writeFile(dir.filePath(QStringLiteral("z%1.gif").arg(i, 2, 10, QLatin1Char('0'))),
                      "GIF89a\x10\x00\x10\x00");
        writeFile(dir.filePath("a.bmp"), encodedImage(4, 4, "BMP", kFill));
        QByteArray jpeg = jpegWithThumbnail(1600, 1200);
        jpeg.append(QByteArray(1234567 - jpeg.size(), '\0')); // after the end marker
        writeFile(dir.filePath("b.jpg"), jpeg);
        // a.bmp and aa.bmp come first, so b.jpg is the third of 17.
        writeFile(dir.filePath("aa.bmp"), encodedImage(4, 4, "BMP", kFill));
        setModified(dir.filePath("b.jpg"), QDateTime(QDate(2002, 8, 28), QTime(14, 30, 5)));

        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        QCOMPARE(files(form)->listCount(), 17);
        select(form, "b.jpg");
        QCOMPARE(files(form)->listIndex(), 2);
        QCOMPARE(infos(form),
                 QStringLiteral("Geändert: 28.08.2002 14:30:05, Grösse: 1.234.567 Bytes; Datei 3 "
                                "von 17 (jpg: 160 x 120 / 1600 x 1200), Pixel: 1026 / 768 "
                                "Seitenverhältnis: 1,33333 (1:1,336)"));
        QCOMPARE(form.viewerState().datumtext, QStringLiteral("20020828"));
        QCOMPARE(form.viewerState().bildbreite, 1600);
        QCOMPARE(form.viewerState().bildhoehe, 1200);
        QCOMPARE(form.viewerState().dateityp, QStringLiteral("jpg"));
        QCOMPARE(form.findChild<QLabel*>("Erweiterung")->text(), QStringLiteral(".jpg"));
        QCOMPARE(form.state().letztername, QStringLiteral("b"));

        // A later file leaves the first file's name part in letztername.
        select(form, "a.bmp");
        QCOMPARE(form.state().letztername, QStringLiteral("b"));
        QVERIFY(infos(form).startsWith(QStringLiteral("Geändert: ")));
        QVERIFY(infos(form).contains(QStringLiteral("; Datei 1 von 17 (bmp: 4 x 4)")));
    }

    void unusualFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expectedTail");
        QTest::newRow("empty file") << "leer.gif" << QByteArray()
                                    << ", Grösse:  Bytes; Datei 1 von 1 (gif: 0 x 0); Bild kann "
                                       "nicht angezeigt werden";
        QTest::newRow("not a picture")
            << "kaputt.jpg" << QByteArray("this is no jpeg")
            << " Bytes; Datei 1 von 1 (jpg:); Bild kann nicht angezeigt werden";
        QTest::newRow(".jpeg is not probed")
            << "foto.jpeg" << encodedImage(20, 10, "JPG", kFill)
            << " (jpeg:), Pixel: 20 / 10 Seitenverhältnis: 2,00000 (1:2,000)";
    }
    void unusualFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expectedTail);
        QTemporaryDir dir;
        writeFile(dir.filePath(name), bytes);
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        files(form)->setListIndex(0);
        QVERIFY(form.waitForPicture());
        QVERIFY2(infos(form).endsWith(expectedTail), qPrintable(infos(form)));
    }

    void vanishedFile() {
        QTemporaryDir dir;
        writeFile(dir.filePath("weg.bmp"), encodedImage(8, 8, "BMP", kFill));
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        QFile::remove(dir.filePath("weg.bmp"));
        files(form)->setListIndex(0);
        QCOMPARE(infos(form), QStringLiteral("Datei nicht gefunden: ") + dir.filePath("weg.bmp"));
        QVERIFY(!open(form)->hasPicture());
    }

    void checkBoxesWithoutPath() {
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        auto* check1 = form.findChild<QCheckBox*>("Check1");
        auto* check2 = form.findChild<QCheckBox*>("Check2");
        check1->click();
        QVERIFY(preview(form)->isVisible());
        QCOMPARE(infos(form), QString());
        check2->click();
        QVERIFY(!open(form)->isVisible());
        check2->click();
        QVERIFY(open(form)->isVisible());
        QCOMPARE(pfad(form), QString());
        check1->click();
        QVERIFY(!preview(form)->isVisible());
    }

    void frameOffShowsNoPixelPart() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.bmp"), encodedImage(300, 100, "BMP", kFill));
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        form.findChild<QCheckBox*>("Check2")->click();
        form.findChild<QCheckBox*>("Check1")->click();
        files(form)->setListIndex(0);
        QVERIFY(form.waitForPicture());
        QVERIFY2(infos(form).endsWith(QStringLiteral("(bmp: 300 x 100)")), qPrintable(infos(form)));
        QVERIFY(!open(form)->hasPicture());
        QCOMPARE(preview(form)->size(), QSize(225, 75));
        QVERIFY(preview(form)->hasPicture());
    }

    void largePictureWithFitUnticked() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.bmp"), encodedImage(1200, 1000, "BMP", kFill));
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        auto* fit = form.findChild<QCheckBox*>("Fit");
        fit->setChecked(false);
        files(form)->setListIndex(0);
        QVERIFY(form.waitForPicture());
        QVERIFY(fit->isVisible());
        QVERIFY(!fit->isChecked());
        QCOMPARE(open(form)->size(), QSize(1204, 1004)); // reaches beyond the window
        QVERIFY2(infos(form).endsWith(", Pixel: 1200 / 1000 Seitenverhältnis: 1,20000 (1:1,200)"),
                 qPrintable(infos(form)));
        // Ticking it fits the picture: rw = 1030 / 1200 < rh, so the height is cut.
        fit->click();
        QVERIFY(form.waitForPicture());
        QCOMPARE(open(form)->size(), QSize(1030, 858));
    }

    void resizeShowsThePictureAgain() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), encodedImage(1600, 1200, "JPG", kFill));
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        files(form)->setListIndex(0);
        QVERIFY(form.waitForPicture());
        QCOMPARE(open(form)->size(), QSize(1030, 772));
        form.resize(1024, 744);
        QCOMPARE(form.state().anzeigebreite, 774);
        QVERIFY(form.waitForPicture());
        QCOMPARE(open(form)->size(), QSize(774, 580));
        QCOMPARE(form.viewerState().bildbreite, 1600);
        QCOMPARE(form.viewerState().bildhoehe, 1200);
    }
};

int main(int argc, char* argv[]) {
    // German number texts, so the test sees the locale's separators in the status line.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + BB_TESTDATA "/screen-1280x1024.json");
    QApplication app(argc, argv);
    TestForm1Picture tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_form1_picture.moc"
