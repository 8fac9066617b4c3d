// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layout.h"

#include <QSize>
#include <QTest>

using namespace bb;

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void screen1024x768AfterStartup();
    void column_data();
    void column();
    void sizeGuard_data();
    void sizeGuard();
    void oddHeightAsksHalfPixel();
    void fileListFollowsGrantedFolderListHeight();
};

// A 1024 × 768 screen leaves the window 1024 × 744 after start-up; the viewer frame stands at 24.
void TestLayout::screen1024x768AfterStartup() {
    for (const bool preview : {false, true}) {
        const MainLayout l = mainLayout({1024, 744, 24, preview});
        QVERIFY(l.applied);
        QCOMPARE(l.hideImage1, !preview);
        QCOMPARE(l.infosWidth, 774);
        QCOMPARE(l.infosTop, 700);
        QCOMPARE(l.pfadWidth, 774);
        QCOMPARE(l.pfadTop, 684);
        QCOMPARE(l.beendenTop, 684);
        QCOMPARE(l.deleteTop, 684);
        QCOMPARE(l.infoTop, 684);
        QCOMPARE(l.delconfirmTop, 704);
        QCOMPARE(l.openWidth, 774);
        QCOMPARE(l.openHeight, 656);
        QCOMPARE(l.anzeigebreite, 774);
        QCOMPARE(l.anzeigehoehe, 656);
        QCOMPARE(l.image1Top, 511);
        QCOMPARE(l.dir1Height, 202.0);
        QCOMPARE(fileListTop(202), 252);
    }
}

void TestLayout::column_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("D");
    QTest::addColumn<int>("file1Height");
    QTest::addColumn<int>("skaliert");
    QTest::addColumn<int>("check1");
    QTest::addColumn<int>("neuername");
    QTest::addColumn<int>("erweiterung");
    QTest::addColumn<int>("datumRow");

    QTest::newRow("preview off") << false << 163 << 365 << 657 << 655 << 634 << 636 << 615;
    QTest::newRow("preview on") << true << 0 << 202 << 494 << 492 << 471 << 473 << 452;
}

void TestLayout::column() {
    QFETCH(bool, preview);
    QFETCH(int, D);
    QFETCH(int, file1Height);
    QFETCH(int, skaliert);
    QFETCH(int, check1);
    QFETCH(int, neuername);
    QFETCH(int, erweiterung);
    QFETCH(int, datumRow);

    const ColumnLayout c = spalteAnordnen(744, preview, 202);
    QCOMPARE(c.D, D);
    QCOMPARE(c.image1Visible, preview);
    QCOMPARE(c.file1Height, file1Height);
    QCOMPARE(c.skaliertTop, skaliert);
    QCOMPARE(c.check1Top, check1);
    QCOMPARE(c.neuernameTop, neuername);
    QCOMPARE(c.erweiterungTop, erweiterung);
    QCOMPARE(c.datumTop, datumRow);
    QCOMPARE(c.aendernTop, datumRow);
    QCOMPARE(c.undoTop, datumRow);
}

void TestLayout::sizeGuard_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<bool>("applied");

    QTest::newRow("width exactly 300") << 300 << 744 << false;
    QTest::newRow("height exactly 500") << 1024 << 500 << false;
    QTest::newRow("both at the guard") << 300 << 500 << false;
    QTest::newRow("just above both") << 301 << 501 << true;
    QTest::newRow("zero size") << 0 << 0 << false;
}

void TestLayout::sizeGuard() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(bool, applied);

    for (const bool preview : {false, true}) {
        const MainLayout l = mainLayout({W, H, 24, preview});
        QCOMPARE(l.applied, applied);
        // The preview is hidden when switched off, moved or not.
        QCOMPARE(l.hideImage1, !preview);
        if (applied) {
            QCOMPARE(l.infosWidth, W - 250);
            QCOMPARE(l.anzeigehoehe, H - 88);
        } else {
            QCOMPARE(l.infosWidth, 0);
            QCOMPARE(l.anzeigebreite, 0);
        }
    }
}

void TestLayout::oddHeightAsksHalfPixel() {
    const MainLayout l = mainLayout({1024, 745, 24, false});
    QCOMPARE(l.dir1Height, 202.5);
    QCOMPARE(l.openHeight, 657);
    QCOMPARE(l.infosTop, 701);
}

// The toolkit may round the asked folder-list height or fit it to whole rows; the file list goes
// by what was granted.
void TestLayout::fileListFollowsGrantedFolderListHeight() {
    QCOMPARE(fileListTop(195), 245);
    const ColumnLayout off = spalteAnordnen(744, false, 195);
    QCOMPARE(off.file1Height, 358);
    const ColumnLayout on = spalteAnordnen(744, true, 195);
    QCOMPARE(on.file1Height, 195);
    // Called from the preview check box on a small window: same formulas, no guard.
    const ColumnLayout small = spalteAnordnen(200, true, 0);
    QCOMPARE(small.skaliertTop, -50);
}

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
