// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/atomicfile.h"
#include "platform/files/filefacts.h"
#include "platform/files/textencoding.h"
#include "support/files.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <sys/stat.h>

using namespace bb;

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void replacesWhole();
    void notCommittedKeepsOld();
    void cannotCreate_data();
    void cannotCreate();
    void fullDiskKeepsOld();
    void neverThroughALink_data();
    void neverThroughALink();
    void linkUnderTheTemporaryName();
    void keepsPermissions();
    void facts();
    void localeText_data();
    void localeText();
};

namespace {

QStringList entries(const QString& folder) {
    // System too, so that a dangling link is seen.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Several blocks and an odd tail, so block edges are crossed.
QByteArray bigContent() {
    QByteArray b;
    for (int i = 0; b.size() < 3 * AtomicFile::kBlockBytes + 17; ++i)
        b += "Zeile " + QByteArray::number(i) + "\t\xc3\xa4\r\n";
    return b;
}

} // namespace

void TestAtomicFile::replacesWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Dateiliste.TXT");
    writeFile(path, "old\r\n");
    const QByteArray content = bigContent();
    {
        AtomicFile f(path);
        QVERIFY(f.open());
        for (qsizetype at = 0; at < content.size(); at += 1000)
            QVERIFY(f.write(content.mid(at, 1000)));
        // Nothing of the new text shows before the commit.
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        QVERIFY(f.commit());
        QVERIFY(!f.failed());
        QCOMPARE(f.path(), path);
    }
    QCOMPARE(readFile(path), content);
    QCOMPARE(entries(dir.path()), QStringList{"Dateiliste.TXT"});
}

void TestAtomicFile::notCommittedKeepsOld() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Dateiliste.TXT");
    writeFile(path, "old\r\n");
    {
        AtomicFile f(path);
        QVERIFY(f.open());
        QVERIFY(f.write(bigContent()));
    }
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{"Dateiliste.TXT"});
}

void TestAtomicFile::cannotCreate_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder gone") << "missing/Dateiliste.TXT"
                                 << "Die Datei wurde nicht gefunden.";
    QTest::newRow("a file where the folder should be") << "plain/Dateiliste.TXT"
                                                       << "Der Ordner wurde nicht gefunden.";
    QTest::newRow("the name is a folder") << "folder"
                                          << "Das ist ein Ordner, keine Datei.";
}

void TestAtomicFile::cannotCreate() {
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "x");
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    AtomicFile f(dir.filePath(relative));
    const bool written = f.open() && f.write("abc") && f.commit();
    QVERIFY(!written);
    QVERIFY(f.failed());
    QCOMPARE(f.failure().reason, reason);
    QCOMPARE(entries(dir.path()), (QStringList{"folder", "plain"}));
}

void TestAtomicFile::fullDiskKeepsOld() {
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    QVERIFY(QDir(dir.path()).mkdir("disk"));
    if (!smalldisk::mount(disk, 64 * 1024))
        QSKIP("this system does not let a test mount a small file system");
    const QString path = disk + "/Dateiliste.TXT";
    writeFile(path, "old\r\n");
    {
        AtomicFile f(path);
        QVERIFY(f.open());
        bool ok = true;
        for (int i = 0; i < 8 && ok; ++i)
            ok = f.write(QByteArray(100 * 1024, 'x'));
        ok = ok && f.commit();
        QVERIFY(!ok);
        QCOMPARE(f.failure().reason, QStringLiteral("Der Datenträger ist voll."));
        // Later writes change nothing.
        QVERIFY(!f.write("y"));
        QVERIFY(!f.commit());
    }
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
    QCOMPARE(entries(disk), QStringList{"Dateiliste.TXT"});
    smalldisk::unmount(disk);
}

void TestAtomicFile::neverThroughALink_data() {
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("plantedAfterOpen");
    QTest::newRow("link to a file") << false << false;
    QTest::newRow("dangling link") << true << false;
    QTest::newRow("link to a file, put there while writing") << false << true;
    QTest::newRow("dangling link, put there while writing") << true << true;
}

// A link under the target's name is neither followed nor replaced: the link and whatever it
// points to stay as they were, and no file appears where it points.
void TestAtomicFile::neverThroughALink() {
    QFETCH(bool, dangling);
    QFETCH(bool, plantedAfterOpen);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    makeFolder(dir.filePath("work"));
    const QString path = dir.filePath("work/Dateiliste.TXT");
    const QString victim = elsewhere.filePath("victim.txt");
    if (!dangling)
        writeFile(victim, "precious\r\n");
    const auto plant = [&] {
        QVERIFY(::symlink(QFile::encodeName(victim).constData(),
                          QFile::encodeName(path).constData()) == 0);
    };
    if (!plantedAfterOpen)
        plant();
    {
        AtomicFile f(path);
        bool written = f.open();
        if (plantedAfterOpen) {
            QVERIFY(written);
            plant();
        }
        written = written && f.write(bigContent()) && f.commit();
        QVERIFY(!written);
        QVERIFY(f.refusedLink());
        QCOMPARE(f.failure().reason, QStringLiteral("Die Datei ist eine Verknüpfung."));
        QCOMPARE(f.path(), path);
    }
    QCOMPARE(QFile::symLinkTarget(path), victim);
    QCOMPARE(entries(dir.filePath("work")), QStringList{"Dateiliste.TXT"});
    if (dangling)
        QVERIFY(entries(elsewhere.path()).isEmpty());
    else
        QCOMPARE(readFile(victim), QByteArray("precious\r\n"));
}

