// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/freename.h"

#include <QSet>
#include <QStringList>
#include <QTest>

class TestFreeName : public QObject {
    Q_OBJECT
private slots:
    void numberedName_data();
    void numberedName();
    void firstFreeNumber_data();
    void firstFreeNumber();
};

void TestFreeName::numberedName_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << qint64(0) << "Urlaub.jpg";
    QTest::newRow("first") << qint64(1) << "Urlaub 001.jpg";
    QTest::newRow("three digits") << qint64(999) << "Urlaub 999.jpg";
    QTest::newRow("four digits") << qint64(1000) << "Urlaub 1000.jpg";
}

void TestFreeName::numberedName() {
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(bb::numberedName(QStringLiteral("Urlaub"), QStringLiteral(".jpg"), number), expected);
}

void TestFreeName::firstFreeNumber_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("asked"); // names looked up

    QTest::newRow("plain name free") << QStringList{} << qint64(0) << qint64(0) << 1;
    QTest::newRow("plain name taken") << QStringList{"Urlaub.jpg"} << qint64(0) << qint64(1) << 2;
    QTest::newRow("first numbers taken")
        << QStringList{"Urlaub.jpg", "Urlaub 001.jpg", "Urlaub 002.jpg"} << qint64(0) << qint64(3)
        << 4;
    QTest::newRow("gap is used") << QStringList{"Urlaub.jpg", "Urlaub 002.jpg"} << qint64(0)
                                 << qint64(1) << 2;
    QTest::newRow("only numbers taken, plain free")
        << QStringList{"Urlaub 001.jpg"} << qint64(0) << qint64(0) << 1;
    QTest::newRow("after a name taken by another program")
        << QStringList{"Urlaub.jpg", "Urlaub 001.jpg"} << qint64(2) << qint64(2) << 1;
    QTest::newRow("from 1 skips the plain name")
        << QStringList{"Urlaub 001.jpg"} << qint64(1) << qint64(2) << 2;
    QTest::newRow("other extension does not count")
        << QStringList{"Urlaub.png", "Urlaub 001.jpg"} << qint64(0) << qint64(0) << 1;
}

void TestFreeName::firstFreeNumber() {
    QFETCH(QStringList, taken);
    QFETCH(qint64, from);
    QFETCH(qint64, expected);
    QFETCH(int, asked);

    const QSet<QString> names(taken.cbegin(), taken.cend());
    QStringList questions;
    const qint64 n = bb::firstFreeNumber(QStringLiteral("Urlaub"), QStringLiteral(".jpg"), from,
                                         [&](const QString& candidate) {
                                             questions << candidate;
                                             return names.contains(candidate);
                                         });
    QCOMPARE(n, expected);
    QCOMPARE(questions.size(), asked);
}

QTEST_APPLESS_MAIN(TestFreeName)
#include "tst_freename.moc"
