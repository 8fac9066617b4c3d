// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsreader.h"

#include "platform/filereaders.h"
#include "platform/fileservice.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using bb::parseSettings;
using bb::SettingsOutcome;

namespace {

QByteArray bytes(const char* text, int size = -1) {
    return size < 0 ? QByteArray(text) : QByteArray(text, size);
}

QString describe(const SettingsOutcome& out) {
    return QStringLiteral("failed=%1 error=%2 line=%3")
        .arg(out.failed)
        .arg(out.errorNumber)
        .arg(out.failedLine);
}

// The reading of the file as the window does it: the platform reads, the reader parses.
SettingsOutcome readSettings(const QString& path) {
    return bb::parseSettingsFile(bb::readSmallFile(path, bb::kMaxSettingsFileBytes));
}

// Descriptors of this process that lead to `path`.
int openDescriptorsOf(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        count += QFileInfo(fds.filePath(fd)).symLinkTarget() == target;
    return count;
}

} // namespace

class TestSettingsReader : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void panel_data();
    void panel();
    void keyButton_data();
    void keyButton();
    void atMostTwelveKeys();
    void lineEnds_data();
    void lineEnds();
    void encodings_data();
    void encodings();
    void printerFont_data();
    void printerFont();
    void strictSizeEndsReading_data();
    void strictSizeEndsReading();
    void existence();
    void readFile();
    void readFailures();
    void repeatedReadingFindsFileClosed();
    void controlCharactersStayVisible();
    void binaryFile();
    void longLine();
    void manyLines();
    void texts();
};

void TestSettingsReader::workedExample() {
    const SettingsOutcome out = parseSettings("Debug=1\r\nKey=Urlaub\r\nKey=Geburtstag\r\n"
                                              "Windowsize=1024 x 768\r\n'Kommentar\r\n");
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QVERIFY(out.debugShown);
    QCOMPARE(out.panelAppend, QStringLiteral(" 1 Debug:  1\r\n"
                                             " 2 Taste Nr.  0: Urlaub\r\n"
                                             " 3 Taste Nr.  1: Geburtstag\r\n"
                                             " 4 Windowsize:  1024/ 768 4 Windowsize=1024 x 768\r\n"
                                             " 5 'Kommentar\r\n"));
    QCOMPARE(out.keys.size(), 2);
    QCOMPARE(out.keys[0].index, 0);
    QCOMPARE(out.keys[0].tag, QStringLiteral("Urlaub"));
    QCOMPARE(out.keys[0].caption, QStringLiteral("Urlaub"));
    QCOMPARE(out.keys[0].tooltip, QStringLiteral("Fügt den Text \"Urlaub\" an den Dateinamen an"));
    QCOMPARE(out.keys[1].index, 1);
    QCOMPARE(out.keys[1].tag, QStringLiteral("Geburtstag"));
    QCOMPARE(out.keys[1].caption, QStringLiteral("Gebur."));
    QCOMPARE(out.keys[1].tooltip,
             QStringLiteral("Fügt den Text \"Geburtstag\" an den Dateinamen an"));
    QVERIFY(!out.printerFontName);
    QVERIFY(!out.printerFontSize);
}

