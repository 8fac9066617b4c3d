// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/namebytes.h"

#include <QTest>

using namespace bb;

class TestNameBytes : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void everyByteSequenceComesBack();
};

void TestNameBytes::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    QTest::newRow("ascii") << QByteArray("IMG_0042.JPG") << QStringLiteral("IMG_0042.JPG");
    QTest::newRow("utf-8") << QByteArray("\xC3\xA4\xC3\xB6.jpg")
                           << QStringLiteral("\u00E4\u00F6.jpg");
    QTest::newRow("beyond the BMP")
        << QByteArray("\xF0\x9F\x93\xB7.jpg") << QString::fromUtf8("\xF0\x9F\x93\xB7.jpg");
    QTest::newRow("latin-1 from an old card")
        << QByteArray("\xE4\xF6.jpg") << QString(QChar(0xDCE4)) + QChar(0xDCF6) + ".jpg";
    QTest::newRow("utf-8 of a surrogate is no text")
        << QByteArray("\xED\xB2\x80") << QString(QChar(0xDCED)) + QChar(0xDCB2) + QChar(0xDC80);
    QTest::newRow("overlong slash")
        << QByteArray("\xC0\xAF") << QString(QChar(0xDCC0)) + QChar(0xDCAF);
    QTest::newRow("sequence cut short")
        << QByteArray("a\xE2\x82") << QString("a") + QChar(0xDCE2) + QChar(0xDC82);
    QTest::newRow("astral character ending in DC80")
        << QByteArray("\xF0\x90\x82\x80") << QString::fromUtf8("\xF0\x90\x82\x80");
}

void TestNameBytes::roundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(nameFromBytes(bytes), name);
    QCOMPARE(nameToBytes(name), bytes);
    QCOMPARE(hasEscapedBytes(name), QString::fromUtf8(bytes).toUtf8() != bytes);
}

void TestNameBytes::everyByteSequenceComesBack() {
    // Every pair and triple of bytes from a mix of lead, continuation and plain bytes.
    const QByteArray pool("\x00\x2F\x41\x7F\x80\xBF\xC0\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF", 16);
    for (char a : pool)
        for (char b : pool)
            for (char c : pool) {
                const QByteArray bytes = QByteArray(1, a) + b + c;
                QCOMPARE(nameToBytes(nameFromBytes(bytes)), bytes);
            }
}

QTEST_APPLESS_MAIN(TestNameBytes)
#include "tst_namebytes.moc"
