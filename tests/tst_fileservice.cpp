// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bb;

Q_DECLARE_METATYPE(bb::ListFlag)

namespace {

QByteArray readRawName(const QString& folder, const QByteArray& name) {
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return QByteArrayLiteral("<missing>");
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return QByteArray(buf, int(n));
}

// Removes raw-named files at the end of a test: QTemporaryDir cannot, since Qt does not see them.
class RawNames {
public:
    RawNames(const QString& folder, std::initializer_list<QByteArray> names)
        : m_folder(QFile::encodeName(folder)), m_names(names) {}
    ~RawNames() {
        for (const QByteArray& name : m_names)
            ::unlink((m_folder + '/' + name).constData());
    }

private:
    QByteArray m_folder;
    QList<QByteArray> m_names;
};

// Every name in the folder, hidden ones included, as the system holds them.
QStringList rawEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

void setModificationTime(const QString& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class TimeZone {
public:
    explicit TimeZone(const char* tz)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestFileService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { forgetFolderCache(); }

    void listMatches_data();
    void listMatches();
    void listTiesInFixedOrder();
    void listOrder_data();
    void listOrder();
    void listOrderAgreesWithFoldedCompare();
    void patternListingFirstNext();
    void filesAfterFoldersListingSeeLaterChanges();
    void listingsMadeAhead();

    void fileExists_data();
    void fileExists();
    void existenceFollowsChangesByOthers();
    void existenceFollowsOurOwnChanges();
    void existenceAfterListing_data();
    void existenceAfterListing();

    void undecodableNameKeepsItsBytes();

    void renameNeverReplaces_data();
    void renameNeverReplaces();
    void renameAfterTargetAppeared();
    void caseOnlyRename();
    void renameRefusesBadNames_data();
    void renameRefusesBadNames();
    void renameLongestNameAndOtherFolder();

    void removeFile();
    void lengthAndAttributes();
    void timeTexts();
    void errnoReasons_data();
    void errnoReasons();
    void joinPath();

private:
    QTemporaryDir m_dir;
    QString m_fixture; // the listing fixture, never changed by a test
    int m_seq = 0;
    QString freshFolder();
};

QString TestFileService::freshFolder() {
    const QString path = m_dir.filePath(QStringLiteral("case%1").arg(++m_seq));
    if (!QDir().mkpath(path))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

void TestFileService::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_fixture = m_dir.filePath("fixture");
    QVERIFY(QDir().mkpath(m_fixture));
    const QDir d(m_fixture);
    for (const char* name :
         {"IMG.JPG", "b.jpg", "a.Jpeg", "c.gif", "noext", "a1.jpg", "a[1].jpg", ".hidden.jpg"})
        writeFile(d.filePath(name), name);
    QVERIFY(d.mkdir("Sub"));
    QVERIFY(d.mkdir(".git"));
    QVERIFY(d.mkdir("folder.jpg"));
    QCOMPARE(::symlink("b.jpg", QFile::encodeName(d.filePath("link.jpg")).constData()), 0);
    QCOMPARE(::symlink("nowhere.jpg", QFile::encodeName(d.filePath("dead.jpg")).constData()), 0);
    QCOMPARE(::symlink("Sub", QFile::encodeName(d.filePath("subLink")).constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(d.filePath("pipe.jpg")).constData(), 0644), 0);
}

void TestFileService::listMatches_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("withFolders");
    QTest::addColumn<QString>("expected");
    QTest::newRow("*.jpg finds .JPG, links, no folders, fifos or hidden files")
        << "*.jpg" << false << "a1.jpg|a[1].jpg|b.jpg|IMG.JPG|link.jpg";
    QTest::newRow("pattern case ignored")
        << "*.JPG" << false << "a1.jpg|a[1].jpg|b.jpg|IMG.JPG|link.jpg";
    QTest::newRow("*.* includes names without dot")
        << "*.*" << false << "a.Jpeg|a1.jpg|a[1].jpg|b.jpg|c.gif|IMG.JPG|link.jpg|noext";
    QTest::newRow("* files only") << "*" << false
                                  << "a.Jpeg|a1.jpg|a[1].jpg|b.jpg|c.gif|IMG.JPG|link.jpg|noext";
    QTest::newRow("question mark is one character") << "?.jpg" << false << "b.jpg";
    QTest::newRow("question mark after a") << "a?.jpg" << false << "a1.jpg";
    QTest::newRow("three question marks") << "a???.jpg" << false << "a[1].jpg";
    QTest::newRow("several patterns") << "*.gif;*.jpeg" << false << "a.Jpeg|c.gif";
    QTest::newRow("brackets are plain characters") << "a[1].jpg" << false << "a[1].jpg";
    QTest::newRow("exact name other case") << "img.jpg" << false << "IMG.JPG";
    QTest::newRow("no match") << "x*" << false << "";
    QTest::newRow("hidden file not even by name") << ".hidden.jpg" << false << "";
    QTest::newRow("trailing separator lists files") << "" << false
                                                    << "a.Jpeg|a1.jpg|a[1].jpg|b.jpg|c.gif|IMG.JPG|"
                                                       "link.jpg|noext";
    QTest::newRow("trailing separator with folders")
        << "" << true
        << ".|..|a.Jpeg|a1.jpg|a[1].jpg|b.jpg|c.gif|folder.jpg|IMG.JPG|link.jpg|noext|Sub|subLink";
    QTest::newRow("folders match the pattern too")
        << "*.jpg" << true << "a1.jpg|a[1].jpg|b.jpg|folder.jpg|IMG.JPG|link.jpg";
}

void TestFileService::listMatches() {
    QFETCH(QString, pattern);
    QFETCH(bool, withFolders);
    QFETCH(QString, expected);
    const QStringList names = bb::listMatches(
        m_fixture + "/" + pattern, withFolders ? ListFlag::WithFolders : ListFlag::Files);
    QCOMPARE(names.join('|'), expected);
    if (!withFolders) {
        // Right after the subfolders were listed, the files come from that same read.
        bb::listMatches(m_fixture + "/", ListFlag::Folders);
        QCOMPARE(bb::listMatches(m_fixture + "/" + pattern).join('|'), expected);
        // What one name's test decides agrees with the listing.
        for (const QString& n : QDir(m_fixture).entryList(QDir::Files | QDir::Hidden))
            if (QFileInfo(m_fixture + "/" + n).isFile())
                QCOMPARE(bb::listedByPattern(n, pattern.isEmpty() ? "*" : pattern),
                         names.contains(n));
    }
}

void TestFileService::filesAfterFoldersListingSeeLaterChanges() {
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "");
    QVERIFY(QDir(folder).mkdir("Sub"));
    QCOMPARE(bb::listMatches(folder + "/", ListFlag::Folders), QStringList{"Sub"});
    writeFile(folder + "/b.jpg", "");
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList({"a.jpg", "b.jpg"}));
    // Taken once: a second listing reads the folder as usual.
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList({"a.jpg", "b.jpg"}));
    // Another folder's listing does not take this one's files.
    bb::listMatches(folder + "/", ListFlag::Folders);
    QCOMPARE(bb::listMatches(m_fixture + "/?.jpg"), QStringList{"b.jpg"});
}

