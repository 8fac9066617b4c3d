#include "core/sizeclamp.h"
#include "core/slideshow.h"
#include "core/statusline.h"

#include <QTest>

using namespace bb;

// Sizes from hostile headers on their way to widgets: the empty frame after a delete, the fit,
// the status line's shown size and the preview.
class TestSizeClamp : public QObject {
    Q_OBJECT

private slots:
    void headerSizes_data();
    void headerSizes();
};

void TestSizeClamp::headerSizes_data() {
    QTest::addColumn<qint64>("w");
    QTest::addColumn<qint64>("h");
    QTest::addColumn<QSize>("emptyFrame");  // after a delete
    QTest::addColumn<QSize>("fittedFrame"); // border included, on a 1280 × 1000 window
    QTest::addColumn<QString>("pixelPart");
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QRect>("slide"); // the slideshow's box on a 1024 × 768 screen

    // The header probe gives |height|, so a BMP height of -2^31 arrives as 2^31.
    QTest::newRow("2^31-1 square")
        << 2147483647LL << 2147483647LL << QSize(32767, 32767) << QSize(912, 912)
        << ", Pixel: 908 / 908 Seitenverhältnis: 1.00000 ( 1.000:1)" << QSize(169, 169)
        << QRect(511, 0, 1, 768);
    QTest::newRow("height -2^31") << 4LL << 2147483648LL << QSize(4, 32767) << QSize(5, 912)
                                  << ", Pixel: 1 / 908 Seitenverhältnis: 0.00000 ( 908.000:1)"
                                  << QSize(5, 169) << QRect(511, 0, 1, 768);
    QTest::newRow("1 x 30000") << 1LL << 30000LL << QSize(1, 30000) << QSize(5, 912)
                               << ", Pixel: 1 / 908 Seitenverhältnis: 0.00003 ( 908.000:1)"
                               << QSize(5, 169) << QRect(511, 0, 1, 768);
    QTest::newRow("30000 x 1") << 30000LL << 1LL << QSize(30000, 1) << QSize(1030, 5)
                               << ", Pixel: 1026 / 1 Seitenverhältnis: 30000.00000 (1:1026.000)"
                               << QSize(225, 5) << QRect(0, 383, 1024, 1);
    QTest::newRow("0 x 480") << 0LL << 480LL << QSize(0, 480) << QSize(1030, 912)
                             << ", Pixel: 1026 / 908 Seitenverhältnis: 1.12996 (1:1.130)"
                             << QSize(191, 169) << QRect(512, 144, 1024, 768);
}

void TestSizeClamp::headerSizes() {
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    QFETCH(QSize, emptyFrame);
    QFETCH(QSize, fittedFrame);
    QFETCH(QString, pixelPart);
    QFETCH(QSize, preview);
    QFETCH(QRect, slide);

    QCOMPARE(clampedSize(w, h), emptyFrame);

    FitInput in;
    in.bildbreite = w;
    in.bildhoehe = h;
    in.anzeigebreite = 1030;
    in.anzeigehoehe = 912;
    in.fw = 1280;
    in.fh = 1000;
    in.opentop = 24;
    const FitResult fit = fitFrame(in);
    QCOMPARE(QSize(fit.frameWidth, fit.frameHeight), fittedFrame);

    const double aspect = headerAspect(w, h);
    QCOMPARE(bb::pixelPart(fit.frameWidth - 4, fit.frameHeight - 4, aspect, QLocale::c()),
             pixelPart);
    QCOMPARE(previewBox(shownAspect(aspect, fit.frameWidth - 4, fit.frameHeight - 4)), preview);
    // The slideshow also has the loader's stored size, for a picture that can be decoded.
    const bool decodable = w > 0 && h > 0 && clampedSize(w, h) == QSize(int(w), int(h));
    QCOMPARE(slidePlacement(1024, 768, w, h, decodable ? QSize(int(w), int(h)) : QSize()).box,
             slide);
}

QTEST_APPLESS_MAIN(TestSizeClamp)
#include "tst_sizeclamp.moc"