// The temporary file is made new, never opened through what lies under its name: a link
// planted there is passed over for the next name, and what it points to is not written.
void TestAtomicFile::linkUnderTheTemporaryName() {
    QCOMPARE(AtomicFile::kTemporaryOpenFlags & (O_CREAT | O_EXCL | O_NOFOLLOW),
             O_CREAT | O_EXCL | O_NOFOLLOW);
    QTemporaryDir dir;
    const QString path = dir.filePath("Dateiliste.TXT");
    const QString victim = dir.filePath("victim.txt");
    writeFile(victim, "precious");
    QVERIFY(QFile::link(victim, dir.filePath("trap")));
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling trap")));
    AtomicFile f(path);
    f.setTemporaryNames([](const QString&, int attempt) {
        return QStringList{"trap", "dangling trap", "Dateiliste.TXT.neu"}.value(attempt);
    });
    QVERIFY(f.open());
    QVERIFY(f.write("new\r\n"));
    QVERIFY(f.commit());
    QCOMPARE(readFile(path), QByteArray("new\r\n"));
    QCOMPARE(readFile(victim), QByteArray("precious"));
    QCOMPARE(QFile::symLinkTarget(dir.filePath("trap")), victim);
    QCOMPARE(entries(dir.path()),
             (QStringList{"Dateiliste.TXT", "dangling trap", "trap", "victim.txt"}));
}

void TestAtomicFile::keepsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Dateiliste.TXT");
    writeFile(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    AtomicFile f(path);
    QVERIFY(f.open() && f.write("new") && f.commit());
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

void TestAtomicFile::facts() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    writeFile(path, QByteArray(1234, 'a'));
    const time_t then = 1030537805; // 28.08.2002 12:30:05 UTC
    struct timespec times[2] = {{then, 0}, {then, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);

    const FileFacts f = fileFacts(path);
    QVERIFY(f.ok);
    QVERIFY(!f.isFolder);
    QCOMPARE(f.length, qint64(1234));
    QCOMPARE(f.modified, qint64(then));
    // Born just now where the file system keeps it; otherwise never after the last change.
    if (f.birthKnown)
        QVERIFY2(f.created > then, qPrintable(QString::number(f.created)));
    else
        QCOMPARE(f.created, qint64(then));

    const FileFacts folder = fileFacts(dir.path());
    QVERIFY(folder.ok);
    QVERIFY(folder.isFolder);
    QVERIFY(!fileFacts(dir.filePath("missing")).ok);
    QVERIFY(!fileFacts(QString()).ok);
}

void TestAtomicFile::localeText_data() {
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");

    const QString kaese = QString::fromUtf8("K\u00e4se \u65e5.jpg");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << kaese
                           << QByteArray("K\xc3\xa4se \xe6\x97\xa5.jpg") << true;
    // The plain C locale's set holds no letter beyond ASCII; UTF-8 keeps them.
    QTest::newRow("C locale") << QByteArray("ANSI_X3.4-1968") << kaese
                              << QByteArray("K\xc3\xa4se \xe6\x97\xa5.jpg") << true;
    QTest::newRow("no set named") << QByteArray() << kaese
                                  << QByteArray("K\xc3\xa4se \xe6\x97\xa5.jpg") << true;
    QTest::newRow("a set Qt does not know")
        << QByteArray("NO-SUCH-SET") << QString("a.jpg") << QByteArray("a.jpg") << true;
    QTest::newRow("ISO-8859-15") << QByteArray("ISO-8859-15")
                                 << QString::fromUtf8("K\u00e4se \u20ac")
                                 << QByteArray("K\xe4se \xa4") << false;
    QTest::newRow("ISO-8859-15, what it cannot hold")
        << QByteArray("ISO-8859-15") << kaese << QByteArray("K\xe4se \\u65E5.jpg") << false;
    QTest::newRow("ISO-8859-1, Qt's own converter")
        << QByteArray("ISO-8859-1") << QString::fromUtf8("\u00d6l \u65e5")
        << QByteArray("\xd6l \\u65E5") << false;
    QTest::newRow("beyond U+FFFF") << QByteArray("ISO-8859-15") << QString::fromUtf8("a\U0001F600b")
                                   << QByteArray("a\\U0001F600b") << false;
    QTest::newRow("a control's visible symbol")
        << QByteArray("ISO-8859-15") << QString::fromUtf8("a\u2409b") << QByteArray("a\\u2409b")
        << false;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R")
                            << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442 \u00e4")
                            << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4 \\u00E4") << false;
}

// Every line of the listing goes through one encoder: a character one line could not hold
// must not change the lines after it.
void TestAtomicFile::localeText() {
    QFETCH(QByteArray, codeset);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    LocaleTextEncoder encoder(codeset);
    QCOMPARE(encoder.isUtf8(), utf8);
    QByteArray out = "left over";
    encoder.encode(text, out);
    QCOMPARE(out, bytes);
    encoder.encode(QStringLiteral("x.txt\t 1\r\n"), out);
    QCOMPARE(out, QByteArray("x.txt\t 1\r\n"));
    encoder.encode(text, out);
    QCOMPARE(out, bytes);
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
