// SPDX-License-Identifier: GPL-3.0-or-later
// The Undo of a deletion into the Trash on its own: a real Trash in a temporary data folder, a
// file list, scripted answers, no main window.
#include "support/fakeservices.h"
#include "support/files.h"
#include "ui/trash/trashundo.h"

#include "widgets/filelistbox.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList listed(const bb::FileListBox& files) {
    QStringList names;
    for (int i = 0; i < files.listCount(); ++i)
        names << files.item(i);
    return names;
}

} // namespace

class TestTrashUndo : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    }

    // What Undo does with the file it moved, by what the user answers and what happened since.
    void undo_data() {
        QTest::addColumn<bb::PromptAnswer>("answer");
        QTest::addColumn<QString>("meanwhile"); // "", "taken", "emptied" (the Trash), "elsewhere"
        QTest::addColumn<QString>("failure");   // the reason reported, "" for none
        QTest::addColumn<bool>("back");         // the file stands under its name again
        QTest::addColumn<bool>("kept");         // Undo may take it back still
        QTest::addColumn<QStringList>("listed");

        const QStringList both{"a.jpg", "b.jpg"};
        QTest::newRow("put back") << bb::PromptAnswer::Ok << ""
                                  << "" << true << false << both;
        QTest::newRow("Abbrechen") << bb::PromptAnswer::Cancel << ""
                                   << "" << false << true << QStringList{"b.jpg"};
        QTest::newRow("name taken meanwhile, letter case ignored")
            << bb::PromptAnswer::Ok << "taken"
            << "Eine Datei mit diesem Namen ist bereits vorhanden." << false << true
            << QStringList{"b.jpg"};
        QTest::newRow("gone from the Trash")
            << bb::PromptAnswer::Ok << "emptied"
            << "Die Datei ist nicht mehr im Papierkorb." << false << false << QStringList{"b.jpg"};
        // The list shows another folder: it is not read again.
        QTest::newRow("the list elsewhere") << bb::PromptAnswer::Ok << "elsewhere"
                                            << "" << true << false << QStringList{"c.jpg"};
    }
    void undo() {
        QFETCH(bb::PromptAnswer, answer);
        QFETCH(QString, meanwhile);
        QFETCH(QString, failure);
        QFETCH(bool, back);
        QFETCH(bool, kept);
        QFETCH(QStringList, listed);

        QTemporaryDir dir;
        TestServices t;
        const bb::Services services = t.make(dir.path());
        const QString path = dir.filePath("a.jpg");
        writeFile(path, "Foto");
        writeFile(dir.filePath("b.jpg"));
        bb::FileListBox files;
        bb::TrashUndo trashUndo(services, &files);
        QVERIFY(!trashUndo.canUndo());

        const bb::TrashResult moved = t.fileOps.moveToTrash(path);
        QVERIFY(moved.result.ok);
        trashUndo.trashed(moved.trashed);
        QVERIFY(trashUndo.canUndo());
        files.setFolder(dir.path());
        QCOMPARE(::listed(files), QStringList{"b.jpg"});
        if (meanwhile == "taken")
            writeFile(dir.filePath("A.JPG"), "neu");
        if (meanwhile == "emptied")
            QVERIFY(QFile::remove(moved.trashed.filesPath()));
        QTemporaryDir other;
        if (meanwhile == "elsewhere") {
            writeFile(other.filePath("c.jpg"));
            files.setFolder(other.path());
            writeFile(other.filePath("d.jpg")); // seen only if the list were read again
        }

        t.prompts.answers = {answer};
        trashUndo.undo();
        QCOMPARE(t.prompts.asked[0].title, QStringLiteral("Wiederrufen bestätigen"));
        QCOMPARE(t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie das Löschen von ") + path +
                                                QStringLiteral(" rückgängig machen?"));
        QCOMPARE(t.prompts.asked[0].buttons, bb::PromptButtons::OkCancel);
        if (failure.isEmpty()) {
            QCOMPARE(t.prompts.asked.size(), 1);
        } else {
            QCOMPARE(t.prompts.titles(),
                     QStringList({"Wiederrufen bestätigen", "Wiederrufen nicht möglich"}));
            QCOMPARE(t.prompts.asked[1].prompt,
                     QStringLiteral("Die Datei: ") + path +
                         QStringLiteral(" kann nicht aus dem Papierkorb zurückgeholt werden. ") +
                         failure);
        }
        QCOMPARE(QFile::exists(path), back);
        if (back) {
            QCOMPARE(readFile(path), QByteArray("Foto"));
            QVERIFY(!QFile::exists(moved.trashed.infoPath()));
        }
        QCOMPARE(trashUndo.canUndo(), kept);
        QCOMPARE(::listed(files), listed);
        if (meanwhile == "taken")
            QCOMPARE(readFile(dir.filePath("A.JPG")), QByteArray("neu"));
        if (kept)
            QCOMPARE(readFile(moved.trashed.filesPath()), QByteArray("Foto"));
    }

    // Something newer was done: Undo no longer takes the file back, and asks nothing.
    void forgotten() {
        QTemporaryDir dir;
        TestServices t;
        const bb::Services services = t.make(dir.path());
        writeFile(dir.filePath("a.jpg"));
        bb::FileListBox files;
        bb::TrashUndo trashUndo(services, &files);
        const bb::TrashResult moved = t.fileOps.moveToTrash(dir.filePath("a.jpg"));
        QVERIFY(moved.result.ok);
        trashUndo.trashed(moved.trashed);
        trashUndo.forget();
        QVERIFY(!trashUndo.canUndo());
        trashUndo.undo();
        QVERIFY(t.prompts.asked.isEmpty());
        QVERIFY(QFile::exists(moved.trashed.filesPath()));
    }

private:
    std::unique_ptr<QTemporaryDir> m_data; // $XDG_DATA_HOME, anew for each test
};

QTEST_MAIN(TestTrashUndo)
#include "tst_trashundo.moc"
