// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a scaled screen (BB_SCREEN: 125 %, 150 %, 200 %): every control on the
// screen, and the pictures drawn at the screen's device pixels with every size in the status
// line in pixels of the window, as at 100 %.
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "core/framefit.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QScreen>
#include <QtTest>

class TestForm1HiDpi : public QObject {
    Q_OBJECT

private slots:
    void everyControlOnTheScreen_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview off") << false;
        QTest::newRow("preview on") << true;
    }
    void everyControlOnTheScreen() {
        QFETCH(bool, preview);
        Viewer v;
        v.start();
        v.form->findChild<QCheckBox*>("Check1")->setChecked(preview);
        // The window is as wide as the screen and 4 pixels from its left edge, as designed (a
        // window manager's frame moves it in); what counts is that every control is on screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const auto controls = v.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        int checked = 0;
        for (const QWidget* w : controls) {
            // Label2 is designed 3000 pixels wide and cut by the window; the debug panel is off.
            if (!w->isVisible() || w->objectName() == "Label2")
                continue;
            ++checked;
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            QVERIFY2(v.form->rect().contains(w->geometry()) && screen.contains(onScreen),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5 on %6 x %7")
                                    .arg(w->objectName())
                                    .arg(onScreen.x())
                                    .arg(onScreen.y())
                                    .arg(w->width())
                                    .arg(w->height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
        }
        QVERIFY(checked >= 30);
    }

    // A picture larger than the frame, fitted, and its preview.
    void picturesAtDevicePixels() {
        const qreal dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
        QVERIFY(dpr > 1);
        Viewer v;
        writeFile(v.path("a.jpg"), encodedImage(3000, 2000, "JPG"));
        v.start();
        v.form->findChild<QCheckBox*>("Check1")->setChecked(true);
        v.show("a.jpg");

        // The frame as the fit gives it in pixels of the window, whatever the screen's density.
        bb::FitInput in;
        in.bildbreite = 3000;
        in.bildhoehe = 2000;
        in.anzeigebreite = v.form->state().anzeigebreite;
        in.anzeigehoehe = v.form->state().anzeigehoehe;
        in.fw = v.form->frameGeometry().width();
        in.fh = v.form->frameGeometry().height();
        in.opentop = v.form->state().opentop;
        const bb::FitResult fit = bb::fitFrame(in);
        auto* open = v.form->findChild<bb::PictureBox*>("Open");
        QCOMPARE(open->size(), QSize(fit.frameWidth, fit.frameHeight));
        const QSize inner = open->size() - QSize(4, 4);
        QVERIFY2(v.infos().contains(
                     QStringLiteral(", Pixel: %1 / %2 ").arg(inner.width()).arg(inner.height())),
                 qPrintable(v.infos()));
        // Decoded and drawn at the device pixels, not scaled up from the window's pixels.
        QCOMPARE(open->picture().size(), inner * dpr);
        open->grab();
        QCOMPARE(open->shownDeviceSize(), inner * dpr);
        auto* preview = v.form->findChild<bb::PictureBox*>("Image1");
        QCOMPARE(preview->size(), bb::previewBox(1.5));
        preview->grab();
        QCOMPARE(preview->shownDeviceSize(), (preview->size() - QSize(4, 4)) * dpr);
    }
};

BB_WIDGET_TEST_MAIN(TestForm1HiDpi, BB_SCREEN)
#include "tst_form1_hidpi.moc"