void TestFileService::listingsMadeAhead() {
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "");
    writeFile(folder + "/b.gif", "");
    QVERIFY(QDir(folder).mkdir("Sub"));
    bb::listAhead({{folder + "/", ListFlag::Folders}, {folder + "/*.jpg", ListFlag::Files}});
    QCOMPARE(bb::listingsAheadUntaken(), 2);
    // A listing not made ahead reads the folder and leaves the others.
    QCOMPARE(bb::listMatches(folder + "/*.gif"), QStringList{"b.gif"});
    QCOMPARE(bb::listMatches(folder + "/", ListFlag::WithFolders),
             QStringList({".", "..", "a.jpg", "b.gif", "Sub"}));
    QCOMPARE(bb::listingsAheadUntaken(), 2);
    QCOMPARE(bb::listMatches(folder + "/", ListFlag::Folders), QStringList{"Sub"});
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList{"a.jpg"});
    QCOMPARE(bb::listingsAheadUntaken(), 0);

    // A folder that changed after the listings were made is read again. Its time is set back
    // first, so the new file's time differs from it even on a coarse clock.
    setModificationTime(folder, 1000000000);
    bb::listAhead({{folder + "/", ListFlag::Folders}, {folder + "/*.jpg", ListFlag::Files}});
    QCOMPARE(bb::listMatches(folder + "/", ListFlag::Folders), QStringList{"Sub"}); // made
    writeFile(folder + "/c.jpg", "");
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList({"a.jpg", "c.jpg"}));
    // A call drops what the one before left untaken.
    bb::listAhead({{folder + "/*.gif", ListFlag::Files}});
    bb::listAhead({{folder + "/*.jpg", ListFlag::Files}});
    QCOMPARE(bb::listingsAheadUntaken(), 1);
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList({"a.jpg", "c.jpg"}));
}

void TestFileService::listTiesInFixedOrder() {
    const QString folder = freshFolder();
    for (const char* name : {"b.txt", "a.txt", "A.txt", "B.TXT", "a.TXT"})
        writeFile(folder + "/" + name, "");
    QCOMPARE(bb::listMatches(folder + "/*.txt").join('|'),
             QStringLiteral("A.txt|a.TXT|a.txt|B.TXT|b.txt"));
    QCOMPARE(bb::listMatches(folder + "/nothing/*").join('|'), QString());
    QCOMPARE(bb::listMatches(m_dir.filePath("missing") + "/*").join('|'), QString());
}

