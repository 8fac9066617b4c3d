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

QTEST_APPLESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
