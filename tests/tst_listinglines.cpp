// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listinglines.h"
#include "platform/files/namebytes.h"

#include <QTest>

using namespace bb;

class TestListingLines : public QObject {
    Q_OBJECT

private slots:
    void fileLine_data();
    void fileLine();
    void folderLine_data();
    void folderLine();
    void zeitstempel_data();
    void zeitstempel();
    void progress();
    void skippedName_data();
    void skippedName();
};

void TestListingLines::fileLine_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("root picture")
        << "jpg"
        << "IMG_0042.JPG"
        << "28.08.2002 14:12:40"
        << "28.08.2002 14:30:05" << qint64(1234567) << qint64(1600) << qint64(1200)
        << QByteArray("jpg\tIMG_0042.JPG\t28.08.2002 14:12:40\t28.08.2002 14:30:05\t 1234567\t"
                      " 1600\t 1200\r\n");
    QTest::newRow("text file, no sizes")
        << "txt"
        << "notizen.txt"
        << "01.09.2002 09:00:00"
        << "02.09.2002 10:15:00" << qint64(120) << qint64(0) << qint64(0)
        << QByteArray(
               "txt\tnotizen.txt\t01.09.2002 09:00:00\t02.09.2002 10:15:00\t 120\t 0\t 0\r\n");
    QTest::newRow("file of a subfolder")
        << "jpg" << listingSubfolderName("Urlaub", "DSC01234.JPG") << "15.07.2002 11:02:33"
        << "15.07.2002 11:02:33" << qint64(2345678) << qint64(2048) << qint64(1536)
        << QByteArray("jpg\tUrlaub/DSC01234.JPG\t15.07.2002 11:02:33\t15.07.2002 11:02:33\t"
                      " 2345678\t 2048\t 1536\r\n");
    QTest::newRow("length beyond 4 GiB")
        << "jpg"
        << "a.jpg"
        << "01.01.1970 00:00:00"
        << "01.01.1970 00:00:00" << qint64(5000000000) << qint64(65535) << qint64(0)
        << QByteArray("jpg\ta.jpg\t01.01.1970 00:00:00\t01.01.1970 00:00:00\t 5000000000\t"
                      " 65535\t 0\r\n");
    // Without a dot the type is the whole path the probe was given.
    QTest::newRow("no dot: the path is the type")
        << "/bilder/readme"
        << "readme"
        << "01.09.2002 09:00:00"
        << "01.09.2002 09:00:00" << qint64(0) << qint64(0) << qint64(0)
        << QByteArray("/bilder/readme\treadme\t01.09.2002 09:00:00\t01.09.2002 09:00:00\t 0\t 0\t"
                      " 0\r\n");
    QTest::newRow("tab and line feed in a name stay inside the field")
        << "jpg"
        << "a\tb\nc\x7f.jpg"
        << "01.09.2002 09:00:00"
        << "01.09.2002 09:00:00" << qint64(1) << qint64(0) << qint64(0)
        << QByteArray(
               "jpg\ta\xe2\x90\x89"
               "b\xe2\x90\x8a"
               "c\xe2\x90\xa1.jpg\t01.09.2002 09:00:00\t01.09.2002 09:00:00\t 1\t 0\t 0\r\n");
    QTest::newRow("bytes that were no valid text")
        << "jpg" << nameFromBytes("Gr\xfc\xdf.jpg") << "01.09.2002 09:00:00"
        << "01.09.2002 09:00:00" << qint64(1) << qint64(0) << qint64(0)
        << QByteArray("jpg\tGr\\xFC\\xDF.jpg\t01.09.2002 09:00:00\t01.09.2002 09:00:00\t 1\t 0\t"
                      " 0\r\n");
    QTest::newRow("letters beyond ASCII")
        << "jpg" << QString::fromUtf8("Käse/Öl €.jpg") << "01.09.2002 09:00:00"
        << "01.09.2002 09:00:00" << qint64(7) << qint64(1) << qint64(2)
        << QByteArray("jpg\tK\xc3\xa4se/\xc3\x96l \xe2\x82\xac.jpg\t01.09.2002 09:00:00\t"
                      "01.09.2002 09:00:00\t 7\t 1\t 2\r\n");
}

void TestListingLines::fileLine() {
    ListedFile f;
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, created);
    QFETCH(QString, modified);
    QFETCH(qint64, length);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QByteArray, expected);
    f.type = type;
    f.name = name;
    f.created = created;
    f.modified = modified;
    f.length = length;
    f.width = width;
    f.height = height;
    QCOMPARE(listingFileLine(f).toUtf8(), expected);
}

void TestListingLines::folderLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << "Urlaub" << QByteArray("<DIR>\tUrlaub\r\n");
    QTest::newRow("blanks kept") << " a b " << QByteArray("<DIR>\t a b \r\n");
    QTest::newRow("carriage return shown") << "x\ry" << QByteArray("<DIR>\tx\xe2\x90\x8dy\r\n");
}

void TestListingLines::folderLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QCOMPARE(listingFolderLine(name).toUtf8(), expected);
}

void TestListingLines::zeitstempel_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << 2002 << 8 << 28 << 14 << 30 << 5 << "28.08.2002 14:30:05";
    QTest::newRow("first second") << 1970 << 1 << 1 << 0 << 0 << 0 << "01.01.1970 00:00:00";
    QTest::newRow("last second of a year")
        << 2001 << 12 << 31 << 23 << 59 << 59 << "31.12.2001 23:59:59";
    QTest::newRow("leap second") << 2016 << 12 << 31 << 23 << 59 << 60 << "31.12.2016 23:59:60";
    QTest::newRow("early year padded") << 812 << 3 << 4 << 5 << 6 << 7 << "04.03.0812 05:06:07";
    QTest::newRow("far future") << 12345 << 1 << 2 << 3 << 4 << 5 << "02.01.12345 03:04:05";
}

void TestListingLines::zeitstempel() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, expected);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    QCOMPARE(zeitstempeltext(t), expected);
}

void TestListingLines::progress() {
    QCOMPARE(listingRootFileProgress("IMG_0042.JPG"), QStringLiteral("Datei: IMG_0042.JPG"));
    QCOMPARE(listingFolderProgress("Urlaub", 1), QStringLiteral("Verzeichnis: Urlaub1"));
    QCOMPARE(listingFolderProgress("notizen.txt", 201),
             QStringLiteral("Verzeichnis: notizen.txt201"));
    QCOMPARE(listingSubfolderProgress(2, 4, "Urlaub", "DSC01234.JPG", QLatin1Char('/')),
             QStringLiteral("Verzeichnis Nr. 2 von 4, Datei: Urlaub/DSC01234.JPG"));
    QCOMPARE(listingSubfolderProgress(201, 201, "b", "c", QLatin1Char('\\')),
             QStringLiteral("Verzeichnis Nr. 201 von 201, Datei: b\\c"));
    QCOMPARE(listingDoneText(), QStringLiteral("Dateiliste wurde erstellt."));
}

void TestListingLines::skippedName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("exactly this spelling") << "Dateiliste.txt" << true;
    QTest::newRow("the file as written") << listingFileName() << false;
    QTest::newRow("lower case") << "dateiliste.txt" << false;
    QTest::newRow("in a longer name") << "Dateiliste.txt.bak" << false;
}

void TestListingLines::skippedName() {
    QFETCH(QString, name);
    QFETCH(bool, skipped);
    QCOMPARE(isSkippedListingName(name), skipped);
}

QTEST_APPLESS_MAIN(TestListingLines)
#include "tst_listinglines.moc"
