// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appinfo.h"
#include "platform/settingslocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace bb;

class TestSettingsLocation : public QObject {
    Q_OBJECT

private slots:
    void foldersFollowXdg();
    void lookupOrder_data();
    void lookupOrder();
    void startFolder_data();
    void startFolder();
};

void TestSettingsLocation::foldersFollowXdg() {
    qputenv("XDG_CONFIG_HOME", "/home/anna/.config");
    qputenv("XDG_CONFIG_DIRS", "/etc/xdg/firma:/etc/xdg");
    const QStringList folders = settingsConfigFolders();
    QVERIFY2(folders.size() >= 3, qPrintable(folders.join(' ')));
    QCOMPARE(folders.mid(0, 3),
             QStringList({"/home/anna/.config/bildbetrachter", "/etc/xdg/firma/bildbetrachter",
                          "/etc/xdg/bildbetrachter"}));
    // The installation's own folder comes last, and only when XDG does not name it already.
    QVERIFY2(folders.size() <= 4 && folders.last().endsWith("/xdg/bildbetrachter"),
             qPrintable(folders.join(' ')));
    QCOMPARE(folders.count("/etc/xdg/bildbetrachter"), 1);
}

void TestSettingsLocation::lookupOrder_data() {
    QTest::addColumn<QStringList>("present"); // folders below the temporary one holding the file
    QTest::addColumn<QString>("expected");    // "" for none found
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("beside the program first")
        << QStringList{"programm", "home", "system"} << "programm";
    QTest::newRow("then the user's config folder") << QStringList{"home", "system"} << "home";
    QTest::newRow("then the system's") << QStringList{"system"} << "system";
    QTest::newRow("a folder of the name is no file") << QStringList{"home/tolmara.ini/"} << "";
    QTest::newRow("letter case ignored, as beside the program")
        << QStringList{"home/TOLMARA.INI"} << "home";
}

void TestSettingsLocation::lookupOrder() {
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QDir base(dir.path());
    for (const char* name : {"programm", "home", "system"})
        QVERIFY(base.mkpath(name));
    for (QString p : present) {
        if (p.endsWith('/')) {
            QVERIFY(base.mkpath(p));
            continue;
        }
        if (!p.contains('/'))
            p += "/tolmara.ini";
        QFile f(base.filePath(p));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Key=Urlaub\r\n");
    }
    const QString found = findSettingsFile(base.filePath("programm"),
                                           {base.filePath("home"), base.filePath("system")});
    QCOMPARE(found, expected.isEmpty() ? QString() : base.filePath(expected + "/tolmara.ini"));
}

void TestSettingsLocation::startFolder_data() {
    QTest::addColumn<bool>("installed"); // the program lies in the installation's bin folder
    QTest::addColumn<bool>("pictures");  // the user has a pictures folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("built, not installed: its own folder") << false << true << "programm";
    QTest::newRow("installed: the user's pictures") << true << true << "home/Bilder";
    QTest::newRow("installed, no pictures folder: home") << true << false << "home";
}

void TestSettingsLocation::startFolder() {
    QFETCH(bool, installed);
    QFETCH(bool, pictures);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QDir base(dir.path());
    QVERIFY(base.mkpath("programm") && base.mkpath("bin") && base.mkpath("home/.config"));
    // The user's folders as the desktop names them, in German.
    QFile dirs(base.filePath("home/.config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    dirs.close();
    if (pictures)
        QVERIFY(base.mkpath("home/Bilder"));
    qputenv("HOME", QFile::encodeName(base.filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.filePath("home/.config")));
    const QString program = base.filePath("programm");
    QCOMPARE(defaultStartFolder(program, installed ? program : base.filePath("bin")),
             base.filePath(expected));
}

QTEST_APPLESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
