// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/trash.h"

#include "platform/files/namebytes.h"
#include "support/files.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using bb::TrashedFile;

class TestTrash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pathEncoded_data();
    void pathEncoded();
    void intoHomeTrash();
    void takenNamesInTrash();
    void restored();
    void restoreRefusesTakenName();
    void linkTrashedItself();
    void volumeTrash_data();
    void volumeTrash();

private:
    // A file's bytes, its name given as by nameFromBytes.
    static QByteArray readRaw(const QString& path) {
        QFile file;
        const int fd = ::open(bb::nameToBytes(path).constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle))
            return "<missing>";
        return file.readAll();
    }
    // The Path= line of a .trashinfo, or "" when the text is not as the Trash wants it.
    static QByteArray pathLine(const QString& info) {
        const QByteArray text = readRaw(info);
        const QRegularExpression shape(
            "^\\[Trash "
            "Info\\]\nPath=([^\n]*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$");
        const QRegularExpressionMatch m = shape.match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
    }

    // Made anew for each test: $XDG_DATA_HOME's parent, and the pictures' folder.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_pictures;
    QTemporaryDir& m_dir() { return *m_pictures; }
    QString m_home; // the home Trash
};

void TestTrash::init() {
    m_data = std::make_unique<QTemporaryDir>();
    m_pictures = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid() && m_pictures->isValid());
    // A data folder that does not exist yet: it is made, never the working folder's ./files.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->filePath("share")));
    m_home = m_data->filePath("share/Trash");
    QCOMPARE(bb::homeTrashFolder(), m_home);
}

void TestTrash::pathEncoded_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/home/anna/Bilder/IMG_0042.jpg")
                           << QByteArray("/home/anna/Bilder/IMG_0042.jpg");
    QTest::newRow("blanks and signs")
        << QByteArray("/a/Urlaub 2002/Strand & Meer #1 100%;x=y?.jpg")
        << QByteArray("/a/Urlaub%202002/Strand%20%26%20Meer%20%231%20100%25%3Bx%3Dy%3F.jpg");
    QTest::newRow("UTF-8") << QByteArray("/a/Grüße.jpg") << QByteArray("/a/Gr%C3%BC%C3%9Fe.jpg");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9/x.jpg") << QByteArray("caf%E9/x.jpg");
    QTest::newRow("line feed") << QByteArray("/a/b\nPath=/etc") << QByteArray("/a/b%0APath%3D/etc");
}

void TestTrash::pathEncoded() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, encoded);
    const QDateTime when(QDate(2002, 8, 28), QTime(14, 30, 5));
    QCOMPARE(bb::trashInfoText(path, when),
             "[Trash Info]\nPath=" + encoded + "\nDeletionDate=2002-08-28T14:30:05\n");
}

void TestTrash::intoHomeTrash() {
    const QByteArray rawName("Strand \xe9t\xe9 100%.jpg"); // Latin-1, as an old camera card
    writeRawName(m_dir().path(), rawName, "Bildbytes");
    const QString path = bb::nameFromBytes(QFile::encodeName(m_dir().path()) + '/' + rawName);

    const bb::TrashResult r = bb::moveFileToTrash(path);
    QVERIFY2(r.result.ok, qPrintable(r.result.reason));
    QCOMPARE(r.trashed.originalPath, path);
    QCOMPARE(r.trashed.trashFolder, m_home);
    QCOMPARE(r.trashed.trashName, bb::nameFromBytes(rawName));
    QVERIFY(fileEntries(m_dir().path()).isEmpty());
    QCOMPARE(readRaw(r.trashed.filesPath()), QByteArray("Bildbytes"));
    const QByteArray real = QFile::encodeName(QDir(m_dir().path()).canonicalPath());
    QCOMPARE(pathLine(r.trashed.infoPath()),
             real.toPercentEncoding("/") + "/Strand%20%E9t%E9%20100%25.jpg");
    // The Trash is the user's alone.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(m_home).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    // QTemporaryDir cannot remove names that are no text.
    ::unlink(bb::nameToBytes(r.trashed.filesPath()).constData());
    ::unlink(bb::nameToBytes(r.trashed.infoPath()).constData());
}

