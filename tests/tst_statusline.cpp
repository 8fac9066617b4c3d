#include "core/headerprobe.h"
#include "core/statusline.h"

#include <QTest>

using namespace bb;

class TestStatusLine : public QObject {
    Q_OBJECT

private slots:
    void head_data();
    void head();
    void datumtext();
    void workedTable_data();
    void workedTable();
    void fitEdges_data();
    void fitEdges();
    void equalRatiosRecomputeTheWidth();
    void pixelPartEdges_data();
    void pixelPartEdges();
    void previewShape_data();
    void previewShape();
    void wholeLine();
};

namespace {

const QString kStamp = QStringLiteral("28.08.2002 14:30:05");

// A window of 1280 × 1000 with the frame at 24: 1030 × 912 available.
FitInput window1280x1000(qint64 w, qint64 h) {
    FitInput in;
    in.bildbreite = w;
    in.bildhoehe = h;
    in.anzeigebreite = 1030;
    in.anzeigehoehe = 912;
    in.fw = 1280;
    in.fh = 1000;
    in.opentop = 24;
    in.fitTicked = true;
    in.decodedSize = QSize(int(w), int(h));
    return in;
}

// Preview sizes are compared to two decimals, as they are quoted.
int hundredths(double v) {
    return qRound(v * 100);
}

} // namespace

void TestStatusLine::head_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    QTest::newRow("C locale") << c << qint64(1234567) << 2 << 17
                              << "Geändert: 28.08.2002 14:30:05, Grösse: 1,234,567 Bytes; Datei 3 "
                                 "von 17";
    QTest::newRow("German locale")
        << QLocale(QLocale::German, QLocale::Germany) << qint64(1234567) << 2 << 17
        << "Geändert: 28.08.2002 14:30:05, Grösse: 1.234.567 Bytes; "
           "Datei 3 von 17";
    QTest::newRow("Swiss locale") << QLocale(QLocale::German, QLocale::Switzerland)
                                  << qint64(1234567) << 2 << 17
                                  << QString::fromUtf8("Geändert: 28.08.2002 14:30:05, Grösse: "
                                                       "1\u2019234\u2019567 Bytes; Datei 3 von 17");
    QTest::newRow("0 bytes show nothing") << c << qint64(0) << 0 << 1
                                          << "Geändert: 28.08.2002 14:30:05, Grösse:  Bytes; Datei "
                                             "1 von 1";
    QTest::newRow("below a thousand") << c << qint64(999) << 4 << 5
                                      << "Geändert: 28.08.2002 14:30:05, Grösse: 999 Bytes; Datei "
                                         "5 von 5";
    QTest::newRow("length unreadable") << c << qint64(-1) << 0 << 3
                                       << "Geändert: 28.08.2002 14:30:05, Grösse:  Bytes; Datei 1 "
                                          "von 3";
    QTest::newRow("beyond 4 GiB") << c << qint64(12345678901234LL) << 0 << 1
                                  << "Geändert: 28.08.2002 14:30:05, Grösse: 12,345,678,901,234 "
                                     "Bytes; Datei 1 von 1";
}

void TestStatusLine::head() {
    QFETCH(QLocale, locale);
    QFETCH(qint64, size);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(statusHead(kStamp, size, index, count, locale), expected);
}

void TestStatusLine::datumtext() {
    QCOMPARE(datumtextFrom(kStamp), QStringLiteral("20020828"));
    QCOMPARE(datumtextFrom(QStringLiteral("01.12.1999 00:00:00")), QStringLiteral("19991201"));
    QCOMPARE(datumtextFrom(QString()), QString());
}

