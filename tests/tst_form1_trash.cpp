// SPDX-License-Identifier: GPL-3.0-or-later
// "delete" with Loeschen/Papierkorb on: the file goes into the Trash of its volume, Undo brings it
// back; where no Trash takes it, the user is asked before it goes for good.
#include "support/files.h"
#include "support/pictures.h"
#include "support/smalldisk.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include <QCheckBox>
#include <QDir>
#include <QtTest>

#include <unistd.h>

class TestForm1Trash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void deleteIntoTrashAndUndo();
    void undoRefusesTakenName();
    void undoTakesNewestFirst();
    void noTrashAsksFirst_data();
    void noTrashAsksFirst();
    void volumeWithoutTrash();
    void settingOffDeletesForGood();
    void vanishedFileReported();

private:
    static void trashOn(Viewer& v) {
        writeFile(v.t.userSettingsDir.filePath("bildbetrachter.conf"),
                  "[Loeschen]\nPapierkorb=true\n");
    }
    QString trash(const QString& part) const { return m_data->filePath("Trash/" + part); }

    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_data; // $XDG_DATA_HOME, anew for each test
};

void TestForm1Trash::init() {
    m_data = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestForm1Trash::deleteIntoTrashAndUndo() {
    Viewer v;
    const QByteArray bytes = encodedImage(64, 48, "BMP");
    writeFile(v.path("IMG_0042.BMP"), bytes);
    writeFile(v.path("Urlaub 100%.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.start();
    QCOMPARE(v.button("delete")->toolTip(),
             QStringLiteral("Die gewählte Datei wird in den Papierkorb verschoben."));
    v.show("IMG_0042.BMP");

    v.button("delete")->click();
    QCOMPARE(v.t.prompts.titles(), QStringList{"Löschen bestätigen"});
    QCOMPARE(v.t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie die Datei: ") +
                                              v.path("IMG_0042.BMP") +
                                              QStringLiteral(" in den Papierkorb verschieben?"));
    QCOMPARE(v.entries(), QStringList{"Urlaub 100%.bmp"});
    QCOMPARE(readFile(trash("files/IMG_0042.BMP")), bytes);
    const QByteArray real = QFile::encodeName(QDir(v.dir.path()).canonicalPath());
    const QByteArray info = readFile(trash("info/IMG_0042.BMP.trashinfo"));
    QVERIFY2(info.startsWith("[Trash Info]\nPath=" + real + "/IMG_0042.BMP\nDeletionDate=" +
                             QDate::currentDate().toString(Qt::ISODate).toLatin1() + "T"),
             info.constData());
    QCOMPARE(v.pfad(), QString());
    QCOMPARE(v.files()->listCount(), 1);

    // With "Abfrage" off no question; a name with signs is encoded.
    v.form->findChild<QCheckBox*>("Delconfirm")->click();
    v.show("Urlaub 100%.bmp");
    v.t.prompts.asked.clear();
    v.button("delete")->click();
    QVERIFY(v.t.prompts.asked.isEmpty());
    QVERIFY(readFile(trash("info/Urlaub 100%.bmp.trashinfo")).contains("/Urlaub%20100%25.bmp\n"));

    // Undo brings back the newest one, under its name, with its bytes.
    v.t.prompts.answers = {bb::PromptAnswer::Cancel};
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.t.prompts.asked.size(), 1);
    QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Wiederrufen bestätigen"));
    QCOMPARE(v.t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie das Löschen von ") +
                                              v.path("Urlaub 100%.bmp") +
                                              QStringLiteral(" rückgängig machen?"));
    QVERIFY(v.entries().isEmpty());
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.entries(), QStringList{"Urlaub 100%.bmp"});
    QCOMPARE(fileEntries(trash("info")), QStringList{"IMG_0042.BMP.trashinfo"});
    QCOMPARE(fileEntries(trash("files")), QStringList{"IMG_0042.BMP"});
    QCOMPARE(v.files()->listCount(), 1);
    QCOMPARE(v.files()->item(0), QStringLiteral("Urlaub 100%.bmp"));
    // One step only: the deletion before it stays in the Trash, and Undo has nothing left.
    v.t.prompts.asked.clear();
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QVERIFY(v.t.prompts.asked.isEmpty());
}

void TestForm1Trash::undoRefusesTakenName() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.start();
    v.show("a.bmp");
    v.button("delete")->click();
    writeFile(v.path("A.BMP"), "neu"); // the name, letter case ignored, is taken again
    v.t.prompts.asked.clear();
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.t.prompts.titles(),
             QStringList({"Wiederrufen bestätigen", "Wiederrufen nicht möglich"}));
    QCOMPARE(v.t.prompts.asked[1].prompt,
             QStringLiteral("Die Datei: ") + v.path("a.bmp") +
                 QStringLiteral(" kann nicht aus dem Papierkorb zurückgeholt werden. Eine Datei "
                                "mit diesem Namen ist bereits vorhanden."));
    QCOMPARE(readFile(v.path("A.BMP")), QByteArray("neu"));
    QCOMPARE(fileEntries(trash("files")), QStringList{"a.bmp"});
    // Once the name is free, the same Undo brings it back.
    QFile::remove(v.path("A.BMP"));
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.entries(), QStringList{"a.bmp"});
    QCOMPARE(readFile(v.path("a.bmp")), encodedImage(4, 4, "BMP"));
    QVERIFY(fileEntries(trash("info")).isEmpty());
}

