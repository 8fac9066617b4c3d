// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsreader.h"
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/testmain.h"
#include "ui/mainwindow/form1.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestForm1Settings : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void workedExample() {
        QTemporaryDir dir;
        writeFile(dir.filePath("tolmara.ini"), "Debug=1\r\nKey=Urlaub\r\nKey=Geburtstag\r\n"
                                               "Windowsize=1024 x 768\r\n'Kommentar\r\n");
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        auto* panel = form.findChild<QPlainTextEdit*>("msgcountlbl");
        QVERIFY(panel->isVisible());
        // The panel shows each CR LF as one line break.
        QCOMPARE(panel->toPlainText(),
                 QStringLiteral("Debuginformationen\n 1 Debug:  1\n 2 Taste Nr.  0: Urlaub\n"
                                " 3 Taste Nr.  1: Geburtstag\n 4 Windowsize:  1024/ 768 4 "
                                "Windowsize=1024 x 768\n 5 'Kommentar\n"));
        auto* key0 = form.findChild<QPushButton*>("Key(0)");
        auto* key1 = form.findChild<QPushButton*>("Key(1)");
        QCOMPARE(key0->text(), QStringLiteral("Urlaub"));
        QCOMPARE(key1->text(), QStringLiteral("Gebur."));
        QCOMPARE(key1->property("tag").toString(), QStringLiteral("Geburtstag"));
        QCOMPARE(key1->toolTip(),
                 QStringLiteral("Fügt den Text \"Geburtstag\" an den Dateinamen an"));
        QCOMPARE(form.findChild<QPushButton*>("Key(2)")->text(), QStringLiteral("Key3"));
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(form.findChild<QLabel*>("Info")->text(), QStringLiteral("Bereit"));

        // A double-click hides the panel.
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    void emptyFileChangesNothing() {
        QTemporaryDir dir;
        writeFile(dir.filePath("tolmara.ini"), "");
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        auto* panel = form.findChild<QPlainTextEdit*>("msgcountlbl");
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->toPlainText(), QStringLiteral("Debuginformationen\n"));
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(t.prompts.beeps, 0);
    }

    void strictPrinterSizeFailsAndIsRepeated() {
        // The box is shown; meanwhile the user mends the file, and the repeated reading works.
        QTemporaryDir dir;
        const QString ini = dir.filePath("tolmara.ini");
        writeFile(ini, "Key=Erster\r\npr_size=zehn\r\n");
        TestServices t;
        t.prompts.onAsk = [&](const ScriptedPrompts::Asked&) {
            writeFile(ini, "Key=Zweite\r\npr_font=Arial\r\npr_size=10\r\n");
        };
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        QCOMPARE(t.prompts.titles(), QStringList{"Fehlermeldung!"});
        QCOMPARE(t.prompts.asked[0].prompt, QStringLiteral("Fehler:  13: Typen unverträglich!"));
        QCOMPARE(form.findChild<QPushButton*>("Key(0)")->text(), QStringLiteral("Zweite"));
        QCOMPARE(form.printerFont().name, QStringLiteral("Arial"));
        QCOMPARE(form.printerFont().size, 10.0);
        QCOMPARE(form.findChild<QLabel*>("Info")->text(), QStringLiteral("Bereit"));
    }

    void noOrdinarySettingsFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO, never waited on") << "fifo";
    }

    // Said as the status line says it of a picture; otherwise as a missing file: the buttons
    // keep their design, start-up goes on.
    void noOrdinarySettingsFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString ini = dir.filePath("tolmara.ini");
        if (kind == "folder")
            makeFolder(ini);
        else
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        QCOMPARE(t.prompts.titles(), QStringList{"Keine normale Datei"});
        QCOMPARE(t.prompts.asked[0].prompt, "Keine normale Datei: " + ini);
        QCOMPARE(t.prompts.beeps, 1);
        QCOMPARE(form.findChild<QPushButton*>("Key(0)")->text(), QStringLiteral("Key1"));
        QVERIFY(form.findChild<QPlainTextEdit*>("msgcountlbl")->isHidden());
        QCOMPARE(form.findChild<QLabel*>("Info")->text(), QStringLiteral("Bereit"));
    }

    // An ordinary one further along the way is read as before.
    void noOrdinaryFileBesideTheProgramButInTheConfigFolder() {
        QTemporaryDir program, config;
        QCOMPARE(::mkfifo(QFile::encodeName(program.filePath("tolmara.ini")).constData(), 0600), 0);
        writeFile(config.filePath("tolmara.ini"), "Key=Urlaub\r\n");
        TestServices t;
        bb::Services s = t.make(program.path());
        s.configFolders = {config.path()};
        Form1 form(s);
        form.Form_Load();
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(form.findChild<QPushButton*>("Key(0)")->text(), QStringLiteral("Urlaub"));
    }

    void unreadableSettingsAreBounded() {
        // A settings file that cannot be read keeps failing: shown, repeated, then given up.
        QTemporaryDir dir;
        {
            QFile f(dir.filePath("tolmara.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(bb::kMaxSettingsFileBytes + 1)); // sparse: costs no disk
        }
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        QCOMPARE(t.prompts.asked.size(), Form1::kStartupAttempts);
        for (const ScriptedPrompts::Asked& a : t.prompts.asked) {
            QCOMPARE(a.title, QStringLiteral("Fehlermeldung!"));
            QCOMPARE(a.prompt, QStringLiteral("Fehler:  7: Nicht genügend Speicher!"));
        }
        QCOMPARE(form.findChild<QLabel*>("Info")->text(), QStringLiteral("Bereit"));
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Settings, "screen-1024x768.json")
#include "tst_form1_settings.moc"