void TestSettingsReader::panel_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("keys");

    QTest::newRow("empty file") << QByteArray() << QString() << false << 0;
    QTest::newRow("blank before the key text")
        << bytes(" Debug=1\r\n Key=A\r\n Windowsize=1 x 2\r\n") << QString() << false << 0;
    QTest::newRow("other letter case")
        << bytes("debug=1\r\nKEY=A\r\nkey=B\r\nwindowsize=1 x 2\r\nPR_SIZE=x\r\n") << QString()
        << false << 0;
    QTest::newRow("commented key")
        << bytes("Debug=1\r\n'Key=Urlaub\r\n")
        << QStringLiteral(" 1 Debug:  1\r\n 2 'Key=Urlaub\r\n") << true << 0;
    QTest::newRow("Debug=1 on line 3")
        << bytes("Key=A\r\n'vorher\r\nDebug=1\r\nKey=B\r\n\r\nirgendwas\r\n")
        << QStringLiteral(" 3 Debug:  1\r\n 4 Taste Nr.  1: B\r\n 5 \r\n 6 irgendwas\r\n") << true
        << 2;
    QTest::newRow("Debug=1 is a prefix test")
        << bytes("Debug=10\r\n") << QStringLiteral(" 1 Debug:  1\r\n") << true << 0;
    QTest::newRow("Debug=0") << bytes("Debug=0\r\nKey=A\r\n") << QString() << false << 1;
    QTest::newRow("panel at once without debug mode")
        << bytes("Windowsize=1280 x 1024\r\n"
                 "Startimage=bild.jpg\r\n"
                 "Datapath=C:\\Daten\r\n"
                 "Datafile=daten.dat\r\n"
                 "Dataextension=.dat\r\n"
                 "Logpath=C:\\Log\r\n"
                 "Refresh=30\r\n")
        << QStringLiteral(" 1 Windowsize:  1280/ 1024 2 Startimage: bild.jpg 3 DatenPfad: C:\\Daten"
                          " 4 Datendatei: daten.dat 5 Dateierweiterung: .dat 6 Logpath: C:\\Log"
                          " 7 Refresh:  30")
        << false << 0;
    QTest::newRow("panel at once, then debug echo")
        << bytes("Debug=1\r\nRefresh=2.5s\r\nStartimage=a.gif\r\n")
        << QStringLiteral(" 1 Debug:  1\r\n 2 Refresh:  2.5 2 Refresh=2.5s\r\n"
                          " 3 Startimage: a.gif 3 Startimage=a.gif\r\n")
        << true << 0;
    QTest::newRow("Windowsize followed by any character")
        << bytes("WindowsizeX1280 xx1024\r\n") << QStringLiteral(" 1 Windowsize:  1280/ 1024")
        << false << 0;
    QTest::newRow("Windowsize reads fixed positions")
        << bytes("Windowsize=800 x 600\r\n") << QStringLiteral(" 1 Windowsize:  800/ 0") << false
        << 0;
    QTest::newRow("numbers that are not numbers read as 0")
        << bytes("Windowsize=\r\nRefresh=abc\r\n")
        << QStringLiteral(" 1 Windowsize:  0/ 0 2 Refresh:  0") << false << 0;
    QTest::newRow("value positions")
        << bytes("Startimage=123456789012345678901234567890XYZ\r\n")
        << QStringLiteral(" 1 Startimage: 123456789012345678901234567890") << false << 0;
    QTest::newRow("echo-only keys")
        << bytes("Debug=1\r\nAutoprint=1\r\nAutoexport=1\r\nAutodelete=1\r\nAutoexport=0\r\n"
                 "Autodelete=0\r\nAutoexport=1 ja\r\nMailrefresh=15\r\nMailrefresh=x\r\n")
        << QStringLiteral(" 1 Debug:  1\r\n 2 Autoprint eingeschaltet\r\n"
                          " 3 Autoexport eingeschaltet\r\n 4 Autodelete eingeschaltet\r\n"
                          " 5 Autoexport=0\r\n 6 Autodelete=0\r\n 7 Autoexport eingeschaltet\r\n"
                          " 8 Mailrefresh =  15\r\n 9 Mailrefresh =  0\r\n")
        << true << 0;
    QTest::newRow("printer keys echo their line")
        << bytes("Debug=1\r\npr_font=Arial\r\npr_size=10\r\n")
        << QStringLiteral(" 1 Debug:  1\r\n 2 pr_font=Arial\r\n 3 pr_size=10\r\n") << true << 0;
    QTest::newRow("empty lines count") << bytes("\r\n\r\nDebug=1\r\n\r\n")
                                       << QStringLiteral(" 3 Debug:  1\r\n 4 \r\n") << true << 0;
}

