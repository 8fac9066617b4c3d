// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"

#include <QCoreApplication>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void toolkitTextsAreGerman_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The context menu of every text field (the name field, the batch dialog's fields).
        QTest::newRow("undo") << "QLineEdit"
                              << "&Undo"
                              << "&Rückgängig";
        QTest::newRow("paste") << "QLineEdit"
                               << "&Paste"
                               << "Einf&ügen";
        QTest::newRow("select all") << "QLineEdit"
                                    << "Select All"
                                    << "Alles auswählen";
    }
    void toolkitTextsAreGerman() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, german);
        static const bool installed = bb::installToolkitTranslations(*QCoreApplication::instance());
        QVERIFY(installed);
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(),
                                             english.toLatin1().constData()),
                 german);
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
