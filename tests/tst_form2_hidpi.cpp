// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "ui/mainwindow/form1.h"
#include "ui/slideshow/form2.h"

#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestForm2HiDpi : public QObject {
    Q_OBJECT

private slots:
    // On a screen of two device pixels per pixel, a stretched picture is decoded at the box's
    // device pixels, and the box keeps its size in pixels.
    void stretchedPictureIsSharp() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry(), QRect(0, 0, 2048, 1536));
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), encodedImage(8000, 6000, "JPG"));
        TestServices t;
        FakeClock clock;
        bb::Services s = t.make(dir.path());
        s.clock = &clock;
        Form1 form(s);
        form.Form_Load();
        form.show();
        QRect box;
        QSize picture;
        clock.during = [&] {
            box = form.form2()->Bild->geometry();
            picture = form.form2()->Bild->pictureSize();
        };
        form.findChild<QPushButton*>("slideshow")->click();
        // Fitted by its height at 25 %: 2000 x 1536 pixels at left 24, 4000 x 3072 device pixels.
        QCOMPARE(box, QRect(24, 0, 2000, 1536));
        QCOMPARE(picture, QSize(4000, 3072));
    }
};

BB_WIDGET_TEST_MAIN(TestForm2HiDpi, "screen-2048x1536-dpr2.json")
#include "tst_form2_hidpi.moc"