void TestSettingsReader::panel() {
    QFETCH(QByteArray, content);
    QFETCH(QString, panel);
    QFETCH(bool, shown);
    QFETCH(int, keys);

    const SettingsOutcome out = parseSettings(content);
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QCOMPARE(out.panelAppend, panel);
    QCOMPARE(out.debugShown, shown);
    QCOMPARE(out.keys.size(), keys);
}

void TestSettingsReader::keyButton_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");

    QTest::newRow("6 characters shown whole") << bytes("Key=Urlaub") << "Urlaub"
                                              << "Urlaub";
    QTest::newRow("7 characters shortened") << bytes("Key=Ostsee1") << "Ostsee1"
                                            << "Ostse.";
    QTest::newRow("empty value") << bytes("Key=") << ""
                                 << "";
    QTest::newRow("blanks kept") << bytes("Key= 2024 x") << " 2024 x"
                                 << " 2024.";
    QTest::newRow("at most 30 characters")
        << bytes("Key=123456789012345678901234567890abc") << "123456789012345678901234567890"
        << "12345.";
    QTest::newRow("umlauts") << bytes("Key=Bäume") << QStringLiteral("Bäume")
                             << QStringLiteral("Bäume");
    QTest::newRow("value ends at a NUL") << bytes("Key=Ur\0laub", 11) << "Ur"
                                         << "Ur";
    QTest::newRow("value ends at a tab") << bytes("Key=Urlaub\t' Ferien") << "Urlaub"
                                         << "Urlaub";
    QTest::newRow("no half surrogate pair") << QStringLiteral("Key=abcd\U0001F600xyz").toUtf8()
                                            << QStringLiteral("abcd\U0001F600xyz") << "abcd.";
}

void TestSettingsReader::keyButton() {
    QFETCH(QByteArray, line);
    QFETCH(QString, tag);
    QFETCH(QString, caption);

    const SettingsOutcome out = parseSettings(line);
    QCOMPARE(out.keys.size(), 1);
    QCOMPARE(out.keys[0].tag, tag);
    QCOMPARE(out.keys[0].caption, caption);
    QCOMPARE(out.keys[0].tooltip, "Fügt den Text \"" + tag + "\" an den Dateinamen an");
}

void TestSettingsReader::atMostTwelveKeys() {
    QByteArray content("Debug=1\r\n");
    for (int i = 1; i <= 13; ++i)
        content += "Key=K" + QByteArray::number(i) + "\r\n";
    const SettingsOutcome out = parseSettings(content);
    QCOMPARE(out.keys.size(), 12);
    QCOMPARE(out.keys.last().index, 11);
    QCOMPARE(out.keys.last().tag, QStringLiteral("K12"));
    QVERIFY2(out.panelAppend.endsWith(" 13 Taste Nr.  11: K12\r\n 14 Key=K13\r\n"),
             qPrintable(out.panelAppend.right(60)));
}

void TestSettingsReader::lineEnds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("panel");

    const QString three = QStringLiteral(" 1 Debug:  1\r\n 2 Taste Nr.  0: A\r\n 3 x\r\n");
    QTest::newRow("CR LF") << bytes("Debug=1\r\nKey=A\r\nx\r\n") << three;
    QTest::newRow("LF") << bytes("Debug=1\nKey=A\nx\n") << three;
    QTest::newRow("CR") << bytes("Debug=1\rKey=A\rx\r") << three;
    QTest::newRow("mixed") << bytes("Debug=1\nKey=A\rx\r\n") << three;
    QTest::newRow("no end after the last line") << bytes("Debug=1\r\nKey=A\r\nx") << three;
    QTest::newRow("empty last line")
        << bytes("Debug=1\r\n\r\n") << QStringLiteral(" 1 Debug:  1\r\n 2 \r\n");
    QTest::newRow("LF CR is two line ends")
        << bytes("Debug=1\n\rx") << QStringLiteral(" 1 Debug:  1\r\n 2 \r\n 3 x\r\n");
    QTest::newRow("only a line end") << bytes("\r\n") << QString();
}