// A name the Trash holds gets the next free one; a file in files/ without its .trashinfo (left by
// a program that died) counts as taken too, and the .trashinfo tried for it goes again.
void TestTrash::takenNamesInTrash() {
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        writeFile(m_dir().filePath("Urlaub.jpg"), QByteArray::number(i));
        const bb::TrashResult r = bb::moveFileToTrash(m_dir().filePath("Urlaub.jpg"));
        QVERIFY2(r.result.ok, qPrintable(r.result.reason));
        names << r.trashed.trashName;
    }
    writeFile(m_home + "/files/Urlaub.3.jpg", "verwaist");
    writeFile(m_dir().filePath("Urlaub.jpg"), "2");
    const bb::TrashResult r = bb::moveFileToTrash(m_dir().filePath("Urlaub.jpg"));
    QVERIFY(r.result.ok);
    names << r.trashed.trashName;
    QCOMPARE(names, QStringList({"Urlaub.jpg", "Urlaub.2.jpg", "Urlaub.4.jpg"}));
    QCOMPARE(readFile(m_home + "/files/Urlaub.2.jpg"), QByteArray("1"));
    QCOMPARE(readFile(m_home + "/files/Urlaub.3.jpg"), QByteArray("verwaist"));
    QCOMPARE(
        fileEntries(m_home + "/info"),
        QStringList({"Urlaub.2.jpg.trashinfo", "Urlaub.4.jpg.trashinfo", "Urlaub.jpg.trashinfo"}));

    // A name too long for its .trashinfo is shortened, keeping the extension.
    const QString longName = QString(250, QLatin1Char('a')) + ".jpg";
    writeFile(m_dir().filePath(longName));
    const bb::TrashResult cut = bb::moveFileToTrash(m_dir().filePath(longName));
    QVERIFY2(cut.result.ok, qPrintable(cut.result.reason));
    QCOMPARE(cut.trashed.trashName, QString(241, QLatin1Char('a')) + ".jpg");
}

void TestTrash::restored() {
    writeFile(m_dir().filePath("IMG_0042.JPG"), "Bildbytes");
    const bb::TrashResult r = bb::moveFileToTrash(m_dir().filePath("IMG_0042.JPG"));
    QVERIFY(r.result.ok);
    QVERIFY(!bb::fileExists(m_dir().filePath("IMG_0042.JPG")));
    const bb::FileResult back = bb::restoreFromTrash(r.trashed);
    QVERIFY2(back.ok, qPrintable(back.reason));
    QCOMPARE(readFile(m_dir().filePath("IMG_0042.JPG")), QByteArray("Bildbytes"));
    QVERIFY(bb::fileExists(m_dir().filePath("IMG_0042.JPG")));
    QVERIFY(fileEntries(m_home + "/files").isEmpty());
    QVERIFY(fileEntries(m_home + "/info").isEmpty());
    // Once more: it is no longer in the Trash.
    const bb::FileResult again = bb::restoreFromTrash(r.trashed);
    QVERIFY(!again.ok);
    QCOMPARE(again.reason, QStringLiteral("Die Datei ist nicht mehr im Papierkorb."));
    QCOMPARE(readFile(m_dir().filePath("IMG_0042.JPG")), QByteArray("Bildbytes"));
}

void TestTrash::restoreRefusesTakenName() {
    writeFile(m_dir().filePath("a.jpg"), "alt");
    const bb::TrashResult r = bb::moveFileToTrash(m_dir().filePath("a.jpg"));
    QVERIFY(r.result.ok);
    writeFile(m_dir().filePath("A.JPG"), "neu"); // taken, letter case ignored
    const bb::FileResult back = bb::restoreFromTrash(r.trashed);
    QVERIFY(!back.ok);
    QVERIFY(back.alreadyExists);
    QCOMPARE(readFile(m_dir().filePath("A.JPG")), QByteArray("neu"));
    QCOMPARE(readFile(r.trashed.filesPath()), QByteArray("alt"));
    QVERIFY(QFile::exists(r.trashed.infoPath()));
    QFile::remove(m_dir().filePath("A.JPG"));
    QVERIFY(bb::restoreFromTrash(r.trashed).ok);
    QCOMPARE(readFile(m_dir().filePath("a.jpg")), QByteArray("alt"));
}