void TestFileService::listOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("withFolders");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letters beyond ASCII after z")
        << QStringList{"Zebra.jpg", "Äpfel.jpg", "apfel.jpg", "ähnlich.jpg", "b.jpg"} << false
        << "apfel.jpg|b.jpg|Zebra.jpg|ähnlich.jpg|Äpfel.jpg";
    // U+1F600 is stored as the units D83D DE00, which come before U+FF21.
    QTest::newRow("UTF-16 order, not code point order")
        << QStringList{"\uFF21.jpg", "\U0001F600.jpg", "a.jpg"} << false
        << "a.jpg|\U0001F600.jpg|\uFF21.jpg";
    QTest::newRow("Kelvin sign sorts as k")
        << QStringList{"K3.jpg", "\u212A2.jpg", "k1.jpg", "j.jpg"} << false
        << "j.jpg|k1.jpg|\u212A2.jpg|K3.jpg";
    QTest::newRow("numbers after a long shared start")
        << QStringList{"Urlaub am Meer, Tag 2.jpg", "Urlaub am Meer, Tag 10.jpg",
                       "Urlaub am Meer, Tag 1.jpg"}
        << false
        << "Urlaub am Meer, Tag 1.jpg|Urlaub am Meer, Tag 10.jpg|Urlaub am Meer, Tag 2.jpg";
    QTest::newRow("differences far into long names")
        << QStringList{"b-long-common-middle-part-1.jpg", "A-long-common-middle-part-2.jpg",
                       "a-long-common-middle-part-1.jpg", "a-long-common-middle-part-1.jpg.jpg"}
        << false
        << "a-long-common-middle-part-1.jpg|a-long-common-middle-part-1.jpg.jpg|"
           "A-long-common-middle-part-2.jpg|b-long-common-middle-part-1.jpg";
    QTest::newRow("one name begins all others")
        << QStringList{"ab.jpg.jpg", "AB.JPG", "ab.jpg.jpg.jpg"} << false
        << "AB.JPG|ab.jpg.jpg|ab.jpg.jpg.jpg";
    QTest::newRow("dots before names of lower characters")
        << QStringList{"-b.jpg", "!a.jpg", "#c", " d"} << true << ".|..| d|!a.jpg|#c|-b.jpg";
}

void TestFileService::listOrder() {
    QFETCH(QStringList, names);
    QFETCH(bool, withFolders);
    QFETCH(QString, expected);
    const QString folder = freshFolder();
    for (const QString& name : std::as_const(names))
        writeFile(folder + "/" + name, "");
    const QString pattern = withFolders ? folder + "/" : folder + "/*.jpg";
    const QStringList listed =
        bb::listMatches(pattern, withFolders ? ListFlag::WithFolders : ListFlag::Files);
    QCOMPARE(listed.join('|'), expected);
    // The order one pair's test gives is the listing's: a row placed by it lands where a fresh
    // listing puts it.
    const auto start = listed.begin() + (withFolders ? 2 : 0);
    QVERIFY(std::is_sorted(start, listed.end(), bb::listedBefore));
    QVERIFY(std::adjacent_find(start, listed.end(), [](const QString& a, const QString& b) {
                return !bb::listedBefore(a, b);
            }) == listed.end());
}