void TestSettingsReader::lineEnds() {
    QFETCH(QByteArray, content);
    QFETCH(QString, panel);

    const SettingsOutcome out = parseSettings(content);
    QCOMPARE(out.panelAppend, panel);
    // The key value must not keep a stray CR or LF.
    if (!out.keys.isEmpty())
        QCOMPARE(out.keys[0].tag, QStringLiteral("A"));
}

void TestSettingsReader::encodings_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("tags");

    QTest::newRow("UTF-8") << bytes("Key=Gr\xc3\xbc\xc3\x9f\x65") << QStringList{"Grüße"};
    QTest::newRow("UTF-8 with byte order mark")
        << bytes("\xef\xbb\xbfKey=M\xc3\xbcll") << QStringList{"Müll"};
    QTest::newRow("Windows-1252 umlauts") << bytes("Key=Gr\xfc\xdf\x65") << QStringList{"Grüße"};
    QTest::newRow("Windows-1252 euro and quotes")
        << bytes("Key=\x80 \x84x\x93") << QStringList{"€ „x“"};
    QTest::newRow("Windows-1252 byte only in a later line")
        << bytes("Key=M\xe4rz\r\nKey=\xc4pfel") << QStringList{"März", "Äpfel"};
    QTest::newRow("UTF-16 LE with byte order mark")
        << QByteArray("\xff\xfe", 2) + QByteArray("K\0e\0y\0=\0\xe4\0", 10) << QStringList{"ä"};
    QTest::newRow("UTF-16 BE with byte order mark")
        << QByteArray("\xfe\xff", 2) + QByteArray("\0K\0e\0y\0=\0\xe4", 10) << QStringList{"ä"};
}

void TestSettingsReader::encodings() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, tags);

    const SettingsOutcome out = parseSettings(content);
    QStringList read;
    for (const bb::KeyButtonSetting& k : out.keys)
        read.append(k.tag);
    QCOMPARE(read, tags);
}

void TestSettingsReader::printerFont_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");

    QTest::newRow("name and size") << bytes("pr_font=Arial\r\npr_size=12\r\n") << "Arial" << 12.0;
    QTest::newRow("name of at most 20 characters, size with blanks")
        << bytes("pr_font=Times New Roman Extra Bold\r\npr_size= 8 \r\n") << "Times New Roman Extr"
        << 8.0;
    QTest::newRow("fraction") << bytes("pr_size=10.5") << QString() << 10.5;
    QTest::newRow("single precision") << bytes("pr_size=0.1") << QString() << double(float(0.1));
    QTest::newRow("the later line wins")
        << bytes("pr_font=Arial\r\npr_font=Courier\r\npr_size=9\r\npr_size=11") << "Courier"
        << 11.0;
    QTest::newRow("name ends at a NUL") << bytes("pr_font=Ari\0al", 14) << "Ari" << 0.0;
}

void TestSettingsReader::printerFont() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(double, size);

    const SettingsOutcome out = parseSettings(content);
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QCOMPARE(out.printerFontName.has_value(), !name.isEmpty());
    if (out.printerFontName)
        QCOMPARE(*out.printerFontName, name);
    QCOMPARE(out.printerFontSize.has_value(), size != 0.0);
    if (out.printerFontSize)
        QCOMPARE(*out.printerFontSize, size);
}

void TestSettingsReader::strictSizeEndsReading_data() {
    QTest::addColumn<QByteArray>("sizeLine");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("description");

    const QString mismatch = QStringLiteral("Typen unverträglich");
    QTest::newRow("empty") << bytes("pr_size=") << 13 << mismatch;
    QTest::newRow("only blanks") << bytes("pr_size=   ") << 13 << mismatch;
    QTest::newRow("unit after the number") << bytes("pr_size=12pt") << 13 << mismatch;
    QTest::newRow("word") << bytes("pr_size=gross") << 13 << mismatch;
    QTest::newRow("NUL after the number") << bytes("pr_size=12\0", 11) << 13 << mismatch;
    QTest::newRow("beyond single precision")
        << bytes("pr_size=1e39") << 6 << QStringLiteral("Überlauf");
}

