// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windowplacement.h"

#include <QTest>

using namespace bb;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void layoutSize_data();
    void layoutSize();
};

void TestWindowPlacement::place_data() {
    QTest::addColumn<QRect>("frame"); // as the window stands after its first showing
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QPoint>("framePos");
    QTest::addColumn<QSize>("clientSize");
    // The designed outer size on a 1024 x 768 screen: the screen's width, 24 pixels short of
    // its height.
    const QRect screen(0, 0, 1024, 768);
    const QSize wanted(1024, 744);
    const QMargins openbox(1, 20, 1, 5);

    QTest::newRow("no window manager: the right edge comes back on screen")
        << QRect(4, 23, 1024, 744) << QMargins() << screen << wanted << QPoint(0, 23)
        << QSize(1024, 744);
    QTest::newRow("framed: title bar and borders come off the inside")
        << QRect(4, 23, 1026, 769) << openbox << screen << wanted << QPoint(0, 23)
        << QSize(1022, 719);
    QTest::newRow("panel at the bottom: the window shrinks and moves up")
        << QRect(4, 23, 1026, 769) << openbox << QRect(0, 0, 1024, 736) << wanted << QPoint(0, 0)
        << QSize(1022, 711);
    QTest::newRow("panel at the top: the window moves down")
        << QRect(4, 23, 1026, 769) << openbox << QRect(0, 28, 1024, 740) << wanted << QPoint(0, 28)
        << QSize(1022, 715);
    QTest::newRow("panel on the left")
        << QRect(4, 23, 1024, 744) << QMargins() << QRect(48, 0, 976, 768) << wanted
        << QPoint(48, 23) << QSize(976, 744);
    QTest::newRow("second screen to the right")
        << QRect(1284, 23, 1282, 1025) << openbox << QRect(1280, 0, 1280, 1024) << QSize(1280, 1000)
        << QPoint(1280, 23) << QSize(1278, 975);
    QTest::newRow("a window that fits stays where it is")
        << QRect(0, 23, 1024, 744) << QMargins() << screen << wanted << QPoint(0, 23)
        << QSize(1024, 744);
}

void TestWindowPlacement::place() {
    QFETCH(QRect, frame);
    QFETCH(QMargins, margins);
    QFETCH(QRect, available);
    QFETCH(QSize, wanted);
    QFETCH(QPoint, framePos);
    QFETCH(QSize, clientSize);
    const WindowPlacement p = placeFramedWindow(frame, margins, wanted, available);
    QCOMPARE(p.framePos, framePos);
    QCOMPARE(p.clientSize, clientSize);
}

void TestWindowPlacement::layoutSize_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("no frame: the window itself")
        << QSize(1024, 744) << QSize(1024, 744) << QSize(1024, 744);
    QTest::newRow("thin frame counts as it is")
        << QSize(1024, 744) << QSize(1022, 719) << QSize(1024, 744);
    QTest::newRow("classic frame") << QSize(1024, 744) << QSize(1016, 717) << QSize(1024, 744);
    QTest::newRow("tall title bar counts as classic")
        << QSize(1024, 744) << QSize(1024, 707) << QSize(1024, 734);
    QTest::newRow("client-side decorations, wide borders")
        << QSize(1024, 736) << QSize(1004, 694) << QSize(1012, 721);
}

void TestWindowPlacement::layoutSize() {
    QFETCH(QSize, outer);
    QFETCH(QSize, client);
    QFETCH(QSize, expected);
    QCOMPARE(layoutOuterSize(outer, client), expected);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
