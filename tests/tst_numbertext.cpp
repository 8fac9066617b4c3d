// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numbertext.h"
#include "platform/runtimeerror.h"

#include <QTest>

#include <limits>

using namespace bb;

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void countingTextDouble_data();
    void countingTextDouble();
    void countingTextInteger();
    void readNumber_data();
    void readNumber();
    void strictNumber_data();
    void strictNumber();
    void strictNumberRefuses_data();
    void strictNumberRefuses();
    void formatNumber_data();
    void formatNumber();
    void formatNumberSeparatorsFollowLocale();
};

void TestNumberText::countingTextDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("640") << 640.0 << " 640";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("-3") << -3.0 << "-3";
    QTest::newRow("1.5") << 1.5 << " 1.5";
    QTest::newRow("0.5 drops the zero") << 0.5 << " .5";
    QTest::newRow("-0.25 drops the zero") << -0.25 << "-.25";
    QTest::newRow("2^53 - 1 exact") << 9007199254740991.0 << " 9007199254740991";
    QTest::newRow("fifteen significant digits") << 0.1 + 0.2 << " .3";
    QTest::newRow("thirds") << 1.0 / 3.0 << " .333333333333333";
    QTest::newRow("huge in exponent form") << 1e20 << " 1E+20";
    QTest::newRow("tiny in exponent form") << 1.5e-7 << " 1.5E-07";
}

void TestNumberText::countingTextDouble() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(countingText(value), expected);
}

void TestNumberText::countingTextInteger() {
    QCOMPARE(countingText(qint64(640)), QStringLiteral(" 640"));
    QCOMPARE(countingText(qint64(0)), QStringLiteral(" 0"));
    QCOMPARE(countingText(qint64(-3)), QStringLiteral("-3"));
    QCOMPARE(countingText(std::numeric_limits<qint64>::max()),
             QStringLiteral(" 9223372036854775807"));
    QCOMPARE(countingText(std::numeric_limits<qint64>::min()),
             QStringLiteral("-9223372036854775808"));
}

void TestNumberText::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("digits then letters") << "  12abc" << 12.0;
    QTest::newRow("negative fraction") << "-3.5x" << -3.5;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("tab before") << "\t42" << 42.0;
    QTest::newRow("blank after sign ends it") << "- 5" << 0.0;
    QTest::newRow("comma is no decimal point") << "3,5" << 3.0;
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("cut field with trailing blanks") << "120     " << 120.0;
}

void TestNumberText::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(bb::readNumber(text), expected);
}

void TestNumberText::strictNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << "10" << 10.0;
    QTest::newRow("surrounding blanks") << "  10.5  " << 10.5;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("German decimal comma") << "10,5" << 10.5;
    QTest::newRow("point stays decimal in German") << "1.000" << 1.0;
    QTest::newRow("exponent") << "1E3" << 1000.0;
}

void TestNumberText::strictNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(bb::strictNumber(text, QLocale(QLocale::German, QLocale::Germany)), expected);
}

void TestNumberText::strictNumberRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("empty") << "" << 13;
    QTest::newRow("blanks") << "   " << 13;
    QTest::newRow("trailing letters") << "12pt" << 13;
    QTest::newRow("two points") << "1.2.3" << 13;
    QTest::newRow("sign only") << "-" << 13;
    QTest::newRow("point only") << "." << 13;
    QTest::newRow("comma in C locale") << "10,5" << 13;
    QTest::newRow("dangling exponent") << "1E" << 13;
    QTest::newRow("overflow") << "1E999" << 6;
}

void TestNumberText::strictNumberRefuses() {
    QFETCH(QString, text);
    QFETCH(int, number);
    try {
        bb::strictNumber(text, QLocale::c());
        QFAIL("no error raised");
    } catch (const RuntimeError& e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.description(), RuntimeError::descriptionOf(number));
    }
}