// Many names of mixed kinds against the order itself: folded texts compared unit by unit,
// ties by the exact name.
void TestFileService::listOrderAgreesWithFoldedCompare() {
    const QString folder = freshFolder();
    const QStringList starts = {"IMG_",   "img_",   "Urlaub am Meer, Tag ", "Äpfel ", "äPFEL ",
                                "\u212A", "k",      "\U0001F600",           "\uFF21", "ß",
                                "",       "Straße "};
    QRandomGenerator rng(7);
    QStringList names;
    for (int i = 0; i < 600; ++i) {
        QString name = starts.at(int(rng.bounded(qsizetype(starts.size())))) +
                       QString::number(rng.bounded(40)) + ".jpg";
        if (rng.bounded(3) == 0)
            name = name.toUpper();
        if (!names.contains(name)) {
            names.append(name);
            writeFile(folder + "/" + name, "");
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    QCOMPARE(bb::listMatches(folder + "/*"), names);
}

void TestFileService::patternListingFirstNext() {
    PatternListing listing;
    QCOMPARE(listing.first(m_fixture + "/*.jpg;*.gif"), QStringLiteral("a1.jpg"));
    QStringList rest;
    for (QString name = listing.next(); !name.isEmpty(); name = listing.next())
        rest.append(name);
    QCOMPARE(rest.join('|'), QStringLiteral("a[1].jpg|b.jpg|c.gif|IMG.JPG|link.jpg"));
    QCOMPARE(listing.next(), QString()); // stays exhausted
    QCOMPARE(listing.first(m_fixture + "/*.bmp"), QString());
    QCOMPARE(listing.next(), QString());
}

void TestFileService::fileExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("same case") << "IMG.JPG" << true;
    QTest::newRow("other case") << "img.jpg" << true;
    QTest::newRow("mixed case") << "Img.Jpg" << true;
    QTest::newRow("link to a file") << "LINK.jpg" << true;
    QTest::newRow("dangling link") << "dead.jpg" << false;
    QTest::newRow("hidden file") << ".hidden.jpg" << false;
    QTest::newRow("folder") << "Sub" << false;
    QTest::newRow("folder named like a file") << "folder.jpg" << false;
    QTest::newRow("fifo") << "pipe.jpg" << false;
    QTest::newRow("missing") << "urlaub.jpg" << false;
    QTest::newRow("brackets literal") << "A[1].JPG" << true;
    QTest::newRow("wildcard means a pattern") << "*.GIF" << true;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty name") << "" << false;
}

void TestFileService::fileExists() {
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(bb::fileExists(m_fixture + "/" + name), expected);
    QCOMPARE(bb::fileExists(m_fixture + "/" + name), expected); // from the cache
    QVERIFY(!bb::fileExists(m_dir.filePath("missing/") + name));
}

void TestFileService::existenceFollowsChangesByOthers() {
    const QString folder = freshFolder();
    // Each change lands right after a test of the same folder, within one tick of the
    // file system's clock; the cache must still see it.
    for (int i = 0; i < 100; ++i) {
        const QString name = QStringLiteral("Urlaub %1.JPG").arg(i, 3, 10, QLatin1Char('0'));
        const QString asked = folder + "/" + name.toLower();
        QVERIFY2(!bb::fileExists(asked), qPrintable(name));
        writeFile(folder + "/" + name, "x");
        QVERIFY2(bb::fileExists(asked), qPrintable(name));
    }
    QVERIFY(QFile::remove(folder + "/Urlaub 042.JPG"));
    QVERIFY(!bb::fileExists(folder + "/urlaub 042.jpg"));
    QVERIFY(QFile::rename(folder + "/Urlaub 043.JPG", folder + "/.versteckt"));
    QVERIFY(!bb::fileExists(folder + "/urlaub 043.jpg"));
    QVERIFY(bb::fileExists(folder + "/urlaub 044.jpg"));
    // A folder replaced by another one under the same path.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!bb::fileExists(folder + "/urlaub 044.jpg"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/other.jpg", "y");
    QVERIFY(bb::fileExists(folder + "/OTHER.jpg"));
    QVERIFY(!bb::fileExists(folder + "/urlaub 044.jpg"));
}

void TestFileService::existenceFollowsOurOwnChanges() {
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "a");
    writeFile(folder + "/A.JPG", "A");
    RealFileOps ops;
    QVERIFY(bb::fileExists(folder + "/a.jpg"));
    QVERIFY(ops.renameNoReplace(folder + "/a.jpg", folder + "/b.jpg").ok);
    QVERIFY(bb::fileExists(folder + "/a.jpg")); // "A.JPG" still stands
    QVERIFY(bb::fileExists(folder + "/B.jpg"));
    QVERIFY(ops.removeFile(folder + "/A.JPG").ok);
    QVERIFY(!bb::fileExists(folder + "/a.jpg"));
    QVERIFY(ops.removeFile(folder + "/b.jpg").ok);
    QVERIFY(!bb::fileExists(folder + "/b.jpg"));
    QCOMPARE(rawEntries(folder), QStringList());

    // Changes right after a listing, before any test asked for a name.
    writeFile(folder + "/c.jpg", "c");
    writeFile(folder + "/d.jpg", "d");
    QCOMPARE(bb::listMatches(folder + "/*.jpg").size(), 2);
    QVERIFY(ops.removeFile(folder + "/c.jpg").ok);
    QVERIFY(!bb::fileExists(folder + "/C.jpg"));
    QCOMPARE(bb::listMatches(folder + "/*.jpg").size(), 1);
    QVERIFY(ops.renameNoReplace(folder + "/d.jpg", folder + "/Ä.jpg").ok);
    QVERIFY(bb::fileExists(folder + "/ä.JPG"));
    QVERIFY(!bb::fileExists(folder + "/d.jpg"));

    // A batch of renames adds many more names than the folder held when it was read.
    writeFile(folder + "/bleibt.jpg", "b");
    QVERIFY(bb::fileExists(folder + "/bleibt.jpg"));
    QString current = folder + "/Ä.jpg";
    for (int i = 0; i < 100; ++i) {
        const QString name = QStringLiteral("Urlaub %1.jpg").arg(i);
        const QString next = folder + "/" + name;
        QVERIFY(ops.renameNoReplace(current, next).ok);
        QVERIFY2(!bb::fileExists(current), qPrintable(current));
        QVERIFY2(bb::fileExists(folder + "/" + name.toUpper()), qPrintable(name));
        current = next;
    }
    QVERIFY(!bb::fileExists(folder + "/urlaub 0.jpg"));
    QVERIFY(!bb::fileExists(folder + "/ä.jpg"));
    QVERIFY(bb::fileExists(folder + "/BLEIBT.jpg"));
}

