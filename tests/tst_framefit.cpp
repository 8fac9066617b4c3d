// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/framefit.h"
#include "core/slideshow.h"
#include "core/statusline.h"
#include "support/fitinput.h"

#include <QTest>

using namespace bb;

// The geometry of the picture frames: the viewer frame's size, the fit, the preview, and sizes
// from hostile headers on their way to widgets.
class TestFrameFit : public QObject {
    Q_OBJECT

private slots:
    void viewerFrame_data();
    void viewerFrame();
    void workedTable_data();
    void workedTable();
    void fitEdges_data();
    void fitEdges();
    void equalRatiosRecomputeTheWidth();
    void previewShape_data();
    void previewShape();
    void designPreviewIsTheDefault();
    void hostileHeaderSizes_data();
    void hostileHeaderSizes();
};

namespace {

// The picture box's border, pixels a side.
constexpr int kBorder = 2;

// Preview sizes are compared to two decimals, as they are quoted.
int hundredths(double v) {
    return qRound(v * 100);
}

} // namespace

// The one frame size the layout, the fit and the picture display all use.
void TestFrameFit::viewerFrame_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("opentop");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("1024 x 744 after start-up") << 1024 << 744 << 24 << QSize(774, 656);
    QTest::newRow("1280 x 1000") << 1280 << 1000 << 24 << QSize(1030, 912);
    QTest::newRow("frame top below the bottom") << 1024 << 744 << 900 << QSize(774, 0);
    QTest::newRow("narrower than the column") << 200 << 600 << 24 << QSize(0, 512);
}

void TestFrameFit::viewerFrame() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, opentop);
    QFETCH(QSize, expected);
    const FrameSize frame = viewerFrameSize(W, H, opentop);
    QCOMPARE(QSize(frame.width, frame.height), expected);
}

void TestFrameFit::workedTable_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QSize>("previewHundredths");

    QTest::newRow("1600 x 1200") << 1600 << 1200 << true << QSize(1030, 772)
                                 << ", Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)"
                                 << QSize(22500, 16858);
    QTest::newRow("1216 x 1824") << 1216 << 1824 << true << QSize(608, 912)
                                 << ", Pixel: 604 / 908 Seitenverhältnis: 0.66667 ( 1.503:1)"
                                 << QSize(11278, 16900);
    QTest::newRow("640 x 480") << 640 << 480 << false << QSize(644, 484)
                               << ", Pixel: 640 / 480 Seitenverhältnis: 1.33333 (1:1.333)"
                               << QSize(22500, 16858);
    QTest::newRow("32 x 32 icon") << 32 << 32 << false << QSize(36, 36)
                                  << ", Pixel: 32 / 32 Seitenverhältnis: 1.00000 ( 1.000:1)"
                                  << QSize(16917, 16900);
    QTest::newRow("133 x 100") << 133 << 100 << false << QSize(137, 104)
                               << ", Pixel: 133 / 100 Seitenverhältnis: 1.33000 (1:1.330)"
                               << QSize(22500, 16900);
}

void TestFrameFit::workedTable() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, stretch);
    QFETCH(QSize, frame);
    QFETCH(QString, appended);
    QFETCH(QSize, previewHundredths);

    const FitResult fit = fitFrame(window1280x1000(w, h));
    QCOMPARE(fit.stretch, stretch);
    QCOMPARE(fit.showFit, stretch);
    // Without stretch the frame takes the picture's size and its border, as the window does.
    const QSize shownFrame = fit.stretch ? QSize(fit.frameWidth, fit.frameHeight)
                                         : QSize(w, h) + QSize(2 * kBorder, 2 * kBorder);
    QCOMPARE(shownFrame, frame);

    const QSize shown = innerSize(shownFrame, kBorder);
    const int sw = shown.width();
    const int sh = shown.height();
    const double aspect = shownAspect(headerAspect(w, h), sw, sh);
    QCOMPARE(pixelPart(sw, sh, headerAspect(w, h), QLocale::c()), appended);
    const QSizeF preview = previewSize(aspect);
    QCOMPARE(QSize(hundredths(preview.width()), hundredths(preview.height())), previewHundredths);
}