void TestSettingsReader::strictSizeEndsReading() {
    QFETCH(QByteArray, sizeLine);
    QFETCH(int, error);
    QFETCH(QString, description);

    const SettingsOutcome out = parseSettings("Debug=1\r\nKey=A\r\npr_font=Arial\r\nRefresh=5\r\n" +
                                              sizeLine + "\r\nKey=B\r\nDatafile=x\r\n");
    QVERIFY(out.failed);
    QCOMPARE(out.errorNumber, error);
    QCOMPARE(out.errorDescription, description);
    QCOMPARE(out.failedLine, 5);
    // What the lines before did stays; nothing of the failing line or after it.
    QCOMPARE(out.panelAppend, QStringLiteral(" 1 Debug:  1\r\n 2 Taste Nr.  0: A\r\n"
                                             " 3 pr_font=Arial\r\n 4 Refresh:  5 4 Refresh=5\r\n"));
    QCOMPARE(out.keys.size(), 1);
    QCOMPARE(out.printerFontName.value_or(QString()), QStringLiteral("Arial"));
    QVERIFY(!out.printerFontSize);
}

void TestSettingsReader::existence() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = bb::settingsFilePath(dir.path());
    QCOMPARE(path, dir.path() + QStringLiteral("/tolmara.ini"));
    QVERIFY(!bb::fileExists(path));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tolmara.ini")));
    QVERIFY2(!bb::fileExists(path), "a folder is no settings file");
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("tolmara.ini")));

    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nirgends")), path));
    QVERIFY2(!bb::fileExists(path), "a dangling link is no settings file");
    writeFile(dir.filePath(QStringLiteral("nirgends")), "Key=A");
    bb::forgetFolderCache();
    QVERIFY2(bb::fileExists(path), "a link to a file counts");

    writeFile(dir.filePath(QStringLiteral(".tolmara.ini")), "Key=A");
    QVERIFY2(!bb::fileExists(dir.filePath(QStringLiteral(".tolmara.ini"))),
             "a hidden file counts as missing");
}

void TestSettingsReader::readFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("tolmara.ini")), "Key=Urlaub\r\n");
    SettingsOutcome out = readSettings(bb::settingsFilePath(dir.path()));
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QCOMPARE(out.keys.size(), 1);
    QCOMPARE(out.keys[0].tag, QStringLiteral("Urlaub"));

    // The existence test ignores letter case, so the reading must find the same file.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    writeFile(other.filePath(QStringLiteral("Tolmara.INI")), "Key=Ferien\r\n");
    const QString path = bb::settingsFilePath(other.path());
    QVERIFY(bb::fileExists(path));
    out = readSettings(path);
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QCOMPARE(out.keys.size(), 1);
    QCOMPARE(out.keys[0].tag, QStringLiteral("Ferien"));

    writeFile(path + QStringLiteral(".leer"), QByteArray());
    out = readSettings(path + QStringLiteral(".leer"));
    QVERIFY2(!out.failed, qPrintable(describe(out)));
    QVERIFY(out.keys.isEmpty());
    QVERIFY(out.panelAppend.isEmpty());
    QVERIFY(!out.debugShown);
}

void TestSettingsReader::readFailures() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    struct Case {
        const char* what;
        QString path;
        int error;
        QString description;
    };
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    QVERIFY(QDir().mkdir(folder));
    const QString dangling = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("fehlt")), dangling));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("gross.ini"));
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(bb::kMaxSettingsFileBytes + 1)); // sparse: costs no disk
    }
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("fehlt.ini")), 53,
         QStringLiteral("Datei nicht gefunden")},
        {"dangling link", dangling, 53, QStringLiteral("Datei nicht gefunden")},
        {"folder", folder, 75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")},
        {"pipe (would block on open)", fifo, 75,
         QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")},
        {"too large", huge, 7, QStringLiteral("Nicht genügend Speicher")},
    };
    for (const Case& c : cases) {
        const SettingsOutcome out = readSettings(c.path);
        QVERIFY2(out.failed, c.what);
        QVERIFY2(out.errorNumber == c.error,
                 qPrintable(QString::fromLatin1(c.what) + ": " + describe(out)));
        QCOMPARE(out.errorDescription, c.description);
        QCOMPARE(out.failedLine, 0);
        QVERIFY(out.keys.isEmpty());
    }
}