void TestFileService::existenceAfterListing_data() {
    QTest::addColumn<ListFlag>("flags");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("expected");
    QTest::newRow("name the pattern left out") << ListFlag::Files << "NOTES.TXT" << true;
    QTest::newRow("umlaut in other case") << ListFlag::Files << "äPFEL.jpg" << true;
    QTest::newRow("Kelvin sign meets k") << ListFlag::Files << "k.jpg" << true;
    QTest::newRow("missing") << ListFlag::Files << "apfel.jpg" << false;
    QTest::newRow("with folders, a file") << ListFlag::WithFolders << "notes.txt" << true;
    QTest::newRow("with folders, a folder") << ListFlag::WithFolders << "sub" << false;
    // A listing of the folders alone has seen no file; the files must still be found.
    QTest::newRow("folders only, a file") << ListFlag::Folders << "Äpfel.jpg" << true;
}

void TestFileService::existenceAfterListing() {
    QFETCH(ListFlag, flags);
    QFETCH(QString, asked);
    QFETCH(bool, expected);
    const QString folder = freshFolder();
    for (const char* name : {"Äpfel.jpg", "notes.txt", "\u212A.jpg"})
        writeFile(folder + "/" + QString::fromUtf8(name), "");
    QVERIFY(QDir(folder).mkdir("Sub"));
    QVERIFY(
        !bb::listMatches(folder + (flags == ListFlag::Files ? "/*.jpg" : "/"), flags).isEmpty());
    QCOMPARE(bb::fileExists(folder + "/" + asked), expected);
}

void TestFileService::undecodableNameKeepsItsBytes() {
    const QString folder = freshFolder();
    // "bad\xff.jpg" is no UTF-8; "bad\uFFFD.jpg" is the name another file really has. Each
    // listed name leads back to its own file.
    const RawNames cleanup(folder, {"bad\xff.jpg", "x\xe4.jpg"});
    writeRawName(folder, "bad\xff.jpg", "unreadable");
    writeRawName(folder, "bad\xef\xbf\xbd.jpg", "real");
    const QString raw = bb::nameFromBytes("bad\xff.jpg");
    const QString real = QStringLiteral("bad\uFFFD.jpg");
    QCOMPARE(bb::listMatches(folder + "/*.jpg"), QStringList({raw, real}));
    QVERIFY(bb::fileExists(folder + "/" + raw));
    QCOMPARE(bb::fileLength(folder + "/" + raw), qint64(10));

    RealFileOps ops;
    QVERIFY(ops.renameNoReplace(folder + "/" + raw, folder + "/good.jpg").ok);
    QCOMPARE(readFile(folder + "/good.jpg"), QByteArray("unreadable"));
    QCOMPARE(readRawName(folder, "bad\xef\xbf\xbd.jpg"), QByteArray("real"));

    // A Latin-1 "x\xe4.jpg" from an old camera card, deleted by its bytes; the look-alike stays.
    writeRawName(folder, "x\xe4.jpg", "latin1");
    writeRawName(folder, "x\xef\xbf\xbd.jpg", "other");
    QVERIFY(ops.removeFile(folder + "/" + bb::nameFromBytes("x\xe4.jpg")).ok);
    QCOMPARE(readRawName(folder, "x\xe4.jpg"), QByteArray("<missing>"));
    QCOMPARE(readRawName(folder, "x\xef\xbf\xbd.jpg"), QByteArray("other"));
}

void TestFileService::renameNeverReplaces_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("newName");
    QTest::newRow("file") << "b.jpg"
                          << "file"
                          << "b.jpg";
    QTest::newRow("file in other case") << "B.JPG"
                                        << "file"
                                        << "b.jpg";
    // Names the existence test does not count: the refusal comes from the system itself.
    QTest::newRow("hidden file") << ".b"
                                 << "file"
                                 << ".b";
    QTest::newRow("folder") << "d"
                            << "folder"
                            << "d";
    QTest::newRow("dangling link") << "dead.jpg"
                                   << "link"
                                   << "dead.jpg";
}