void TestStatusLine::workedTable_data() {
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

void TestStatusLine::workedTable() {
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
    const QSize shownFrame =
        fit.stretch ? QSize(fit.frameWidth, fit.frameHeight) : QSize(w, h) + QSize(4, 4);
    QCOMPARE(shownFrame, frame);

    const int sw = shownFrame.width() - 4;
    const int sh = shownFrame.height() - 4;
    const double aspect = shownAspect(headerAspect(w, h), sw, sh);
    QCOMPARE(pixelPart(sw, sh, headerAspect(w, h), QLocale::c()), appended);
    const QSizeF preview = previewSize(aspect);
    QCOMPARE(QSize(hundredths(preview.width()), hundredths(preview.height())), previewHundredths);
}

void TestStatusLine::fitEdges_data() {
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

void TestStatusLine::fitEdges() {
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
void TestStatusLine::equalRatiosRecomputeTheWidth() {
    FitInput in = window1280x1000(2060, 1824);
    in.fw = 1300;
    in.fh = 1010;
    const FitResult fit = fitFrame(in);
    QVERIFY(fit.stretch);
    QCOMPARE(QSize(fit.frameWidth, fit.frameHeight), QSize(1030, 922));
}

void TestStatusLine::pixelPartEdges_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("shown");

    QTest::newRow("German decimal comma")
        << 1026 << 768 << 4.0 / 3 << QLocale(QLocale::German, QLocale::Germany)
        << ", Pixel: 1026 / 768 Seitenverhältnis: 1,33333 (1:1,336)" << 4.0 / 3;
    QTest::newRow("no header size: ratio of the shown size")
        << 400 << 200 << 0.0 << QLocale::c()
        << ", Pixel: 400 / 200 Seitenverhältnis: 2.00000 (1:2.000)" << 2.0;
    QTest::newRow("nothing shown: no division by zero")
        << 0 << 0 << 0.0 << QLocale::c() << ", Pixel: 0 / 0 Seitenverhältnis: 0.00000 ( 0.000:1)"
        << 0.0;
    QTest::newRow("header ratio, nothing shown")
        << 0 << 0 << 1.5 << QLocale::c() << ", Pixel: 0 / 0 Seitenverhältnis: 1.50000 (1:0.000)"
        << 1.5;
}

void TestStatusLine::pixelPartEdges() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, aspect);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QFETCH(double, shown);
    QCOMPARE(pixelPart(w, h, aspect, locale), expected);
    QCOMPARE(shownAspect(aspect, w, h), shown);
}

void TestStatusLine::previewShape_data() {
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("hundredths");

    QTest::newRow("exactly 1.33 stays") << 133.0 / 100 << QSize(22500, 16900);
    QTest::newRow("4:3 flattens") << 4.0 / 3 << QSize(22500, 16858);
    QTest::newRow("no ratio stays") << 0.0 << QSize(22500, 16900);
    QTest::newRow("wide panorama") << 4.0 << QSize(22500, 5619);
}

void TestStatusLine::previewShape() {
    QFETCH(double, aspect);
    QFETCH(QSize, hundredths);
    const QSizeF s = previewSize(aspect);
    QCOMPARE(QSize(::hundredths(s.width()), ::hundredths(s.height())), hundredths);
}

// The status line of a 1600 × 1200 JPEG with a 160 × 120 thumbnail, third of 17 entries.
void TestStatusLine::wholeLine() {
    const QByteArray sofThumb = QByteArray::fromHex("ffc0001108007800a0030122");
    const QByteArray sofMain = QByteArray::fromHex("ffc000110804b00640030122");
    const ProbeResult probe =
        probeHeader(QStringLiteral("jpg"),
                    QByteArray::fromHex("ffd8ffe1") + sofThumb + QByteArray(100, '\x33') + sofMain);
    const QLocale swiss(QLocale::German, QLocale::Switzerland);

    QString infos = statusHead(kStamp, 1234567, 2, 17, swiss) + probe.suffix;
    const FitResult fit = fitFrame(window1280x1000(probe.width, probe.height));
    QVERIFY(fit.stretch);
    infos += pixelPart(fit.frameWidth - 4, fit.frameHeight - 4,
                       headerAspect(probe.width, probe.height), swiss);
    QCOMPARE(infos, QString::fromUtf8("Geändert: 28.08.2002 14:30:05, Grösse: 1\u2019234\u2019567 "
                                      "Bytes; Datei 3 von 17 (jpg: 160 x 120 / 1600 x 1200), "
                                      "Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)"));
}

QTEST_APPLESS_MAIN(TestStatusLine)
#include "tst_statusline.moc"
