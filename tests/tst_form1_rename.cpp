// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestForm1Rename : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void helperButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fieldBefore");
        QTest::addColumn<QString>("shown"); // selected entry; "" for none
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<bool>("focusOnOK");

        QTest::newRow("Ändern cuts four characters") << "Aendern"
                                                     << "alt"
                                                     << "IMG_0042.JPG"
                                                     << "IMG_0042" << false;
        QTest::newRow("Ändern keeps the dot of .jpeg") << "Aendern"
                                                       << ""
                                                       << "photo.jpeg"
                                                       << "photo." << false;
        QTest::newRow("Ändern on the first entry does nothing") << "Aendern"
                                                                << "alt"
                                                                << "a_first.bmp"
                                                                << "alt" << false;
        QTest::newRow("Ändern with nothing chosen does nothing") << "Aendern"
                                                                 << "alt"
                                                                 << ""
                                                                 << "alt" << false;
        QTest::newRow("Ändern on a one-letter name") << "Aendern"
                                                     << "alt"
                                                     << "z.jpg"
                                                     << "z" << false;
        QTest::newRow("_ put in front") << "Spezial"
                                        << "Urlaub"
                                        << ""
                                        << "_Urlaub" << true;
        QTest::newRow("_ taken away") << "Spezial"
                                      << "_Urlaub"
                                      << ""
                                      << "Urlaub" << true;
        QTest::newRow("_ on empty field") << "Spezial"
                                          << ""
                                          << ""
                                          << "_" << true;
        QTest::newRow("_ on __x") << "Spezial"
                                  << "__x"
                                  << ""
                                  << "_x" << true;
        QTest::newRow("_ keeps 30 characters")
            << "Spezial"
            << "_" + QString(40, 'a') << "" << QString(30, 'a') << true;
        QTest::newRow("Key3 without tag appends its caption") << "Key(2)"
                                                              << "Urlaub"
                                                              << ""
                                                              << "UrlaubKey3" << true;
        QTest::newRow("letzter before any file does nothing") << "Letzter"
                                                              << "alt"
                                                              << ""
                                                              << "alt" << false;
    }
    void helperButtons() {
        QFETCH(QString, button);
        QFETCH(QString, fieldBefore);
        QFETCH(QString, shown);
        QFETCH(QString, fieldAfter);
        QFETCH(bool, focusOnOK);
        Viewer v;
        for (const char* n : {"a_first.bmp", "IMG_0042.JPG", "photo.jpeg", "z.jpg"})
            writeFile(v.path(n));
        v.start();
        if (!shown.isEmpty()) {
            v.show(shown);
            // Shown files set letztername; keep the "letzter" row about an empty one.
        }
        v.field()->setText(fieldBefore);
        v.field()->setFocus();
        v.button(qPrintable(button))->click();
        QCOMPARE(v.field()->text(), fieldAfter);
        QCOMPARE(v.form->focusWidget() == v.button("OK"), focusOnOK);
    }

    void datumAndKeyTag() {
        Viewer v;
        writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
        QFile f(v.path("a.bmp"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2002, 8, 28), QTime(9, 0)),
                              QFileDevice::FileModificationTime));
        f.close();
        v.start();
        v.button("Datum")->click(); // no date yet: nothing, focus still moves
        QCOMPARE(v.field()->text(), QString());
        QCOMPARE(v.form->focusWidget(), v.button("OK"));
        v.show("a.bmp");
        v.field()->setText("Urlaub");
        v.button("Datum")->click();
        v.button("Datum")->click();
        QCOMPARE(v.field()->text(), QStringLiteral("Urlaub2002082820020828"));
        QPushButton* key = v.button("Key(2)");
        v.field()->clear();
        key->click();
        QCOMPARE(key->property("tag").toString(), QStringLiteral("Key3"));
        QCOMPARE(v.field()->text(), QStringLiteral("Key3"));
    }

    void renameCases_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedField"); // what the field held just before the rename

        QTest::newRow("free name") << QStringList() << "Urlaub"
                                   << "Urlaub.jpg"
                                   << "Urlaub";
        QTest::newRow("taken name") << QStringList{"Urlaub.jpg", "Urlaub 001.jpg"} << "Urlaub"
                                    << "Urlaub 002.jpg"
                                    << "Urlaub 002";
        QTest::newRow("gaps are filled") << QStringList{"Urlaub.jpg", "Urlaub 002.jpg"} << "Urlaub"
                                         << "Urlaub 001.jpg"
                                         << "Urlaub 001";
        QTest::newRow("numbering only when the plain name is taken")
            << QStringList{"Urlaub 001.jpg"} << "Urlaub"
            << "Urlaub.jpg"
            << "Urlaub";
        QTest::newRow("letter case is ignored") << QStringList{"Urlaub.JPG"} << "urlaub"
                                                << "urlaub 001.jpg"
                                                << "urlaub 001";
        QTest::newRow("typed extension stays") << QStringList() << "Urlaub.jpg"
                                               << "Urlaub.jpg.jpg"
                                               << "Urlaub.jpg";
        QStringList many{"Urlaub.jpg"};
        for (int i = 1; i <= 999; ++i)
            many << QStringLiteral("Urlaub %1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QTest::newRow("1000 after 999") << many << "Urlaub"
                                        << "Urlaub 1000.jpg"
                                        << "Urlaub 1000";
    }
    void renameCases() {
        QFETCH(QStringList, existing);
        QFETCH(QString, typed);
        QFETCH(QString, expectedName);
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        for (const QString& n : existing)
            writeFile(v.path(n), "other");
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo(typed);

        QCOMPARE(readFile(v.path(expectedName)), QByteArray("picture"));
        QVERIFY(!QFile::exists(v.path("IMG_0042.JPG")));
        QCOMPARE(fileEntries(v.dir.path()).size(), existing.size() + 1);
        QCOMPARE(v.form->state().letztername, typed);
        QCOMPARE(v.form->state().vorhername, v.path("IMG_0042.JPG"));
        QCOMPARE(v.form->state().nachhername, v.path(expectedName));
        QCOMPARE(v.field()->text(), QString());
        for (const QString& n : existing)
            QCOMPARE(readFile(v.path(n)), QByteArray("other"));
    }

    void ownNameCollidesWithItself() {
        Viewer v;
        writeFile(v.path("a.jpg"));
        writeFile(v.path("IMG_0042.jpg"), "picture");
        v.start();
        v.show("IMG_0042.jpg");
        v.button("Aendern")->click();
        QCOMPARE(v.field()->text(), QStringLiteral("IMG_0042"));
        v.button("OK")->click();
        QCOMPARE(readFile(v.path("IMG_0042 001.jpg")), QByteArray("picture"));
        // The entry now at the remembered place is shown, letztername gives the plain name.
        QCOMPARE(v.files()->listIndex(), 1);
        QCOMPARE(v.pfad(), v.path("IMG_0042 001.jpg"));
        v.button("Letzter")->click();
        QCOMPARE(v.field()->text(), QStringLiteral("IMG_0042"));
    }

    void undo() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.start();
        v.button("Undo")->click(); // nothing renamed yet: no question
        QVERIFY(v.t.prompts.asked.isEmpty());
        v.show("IMG_0042.JPG");
        v.renameTo("Urlaub");
        QVERIFY(QFile::exists(v.path("Urlaub.jpg")));

        v.t.prompts.answers = {bb::PromptAnswer::Cancel};
        v.button("Undo")->click();
        QVERIFY(QFile::exists(v.path("Urlaub.jpg")));

        v.button("Undo")->click();
        QCOMPARE(v.t.prompts.asked.size(), 2);
        QCOMPARE(v.t.prompts.asked[1].title, QStringLiteral("Wiederrufen bestätigen"));
        QCOMPARE(v.t.prompts.asked[1].prompt,
                 QStringLiteral("Wollen Sie die Datei: ") + v.path("Urlaub.jpg") +
                     QStringLiteral(" wirklich wieder in ") + v.path("IMG_0042.JPG") +
                     QStringLiteral(" umbenennen?"));
        QCOMPARE(v.t.prompts.asked[1].buttons, bb::PromptButtons::OkCancel);
        QCOMPARE(fileEntries(v.dir.path()), QStringList{"IMG_0042.JPG"});
        QCOMPARE(readFile(v.path("IMG_0042.JPG")), QByteArray("picture"));

        // A second Undo finds the file gone from its new name and says so.
        v.button("Undo")->click();
        QCOMPARE(v.t.prompts.asked.size(), 4);
        QCOMPARE(v.t.prompts.asked[3].prompt, QStringLiteral("Die Datei: ") + v.path("Urlaub.jpg") +
                                                  QStringLiteral(" ist nicht mehr vorhanden."));
        QCOMPARE(fileEntries(v.dir.path()), QStringList{"IMG_0042.JPG"});
        QCOMPARE(v.form->state().nachhername, v.path("Urlaub.jpg"));
    }

    void undoNeverReplaces() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo("Urlaub");
        writeFile(v.path("IMG_0042.JPG"), "newcomer"); // another program took the old name
        v.button("Undo")->click();
        QCOMPARE(v.t.prompts.asked.size(), 2);
        QCOMPARE(v.t.prompts.asked[1].title, QStringLiteral("Wiederrufen nicht möglich"));
        QCOMPARE(readFile(v.path("IMG_0042.JPG")), QByteArray("newcomer"));
        QCOMPARE(readFile(v.path("Urlaub.jpg")), QByteArray("picture"));
    }

    // Undo asks the existence test that "OK" asks: a folder under the new name is no file to
    // rename back.
    void undoLeavesAFolderThatTookTheName() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo("Urlaub");
        QVERIFY(QFile::rename(v.path("Urlaub.jpg"), v.path("anderswo.jpg")));
        makeFolder(v.path("Urlaub.jpg"));
        v.button("Undo")->click();
        QCOMPARE(v.t.prompts.titles(),
                 QStringList({"Wiederrufen bestätigen", "Wiederrufen nicht möglich"}));
        QCOMPARE(v.t.prompts.asked[1].prompt, QStringLiteral("Die Datei: ") + v.path("Urlaub.jpg") +
                                                  QStringLiteral(" ist nicht mehr vorhanden."));
        QVERIFY(QFileInfo(v.path("Urlaub.jpg")).isDir());
        QCOMPARE(fileEntries(v.dir.path()), QStringList{"anderswo.jpg"});
    }

    void unsafeNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("folder separator") << "../weg";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("leading dot hides the file") << ".urlaub";
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
        QTest::newRow("control character") << "a\nb";
        QTest::newRow("longer than the file system allows") << QString(300, 'x');
    }
    void unsafeNames() {
        QFETCH(QString, typed);
        Viewer v;
        QDir(v.dir.path()).mkdir("sub");
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo(typed);
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Umbenennen nicht möglich"));
        QVERIFY(v.t.prompts.asked[0].prompt.contains(typed));
        QCOMPARE(fileEntries(v.dir.path()), QStringList{"IMG_0042.JPG"});
        QVERIFY(QDir(v.dir.filePath("sub")).isEmpty());
        QCOMPARE(v.form->state().vorhername, QString());
        QCOMPARE(v.form->state().letztername, QStringLiteral("IMG_0042"));
        QCOMPARE(v.field()->text(), typed);
        QCOMPARE(v.pfad(), v.path("IMG_0042.JPG"));
    }

    void refusedRenameChangesNothing() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.t.fileOps.refuseRename = true;
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo("Urlaub");
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("Die Datei: ") + v.path("IMG_0042.JPG") +
                     QStringLiteral(" kann nicht in ") + v.path("Urlaub.jpg") +
                     QStringLiteral(" umbenannt werden. Keine Berechtigung."));
        QCOMPARE(v.form->state().nachhername, QString());
        QCOMPARE(v.pfad(), v.path("IMG_0042.JPG"));
        QCOMPARE(v.files()->fileName(), QStringLiteral("IMG_0042.JPG"));
        QCOMPARE(v.field()->text(), QStringLiteral("Urlaub"));
    }

    void targetAppearingJustBeforeTheRenameSurvives() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.t.fileOps.beforeRename = [&](const QString&, const QString& to) {
            if (to == v.path("Urlaub.jpg"))
                writeFile(to, "newcomer");
        };
        v.start();
        v.show("IMG_0042.JPG");
        v.renameTo("Urlaub");
        QCOMPARE(readFile(v.path("Urlaub.jpg")), QByteArray("newcomer"));
        QCOMPARE(readFile(v.path("Urlaub 001.jpg")), QByteArray("picture"));
        QCOMPARE(v.form->state().nachhername, v.path("Urlaub 001.jpg"));
    }

    void renameWithNothingChosenBefore() {
        Viewer v;
        writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
        writeFile(v.path("b.bmp"), encodedImage(4, 4, "BMP"));
        v.start();
        v.show("b.bmp");
        // The folder is read again, so nothing is chosen, but the path line still names b.bmp.
        v.files()->refresh();
        v.renameTo("c");
        QVERIFY(QFile::exists(v.path("c.bmp")));
        QCOMPARE(v.files()->listIndex(), -1);
        QCOMPARE(v.pfad(), QString());
    }

    void enterInTheNameFieldRenames() {
        Viewer v;
        writeFile(v.path("IMG_0042.JPG"), "picture");
        v.start();
        v.show("IMG_0042.JPG");
        v.field()->setText("Urlaub");
        v.field()->setFocus();
        QTest::keyClick(v.field(), Qt::Key_Return);
        QVERIFY(QFile::exists(v.path("Urlaub.jpg")));
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Rename, "screen-1024x768.json")
#include "tst_form1_rename.moc"
