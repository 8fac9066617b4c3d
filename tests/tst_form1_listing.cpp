// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/smalldisk.h"
#include "ui/listing/listingrun.h"
#include "ui/mainwindow/form1.h"

#include "core/listinglines.h"
#include "platform/files/filefacts.h"
#include "widgets/borderedlabel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kModified(QDate(2002, 8, 28), QTime(14, 30, 5));

void setModified(const QString& path, const QDateTime& when = kModified) {
    const struct timespec t[2] = {{time_t(when.toSecsSinceEpoch()), 0},
                                  {time_t(when.toSecsSinceEpoch()), 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0) == 0);
}

// The creation time the listing should show: the file system's own, which a test cannot set.
QString created(const QString& path) {
    return bb::zeitstempeltext(bb::fileFacts(path).created);
}

// Makes the working folder `folder` for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder) : m_old(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// Every call moves time on by `step`: 20 ms paints the progress on every third text.
class TickingClock : public FakeClock {
public:
    double step = 0.02;
    double now() override { return time += step; }
};

// Records the text of `Infos` at each paint.
class PaintRecorder : public QObject {
public:
    QStringList painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

} // namespace

class TestForm1Listing : public QObject {
    Q_OBJECT

    // The start-up's own notice of the missing settings file is not the listing's.
    void forgetStartup(TestServices& t) {
        t.prompts.asked.clear();
        t.prompts.beeps = 0;
    }
    QString infos(Form1& f) { return f.findChild<bb::BorderedLabel*>("Infos")->text(); }
    // Clicks "Dateiliste" and waits for the run's end, its progress painted meanwhile.
    void click(Form1& f) {
        QPushButton* button = f.findChild<QPushButton*>("dateiliste");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        bb::ListingRun* run = f.findChild<bb::ListingRun*>();
        QVERIFY(run);
        run->wait();
    }

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void smallTree() {
        QTemporaryDir dir(QDir::tempPath() + "/listing-XXXXXX");
        const QString root = dir.path();
        QVERIFY2(!root.contains('.'), qPrintable(root)); // the dotless name's type is the path
        writeFile(root + "/IMG_0042.JPG", jpegHeader(1600, 1200) + QByteArray(40000, '\0'));
        writeFile(root + "/notizen.txt", QByteArray(120, 'n'));
        writeFile(root + QString::fromUtf8("/Käse.txt"), "k");
        writeFile(root + "/readme", "lies mich");
        writeFile(root + "/Dateiliste.txt", "ausgelassen");
        writeFile(root + "/dateiliste.txt", "gelistet");
        writeFile(root + "/Dateiliste.TXT", "alt\r\n"); // the previous run's file
        writeFile(root + "/.versteckt.jpg", jpegHeader(1, 1));
        QVERIFY(QDir(root).mkpath("Urlaub/tief"));
        QVERIFY(QDir(root).mkpath(".geheim"));
        writeFile(root + "/Urlaub/DSC01234.JPG", jpegHeader(2048, 1536));
        writeFile(root + "/Urlaub/kaputt.gif", "GIF8");
        writeFile(root + "/Urlaub/.x.jpg", jpegHeader(1, 1));
        writeFile(root + "/Urlaub/tief/nicht.jpg", jpegHeader(1, 1));
        writeFile(root + "/.geheim/nicht.jpg", jpegHeader(1, 1));
        const QStringList listed{"Dateiliste.TXT",      "dateiliste.txt",
                                 "IMG_0042.JPG",        QString::fromUtf8("Käse.txt"),
                                 "notizen.txt",         "readme",
                                 "Urlaub/DSC01234.JPG", "Urlaub/kaputt.gif"};
        for (const QString& name : listed)
            setModified(root + "/" + name);

        const auto line = [&](const QString& type, const QString& name, const QString& rest) {
            return (type + "\t" + name + "\t" + created(root + "/" + name) + "\t" +
                    "28.08.2002 14:30:05\t" + rest + "\r\n")
                .toUtf8();
        };
        const QByteArray expected = line("txt", "Dateiliste.TXT", " 5\t 0\t 0") +
                                    line("txt", "dateiliste.txt", " 8\t 0\t 0") +
                                    line("jpg", "IMG_0042.JPG", " 40023\t 1600\t 1200") +
                                    line("txt", QString::fromUtf8("Käse.txt"), " 1\t 0\t 0") +
                                    line("txt", "notizen.txt", " 120\t 0\t 0") +
                                    line((root + "/readme").toLower(), "readme", " 9\t 0\t 0") +
                                    "<DIR>\tUrlaub\r\n" +
                                    line("jpg", "Urlaub/DSC01234.JPG", " 23\t 2048\t 1536") +
                                    line("gif", "Urlaub/kaputt.gif", " 4\t 0\t 0");

        TestServices t;
        WorkingFolder cwd(root);
        Form1 form(t.make(root));
        form.Form_Load();
        forgetStartup(t);
        click(form);
        const QByteArray written = readFile(root + "/Dateiliste.TXT");
        QCOMPARE(written, expected);
        QCOMPARE(t.prompts.beeps, 1);
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde erstellt."));
        // The last file probed stays in the window's state.
        QCOMPARE(form.viewerState().dateityp, QStringLiteral("gif"));
        QCOMPARE(form.viewerState().bildbreite, 0);
        QCOMPARE(form.viewerState().bildhoehe, 0);
        // Nothing is left beside the file.
        QStringList files = QDir(root).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        QCOMPARE(files, (QStringList{".versteckt.jpg", "Dateiliste.TXT", "Dateiliste.txt",
                                     "IMG_0042.JPG", QString::fromUtf8("Käse.txt"),
                                     "dateiliste.txt", "notizen.txt", "readme"}));
    }

