// SPDX-License-Identifier: GPL-3.0-or-later
// Photos in the main window: upright by their EXIF orientation, the added photo types by the
// user's settings (bildbetrachter.conf), on real camera and phone files of the shared corpus.
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "imaging/photoformats.h"
#include "platform/usersettings.h"
#include "ui/slideshow/form2.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

namespace {

QString corpus() {
    const QString c = QStringLiteral(BB_PHOTO_CORPUS);
    return !c.isEmpty() && QFileInfo::exists(c + "/MANIFEST.tsv") ? c : QString();
}

// The user's settings file of the test, as the program reads it at start-up.
QString settingsFile(TestServices& t) {
    return t.userSettingsDir.filePath(QStringLiteral("bildbetrachter.conf"));
}
void writeSettings(TestServices& t, const QByteArray& text) {
    writeFile(settingsFile(t), text);
}

QString decimals(QString text) {
    return text.replace('.', QLocale::system().decimalPoint());
}

} // namespace

class TestForm1Photos : public QObject {
    Q_OBJECT

private slots:
    // On a window of 1280 x 1000 (frame room 1030 x 912). The probe's suffix keeps the header's
    // numbers; the fit, ", Pixel:" and the ratio take the picture as it shows.
    void shownAsItStands_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QSize>("bildSize");
        QTest::addColumn<QString>("pixel");
        QTest::newRow("orientation 6, upright")
            << "jpeg_iphone13pro_orient6.jpg" << QByteArray() << " (jpg: 160 x 120 / 4032 x 3024)"
            << QSize(3024, 4032) << ", Pixel: 680 / 908 Seitenverhältnis: 0.75000 ( 1.335:1)";
        QTest::newRow("orientation 6, ExifDrehen off")
            << "jpeg_iphone13pro_orient6.jpg" << QByteArray("[Anzeige]\nExifDrehen=false\n")
            << " (jpg: 160 x 120 / 4032 x 3024)" << QSize(4032, 3024)
            << ", Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)";
        QTest::newRow("orientation 8 of a camera")
            << "jpeg_canon_s70_orient8.jpg" << QByteArray() << " (jpg: 160 x 120 / 2592 x 1944)"
            << QSize(1944, 2592) << ", Pixel: 680 / 908 Seitenverhältnis: 0.75000 ( 1.335:1)";
        QTest::newRow("orientation 3 keeps its sides")
            << "jpeg_iphone5_orient3.jpg" << QByteArray() << " (jpg: 160 x 120 / 3264 x 2448)"
            << QSize(3264, 2448) << ", Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)";
        QTest::newRow("portrait phone heic")
            << "heic_iphone13pro_rot90.heic" << QByteArray("[Anzeige]\nWeitereFormate=true\n")
            << " (heic: 3024 x 4032)" << QSize(3024, 4032)
            << ", Pixel: 680 / 908 Seitenverhältnis: 0.75000 ( 1.335:1)";
        QTest::newRow("canon crw")
            << "raw_canon_powershot_g2.crw" << QByteArray("[Anzeige]\nWeitereFormate=true\n")
            << " (crw: 2312 x 1720)" << QSize(2312, 1720)
            << ", Pixel: 1026 / 762 Seitenverhältnis: 1.34419 (1:1.346)";
        QTest::newRow("kodak kdc")
            << "raw_kodak_dc120.kdc" << QByteArray("[Anzeige]\nWeitereFormate=true\n")
            << " (kdc: 1301 x 976)" << QSize(1301, 976)
            << ", Pixel: 1026 / 768 Seitenverhältnis: 1.33299 (1:1.336)";
    }
    void shownAsItStands() {
        QFETCH(QString, file);
        QFETCH(QByteArray, settings);
        QFETCH(QString, suffix);
        QFETCH(QSize, bildSize);
        QFETCH(QString, pixel);
        if (corpus().isEmpty())
            QSKIP("the shared photo corpus is not here");
        Viewer v;
        if (!settings.isEmpty())
            writeSettings(v.t, settings);
        QVERIFY(QFile::copy(corpus() + '/' + file, v.path(file)));
        v.start();
        v.show(file);
        const QString infos = v.infos();
        QVERIFY2(infos.endsWith(suffix + decimals(pixel)), qPrintable(infos));
        QCOMPARE(QSize(int(v.form->viewerState().bildbreite), int(v.form->viewerState().bildhoehe)),
                 bildSize);
        auto* open = v.form->findChild<bb::PictureBox*>("Open");
        const QSize inner = open->size() - QSize(4, 4);
        QCOMPARE(open->picture().size(), inner);
    }

    // The neighbour decoded ahead is planned upright as its own showing is: the step shows it at
    // once, from the decode made ahead.
    void uprightNeighbourReadyAhead() {
        if (corpus().isEmpty())
            QSKIP("the shared photo corpus is not here");
        Viewer v;
        for (const char* name : {"a.jpg", "b.jpg"})
            QVERIFY(QFile::copy(corpus() + "/jpeg_iphone13pro_orient6.jpg", v.path(name)));
        v.start();
        v.show("a.jpg");
        QTRY_COMPARE(v.form->pictureDecoder().decodesInFlight(), 0);
        v.files()->setListIndex(1);
        auto* open = v.form->findChild<bb::PictureBox*>("Open");
        QVERIFY(open->hasPicture());
        QCOMPARE(open->picture().size(), QSize(680, 908));
        QVERIFY(v.form->waitForPicture());
        QVERIFY2(
            v.infos().endsWith(decimals(", Pixel: 680 / 908 Seitenverhältnis: 0.75000 ( 1.335:1)")),
            qPrintable(v.infos()));
    }

    // With WeitereFormate off the file list is the design's; on, the added types join it.
    void fileListPattern() {
        const QString design = QStringLiteral("*.bmp;*.wmf;*.ico;*.jpg;*.jpeg;*.gif");
        for (const bool on : {false, true}) {
            Viewer v;
            if (on)
                writeSettings(v.t, "[Anzeige]\nWeitereFormate=true\n");
            for (const char* name : {"a.jpg", "b.png", "c.HEIC", "d.crw", "e.tif", "f.txt"})
                writeFile(v.path(name));
            v.start();
            QCOMPARE(v.files()->pattern(), on ? design + ";" + bb::addedPicturePattern() : design);
            QStringList names;
            for (int i = 0; i < v.files()->listCount(); ++i)
                names << v.files()->item(i);
            QCOMPARE(names, on ? QStringList({"a.jpg", "b.png", "c.HEIC", "d.crw", "e.tif"})
                               : QStringList({"a.jpg"}));
        }
    }

    // The settings dialog's OK: the list is read again, the shown file stays chosen.
    void settingsAppliedWhileRunning() {
        Viewer v;
        writeFile(v.path("a.png"), encodedImage(40, 30, "PNG"));
        writeFile(v.path("b.jpg"), encodedImage(40, 30, "JPG"));
        v.start();
        v.show("b.jpg");
        QCOMPARE(v.files()->listCount(), 1);
        bb::UserSettings on;
        on.setWeitereFormate(true);
        v.form->applyDisplaySettings(on);
        QVERIFY(v.form->waitForPicture());
        QCOMPARE(v.files()->listCount(), 2);
        QCOMPARE(v.files()->fileName(), QStringLiteral("b.jpg"));
        QCOMPARE(v.pfad(), v.path("b.jpg"));
        v.form->applyDisplaySettings(bb::UserSettings());
        QCOMPARE(v.files()->listCount(), 1);
    }

    // A FILE argument of an added type: shown when the types are on, else a message that says
    // where to switch them on.
    void startFileOfAnAddedType() {
        for (const bool on : {false, true}) {
            QTemporaryDir program, pictures;
            writeFile(pictures.filePath("a.jpg"), encodedImage(40, 30, "JPG"));
            writeFile(pictures.filePath("Foto.PNG"), encodedImage(40, 30, "PNG"));
            TestServices t;
            if (on)
                writeSettings(t, "[Anzeige]\nWeitereFormate=true\n");
            bb::Services s = t.make(program.path());
            s.startFolder = pictures.path();
            s.startFile = QStringLiteral("Foto.PNG");
            Form1 form(s);
            form.Form_Load();
            auto* list = form.findChild<bb::FileListBox*>("File1");
            // The other box asked is the missing tolmara.ini's.
            const auto box =
                std::find_if(t.prompts.asked.begin(), t.prompts.asked.end(),
                             [](const auto& a) { return a.title == "Bildformat ausgeschaltet"; });
            if (on) {
                QVERIFY(box == t.prompts.asked.end());
                QCOMPARE(list->fileName(), QStringLiteral("Foto.PNG"));
                QTRY_VERIFY(form.findChild<bb::PictureBox*>("Open")->hasPicture());
            } else {
                QCOMPARE(list->listIndex(), -1);
                QVERIFY(box != t.prompts.asked.end());
                QCOMPARE(box->prompt,
                         QStringLiteral("Die Datei \"Foto.PNG\" wird nicht angezeigt: das "
                                        "Bildformat PNG ist ausgeschaltet. Einschalten: unter "
                                        "\"Einstellungen\" das Feld \"Weitere Bildformate "
                                        "anzeigen (PNG, TIFF, WebP, HEIC, AVIF, RAW)\" ankreuzen, "
                                        "oder in der Datei ") +
                             settingsFile(t) +
                             QStringLiteral(" die Einstellung Anzeige/WeitereFormate=true "
                                            "setzen."));
            }
        }
    }

    // A photo of a type switched off dropped on the window: the same message, nothing opened.
    void droppedFileOfASwitchedOffType() {
        Viewer v;
        writeFile(v.path("IMG_0001.HEIC"), "x");
        v.start();
        QMimeData mime;
        mime.setData(QStringLiteral("text/uri-list"),
                     QUrl::fromLocalFile(v.path("IMG_0001.HEIC")).toEncoded() + "\r\n");
        QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(v.form.get(), &enter);
        QDropEvent dropped(QPoint(600, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v.form.get(), &dropped);
        QTRY_COMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Bildformat ausgeschaltet"));
        QVERIFY2(v.t.prompts.asked[0].prompt.startsWith(
                     "Die Datei \"IMG_0001.HEIC\" wird nicht angezeigt: das Bildformat HEIC ist "
                     "ausgeschaltet."),
                 qPrintable(v.t.prompts.asked[0].prompt));
        QCOMPARE(v.pfad(), QString());
    }

    // The slideshow: the added types beside the JPEGs in the list's order, a portrait photo
    // placed by its upright size.
    void slideshowOfPhotos() {
        if (corpus().isEmpty())
            QSKIP("the shared photo corpus is not here");
        QTemporaryDir dir;
        QVERIFY(QFile::copy(corpus() + "/jpeg_canon_s70_orient8.jpg", dir.filePath("a.jpg")));
        writeFile(dir.filePath("b.png"), encodedImage(400, 300, "PNG"));
        writeFile(dir.filePath("c.gif"), encodedImage(40, 30, "GIF"));
        QVERIFY(QFile::copy(corpus() + "/heic_iphone13pro_rot90.heic", dir.filePath("d.heic")));
        TestServices t;
        writeSettings(t, "[Anzeige]\nWeitereFormate=true\n");
        FakeClock clock;
        bb::Services s = t.make(dir.path());
        s.clock = &clock;
        Form1 form(s);
        form.Form_Load();
        form.show();
        QStringList shown;
        QList<QRect> boxes;
        clock.during = [&] {
            shown << form.form2()->Text->text() + " | " + form.form2()->textobenlinks->text();
            boxes << form.form2()->Bild->geometry();
        };
        form.findChild<QPushButton*>("slideshow")->click();
        QCOMPARE(shown, QStringList({"a.jpg  Nächstes Bild: b.png | Bildgrösse:  1944 x 2592 Pixel",
                                     "b.png  Nächstes Bild: d.heic | Bildgrösse:  400 x 300 Pixel",
                                     "d.heic | Bildgrösse:  3024 x 4032 Pixel"}));
        // 1280 x 1024: the portraits fitted by their height (39 %, 25 %), the PNG by its own
        // header's size, not by the photo's before it.
        QCOMPARE(boxes, QList<QRect>({QRect(261, 0, 758, 1024), QRect(440, 362, 400, 300),
                                      QRect(262, 0, 756, 1024)}));
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Photos, "screen-1280x1024.json")
#include "tst_form1_photos.moc"