// Undo takes back the newest of a rename and a deletion into the Trash.
void TestForm1Trash::undoTakesNewestFirst() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    writeFile(v.path("c.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.start();
    v.show("a.bmp");
    v.renameTo("b");
    v.show("c.bmp");
    v.button("delete")->click();
    v.t.prompts.asked.clear();
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.t.prompts.asked.size(), 2);
    QVERIFY(v.t.prompts.asked[0].prompt.startsWith("Wollen Sie das Löschen von "));
    QVERIFY(v.t.prompts.asked[1].prompt.endsWith(" wirklich wieder in " + v.path("a.bmp") +
                                                 " umbenennen?"));
    QCOMPARE(v.entries(), QStringList({"a.bmp", "c.bmp"}));

    // A rename after a deletion is the newer: Undo asks for it, and the deletion's Undo is gone.
    v.show("c.bmp");
    v.button("delete")->click();
    v.show("a.bmp");
    v.renameTo("d");
    v.t.prompts.asked.clear();
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QCOMPARE(v.t.prompts.asked.size(), 1);
    QVERIFY(v.t.prompts.asked[0].prompt.endsWith(" umbenennen?"));
    QCOMPARE(v.entries(), QStringList{"a.bmp"});
    QCOMPARE(fileEntries(trash("files")), QStringList{"c.bmp"});
}

void TestForm1Trash::noTrashAsksFirst_data() {
    QTest::addColumn<bool>("abfrage");
    QTest::addColumn<bool>("forGood"); // the answer to "endgültig löschen?"
    QTest::newRow("asked, then for good") << true << true;
    QTest::newRow("asked, then kept") << true << false;
    QTest::newRow("no question, then for good") << false << true;
    QTest::newRow("no question, then kept") << false << false;
}