void TestNumberText::formatNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // German separators: group ".", decimal ",".
    QTest::newRow("grouped 0 gives nothing") << 0.0 << "##,###,###,###"
                                             << "";
    QTest::newRow("grouped 999") << 999.0 << "##,###,###,###"
                                 << "999";
    QTest::newRow("grouped 1000") << 1000.0 << "##,###,###,###"
                                  << "1.000";
    QTest::newRow("grouped 1234567") << 1234567.0 << "##,###,###,###"
                                     << "1.234.567";
    QTest::newRow("grouped beyond the pattern") << 123456789012345.0 << "##,###,###,###"
                                                << "123.456.789.012.345";
    QTest::newRow("grouped negative") << -1234.0 << "##,###,###,###"
                                      << "-1.234";
    QTest::newRow("### 0 gives nothing") << 0.0 << "###"
                                         << "";
    QTest::newRow("### 7") << 7.0 << "###"
                           << "7";
    QTest::newRow("### 1000 not cut") << 1000.0 << "###"
                                      << "1000";
    QTest::newRow("#### 123") << 123.0 << "####"
                              << "123";
    QTest::newRow("blank #### 12") << 12.0 << " ####"
                                   << " 12";
    QTest::newRow("0 with 0") << 0.0 << "0"
                              << "0";
    QTest::newRow("0 with 12") << 12.0 << "0"
                               << "12";
    QTest::newRow("00 with 1") << 1.0 << "00"
                               << "01";
    QTest::newRow("00 with 123") << 123.0 << "00"
                                 << "123";
    QTest::newRow("000 with 0") << 0.0 << "000"
                                << "000";
    QTest::newRow("000 with 42") << 42.0 << "000"
                                 << "042";
    QTest::newRow("blank 000 with 1") << 1.0 << " 000"
                                      << " 001";
    QTest::newRow("blank 000 with 42") << 42.0 << " 000"
                                       << " 042";
    QTest::newRow("blank 000 with 1000") << 1000.0 << " 000"
                                         << " 1000";
    QTest::newRow("blank 000 negative") << -5.0 << " 000"
                                        << " -005";
    QTest::newRow("0 rounds half up") << 2.5 << "0"
                                      << "3";
    QTest::newRow("0 rounds half away from zero") << -2.5 << "0"
                                                  << "-3";
    QTest::newRow("0.000 of 1") << 1.0 << "0.000"
                                << "1,000";
    QTest::newRow("0.000 of 0") << 0.0 << "0.000"
                                << "0,000";
    QTest::newRow("0.000 keeps a digit before the point") << 0.25 << "0.000"
                                                          << "0,250";
    QTest::newRow("0.000 rounds half away") << 1.0005 << "0.000"
                                            << "1,001";
    QTest::newRow("0.000 rounds into the integer") << 9.9996 << "0.000"
                                                   << "10,000";
    QTest::newRow("0.000 of 4/3") << 4.0 / 3.0 << "0.000"
                                  << "1,333";
    QTest::newRow("blank 0.000 of 0.75") << 0.75 << " 0.000"
                                         << " 0,750";
    QTest::newRow("0.00000 of 4/3") << 4.0 / 3.0 << "0.00000"
                                    << "1,33333";
    QTest::newRow("0.00000 of 16/9") << 16.0 / 9.0 << "0.00000"
                                     << "1,77778";
    QTest::newRow("0.00000 of 1") << 1.0 << "0.00000"
                                  << "1,00000";
    QTest::newRow("0.000 negative") << -1.5 << "0.000"
                                    << "-1,500";
    QTest::newRow("negative rounding to zero has no sign") << -0.0001 << "0.000"
                                                           << "0,000";
    QTest::newRow("no pattern integer") << 42.0 << ""
                                        << "42";
    QTest::newRow("no pattern fraction") << 1.5 << ""
                                         << "1,5";
    QTest::newRow("no pattern negative") << -7.0 << ""
                                         << "-7";
}

void TestNumberText::formatNumber() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(bb::formatNumber(value, pattern, QLocale(QLocale::German, QLocale::Germany)),
             expected);
}

void TestNumberText::formatNumberSeparatorsFollowLocale() {
    const QLocale c = QLocale::c();
    QCOMPARE(bb::formatNumber(1234567, "##,###,###,###", c), QStringLiteral("1,234,567"));
    QCOMPARE(bb::formatNumber(4.0 / 3.0, "0.000", c), QStringLiteral("1.333"));

    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    const QString group = swiss.groupSeparator();
    QVERIFY2(group != QLatin1String(".") && group != QLatin1String(","),
             qPrintable("unexpected Swiss group separator " + group));
    QCOMPARE(bb::formatNumber(1234567, "##,###,###,###", swiss),
             "1" + group + "234" + group + "567");
    QCOMPARE(bb::formatNumber(0.5, " 0.000", swiss), " 0" + swiss.decimalPoint() + "500");
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