void TestFrameFit::fitEdges_data() {
    QTest::addColumn<qint64>("w");
    QTest::addColumn<qint64>("h");
    QTest::addColumn<bool>("fitTicked");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<bool>("showFit");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("frame");

    // 2060 × 1824: rw = rh = 0.5, so the width is recomputed and the height stays.
    QTest::newRow("rw equal to rh")
        << 2060LL << 1824LL << true << QSize(2060, 1824) << true << true << QSize(1030, 912);
    QTest::newRow("only wider") << 2060LL << 100LL << true << QSize(2060, 100) << true << true
                                << QSize(1030, 50);
    QTest::newRow("only taller") << 100LL << 1824LL << true << QSize(100, 1824) << true << true
                                 << QSize(50, 912);
    QTest::newRow("exactly the frame")
        << 1030LL << 912LL << true << QSize(1030, 912) << false << false << QSize(1030, 912);
    QTest::newRow("larger, Fit not ticked")
        << 1600LL << 1200LL << false << QSize(1600, 1200) << true << false << QSize(1030, 912);
    QTest::newRow("zero width, decoded size fits by")
        << 0LL << 5000LL << true << QSize(2000, 1000) << true << true << QSize(1030, 515);
    QTest::newRow("zero height, decoded size fits by")
        << 5000LL << 0LL << true << QSize(1000, 2000) << true << true << QSize(456, 912);
    QTest::newRow("zero side, decoded picture small")
        << 0LL << 5000LL << true << QSize(100, 80) << true << false << QSize(1030, 912);
    QTest::newRow("zero side, nothing decoded")
        << 0LL << 5000LL << true << QSize() << true << false << QSize(1030, 912);
    QTest::newRow("no header size")
        << 0LL << 0LL << true << QSize(3000, 2000) << false << false << QSize(1030, 912);
    QTest::newRow("JPEG sizes 65535")
        << 65535LL << 65535LL << true << QSize(65535, 65535) << true << true << QSize(912, 912);
}

void TestFrameFit::fitEdges() {
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    QFETCH(bool, fitTicked);
    QFETCH(QSize, decoded);
    QFETCH(bool, showFit);
    QFETCH(bool, stretch);
    QFETCH(QSize, frame);

    FitInput in = window1280x1000(w, h);
    in.fitTicked = fitTicked;
    in.decodedSize = decoded;
    const FitResult fit = fitFrame(in);
    QCOMPARE(fit.showFit, showFit);
    QCOMPARE(fit.stretch, stretch);
    QCOMPARE(QSize(fit.frameWidth, fit.frameHeight), frame);
}

// Only visible when the window's width no longer matches the frame's available width (the window
// shrank below the layout's size guard): the width is the side recomputed.
void TestFrameFit::equalRatiosRecomputeTheWidth() {
    FitInput in = window1280x1000(2060, 1824);
    in.fw = 1300;
    in.fh = 1010;
    const FitResult fit = fitFrame(in);
    QVERIFY(fit.stretch);
    QCOMPARE(QSize(fit.frameWidth, fit.frameHeight), QSize(1030, 922));
}

void TestFrameFit::previewShape_data() {
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("hundredths");

    QTest::newRow("exactly 1.33 stays") << 133.0 / 100 << QSize(22500, 16900);
    QTest::newRow("4:3 flattens") << 4.0 / 3 << QSize(22500, 16858);
    QTest::newRow("no ratio stays") << 0.0 << QSize(22500, 16900);
    QTest::newRow("wide panorama") << 4.0 << QSize(22500, 5619);
}

void TestFrameFit::previewShape() {
    QFETCH(double, aspect);
    QFETCH(QSize, hundredths);
    const QSizeF s = previewSize(aspect);
    QCOMPARE(QSize(::hundredths(s.width()), ::hundredths(s.height())), hundredths);
}

// Without a ratio the preview keeps the window's design size, and its inside is what a picture
// is decoded to for it.
void TestFrameFit::designPreviewIsTheDefault() {
    QCOMPARE(kPreviewDesignSize, QSize(225, 169));
    QCOMPARE(previewBox(0), kPreviewDesignSize);
    QCOMPARE(innerSize(kPreviewDesignSize, kBorder), QSize(221, 165));
}

// Sizes from hostile headers: the empty frame after a delete, the fit, the status line's shown
// size, the preview and the slideshow's box.
void TestFrameFit::hostileHeaderSizes_data() {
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

void TestFrameFit::hostileHeaderSizes() {
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    QFETCH(QSize, emptyFrame);
    QFETCH(QSize, fittedFrame);
    QFETCH(QString, pixelPart);
    QFETCH(QSize, preview);
    QFETCH(QRect, slide);

    QCOMPARE(clampedSize(w, h), emptyFrame);

    const FitResult fit = fitFrame(window1280x1000(w, h));
    QCOMPARE(QSize(fit.frameWidth, fit.frameHeight), fittedFrame);

    const double aspect = headerAspect(w, h);
    const QSize shown = innerSize(QSize(fit.frameWidth, fit.frameHeight), kBorder);
    QCOMPARE(bb::pixelPart(shown.width(), shown.height(), aspect, QLocale::c()), pixelPart);
    QCOMPARE(previewBox(shownAspect(aspect, shown.width(), shown.height())), preview);
    // The slideshow also has the loader's stored size, for a picture that can be decoded.
    const bool decodable = w > 0 && h > 0 && clampedSize(w, h) == QSize(int(w), int(h));
    QCOMPARE(slidePlacement(1024, 768, w, h, decodable ? QSize(int(w), int(h)) : QSize()).box,
             slide);
}

QTEST_APPLESS_MAIN(TestFrameFit)
#include "tst_framefit.moc"
