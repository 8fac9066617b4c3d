// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/slideshow.h"

#include <QTest>

using namespace bb;
using Fit = SlidePlacement::Fit;

Q_DECLARE_METATYPE(SlidePlacement::Fit)

class TestSlideshow : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void unusableHeaderSizes_data();
    void unusableHeaderSizes();
    void keptHeaderSizes_data();
    void keptHeaderSizes();
    void geometry_data();
    void geometry();
    void texts();
};

void TestSlideshow::placement_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<Fit>("fit");
    QTest::addColumn<int>("ph");
    QTest::addColumn<int>("pw");
    QTest::addColumn<QPoint>("at");
    // For a picture that fits, the box keeps the screen's size until the picture gives it its own.
    QTest::addColumn<QSize>("size");

    const QSize s1024(1024, 768);
    QTest::newRow("fits, centred")
        << s1024 << QSize(800, 600) << Fit::Fits << 0 << 0 << QPoint(112, 84) << s1024;
    QTest::newRow("exactly the screen is not larger")
        << s1024 << QSize(1024, 768) << Fit::Fits << 0 << 0 << QPoint(0, 0) << s1024;
    QTest::newRow("tie goes to the height") << s1024 << QSize(1600, 1200) << Fit::ByHeight << 64
                                            << 64 << QPoint(0, 0) << QSize(1024, 768);
    QTest::newRow("wide: by width") << s1024 << QSize(2000, 1000) << Fit::ByWidth << 76 << 51
                                    << QPoint(0, 129) << QSize(1024, 510);
    QTest::newRow("tall: by height") << s1024 << QSize(1200, 1600) << Fit::ByHeight << 48 << 85
                                     << QPoint(224, 0) << QSize(576, 768);
    QTest::newRow("1280 x 1024 screen") << QSize(1280, 1024) << QSize(1600, 1200) << Fit::ByWidth
                                        << 85 << 80 << QPoint(0, 32) << QSize(1280, 960);
    QTest::newRow("cut-off percentage narrows")
        << QSize(800, 600) << QSize(1024, 768) << Fit::ByHeight << 78 << 78 << QPoint(1, 0)
        << QSize(798, 600);
    QTest::newRow("one pixel wider") << s1024 << QSize(1025, 768) << Fit::ByWidth << 100 << 99
                                     << QPoint(0, 4) << QSize(1024, 760);
    QTest::newRow("header without size, fits")
        << s1024 << QSize(0, 0) << Fit::Fits << 0 << 0 << QPoint(512, 384) << s1024;
}

void TestSlideshow::placement() {
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);
    QFETCH(Fit, fit);
    QFETCH(int, ph);
    QFETCH(int, pw);
    QFETCH(QPoint, at);
    QFETCH(QSize, size);

    const SlidePlacement p =
        slidePlacement(screen.width(), screen.height(), picture.width(), picture.height());
    QCOMPARE(p.fit, fit);
    QCOMPARE(p.stretch, fit != Fit::Fits);
    QCOMPARE(p.ph, ph);
    QCOMPARE(p.pw, pw);
    QCOMPARE(p.box.topLeft(), at);
    QCOMPARE(p.box.size(), size);
    QCOMPARE(p.decodeSize(), p.stretch ? size : QSize());
}

// Header sizes from which no percentage can be formed or held: the decoded size places the
// picture, always on the screen.
void TestSlideshow::unusableHeaderSizes_data() {
    QTest::addColumn<QSize>("header");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("box");

    QTest::newRow("zero height, wider than the screen")
        << QSize(2000, 0) << QSize(2000, 1000) << true << QRect(0, 129, 1024, 510);
    QTest::newRow("zero width, taller than the screen")
        << QSize(0, 1600) << QSize(1200, 1600) << true << QRect(224, 0, 576, 768);
    QTest::newRow("zero side, decoded picture fits")
        << QSize(0, 5000) << QSize(640, 480) << false << QRect(192, 144, 1024, 768);
    // 768 / 2 × 100 = 38400 does not fit 16 bits.
    QTest::newRow("height percentage above 32767")
        << QSize(4000, 2) << QSize(4000, 2) << true << QRect(0, 383, 1024, 1);
    QTest::newRow("header sliver, decoded picture normal")
        << QSize(4000, 2) << QSize(1600, 1200) << true << QRect(0, 0, 1024, 768);
    QTest::newRow("header says it fits, the picture is larger")
        << QSize(160, 120) << QSize(6000, 4000) << true << QRect(0, 44, 1024, 680);
    QTest::newRow("nothing decodable either")
        << QSize(0, 1600) << QSize() << false << QRect(0, 0, 1024, 768);
}