void TestSettingsReader::repeatedReadingFindsFileClosed() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = bb::settingsFilePath(dir.path());
    writeFile(path, "Key=A\r\npr_size=gross\r\n");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const SettingsOutcome out = readSettings(path);
        QCOMPARE(out.errorNumber, 13);
        QCOMPARE(out.failedLine, 2);
        QCOMPARE(out.keys.size(), 1);
        QCOMPARE(openDescriptorsOf(path), 0);
    }
}

void TestSettingsReader::controlCharactersStayVisible() {
    const SettingsOutcome out =
        parseSettings(bytes("Datapath=C:\\a\0b\x01\r\nDebug=1\r\n'x\0y\x7f\tz\r\n", 36));
    QCOMPARE(out.panelAppend, QStringLiteral(" 1 DatenPfad: C:\\a\u2400b\u2401"
                                             " 2 Debug:  1\r\n 3 'x\u2400y\u2421\tz\r\n"));
}

void TestSettingsReader::binaryFile() {
    // Fixed seed: the same bytes on every run.
    QRandomGenerator random(20020101);
    QByteArray junk(256 * 1024, Qt::Uninitialized);
    for (char& b : junk)
        b = char(random.bounded(256));
    const SettingsOutcome out = parseSettings("Debug=1\r\n" + junk);
    QVERIFY(out.debugShown);
    for (const QChar c : out.panelAppend) {
        const bool allowed = c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
                             c == QLatin1Char('\t') || c.category() != QChar::Other_Control;
        QVERIFY2(allowed, qPrintable(QString::number(c.unicode(), 16)));
    }
    for (const bb::KeyButtonSetting& k : out.keys) {
        for (const QChar c : k.tag)
            QVERIFY(c.category() != QChar::Other_Control);
    }
}

void TestSettingsReader::longLine() {
    const QByteArray line(10 * 1024 * 1024, 'x');
    SettingsOutcome out = parseSettings("Debug=1\r\n" + line + "\r\nKey=A\r\n");
    QCOMPARE(out.panelAppend, QStringLiteral(" 1 Debug:  1\r\n 2 ") +
                                  QString(bb::kMaxEchoedLineChars, QLatin1Char('x')) +
                                  QStringLiteral("\u2026\r\n 3 Taste Nr.  0: A\r\n"));

    out = parseSettings("Key=" + line);
    QCOMPARE(out.keys.size(), 1);
    QCOMPARE(out.keys[0].tag, QString(30, QLatin1Char('x')));
    QVERIFY(out.panelAppend.isEmpty());
}

void TestSettingsReader::manyLines() {
    QByteArray content("Debug=1\r\n");
    for (int i = 2; i <= 100000; ++i)
        content += (i % 3 == 0 ? "Refresh=" : "'Zeile ") + QByteArray::number(i) + "\r\n";
    const SettingsOutcome out = parseSettings(content);
    QCOMPARE(out.panelAppend.count(QLatin1String("\r\n")), 100000);
    QVERIFY(out.panelAppend.endsWith(" 99999 Refresh:  99999 99999 Refresh=99999\r\n"
                                     " 100000 'Zeile 100000\r\n"));
}

void TestSettingsReader::texts() {
    QCOMPARE(bb::debugPanelInitialText(), QStringLiteral("Debuginformationen\r\n"));
    QCOMPARE(bb::missingSettingsTitle(), QStringLiteral("Datei nicht gefunden"));
    QCOMPARE(bb::missingSettingsPrompt(QStringLiteral("/opt/bild")),
             QStringLiteral("Keine Voreinstellungsdatei 'tolmara.ini' in Verzeichnis '/opt/bild' "
                            "gefunden"));
}

QTEST_APPLESS_MAIN(TestSettingsReader)
#include "tst_settingsreader.moc"
