// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/framefit.h"
#include "core/headerprobe.h"
#include "core/statusline.h"
#include "support/fitinput.h"

#include <QTest>

using namespace bb;

class TestStatusLine : public QObject {
    Q_OBJECT

private slots:
    void head_data();
    void head();
    void datumtext();
    void pixelPartEdges_data();
    void pixelPartEdges();
    void wholeLine();
};

namespace {

const QString kStamp = QStringLiteral("28.08.2002 14:30:05");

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