void TestSlideshow::unusableHeaderSizes() {
    QFETCH(QSize, header);
    QFETCH(QSize, decoded);
    QFETCH(bool, stretch);
    QFETCH(QRect, box);

    const SlidePlacement p = slidePlacement(1024, 768, header.width(), header.height(), decoded);
    QCOMPARE(p.fit, Fit::Decoded);
    QCOMPARE(p.stretch, stretch);
    QCOMPARE(p.box, box);
    if (stretch)
        QVERIFY2(QRect(0, 0, 1024, 768).contains(p.box), "placed off the screen");
}

// Header sizes that say the picture fits, while the picture itself has another size: it stays at
// their place while it lies wholly on the screen there.
void TestSlideshow::keptHeaderSizes_data() {
    QTest::addColumn<QSize>("header");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<Fit>("fit");
    QTest::addColumn<QRect>("box");

    QTest::newRow("smaller picture stays at the kept place")
        << QSize(800, 600) << QSize(200, 100) << Fit::Fits << QRect(112, 84, 1024, 768);
    QTest::newRow("reaching the edge exactly stays")
        << QSize(224, 168) << QSize(624, 468) << Fit::Fits << QRect(400, 300, 1024, 768);
    QTest::newRow("thumbnail's size would push it past the edge")
        << QSize(160, 120) << QSize(1000, 700) << Fit::Decoded << QRect(12, 34, 1024, 768);
    QTest::newRow("no size at all would put it in the corner")
        << QSize(0, 0) << QSize(800, 600) << Fit::Decoded << QRect(112, 84, 1024, 768);
}

void TestSlideshow::keptHeaderSizes() {
    QFETCH(QSize, header);
    QFETCH(QSize, decoded);
    QFETCH(Fit, fit);
    QFETCH(QRect, box);

    const SlidePlacement p = slidePlacement(1024, 768, header.width(), header.height(), decoded);
    QCOMPARE(p.fit, fit);
    QVERIFY(!p.stretch);
    QCOMPARE(p.box, box);
    QVERIFY2(QRect(0, 0, 1024, 768).contains(QRect(p.box.topLeft(), decoded)),
             "placed off the screen");
}

void TestSlideshow::geometry_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("textw");
    QTest::addColumn<QRect>("rechts");
    QTest::addColumn<QRect>("rechtsw");

    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(8, 753, 1004, 17)
                                << QRect(7, 752, 1004, 17) << QRect(512, 1, 492, 25)
                                << QRect(511, 0, 492, 25);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QRect(8, 1009, 1260, 17)
                                 << QRect(7, 1008, 1260, 17) << QRect(640, 1, 620, 25)
                                 << QRect(639, 0, 620, 25);
    QTest::newRow("odd width") << QSize(1025, 768) << QRect(8, 753, 1005, 17)
                               << QRect(7, 752, 1005, 17) << QRect(512, 1, 492, 25)
                               << QRect(511, 0, 492, 25);
}

void TestSlideshow::geometry() {
    QFETCH(QSize, screen);
    QFETCH(QRect, text);
    QFETCH(QRect, textw);
    QFETCH(QRect, rechts);
    QFETCH(QRect, rechtsw);

    const SlideshowGeometry g = slideshowGeometry(screen.width(), screen.height());
    QCOMPARE(g.bild, QRect(QPoint(0, 0), screen));
    QCOMPARE(g.text, text);
    QCOMPARE(g.textw, textw);
    QCOMPARE(g.textobenrechts, rechts);
    QCOMPARE(g.textobenrechtsw, rechtsw);
}

void TestSlideshow::texts() {
    QCOMPARE(slideshowInstructions(),
             QStringLiteral("* Klicken zum beenden *      P für Standbild"));
    QCOMPARE(slideSizeText(1600, 1200), QStringLiteral("Bildgrösse:  1600 x 1200 Pixel"));
    QCOMPARE(slideBottomText("IMG_0001.jpg", "IMG_0002.jpg"),
             QStringLiteral("IMG_0001.jpg  Nächstes Bild: IMG_0002.jpg"));
    QCOMPARE(slideBottomText("IMG_0009.jpg", QString()), QStringLiteral("IMG_0009.jpg"));
    QCOMPARE(slideBottomText("kaputt.jpg", "b.jpg", false),
             QStringLiteral("kaputt.jpg – Bild kann nicht angezeigt werden  Nächstes Bild: b.jpg"));
    QCOMPARE(slideFolderText("/home/anna/Fotos", '/'), QStringLiteral("/home/anna/Fotos/"));
    QCOMPARE(slideFolderText("/", '/'), QStringLiteral("/"));
}

QTEST_APPLESS_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