// A volume whose Trash cannot take the file: said so, and deleted for good only on OK.
void TestForm1Trash::noTrashAsksFirst() {
    QFETCH(bool, abfrage);
    QFETCH(bool, forGood);
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.t.fileOps.noTrash = true;
    v.start();
    if (!abfrage)
        v.form->findChild<QCheckBox*>("Delconfirm")->click();
    v.show("a.bmp");
    v.t.prompts.answers = {bb::PromptAnswer::Ok};
    if (abfrage)
        v.t.prompts.answers << bb::PromptAnswer::Ok;
    if (!forGood)
        v.t.prompts.answers.last() = bb::PromptAnswer::Cancel;
    v.button("delete")->click();
    const QStringList expected = abfrage ? QStringList({"Löschen bestätigen", "Kein Papierkorb"})
                                         : QStringList{"Kein Papierkorb"};
    QCOMPARE(v.t.prompts.titles(), expected);
    QCOMPARE(v.t.prompts.asked.last().prompt,
             QStringLiteral("Die Datei: ") + v.path("a.bmp") +
                 QStringLiteral(" kann nicht in den Papierkorb verschoben werden. Auf ihrem "
                                "Datenträger gibt es keinen Papierkorb, der sie aufnehmen kann: "
                                "Keine Berechtigung. Wollen Sie die Datei endgültig löschen?"));
    QCOMPARE(v.t.prompts.asked.last().buttons, bb::PromptButtons::OkCancel);
    QCOMPARE(v.entries(), forGood ? QStringList() : QStringList{"a.bmp"});
    QCOMPARE(v.pfad(), forGood ? QString() : v.path("a.bmp"));
    QVERIFY(!QFile::exists(trash("")));
    // Nothing is in the Trash to undo.
    v.t.prompts.asked.clear();
    QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
    QVERIFY(v.t.prompts.asked.isEmpty());
}

// The same for real: a card whose ".Trash-UID" is a file, so no Trash can be made on it.
void TestForm1Trash::volumeWithoutTrash() {
    Viewer v;
    if (!smalldisk::mount(v.dir.path(), 1 << 20))
        QSKIP("no mount namespace here");
    smalldisk::Unmount unmount(v.dir.path());
    const QString blocker = ".Trash-" + QString::number(::getuid());
    writeFile(v.path(blocker), "kein Ordner");
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.start();
    v.show("a.bmp");
    v.t.prompts.answers = {bb::PromptAnswer::Ok, bb::PromptAnswer::Cancel};
    v.button("delete")->click();
    QCOMPARE(v.t.prompts.titles(), QStringList({"Löschen bestätigen", "Kein Papierkorb"}));
    QVERIFY(v.t.prompts.asked[1].prompt.endsWith(" Wollen Sie die Datei endgültig löschen?"));
    QCOMPARE(v.entries(), QStringList({blocker, "a.bmp"}));
    v.button("delete")->click(); // OK twice: for good
    QCOMPARE(v.entries(), QStringList{blocker});
    QVERIFY(!QFile::exists(trash("")));
}

// Off (the default): deleted for good as ever, and nothing goes near a Trash.
void TestForm1Trash::settingOffDeletesForGood() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    v.start();
    QCOMPARE(v.form->userSettings().papierkorb(), false);
    v.show("a.bmp");
    v.button("delete")->click();
    QCOMPARE(v.t.prompts.asked.size(), 1);
    QCOMPARE(v.t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie die Datei: ") +
                                              v.path("a.bmp") +
                                              QStringLiteral(" wirklich löschen?"));
    QVERIFY(v.entries().isEmpty());
    QVERIFY(!QFile::exists(trash("")));
}

// A file gone since it was shown is said to be gone; deleting for good is not offered.
void TestForm1Trash::vanishedFileReported() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
    trashOn(v);
    v.start();
    v.show("a.bmp");
    QFile::remove(v.path("a.bmp"));
    v.button("delete")->click();
    QCOMPARE(v.t.prompts.titles(), QStringList({"Löschen bestätigen", "Löschen nicht möglich"}));
    QCOMPARE(v.t.prompts.asked[1].prompt,
             QStringLiteral("Die Datei: ") + v.path("a.bmp") +
                 QStringLiteral(" kann nicht in den Papierkorb verschoben werden. Die Datei wurde "
                                "nicht gefunden."));
    QCOMPARE(v.pfad(), v.path("a.bmp"));
    QVERIFY(!QFile::exists(trash("info")) || fileEntries(trash("info")).isEmpty());
}

BB_WIDGET_TEST_MAIN(TestForm1Trash, "screen-1024x768.json")
#include "tst_form1_trash.moc"
