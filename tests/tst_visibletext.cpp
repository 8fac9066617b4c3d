// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/visibletext.h"

#include "platform/files/namebytes.h"

#include <QTest>

using namespace bb;

class TestVisibleText : public QObject {
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
};

void TestVisibleText::shown_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("Urlaub 2002.jpg")
                           << QStringLiteral("Urlaub 2002.jpg");
    QTest::newRow("umlauts stay") << QStringLiteral("Grösse äöü") << QStringLiteral("Grösse äöü");
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                         << QStringLiteral("a\u2400b");
    QTest::newRow("tab, line feed, carriage return")
        << QStringLiteral("a\tb\nc\rd") << QStringLiteral("a\u2409b\u240Ac\u240Dd");
    QTest::newRow("escape and del")
        << QStringLiteral("\x1b[31m\x7f") << QStringLiteral("\u241B[31m\u2421");
    QTest::newRow("c1 control") << QStringLiteral("a\u0085b") << QStringLiteral("a\\u0085b");
    QTest::newRow("right-to-left override")
        << QStringLiteral("Foto\u202Egpj.exe") << QStringLiteral("Foto\\u202Egpj.exe");
    QTest::newRow("bytes that were no text")
        << nameFromBytes("\xE4\xF6.jpg") << QStringLiteral("\\xE4\\xF6.jpg");
    QTest::newRow("astral character ending in DC80")
        << QString::fromUtf8("\xF0\x90\x82\x80") << QString::fromUtf8("\xF0\x90\x82\x80");
}

void TestVisibleText::shown() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(visibleText(text), expected);
}

QTEST_APPLESS_MAIN(TestVisibleText)
#include "tst_visibletext.moc"
