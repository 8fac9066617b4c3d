// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtimeerror.h"

#include <QTest>

using namespace bb;

class TestRuntimeError : public QObject {
    Q_OBJECT

private slots:
    void descriptions_data();
    void descriptions();
};

void TestRuntimeError::descriptions_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("type mismatch") << 13 << "Typen unverträglich";
    QTest::newRow("file not found") << 53 << "Datei nicht gefunden";
    QTest::newRow("file already open") << 55 << "Datei bereits geöffnet";
    QTest::newRow("file already exists") << 58 << "Datei existiert bereits";
    QTest::newRow("device unavailable") << 68 << "Gerät nicht verfügbar";
    QTest::newRow("permission denied") << 70 << "Zugriff verweigert";
    QTest::newRow("path/file access error") << 75 << "Fehler beim Zugriff auf Pfad/Datei";
    QTest::newRow("path not found") << 76 << "Pfad nicht gefunden";
    QTest::newRow("unknown number") << 31999 << "Anwendungs- oder objektdefinierter Fehler";
}

void TestRuntimeError::descriptions() {
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(RuntimeError::descriptionOf(number), expected);
    const RuntimeError e = RuntimeError::fromNumber(number);
    QCOMPARE(e.number(), number);
    QCOMPARE(e.description(), expected);
}

QTEST_APPLESS_MAIN(TestRuntimeError)
#include "tst_runtimeerror.moc"