void TestFileService::renameNeverReplaces() {
    QFETCH(QString, existing);
    QFETCH(QString, kind);
    QFETCH(QString, newName);
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "source");
    const QString taken = folder + "/" + existing;
    if (kind == "file")
        writeFile(taken, "precious");
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(taken));
    else
        QCOMPARE(::symlink("nowhere", QFile::encodeName(taken).constData()), 0);
    const QStringList before = rawEntries(folder);

    RealFileOps ops;
    const FileResult r = ops.renameNoReplace(folder + "/a.jpg", folder + "/" + newName);
    QVERIFY(!r.ok);
    QVERIFY(r.alreadyExists);
    QCOMPARE(r.errorNumber, 58);
    QCOMPARE(r.reason, QStringLiteral("Eine Datei mit diesem Namen ist bereits vorhanden."));
    QCOMPARE(rawEntries(folder), before);
    QCOMPARE(readFile(folder + "/a.jpg"), QByteArray("source"));
    if (kind == "file")
        QCOMPARE(readFile(taken), QByteArray("precious"));
    if (kind == "link")
        QCOMPARE(QFile::symLinkTarget(taken).section('/', -1), QStringLiteral("nowhere"));
}

void TestFileService::renameAfterTargetAppeared() {
    const QString folder = freshFolder();
    writeFile(folder + "/IMG_0042.JPG", "photo");
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(folder + "/IMG_0042.JPG").constData(), &before), 0);
    const QString to = folder + "/Urlaub.jpg";
    QVERIFY(!bb::fileExists(to));        // the caller's test finds the name free ...
    writeFile(to, "appeared meanwhile"); // ... and then another program takes it
    RealFileOps ops;
    const FileResult r = ops.renameNoReplace(folder + "/IMG_0042.JPG", to);
    QVERIFY(!r.ok);
    QVERIFY(r.alreadyExists);
    QCOMPARE(readFile(to), QByteArray("appeared meanwhile"));
    QCOMPARE(readFile(folder + "/IMG_0042.JPG"), QByteArray("photo"));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(folder + "/IMG_0042.JPG").constData(), &after), 0);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    // With the name free the same call renames, keeping the file itself.
    QVERIFY(QFile::remove(to));
    QVERIFY(ops.renameNoReplace(folder + "/IMG_0042.JPG", to).ok);
    QCOMPARE(rawEntries(folder), QStringList({"Urlaub.jpg"}));
    QCOMPARE(readFile(to), QByteArray("photo"));
    struct stat renamed {};
    QCOMPARE(::stat(QFile::encodeName(to).constData(), &renamed), 0);
    QCOMPARE(renamed.st_ino, before.st_ino);
}

void TestFileService::caseOnlyRename() {
    const QString folder = freshFolder();
    writeFile(folder + "/IMG_0042.JPG", "photo");
    RealFileOps ops;
    FileResult r = ops.renameNoReplace(folder + "/IMG_0042.JPG", folder + "/img_0042.jpg");
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(rawEntries(folder), QStringList({"img_0042.jpg"}));
    QCOMPARE(readFile(folder + "/img_0042.jpg"), QByteArray("photo"));
    QVERIFY(bb::fileExists(folder + "/IMG_0042.JPG"));

    // Back again, as Undo does.
    QVERIFY(ops.renameNoReplace(folder + "/img_0042.jpg", folder + "/IMG_0042.JPG").ok);
    QCOMPARE(rawEntries(folder), QStringList({"IMG_0042.JPG"}));

    // Another file that differs only in case is a taken name.
    writeFile(folder + "/Img_0042.Jpg", "other");
    r = ops.renameNoReplace(folder + "/IMG_0042.JPG", folder + "/img_0042.jpg");
    QVERIFY(!r.ok);
    QVERIFY(r.alreadyExists);
    QCOMPARE(rawEntries(folder), QStringList({"IMG_0042.JPG", "Img_0042.Jpg"}));
    QCOMPARE(readFile(folder + "/Img_0042.Jpg"), QByteArray("other"));
}

void TestFileService::renameRefusesBadNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const QString slash = QStringLiteral("Der Name darf keinen Schrägstrich „/“ enthalten.");
    const QString control = QStringLiteral("Der Name enthält ein Steuerzeichen.");
    const QString tooLong = QStringLiteral("Der Name ist zu lang.");
    QTest::newRow("empty") << ""
                           << "Der Name ist leer.";
    QTest::newRow("dot") << "."
                         << "Die Namen „.“ und „..“ sind nicht erlaubt.";
    QTest::newRow("dot dot") << ".."
                             << "Die Namen „.“ und „..“ sind nicht erlaubt.";
    QTest::newRow("slash into a subfolder") << "Sub/x.jpg" << slash;
    QTest::newRow("slash into the parent") << "../x.jpg" << slash;
    QTest::newRow("NUL cuts the name") << QStringLiteral("victim.jpg") + QChar(0) + "x" << control;
    QTest::newRow("line feed") << "a\nb.jpg" << control;
    QTest::newRow("escape") << "a\x1b.jpg" << control;
    QTest::newRow("delete character") << "a\x7f.jpg" << control;
    QTest::newRow("star") << "a*.jpg"
                          << "Der Name darf die Zeichen „*“ und „?“ nicht enthalten.";
    QTest::newRow("question mark") << "a?.jpg"
                                   << "Der Name darf die Zeichen „*“ und „?“ nicht enthalten.";
    QTest::newRow("lone surrogate")
        << QStringLiteral("a") + QChar(0xD800) + ".jpg"
        << "Der Name enthält Zeichen, die nicht gespeichert werden können.";
    QTest::newRow("256 bytes") << QString(256, 'n') << tooLong;
    QTest::newRow("128 umlauts are 256 bytes") << QString(128, QChar(0xE4)) << tooLong;
}

