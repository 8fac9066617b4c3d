// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usersettings.h"

#include "support/files.h"

#include <QTemporaryDir>
#include <QTest>

using bb::UserSettings;

class TestUserSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pathFollowsXdg();
    void read_data();
    void read();
    void savedAndReadBack();
    void unknownKeysKept();
    void failedSaveLeavesFileAsItWas();
    void trashKey();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestUserSettings::init() {
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("bildbetrachter/bildbetrachter.conf");
    QFile::remove(m_path);
}

void TestUserSettings::pathFollowsXdg() {
    qputenv("XDG_CONFIG_HOME", "/home/anna/.konfig");
    QCOMPARE(UserSettings::defaultPath(), "/home/anna/.konfig/bildbetrachter/bildbetrachter.conf");
    qputenv("XDG_CONFIG_HOME", "relativ"); // not absolute: ignored, as the XDG rules say
    QCOMPARE(UserSettings::defaultPath(),
             QDir::homePath() + "/.config/bildbetrachter/bildbetrachter.conf");
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(UserSettings::defaultPath(),
             QDir::homePath() + "/.config/bildbetrachter/bildbetrachter.conf");
}

void TestUserSettings::read_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": no file at all
    QTest::addColumn<bool>("exifDrehen");
    QTest::addColumn<bool>("weitereFormate");

    QTest::newRow("no file") << QByteArray("<none>") << true << false;
    QTest::newRow("empty file") << QByteArray() << true << false;
    QTest::newRow("both set") << QByteArray("[Anzeige]\nExifDrehen=false\nWeitereFormate=true\n")
                              << false << true;
    QTest::newRow("numbers as flags")
        << QByteArray("[Anzeige]\nExifDrehen=0\nWeitereFormate=1\n") << false << true;
    QTest::newRow("other group only")
        << QByteArray("[Fenster]\nExifDrehen=false\n") << true << false;
    QTest::newRow("not a flag") << QByteArray(
                                       "[Anzeige]\nExifDrehen=vielleicht\nWeitereFormate=ja\n")
                                << true << false;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff[[[\n=\x01\x02", 9) << true << false;
    QTest::newRow("unclosed group")
        << QByteArray("[Anzeige\nWeitereFormate=true\n") << true << false;
}

void TestUserSettings::read() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exifDrehen);
    QFETCH(bool, weitereFormate);
    if (content != "<none>") {
        makeFolder(QFileInfo(m_path).absolutePath());
        writeFile(m_path, content);
    }
    const UserSettings s = UserSettings::load(m_path);
    QCOMPARE(s.exifDrehen(), exifDrehen);
    QCOMPARE(s.weitereFormate(), weitereFormate);
}

void TestUserSettings::savedAndReadBack() {
    UserSettings s;
    s.setExifDrehen(false);
    s.setWeitereFormate(true);
    const bb::FileResult r = s.save(m_path); // the folder is made
    QVERIFY2(r.ok, qPrintable(r.reason));
    const QByteArray text = readFile(m_path);
    QVERIFY2(text.contains("[Anzeige]") && text.contains("ExifDrehen=false") &&
                 text.contains("WeitereFormate=true"),
             text.constData());
    const UserSettings back = UserSettings::load(m_path);
    QCOMPARE(back.exifDrehen(), false);
    QCOMPARE(back.weitereFormate(), true);
    // Nothing but the file itself is left beside it.
    QCOMPARE(fileEntries(QFileInfo(m_path).absolutePath()), QStringList{"bildbetrachter.conf"});
}

void TestUserSettings::unknownKeysKept() {
    makeFolder(QFileInfo(m_path).absolutePath());
    writeFile(m_path, "[Fenster]\nBreite=800\n[Anzeige]\nExifDrehen=false\n");
    UserSettings s = UserSettings::load(m_path);
    s.setWeitereFormate(true);
    QVERIFY(s.save(m_path).ok);
    const UserSettings back = UserSettings::load(m_path);
    QCOMPARE(back.value("Fenster/Breite").toInt(), 800);
    QCOMPARE(back.exifDrehen(), false);
    QCOMPARE(back.weitereFormate(), true);
}

// A folder under the file's name cannot be replaced: the save says so and touches nothing.
void TestUserSettings::failedSaveLeavesFileAsItWas() {
    makeFolder(m_path);
    writeFile(m_path + "/darin.txt", "bleibt");
    UserSettings s;
    s.setWeitereFormate(true);
    const bb::FileResult r = s.save(m_path);
    QVERIFY(!r.ok);
    QVERIFY(!r.reason.isEmpty());
    QCOMPARE(readFile(m_path + "/darin.txt"), QByteArray("bleibt"));
    QCOMPARE(fileEntries(QFileInfo(m_path).absolutePath()), QStringList());
    QDir(m_path).removeRecursively();
}

// Loeschen/Papierkorb: off unless the file says so, written with the others.
void TestUserSettings::trashKey() {
    QCOMPARE(UserSettings::load(m_path).papierkorb(), false);
    makeFolder(QFileInfo(m_path).absolutePath());
    writeFile(m_path, "[Loeschen]\nPapierkorb=true\n");
    UserSettings s = UserSettings::load(m_path);
    QCOMPARE(s.papierkorb(), true);
    QCOMPARE(s.exifDrehen(), true);
    s.setPapierkorb(false);
    QVERIFY(s.save(m_path).ok);
    QVERIFY(readFile(m_path).contains("[Loeschen]\nPapierkorb=false"));
    QCOMPARE(UserSettings::load(m_path).papierkorb(), false);
    QVERIFY(UserSettings().save(m_path).ok);
    QVERIFY(readFile(m_path).contains("Papierkorb=false"));
}

QTEST_APPLESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