// A link goes into the Trash as a link; what it leads to stays, and the folder's names know it.
void TestTrash::linkTrashedItself() {
    makeFolder(m_dir().filePath("echt"));
    writeFile(m_dir().filePath("echt/foto.jpg"), "Foto");
    QVERIFY(QFile::link(m_dir().filePath("echt/foto.jpg"), m_dir().filePath("foto.jpg")));
    QVERIFY(bb::fileExists(m_dir().filePath("foto.jpg")));
    const bb::TrashResult r = bb::moveFileToTrash(m_dir().filePath("foto.jpg"));
    QVERIFY2(r.result.ok, qPrintable(r.result.reason));
    QVERIFY(!bb::fileExists(m_dir().filePath("foto.jpg")));
    QCOMPARE(readFile(m_dir().filePath("echt/foto.jpg")), QByteArray("Foto"));
    QCOMPARE(QFileInfo(r.trashed.filesPath()).symLinkTarget(), m_dir().filePath("echt/foto.jpg"));
    QVERIFY(bb::restoreFromTrash(r.trashed).ok);
    QVERIFY(bb::fileExists(m_dir().filePath("foto.jpg")));
}

void TestTrash::volumeTrash_data() {
    QTest::addColumn<QString>("prepare"); // what the volume holds before
    // The Trash taken, relative to the volume; "" for none, "-" when the file cannot go at all.
    QTest::addColumn<QString>("trash");
    const QString uid = QString::number(::getuid());
    QTest::newRow("made on the volume") << ""
                                        << ".Trash-" + uid;
    QTest::newRow("administrator's .Trash") << "sticky .Trash"
                                            << ".Trash/" + uid;
    QTest::newRow(".Trash without sticky bit") << "plain .Trash"
                                               << ".Trash-" + uid;
    QTest::newRow("no Trash can be made") << "file .Trash-" + uid << "";
    QTest::newRow(".Trash-UID a link") << "link .Trash-" + uid << "";
    QTest::newRow("read-only card") << "read-only"
                                    << "-";
}

// A file on another volume goes into that volume's Trash, its Path= relative to the volume.
void TestTrash::volumeTrash() {
    QFETCH(QString, prepare);
    QFETCH(QString, trash);
    const QString volume = m_dir().filePath("karte");
    makeFolder(volume);
    if (!smalldisk::mount(volume, 1 << 20))
        QSKIP("no mount namespace here");
    smalldisk::Unmount unmount(volume);
    const QString uid = QString::number(::getuid());
    if (prepare.startsWith("sticky") || prepare.startsWith("plain")) {
        makeFolder(volume + "/.Trash");
        QVERIFY(::chmod(QFile::encodeName(volume + "/.Trash").constData(),
                        prepare.startsWith("sticky") ? 01777 : 0777) == 0);
    } else if (prepare.startsWith("file")) {
        writeFile(volume + "/.Trash-" + uid, "kein Ordner");
    } else if (prepare.startsWith("link")) {
        makeFolder(m_dir().filePath("anderswo"));
        QVERIFY(QFile::link(m_dir().filePath("anderswo"), volume + "/.Trash-" + uid));
    }
    makeFolder(volume + "/DCIM");
    writeFile(volume + "/DCIM/IMG_0001.JPG", "Foto");

    if (prepare == "read-only")
        QVERIFY(smalldisk::remountReadOnly(volume));

    const bb::TrashResult r = bb::moveFileToTrash(volume + "/DCIM/IMG_0001.JPG");
    if (trash.isEmpty() || trash == "-") {
        QVERIFY(!r.result.ok);
        QCOMPARE(r.noTrash, trash.isEmpty());
        QCOMPARE(readFile(volume + "/DCIM/IMG_0001.JPG"), QByteArray("Foto"));
        QVERIFY(fileEntries(m_dir().filePath("anderswo")).isEmpty());
        return;
    }
    QVERIFY2(r.result.ok, qPrintable(r.result.reason));
    QCOMPARE(r.trashed.trashFolder, volume + "/" + trash);
    QCOMPARE(readFile(volume + "/" + trash + "/files/IMG_0001.JPG"), QByteArray("Foto"));
    QCOMPARE(pathLine(r.trashed.infoPath()), QByteArray("DCIM/IMG_0001.JPG"));
    QVERIFY(!QFile::exists(m_home)); // the home Trash was not touched
    QVERIFY(bb::restoreFromTrash(r.trashed).ok);
    QCOMPARE(readFile(volume + "/DCIM/IMG_0001.JPG"), QByteArray("Foto"));
}

QTEST_APPLESS_MAIN(TestTrash)
#include "tst_trash.moc"