    // A name from an old camera card that is no valid UTF-8 keeps its line, and the file stays
    // valid text.
    void undecodableName() {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeFile(dir.filePath("a.txt"), "x");
        const QByteArray raw = QFile::encodeName(dir.path()) + "/Gr\xfc\xdf.jpg";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        TestServices t;
        WorkingFolder cwd(work.path());
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        click(form);
        const QByteArray written = readFile(work.filePath("Dateiliste.TXT"));
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8(written);
        QVERIFY2(!utf8.hasError(), written.constData());
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList fields = lines[1].split('\t');
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields[0], QStringLiteral("jpg"));
        QVERIFY2(fields[1].startsWith("Gr") && fields[1].endsWith(".jpg") && fields[1].size() > 6,
                 qPrintable(fields[1]));
        // QDir cannot remove a name it cannot decode.
        ::unlink(raw.constData());
    }

    void atMost200Folders() {
        QTemporaryDir dir;
        QTemporaryDir work;
        const QString root = dir.path();
        for (int i = 0; i <= 200; ++i) {
            const QString folder = QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(QDir(root).mkdir(folder));
            writeFile(root + "/" + folder + "/f.txt", "x");
        }
        TestServices t;
        WorkingFolder cwd(work.path());
        Form1 form(t.make(root));
        form.Form_Load();
        forgetStartup(t);
        click(form);
        const QList<QByteArray> lines = readFile(work.filePath("Dateiliste.TXT")).split('\n');
        QByteArrayList folderLines;
        QByteArrayList fileNames;
        for (const QByteArray& l : lines) {
            if (l.startsWith("<DIR>\t"))
                folderLines << l;
            else if (!l.isEmpty())
                fileNames << l.split('\t').value(1);
        }
        QCOMPARE(folderLines.size(), 200);
        QCOMPARE(folderLines.first(), QByteArray("<DIR>\td000\r"));
        QCOMPARE(folderLines.last(), QByteArray("<DIR>\td199\r"));
        QCOMPARE(fileNames.size(), 200);
        QCOMPARE(fileNames.last(), QByteArray("d199/f.txt"));
        QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde erstellt."));
    }

    void emptyFolder() {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeFile(work.filePath("Dateiliste.TXT"), "alt\r\n");
        TestServices t;
        WorkingFolder cwd(work.path());
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        forgetStartup(t);
        click(form);
        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")), QByteArray());
        QCOMPARE(t.prompts.beeps, 1);
        QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde erstellt."));
    }

    // The progress is painted now and then, the texts set in order, and the end always.
    void progressPaintedInOrder() {
        QTemporaryDir dir;
        QTemporaryDir work;
        const QString root = dir.path();
        QStringList texts;
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("f%1.txt").arg(i);
            writeFile(root + "/" + name, "x");
            texts << "Datei: " + name;
        }
        QVERIFY(QDir(root).mkdir("sub"));
        writeFile(root + "/sub/a.txt", "x");
        writeFile(root + "/sub/b.txt", "x");
        for (int i = 0; i < 10; ++i)
            texts << QStringLiteral("Verzeichnis: f%1.txt1").arg(i);
        texts << "Verzeichnis: sub1"
              << "Verzeichnis Nr. 2 von 2, Datei: sub/a.txt"
              << "Verzeichnis Nr. 2 von 2, Datei: sub/b.txt";

        TestServices t;
        TickingClock clock;
        bb::Services s = t.make(root);
        s.clock = &clock;
        WorkingFolder cwd(work.path());
        Form1 form(s);
        form.Form_Load();
        forgetStartup(t);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintRecorder recorder;
        form.findChild<bb::BorderedLabel*>("Infos")->installEventFilter(&recorder);
        click(form);

        QStringList expected;
        for (int i = 0; i < texts.size(); i += 3)
            expected << texts[i];
        expected << "Dateiliste wurde erstellt.";
        QCOMPARE(recorder.painted, expected);
        form.close();
    }

    // A file gone before its turn keeps its line, with no times and " 0" sizes; a subfolder gone
    // before its turn keeps its folder line; the run goes on and ends as usual.
    void entriesGoneDuringTheRun() {
        QTemporaryDir dir;
        QTemporaryDir work;
        const QString root = dir.path();
        writeFile(root + "/a.txt", "x");
        writeFile(root + "/b.jpg", jpegHeader(640, 480));
        QVERIFY(QDir(root).mkpath("eins"));
        QVERIFY(QDir(root).mkpath("zwei"));
        writeFile(root + "/eins/x.txt", "xy");
        writeFile(root + "/zwei/y.jpg", jpegHeader(640, 480));
        for (const char* name : {"a.txt", "eins/x.txt"})
            setModified(root + "/" + name);
        const QByteArray expected =
            ("txt\ta.txt\t" + created(root + "/a.txt") + "\t28.08.2002 14:30:05\t 1\t 0\t 0\r\n" +
             "jpg\tb.jpg\t\t\t 0\t 0\t 0\r\n" + "<DIR>\teins\r\n<DIR>\tzwei\r\n" +
             "txt\teins/x.txt\t" + created(root + "/eins/x.txt") +
             "\t28.08.2002 14:30:05\t 2\t 0\t 0\r\n")
                .toUtf8();

        TestServices t;
        TickingClock clock;
        clock.step = 1; // every text is painted
        bb::Services s = t.make(root);
        s.clock = &clock;
        WorkingFolder cwd(work.path());
        Form1 form(s);
        form.Form_Load();
        forgetStartup(t);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Removes what the next step of the run is about to read.
        struct Remover : QObject {
            QString root;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() != QEvent::Paint)
                    return false;
                const QString text = static_cast<QLabel*>(watched)->text();
                if (text.startsWith("Datei: a.txt"))
                    QFile::remove(root + "/b.jpg");
                else if (text.startsWith("Verzeichnis Nr. 2 von 3, Datei: eins/x.txt"))
                    QDir(root + "/zwei").removeRecursively();
                return false;
            }
        } remover;
        remover.root = root;
        form.findChild<bb::BorderedLabel*>("Infos")->installEventFilter(&remover);
        click(form);

        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")), expected);
        QCOMPARE(t.prompts.beeps, 1);
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde erstellt."));
        form.close();
    }

    void failedWrite_data() {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full"
                                   << "Der Datenträger ist voll.";
        QTest::newRow("read-only disk") << "read-only"
                                        << "Der Datenträger ist schreibgeschützt.";
    }

    // The previous file stays as it was, the user is told why, and nothing claims success.
    void failedWrite() {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QTemporaryDir work;
        const QString root = dir.path();
        for (int i = 0; i < 2000; ++i)
            writeFile(root + QStringLiteral("/bild%1.txt").arg(i, 4, 10, QLatin1Char('0')), "x");
        if (!smalldisk::mount(work.path(), 64 * 1024))
            QSKIP("this system does not let a test mount a small file system");
        const smalldisk::Unmount unmount(work.path());
        writeFile(work.filePath("Dateiliste.TXT"), "alt\r\n");
        if (disk == "read-only")
            QVERIFY(smalldisk::remountReadOnly(work.path()));

        TestServices t;
        {
            WorkingFolder cwd(work.path());
            Form1 form(t.make(root));
            form.Form_Load();
            forgetStartup(t);
            click(form);
            QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde nicht erstellt."));
        }
        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")), QByteArray("alt\r\n"));
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Dateiliste.TXT"});
        QCOMPARE(t.prompts.beeps, 0);
        QCOMPARE(t.prompts.asked.size(), 1);
        QCOMPARE(t.prompts.asked[0].title, QStringLiteral("Dateiliste nicht erstellt"));
        QCOMPARE(t.prompts.asked[0].prompt, "Die Dateiliste " + work.filePath("Dateiliste.TXT") +
                                                " kann nicht geschrieben werden. " + reason +
                                                " Die bisherige Datei bleibt unverändert.");
    }

    // Needs no rights of its own: the working folder was removed under the program.
    void workingFolderGone() {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeFile(dir.filePath("a.txt"), "x");
        TestServices t;
        {
            WorkingFolder cwd(work.path());
            QVERIFY(work.remove());
            Form1 form(t.make(dir.path()));
            form.Form_Load();
            forgetStartup(t);
            click(form);
            QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde nicht erstellt."));
        }
        QCOMPARE(t.prompts.beeps, 0);
        QCOMPARE(t.prompts.asked.size(), 1);
        // Where the folder was is not known any more; the system's reason still is.
        const QString prompt = t.prompts.asked[0].prompt;
        const QString head = "Die Dateiliste Dateiliste.TXT kann nicht geschrieben werden. ";
        QVERIFY2(prompt.startsWith(head) && prompt.size() > head.size() + 5 &&
                     !prompt.contains("bisherige"),
                 qPrintable(prompt));
    }

    void folderInTheWay() {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeFile(dir.filePath("a.txt"), "x");
        QVERIFY(QDir(work.path()).mkpath("Dateiliste.TXT/innen"));
        TestServices t;
        {
            WorkingFolder cwd(work.path());
            Form1 form(t.make(dir.path()));
            form.Form_Load();
            forgetStartup(t);
            click(form);
        }
        QVERIFY(QFileInfo(work.filePath("Dateiliste.TXT/innen")).isDir());
        QCOMPARE(t.prompts.beeps, 0);
        QCOMPARE(t.prompts.asked.size(), 1);
        QCOMPARE(t.prompts.asked[0].prompt,
                 "Die Dateiliste " + work.filePath("Dateiliste.TXT") +
                     " kann nicht geschrieben werden. Das ist ein Ordner, keine Datei.");
    }
    void linkInPlaceOfTheListing_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }

    // A link planted under the listing's name in a shared folder: nothing is written through
    // it, and the user is told why.
    void linkInPlaceOfTheListing() {
        QFETCH(bool, dangling);
        QTemporaryDir dir;
        QTemporaryDir work;
        QTemporaryDir elsewhere;
        writeFile(dir.filePath("a.txt"), "x");
        const QString victim = elsewhere.filePath("victim.txt");
        if (!dangling)
            writeFile(victim, "precious\r\n");
        const QString listing = work.filePath("Dateiliste.TXT");
        QVERIFY(QFile::link(victim, listing));
        TestServices t;
        {
            WorkingFolder cwd(work.path());
            Form1 form(t.make(dir.path()));
            form.Form_Load();
            forgetStartup(t);
            click(form);
            QCOMPARE(infos(form), QStringLiteral("Dateiliste wurde nicht erstellt."));
        }
        QCOMPARE(QFile::symLinkTarget(listing), victim);
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(work.path()).entryList(all), QStringList{"Dateiliste.TXT"});
        if (dangling)
            QVERIFY(QDir(elsewhere.path()).entryList(all).isEmpty());
        else
            QCOMPARE(readFile(victim), QByteArray("precious\r\n"));
        QCOMPARE(t.prompts.beeps, 0);
        QCOMPARE(t.prompts.asked.size(), 1);
        QCOMPARE(t.prompts.asked[0].title, QStringLiteral("Dateiliste nicht erstellt"));
        QCOMPARE(t.prompts.asked[0].prompt,
                 listing +
                     " ist eine Verknüpfung; die Dateiliste wird nicht über sie geschrieben.");
    }

    // A card's worth in small, every line compared: root files and folders in one name order
    // with letter case ignored, each probed kind, a link to a file (its target's facts) and one
    // to a folder (entered as a folder), a FIFO under a picture's name (not listed, never
    // waited on), an empty folder.
    void realisticTree() {
        QTemporaryDir dir;
        QTemporaryDir work;
        const QString root = dir.path();
        QByteArray bmp(31, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        bmp[14] = 40;
        bmp[18] = 40;
        bmp[22] = 30;
        QByteArray gif("GIF89a\x20\x00\x10\x00\x00", 11);
        QByteArray ico("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x00", 11);
        writeFile(root + "/A.bmp", bmp);
        writeFile(root + "/b.GIF", gif);
        writeFile(root + "/c.ico", ico);
        writeFile(root + "/Zebra.jpg", jpegHeader(6000, 4000) + QByteArray(30000, '\0'));
        QVERIFY(QFile::link(root + "/Zebra.jpg", root + "/bild.jpg"));
        QVERIFY(::mkfifo(QFile::encodeName(root + "/rohr.jpg").constData(), 0644) == 0);
        for (const char* folder : {"Urlaub", "archiv", "leer"})
            makeFolder(root + "/" + folder);
        QVERIFY(QFile::link(root + "/Urlaub", root + "/Verweis"));
        writeFile(root + "/Urlaub/DSC2.JPG", jpegHeader(4032, 3024));
        writeFile(root + "/Urlaub/DSC1.JPG", QByteArray(25000, '\x11') + jpegHeader(1, 1));
        writeFile(root + "/Urlaub/notes.txt", "Strand");
        writeFile(root + "/archiv/alt.jpg", jpegHeader(640, 480));
        for (const char* name : {"A.bmp", "b.GIF", "c.ico", "Zebra.jpg", "Urlaub/DSC1.JPG",
                                 "Urlaub/DSC2.JPG", "Urlaub/notes.txt", "archiv/alt.jpg"})
            setModified(root + "/" + name);

        const auto line = [&](const QString& type, const QString& name, const QString& rest) {
            return (type + "\t" + name + "\t" + created(root + "/" + name) +
                    "\t28.08.2002 14:30:05\t" + rest + "\r\n")
                .toUtf8();
        };
        const auto urlaub = [&](const QString& folder) {
            return line("jpg", folder + "/DSC1.JPG", " 25023\t 0\t 0") +
                   line("jpg", folder + "/DSC2.JPG", " 23\t 4032\t 3024") +
                   line("txt", folder + "/notes.txt", " 6\t 0\t 0");
        };
        const QByteArray expected =
            line("bmp", "A.bmp", " 31\t 40\t 30") + line("gif", "b.GIF", " 11\t 32\t 16") +
            line("jpg", "bild.jpg", " 30023\t 6000\t 4000") +
            line("ico", "c.ico", " 11\t 16\t 16") +
            line("jpg", "Zebra.jpg", " 30023\t 6000\t 4000") +
            "<DIR>\tarchiv\r\n<DIR>\tleer\r\n<DIR>\tUrlaub\r\n<DIR>\tVerweis\r\n" +
            line("jpg", "archiv/alt.jpg", " 23\t 640\t 480") + urlaub("Urlaub") + urlaub("Verweis");

        TestServices t;
        WorkingFolder cwd(work.path());
        Form1 form(t.make(root));
        form.Form_Load();
        forgetStartup(t);
        click(form);
        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")), expected);
        QCOMPARE(t.prompts.beeps, 1);
        QCOMPARE(form.viewerState().dateityp, QStringLiteral("txt"));
    }

    // The walk runs beside the window: the click returns before anything is written (the run
    // waits for its first progress to be painted), a second click meanwhile starts no second
    // run, and the window's own events carry the run to its end.
    void runsBesideTheWindow() {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeFile(dir.filePath("a.jpg"), jpegHeader(640, 480));
        writeFile(dir.filePath("b.txt"), "x");
        TestServices t;
        WorkingFolder cwd(work.path());
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        forgetStartup(t);
        QPushButton* button = form.findChild<QPushButton*>("dateiliste");
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(work.filePath("Dateiliste.TXT")));
        QCOMPARE(form.findChildren<bb::ListingRun*>().size(), 1);
        QVERIFY(form.findChild<bb::ListingRun*>()->isRunning());
        QTRY_COMPARE(infos(form), QStringLiteral("Dateiliste wurde erstellt."));
        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")).count("\r\n"), 2);
        QCOMPARE(t.prompts.beeps, 1);
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(form.viewerState().bildbreite, 0); // b.txt came last
        QTRY_VERIFY(form.findChildren<bb::ListingRun*>().isEmpty());
    }

    void endedDuringTheRun_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("window closed") << true;
        QTest::newRow("window gone") << false;
    }

    // The program ends while a run is under way: the walk stops, the previous file stays as it
    // was, nothing is left beside it, and nothing is said.
    void endedDuringTheRun() {
        QFETCH(bool, closed);
        QTemporaryDir dir;
        QTemporaryDir work;
        for (int i = 0; i < 20; ++i)
            writeFile(dir.filePath(QStringLiteral("f%1.txt").arg(i)), "x");
        writeFile(work.filePath("Dateiliste.TXT"), "alt\r\n");
        TestServices t;
        {
            WorkingFolder cwd(work.path());
            Form1 form(t.make(dir.path()));
            form.Form_Load();
            forgetStartup(t);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTest::mouseClick(form.findChild<QPushButton*>("dateiliste"), Qt::LeftButton);
            if (closed)
                form.close();
        }
        QCOMPARE(readFile(work.filePath("Dateiliste.TXT")), QByteArray("alt\r\n"));
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Dateiliste.TXT"});
        QCOMPARE(t.prompts.beeps, 0);
        QVERIFY(t.prompts.asked.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + BB_TESTDATA "/screen-1280x1024.json");
    QApplication app(argc, argv);
    TestForm1Listing tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_form1_listing.moc"
