// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the windows fits its designed control in the fonts the program ships with.
#include "support/testmain.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/viewerstate.h"
#include "widgets/uifont.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void narrowsOnlyWhatIsCut_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("check box a few pixels short") << "check"
                                                      << "Originalname" << 81 << true;
        QTest::newRow("check box with room") << "check"
                                             << "Datum" << 81 << false;
        QTest::newRow("label two pixels short")
            << "label"
            << "Diese Daten sollen in den neuen Dateinamen übernommen werden:" << 329 << true;
        QTest::newRow("label with room") << "label"
                                         << "Vorher:" << 57 << false;
    }
    void narrowsOnlyWhatIsCut() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, narrowed);
        QWidget window;
        window.setFont(bb::uiFont(bb::UiFont::Plain));
        QWidget* control = kind == "check" ? static_cast<QWidget*>(new QCheckBox(caption, &window))
                                           : new QLabel(caption, &window);
        control->setGeometry(8, 8, width, 17);
        bb::narrowCutCaptions(&window);
        QCOMPARE(QFontInfo(control->font()).family(), narrowed
                                                          ? QStringLiteral("Liberation Sans Narrow")
                                                          : QStringLiteral("Liberation Sans"));
        QVERIFY(!bb::captionIsCut(control));
        QCOMPARE(control->width(), width);
    }

    void batchDialogCaptionsFit() {
        bb::ViewerState viewer;
        frmBatchrename dialog([](const QString& name) { return name; }, viewer, nullptr);
        for (QWidget* w : dialog.findChildren<QWidget*>())
            QVERIFY2(!bb::captionIsCut(w), qPrintable(w->objectName()));
    }
};

BB_WIDGET_TEST_MAIN(TestCaptions, "screen-1024x768.json")
#include "tst_captions.moc"