void TestFileService::renameRefusesBadNames() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString folder = freshFolder();
    QVERIFY(QDir(folder).mkdir("Sub"));
    writeFile(folder + "/a.jpg", "source");
    writeFile(folder + "/victim.jpg", "victim");
    const QStringList before = rawEntries(folder);
    const QStringList parent = rawEntries(folder + "/..");

    const FileResult check = checkFileName(name);
    QVERIFY(!check.ok);
    QCOMPARE(check.reason, reason);

    RealFileOps ops;
    const FileResult r = ops.renameNoReplace(folder + "/a.jpg", folder + "/" + name);
    QVERIFY(!r.ok);
    QVERIFY(!r.alreadyExists);
    QCOMPARE(r.reason, reason);
    QCOMPARE(r.errorNumber, 52);
    QCOMPARE(rawEntries(folder), before);
    QCOMPARE(rawEntries(folder + "/Sub"), QStringList());
    QCOMPARE(rawEntries(folder + "/.."), parent);
    QCOMPARE(readFile(folder + "/a.jpg"), QByteArray("source"));
    QCOMPARE(readFile(folder + "/victim.jpg"), QByteArray("victim"));
}

void TestFileService::renameLongestNameAndOtherFolder() {
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "source");
    RealFileOps ops;
    const QString longest = QString(251, 'n') + ".jpg"; // 255 bytes, the most a name may have
    QVERIFY(checkFileName(longest).ok);
    FileResult r = ops.renameNoReplace(folder + "/a.jpg", folder + "/" + longest);
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(rawEntries(folder), QStringList({longest}));

    // Same folder under another spelling of its path is fine; another folder is not.
    r = ops.renameNoReplace(folder + "/" + longest,
                            folder + "/./../" + QFileInfo(folder).fileName() + "/b.jpg");
    QVERIFY2(r.ok, qPrintable(r.reason));
    QVERIFY(QDir().mkdir(folder + "-other"));
    r = ops.renameNoReplace(folder + "/b.jpg", folder + "-other/b.jpg");
    QVERIFY(!r.ok);
    QCOMPARE(r.reason,
             QStringLiteral("Die Datei kann nur innerhalb ihres Ordners umbenannt werden."));
    QCOMPARE(rawEntries(folder), QStringList({"b.jpg"}));
    QCOMPARE(rawEntries(folder + "-other"), QStringList());

    r = ops.renameNoReplace(folder + "/missing.jpg", folder + "/c.jpg");
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, QStringLiteral("Die Datei wurde nicht gefunden."));
    QCOMPARE(r.errorNumber, 53);
    r = ops.renameNoReplace(folder + "/b.jpg" + QChar(0) + "x", folder + "/c.jpg");
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, QStringLiteral("Der Pfad enthält ein Steuerzeichen."));
    QCOMPARE(rawEntries(folder), QStringList({"b.jpg"}));
}

void TestFileService::removeFile() {
    const QString folder = freshFolder();
    writeFile(folder + "/a.jpg", "a");
    QVERIFY(QDir(folder).mkdir("Sub"));
    QCOMPARE(::symlink("a.jpg", QFile::encodeName(folder + "/link.jpg").constData()), 0);
    RealFileOps ops;

    QVERIFY(ops.removeFile(folder + "/link.jpg").ok); // the link goes, not its file
    QCOMPARE(readFile(folder + "/a.jpg"), QByteArray("a"));
    QVERIFY(ops.removeFile(folder + "/a.jpg").ok);
    QCOMPARE(rawEntries(folder), QStringList({"Sub"}));

    FileResult r = ops.removeFile(folder + "/a.jpg");
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, QStringLiteral("Die Datei wurde nicht gefunden."));
    QCOMPARE(r.errorNumber, 53);
    r = ops.removeFile(folder + "/Sub");
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, QStringLiteral("Das ist ein Ordner, keine Datei."));
    QCOMPARE(rawEntries(folder), QStringList({"Sub"}));
}

