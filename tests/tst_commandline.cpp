// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"
#include "platform/files/namebytes.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace bb;
using Action = CommandLine::Action;

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void parse_data();
    void parse();
    void platform_data();
    void platform();

private:
    QTemporaryDir m_dir; // holds Bilder/foto.jpg
};

void TestCommandLine::initTestCase() {
    QVERIFY(QDir(m_dir.path()).mkpath("Bilder"));
    QFile f(m_dir.filePath("Bilder/foto.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Names from an old camera card, in Latin-1: no valid UTF-8.
    const QByteArray base = QFile::encodeName(m_dir.path());
    QVERIFY(::mkdir(base + "/Ordner\xfc", 0755) == 0);
    writeRawName(m_dir.path(), "Ordner\xfc/Bild\xe4.jpg", "x");
}

// QTemporaryDir cannot remove names that are no valid UTF-8.
void TestCommandLine::cleanupTestCase() {
    const QByteArray base = QFile::encodeName(m_dir.path());
    QCOMPARE(::unlink(base + "/Ordner\xfc/Bild\xe4.jpg"), 0);
    QCOMPARE(::rmdir(base + "/Ordner\xfc"), 0);
}

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("folder"); // below the temporary folder; "" for none
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // "%1" stands for the temporary folder

    QTest::newRow("nothing") << QStringList() << Action::Run << ""
                             << ""
                             << "";
    QTest::newRow("file: its folder, the file chosen")
        << QStringList{"%1/Bilder/foto.jpg"} << Action::Run << "/Bilder"
        << "foto.jpg"
        << "";
    QTest::newRow("file relative to the working folder")
        << QStringList{"Bilder/../Bilder/foto.jpg"} << Action::Run << "/Bilder"
        << "foto.jpg"
        << "";
    QTest::newRow("file as a file URL, as some file managers give it")
        << QStringList{"file://%1/Bilder/foto.jpg"} << Action::Run << "/Bilder"
        << "foto.jpg"
        << "";
    QTest::newRow("folder") << QStringList{"%1/Bilder/"} << Action::Run << "/Bilder"
                            << ""
                            << "";
    QTest::newRow("a name after -- is a path, even with a dash")
        << QStringList{"--", "Bilder"} << Action::Run << "/Bilder"
        << ""
        << "";
    QTest::newRow("toolkit options are left to the toolkit")
        << QStringList{"-style", "Fusion", "--platform=xcb", "-reverse", "Bilder"} << Action::Run
        << "/Bilder"
        << ""
        << "";
    const QString umlautFolder = nameFromBytes("/Ordner\xfc");
    const QString umlautFile = nameFromBytes("Bild\xe4.jpg");
    QTest::newRow("file whose names are no UTF-8")
        << QStringList{"%1" + umlautFolder + "/" + umlautFile} << Action::Run << umlautFolder
        << umlautFile << "";
    QTest::newRow("the same, relative") << QStringList{umlautFolder.mid(1) + "/" + umlautFile}
                                        << Action::Run << umlautFolder << umlautFile << "";
    QTest::newRow("folder whose name is no UTF-8")
        << QStringList{umlautFolder.mid(1)} << Action::Run << umlautFolder << ""
        << "";
    QTest::newRow("the same as a file URL, its bytes percent-encoded")
        << QStringList{"file://%1/Ordner%FC/Bild%E4.jpg"} << Action::Run << umlautFolder
        << umlautFile << "";
    QTest::newRow("a file URL of another machine")
        << QStringList{"file://fotos/Bilder/foto.jpg"} << Action::Error << ""
        << ""
        << "Bildbetrachter: „file://fotos/Bilder/foto.jpg“ gibt es nicht.";
    QTest::newRow("missing name that is no UTF-8, shown readably")
        << QStringList{nameFromBytes("fehlt\xe4.jpg")} << Action::Error << ""
        << ""
        << "Bildbetrachter: „fehlt\\xE4.jpg“ gibt es nicht.";
    QTest::newRow("missing path") << QStringList{"Bilder/fehlt.jpg"} << Action::Error << ""
                                  << ""
                                  << "Bildbetrachter: „Bilder/fehlt.jpg“ gibt es nicht.";
    QTest::newRow("--help wins over a missing path")
        << QStringList{"fehlt.jpg", "--help"} << Action::Help << ""
        << ""
        << "";
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << ""
                        << ""
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << ""
                               << ""
                               << "";
    QTest::newRow("unknown option") << QStringList{"--vollbild"} << Action::Error << ""
                                    << ""
                                    << "Bildbetrachter: Unbekannte Option „--vollbild“.";
    QTest::newRow("toolkit option without its value")
        << QStringList{"-style"} << Action::Error << ""
        << ""
        << "Bildbetrachter: Der Option -style fehlt ihr Wert.";
    QTest::newRow("two paths") << QStringList{"Bilder", "Bilder/foto.jpg"} << Action::Error << ""
                               << ""
                               << "Bildbetrachter: Bitte nur eine Datei oder einen Ordner angeben.";
}

void TestCommandLine::parse() {
    QFETCH(QStringList, args);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, error);
    for (QString& a : args)
        a.replace(QLatin1String("%1"), m_dir.path());
    const CommandLine c = parseCommandLine(args, m_dir.path());
    QCOMPARE(c.action, action);
    QCOMPARE(c.folder, folder.isEmpty() ? QString() : m_dir.path() + folder);
    QCOMPARE(c.file, file);
    QCOMPARE(c.error, error);
}

void TestCommandLine::platform_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("expected"); // "-" for no display at all

    // Sockets present on this pretend machine: X display 0 and wayland-1 in /run/user/1000.
    QTest::newRow("no display at all") << ""
                                       << ""
                                       << ""
                                       << "-";
    QTest::newRow("local X display") << ""
                                     << ":0"
                                     << ""
                                     << "xcb";
    QTest::newRow("X display whose server is gone") << ""
                                                    << ":7"
                                                    << ""
                                                    << "-";
    QTest::newRow("X display over ssh is trusted") << ""
                                                   << "localhost:10.0"
                                                   << ""
                                                   << "xcb";
    QTest::newRow("Wayland only") << ""
                                  << ""
                                  << "wayland-1"
                                  << "wayland";
    QTest::newRow("Wayland with a gone X display") << ""
                                                   << ":7"
                                                   << "wayland-1"
                                                   << "wayland";
    QTest::newRow("both: the toolkit chooses") << ""
                                               << ":0"
                                               << "wayland-1"
                                               << "";
    QTest::newRow("offscreen needs no display") << "offscreen"
                                                << ""
                                                << ""
                                                << "";
    QTest::newRow("xcb asked, no X") << "xcb"
                                     << ""
                                     << "wayland-1"
                                     << "-";
    QTest::newRow("list with one that works") << "wayland;xcb"
                                              << ":0"
                                              << ""
                                              << "";
}

void TestCommandLine::platform() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, expected);
    const QSet<QString> sockets = {"/tmp/.X11-unix/X0", "/run/user/1000/wayland-1"};
    const DisplayEnvironment env{platform, display, wayland, "/run/user/1000"};
    const auto chosen = platformToUse(env, [&](const QString& p) { return sockets.contains(p); });
    QCOMPARE(chosen.has_value(), expected != QLatin1String("-"));
    if (chosen)
        QCOMPARE(*chosen, expected);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
