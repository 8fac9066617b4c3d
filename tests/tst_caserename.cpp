// SPDX-License-Identifier: GPL-3.0-or-later
// The case-only rename's way through a temporary name, on any file system: the steps are called
// directly, so a case-sensitive test folder does as well as a camera card.

#include "platform/files/namebytes.h"
#include "platform/files/renamesteps.h"
#include "platform/fileservice.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace bb;

namespace {

const QString kPictures = QStringLiteral("*.bmp;*.wmf;*.ico;*.jpg;*.jpeg;*.gif");

[[noreturn]] void dieNow(const QString&) {
    ::raise(SIGKILL);
    ::_exit(3); // not reached
}

} // namespace

class TestCaseRename : public QObject {
    Q_OBJECT

private slots:
    void cutBetweenTheSteps();
    void throughAFreeName();
    void temporaryName_data();
    void temporaryName();
};

// The program dies between the two steps: the photo is still in the file list, under a name
// that says what happened, with its extension.
void TestCaseRename::cutBetweenTheSteps() {
    QTemporaryDir dir;
    writeFile(dir.filePath("IMG_0042.JPG"), "photo");
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        files::setBetweenRenameSteps(dieNow);
        QString stranded;
        files::renameThroughVisibleName(dir.path(), "IMG_0042.JPG", "img_0042.jpg", stranded);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    forgetFolderCache();
    QCOMPARE(listMatches(dir.filePath(kPictures)), QStringList{"IMG_0042 (wird umbenannt).JPG"});
    QCOMPARE(readFile(dir.filePath("IMG_0042 (wird umbenannt).JPG")), QByteArray("photo"));
}

void TestCaseRename::throughAFreeName() {
    QTemporaryDir dir;
    writeFile(dir.filePath("IMG_0042.JPG"), "photo");
    writeFile(dir.filePath("IMG_0042 (wird umbenannt).JPG"), "another");
    QString stranded;
    QCOMPARE(files::renameThroughVisibleName(dir.path(), "IMG_0042.JPG", "img_0042.jpg", stranded),
             0);
    QVERIFY(stranded.isEmpty());
    QCOMPARE(fileEntries(dir.path()),
             (QStringList{"IMG_0042 (wird umbenannt).JPG", "img_0042.jpg"}));
    QCOMPARE(readFile(dir.filePath("img_0042.jpg")), QByteArray("photo"));
    QCOMPARE(readFile(dir.filePath("IMG_0042 (wird umbenannt).JPG")), QByteArray("another"));
}

void TestCaseRename::temporaryName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("photo") << "IMG_0042.JPG" << 1 << "IMG_0042 (wird umbenannt).JPG";
    QTest::newRow("taken once") << "IMG_0042.JPG" << 2 << "IMG_0042 (wird umbenannt 2).JPG";
    QTest::newRow("two dots") << "Urlaub.2002.jpeg" << 1 << "Urlaub.2002 (wird umbenannt).jpeg";
    QTest::newRow("no extension") << "LIESMICH" << 1 << "LIESMICH (wird umbenannt)";
    const QString ext = QStringLiteral(".jpg");
    const QString mark = QStringLiteral(" (wird umbenannt)");
    QTest::newRow("255 bytes") << QString(251, 'a') + ext << 1
                               << QString(255 - 4 - mark.size(), 'a') + mark + ext;
    // Two-byte letters give way whole.
    QTest::newRow("umlauts at the cut")
        << QString(125, QChar(0xE4)) + ext << 1
        << QString((255 - 4 - mark.size()) / 2, QChar(0xE4)) + mark + ext;
    QTest::newRow("a byte that is no text")
        << nameFromBytes("Bild\xe4.jpg") << 1 << nameFromBytes("Bild\xe4 (wird umbenannt).jpg");
}

void TestCaseRename::temporaryName() {
    QFETCH(QString, name);
    QFETCH(int, attempt);
    QFETCH(QString, expected);
    const QString made = files::caseRenameTemporaryName(name, attempt);
    QCOMPARE(made, expected);
    QVERIFY(nameToBytes(made).size() <= 255);
    QVERIFY(listedByPattern(made, kPictures) == listedByPattern(name, kPictures));
}

QTEST_APPLESS_MAIN(TestCaseRename)
#include "tst_caserename.moc"