void TestFileService::lengthAndAttributes() {
    const QString folder = freshFolder();
    writeFile(folder + "/five.bin", "12345");
    writeFile(folder + "/empty.bin", "");
    writeFile(folder + "/.hidden", "h");
    QVERIFY(QDir(folder).mkdir(".hiddenfolder"));
    QVERIFY(QDir(folder).mkdir("Sub"));

    QCOMPARE(fileLength(folder + "/five.bin"), qint64(5));
    QCOMPARE(fileLength(folder + "/empty.bin"), qint64(0));
    QCOMPARE(fileLength(folder + "/Sub"), qint64(-1));
    QCOMPARE(fileLength(folder + "/missing"), qint64(-1));

    QCOMPARE(fileAttributes(folder + "/five.bin"), 0);
    QCOMPARE(fileAttributes(folder + "/Sub"), 16);
    QCOMPARE(fileAttributes(folder + "/Sub/"), 16);
    QCOMPARE(fileAttributes(folder + "/.hidden"), 2);
    QCOMPARE(fileAttributes(folder + "/.hiddenfolder"), 18);
    QCOMPARE(fileAttributes(folder + "/missing"), -1);
    QVERIFY(QFile::setPermissions(folder + "/five.bin", QFile::ReadOwner));
    if (::geteuid() != 0)
        QCOMPARE(fileAttributes(folder + "/five.bin"), 1);
}

void TestFileService::timeTexts() {
    const QString folder = freshFolder();
    const QString path = folder + "/IMG_0042.JPG";
    writeFile(path, "x");
    const time_t summer = 1030537805; // 28.08.2002 12:30:05 UTC
    setModificationTime(path, summer);
    {
        TimeZone utc("UTC0");
        QCOMPARE(modificationTimeText(path), QStringLiteral("28.08.2002 12:30:05"));
        QCOMPARE(zeitstempeltext(0), QStringLiteral("01.01.1970 00:00:00"));
        QCOMPARE(zeitstempeltext(1009929599), QStringLiteral("01.01.2002 23:59:59"));
    }
    {
        TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
        const QString text = modificationTimeText(path);
        QCOMPARE(text, QStringLiteral("28.08.2002 14:30:05")); // summer time, two hours ahead
        // The positions other parts cut from the text.
        QCOMPARE(text.mid(0, 2), QStringLiteral("28"));
        QCOMPARE(text.mid(3, 2), QStringLiteral("08"));
        QCOMPARE(text.mid(6, 4), QStringLiteral("2002"));
        QCOMPARE(text.mid(11, 2), QStringLiteral("14"));
        QCOMPARE(text.mid(14, 2), QStringLiteral("30"));
        QCOMPARE(text.mid(17, 2), QStringLiteral("05"));
        QCOMPARE(zeitstempeltext(1010217600), QStringLiteral("05.01.2002 09:00:00")); // winter

        // The creation time is the file's birth (or status change), not its modification time.
        const QString created = creationTimeText(path);
        QCOMPARE(created.size(), 19);
        const time_t now = ::time(nullptr);
        QVERIFY2(created == zeitstempeltext(now) || created == zeitstempeltext(now - 1) ||
                     created == zeitstempeltext(now - 2),
                 qPrintable(created));
    }
    QCOMPARE(modificationTimeText(folder + "/missing"), QString());
    QCOMPARE(creationTimeText(folder + "/missing"), QString());
}

void TestFileService::errnoReasons_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("number");
    QTest::newRow("EEXIST") << EEXIST << "Eine Datei mit diesem Namen ist bereits vorhanden." << 58;
    QTest::newRow("EACCES") << EACCES << "Keine Berechtigung." << 70;
    QTest::newRow("EPERM") << EPERM << "Keine Berechtigung." << 70;
    QTest::newRow("EROFS") << EROFS << "Der Datenträger ist schreibgeschützt." << 75;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Der Name ist zu lang." << 75;
    QTest::newRow("ENOENT") << ENOENT << "Die Datei wurde nicht gefunden." << 53;
    QTest::newRow("EBUSY") << EBUSY << "Die Datei wird gerade verwendet." << 75;
    QTest::newRow("ENOSPC") << ENOSPC << "Der Datenträger ist voll." << 61;
}

void TestFileService::errnoReasons() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(int, number);
    const FileResult r = fileResultFromErrno(error);
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, reason);
    QCOMPARE(r.errorNumber, number);
    QCOMPARE(r.alreadyExists, error == EEXIST);
    QVERIFY(fileResultFromErrno(EPROTO).reason.startsWith(QStringLiteral("Systemfehler: ")));
}

void TestFileService::joinPath() {
    QCOMPARE(bb::joinPath("/a/b", "c.jpg"), QStringLiteral("/a/b/c.jpg"));
    QCOMPARE(bb::joinPath("/a/b/", "c.jpg"), QStringLiteral("/a/b/c.jpg"));
    QCOMPARE(bb::joinPath("/", "c.jpg"), QStringLiteral("/c.jpg"));
    QCOMPARE(bb::joinPath("", "c.jpg"), QStringLiteral("c.jpg"));
    QCOMPARE(folderSeparator(), QLatin1Char('/'));
}

QTEST_APPLESS_MAIN(TestFileService)
#include "tst_fileservice.moc"
