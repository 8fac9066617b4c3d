// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing without waiting: decodes off the window's thread, the newest wins, neighbours and
// resizes served from what was decoded.
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "ui/mainwindow/form1.h"

#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>

#include <memory>

namespace {

// The real loader, counting its calls by file name; files named in `held` wait until released.
struct Decodes {
    QMutex mutex;
    QWaitCondition released;
    QStringList held;
    QStringList calls;

    bb::DecodeFunction function() {
        return [this](const QString& path, QSize target, const std::atomic<bool>& stop) {
            const QString name = QFileInfo(path).fileName();
            {
                QMutexLocker lock(&mutex);
                calls.append(name);
                while (held.contains(name))
                    released.wait(&mutex);
            }
            return bb::loadPicture(path, target, stop);
        };
    }
    void release(const QString& name) {
        QMutexLocker lock(&mutex);
        held.removeAll(name);
        released.wakeAll();
    }
    void releaseAll() {
        QMutexLocker lock(&mutex);
        held.clear();
        released.wakeAll();
    }
    int count(const QString& name) {
        QMutexLocker lock(&mutex);
        return int(calls.count(name));
    }
    int total() {
        QMutexLocker lock(&mutex);
        return int(calls.size());
    }
    // Waits, without letting the window's events run, until `name` is being decoded: a decode
    // asked for on a loaded machine may still wait for a thread of the pool.
    bool waitUntilBegun(const QString& name) {
        QDeadlineTimer deadline(5000);
        while (count(name) == 0 && !deadline.hasExpired())
            QThread::msleep(1);
        return count(name) > 0;
    }
};

struct Viewer {
    QTemporaryDir dir;
    TestServices t;
    Decodes decodes;
    std::unique_ptr<Form1> form;

    ~Viewer() {
        decodes.releaseAll(); // before the window waits for its decodes
        form.reset();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void start() {
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->setPictureDecode(decodes.function());
        form->Form_Load();
        form->show();
    }
    bb::FileListBox* files() { return form->findChild<bb::FileListBox*>("File1"); }
    bb::PictureBox* open() { return form->findChild<bb::PictureBox*>("Open"); }
    bb::PictureBox* preview() { return form->findChild<bb::PictureBox*>("Image1"); }
    QString pfad() { return form->findChild<bb::BorderedLabel*>("Pfad")->text(); }
    QString infos() { return form->findChild<bb::BorderedLabel*>("Infos")->text(); }
    QColor shownColor() { return open()->picture().pixelColor(1, 1); }
    bool quiet() { return form->pictureDecoder().decodesInFlight() == 0; }
    bool hourglass() {
        return QGuiApplication::overrideCursor() &&
               QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
};

// A folder of `count` pictures of 320 × 240 named a.bmp, b.bmp, … in red, green, blue, yellow,
// cyan; the first shown and the decoder quiet. False when it cannot be set up.
bool showFirstOfColouredPictures(Viewer& v, int count) {
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < count; ++i)
        writePicture(v.path(QString(QChar('a' + i)) + QStringLiteral(".bmp")), QSize(320, 240),
                     colours[i]);
    v.start();
    v.files()->setListIndex(0);
    if (!v.form->waitForPicture())
        return false;
    return QTest::qWaitFor([&] { return v.quiet(); });
}

} // namespace

class TestForm1Browsing : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Two pictures chosen in a row while the first still decodes: the texts follow at once, the
    // first picture never shows, not even when its decode ends after the second's.
    void staleDecodeNeverShown() {
        Viewer v;
        writePicture(v.path("a.bmp"), QSize(300, 200), Qt::red);
        writePicture(v.path("b.bmp"), QSize(200, 300), Qt::blue);
        v.start();
        v.decodes.held = QStringList{"a.bmp", "b.bmp"};

        v.files()->setListIndex(0);
        QTRY_COMPARE(v.decodes.count("a.bmp"), 1);
        QCOMPARE(v.pfad(), v.path("a.bmp"));
        QVERIFY(v.hourglass());
        v.files()->setListIndex(1);
        QCOMPARE(v.pfad(), v.path("b.bmp"));
        QVERIFY2(v.infos().endsWith(QStringLiteral("; Datei 2 von 2 (bmp: 200 x 300)")),
                 qPrintable(v.infos()));
        QVERIFY(!v.open()->hasPicture());
        QVERIFY(v.hourglass());

        v.decodes.release("b.bmp");
        QVERIFY(v.form->waitForPicture());
        QVERIFY(!v.hourglass());
        QCOMPARE(v.shownColor(), QColor(Qt::blue));
        const QString shownInfos = v.infos();
        QVERIFY2(shownInfos.endsWith(", Pixel: 200 / 300 Seitenverhältnis: 0,66667 ( 1,500:1)"),
                 qPrintable(shownInfos));

        v.decodes.release("a.bmp");
        QTRY_VERIFY(v.quiet());
        QCOMPARE(v.shownColor(), QColor(Qt::blue));
        QCOMPARE(v.infos(), shownInfos);
        QCOMPARE(v.open()->size(), QSize(204, 304));
    }

    // After a picture is in, its neighbours are decoded too: the arrow key shows the next one at
    // once, without reading it again.
    void neighbourServedFromTheCache() {
        Viewer v;
        writePicture(v.path("a.bmp"), QSize(1600, 1200), Qt::red);
        writePicture(v.path("b.bmp"), QSize(1600, 1200), Qt::green);
        writePicture(v.path("c.bmp"), QSize(1600, 1200), Qt::blue);
        v.start();
        v.form->findChild<QCheckBox*>("Check1")->click();
        v.files()->setListIndex(1);
        QVERIFY(v.form->waitForPicture());
        QTRY_VERIFY(v.quiet());
        QCOMPARE(v.decodes.count("a.bmp"), 1);
        QCOMPARE(v.decodes.count("c.bmp"), 1);

        v.files()->setFocus();
        QTest::keyClick(v.files(), Qt::Key_Down);
        // Shown within the key's own handling: no wait at all.
        QCOMPARE(v.pfad(), v.path("c.bmp"));
        QVERIFY(v.open()->hasPicture());
        QCOMPARE(v.shownColor(), QColor(Qt::blue));
        QCOMPARE(v.open()->size(), QSize(1030, 772));
        QVERIFY(v.preview()->hasPicture());
        QVERIFY2(v.infos().endsWith(", Pixel: 1026 / 768 Seitenverhältnis: 1,33333 (1:1,336)"),
                 qPrintable(v.infos()));
        QCOMPARE(v.decodes.count("c.bmp"), 1);
        QVERIFY(!v.hourglass());

        // Back up twice: b was shown before, a was prefetched with it.
        QTest::keyClick(v.files(), Qt::Key_Up);
        QCOMPARE(v.shownColor(), QColor(Qt::green));
        QVERIFY(v.form->waitForPicture());
        QTest::keyClick(v.files(), Qt::Key_Up);
        QCOMPARE(v.shownColor(), QColor(Qt::red));
        QCOMPARE(v.decodes.count("a.bmp"), 1);
        QCOMPARE(v.decodes.count("b.bmp"), 1);
    }

    // Keys faster than the decodes: the entry ahead decodes beside the one to show, so the next
    // key finds its decode begun (not started again) and the decoder is soon quiet after the
    // last key; the entry left behind is not decoded.
    void entryAheadDecodesBesideTheShownOne() {
        Viewer v;
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
            writePicture(v.path(n), QSize(320, 240), Qt::cyan);
        v.start();
        v.files()->setListIndex(0);
        QVERIFY(v.form->waitForPicture());
        QTRY_VERIFY(v.quiet());
        QCOMPARE(v.decodes.total(), 2); // a, and b ahead

        v.decodes.held = {"c.bmp", "d.bmp"};
        v.files()->setFocus();
        QTest::keyClick(v.files(), Qt::Key_Down); // b from the cache; c decodes ahead
        QCOMPARE(v.pfad(), v.path("b.bmp"));
        QTRY_COMPARE(v.decodes.count("c.bmp"), 1);
        QTest::keyClick(v.files(), Qt::Key_Down); // c still decoding: d starts beside it
        QCOMPARE(v.pfad(), v.path("c.bmp"));
        QVERIFY(!v.open()->hasPicture());
        QTRY_COMPARE(v.decodes.count("d.bmp"), 1);

        v.decodes.release("c.bmp");
        QVERIFY(v.form->waitForPicture());
        QVERIFY(v.open()->hasPicture());
        v.decodes.release("d.bmp");
        QTRY_VERIFY(v.quiet());
        QTest::keyClick(v.files(), Qt::Key_Down);
        QCOMPARE(v.pfad(), v.path("d.bmp"));
        QVERIFY(v.open()->hasPicture()); // from the cache, within the key's handling
        QTRY_VERIFY(v.quiet());
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
            QCOMPARE(v.decodes.count(n), 1);
        QCOMPARE(v.decodes.total(), 5);
    }

    // A neighbour rewritten after it was prefetched is read again, never shown as it was.
    void changedFileNotServedFromTheCache() {
        Viewer v;
        writePicture(v.path("a.bmp"), QSize(640, 480), Qt::red);
        writePicture(v.path("b.bmp"), QSize(640, 480), Qt::green);
        v.start();
        v.files()->setListIndex(0);
        QVERIFY(v.form->waitForPicture());
        QTRY_COMPARE(v.decodes.count("b.bmp"), 1);
        QTRY_VERIFY(v.quiet());

        writePicture(v.path("b.bmp"), QSize(640, 400), Qt::yellow);
        v.files()->setListIndex(1);
        QVERIFY(v.form->waitForPicture());
        QCOMPARE(v.decodes.count("b.bmp"), 2);
        QCOMPARE(v.shownColor(), QColor(Qt::yellow));
        QCOMPARE(v.open()->size(), QSize(644, 404));
    }

    // Our own rename and delete change one row: the list, its order and the shown entry are
    // what a fresh listing gives, and the folder is not read again (a file another program
    // put there meanwhile shows only after "Aktualisieren").
    void ownChangesUpdateOneRow_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("to the front") << "0_erstes"
                                      << "0_erstes.jpg";
        QTest::newRow("to the end") << "zzz"
                                    << "zzz.jpg";
        QTest::newRow("beyond ASCII, between") << "Übersicht"
                                               << "Übersicht.jpg";
        QTest::newRow("letter case only apart") << "APFEL"
                                                << "APFEL 001.jpg";
        QTest::newRow("taken: numbered") << "b"
                                         << "b 001.jpg";
    }
    void ownChangesUpdateOneRow() {
        QFETCH(QString, newName);
        QFETCH(QString, renamed);
        Viewer v;
        const QStringList names{"apfel.jpg", "Apfel.JPG", "b.jpg", "B.GIF", "m.jpg",
                                "ärger.jpg", "y.bmp",     "Z.ico", "x.txt"};
        for (const QString& n : names)
            writePicture(v.path(n), QSize(8, 8), Qt::gray);
        v.start();
        const QString pattern = v.files()->pattern();
        const auto fresh = [&] { return bb::listMatches(bb::joinPath(v.dir.path(), pattern)); };
        const auto listed = [&] {
            QStringList l;
            for (int i = 0; i < v.files()->listCount(); ++i)
                l << v.files()->item(i);
            return l;
        };
        QCOMPARE(listed(), fresh());
        const int at = int(fresh().indexOf("m.jpg"));

        v.files()->setListIndex(at);
        QVERIFY(v.form->waitForPicture());
        v.form->findChild<QLineEdit*>("Neuername")->setText(newName);
        QTest::mouseClick(v.form->findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(v.form->waitForPicture());
        QVERIFY(QFile::exists(v.path(renamed)));
        QCOMPARE(listed(), fresh());
        QCOMPARE(v.files()->listIndex(), at);
        QCOMPARE(v.pfad(), v.path(fresh().at(at)));

        // Behind our back: another program adds a file. Our delete does not read the folder.
        writePicture(v.path("a_fremd.jpg"), QSize(8, 8), Qt::gray);
        v.files()->setListIndex(int(listed().indexOf(renamed)));
        QVERIFY(v.form->waitForPicture());
        v.t.prompts.answers = {bb::PromptAnswer::Ok};
        QTest::mouseClick(v.form->findChild<QPushButton*>("delete"), Qt::LeftButton);
        QVERIFY(!QFile::exists(v.path(renamed)));
        QStringList expected = fresh();
        expected.removeAll("a_fremd.jpg");
        QCOMPARE(listed(), expected);
        QCOMPARE(v.files()->listIndex(), -1);
        QCOMPARE(v.pfad(), QString());
    }

    // A renamed row is moved in place, without laying out the list again: what the list then
    // shows (rows, places, scroll ranges, pixels) is what a freshly read list of that size shows,
    // also when the moved name is wider than the box or the name at an end of the list changes.
    void renamedRowLooksLikeAFreshList_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("within the rows in sight") << "f_05.jpg"
                                                  << "f_02a.jpg";
        QTest::newRow("from sight to far down") << "f_03.jpg"
                                                << "f_50a.jpg";
        QTest::newRow("far down to the front") << "f_50.jpg"
                                               << "a.jpg";
        QTest::newRow("to the end") << "f_00.jpg"
                                    << "zz.jpg";
        QTest::newRow("the last one, wider than the box")
            << "f_59.jpg"
            << "f_59 ein sehr langer Name, breiter als die Liste.jpg";
        QTest::newRow("a wide one to the front")
            << "f_10.jpg"
            << "0 ein sehr langer Name, breiter als die Liste.jpg";
        QTest::newRow("a wide last one back to short")
            << "z ein sehr langer Name, breiter als die Liste.jpg"
            << "f_20a.jpg";
    }
    void renamedRowLooksLikeAFreshList() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        for (int i = 0; i < 60; ++i)
            writeFile(dir.filePath(QStringLiteral("f_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                      QByteArray());
        writeFile(dir.filePath("z ein sehr langer Name, breiter als die Liste.jpg"), QByteArray());
        const auto box = [&] {
            auto list = std::make_unique<bb::FileListBox>();
            list->setPattern("*.jpg");
            list->setFolder(dir.path());
            list->resize(169, 253);
            list->show();
            return list;
        };
        const std::unique_ptr<bb::FileListBox> moved = box();
        moved->setListIndex(5); // the selection's repaint lays out what is pending
        QVERIFY(QFile::rename(dir.filePath(from), dir.filePath(to)));
        QVERIFY(moved->renameEntry(from, to));
        const std::unique_ptr<bb::FileListBox> fresh = box();

        QCOMPARE(moved->listCount(), fresh->listCount());
        for (int i = 0; i < fresh->listCount(); ++i) {
            QCOMPARE(moved->item(i), fresh->item(i));
            QCOMPARE(moved->visualRect(moved->model()->index(i, 0)),
                     fresh->visualRect(fresh->model()->index(i, 0)));
        }
        QCOMPARE(moved->listIndex(), -1);
        QCOMPARE(moved->horizontalScrollBar()->maximum(), fresh->horizontalScrollBar()->maximum());
        QCOMPARE(moved->verticalScrollBar()->maximum(), fresh->verticalScrollBar()->maximum());
        QCOMPARE(moved->grab().toImage(), fresh->grab().toImage());
    }

    // A burst of resizes fits the picture once, to the last size, from the decode already made.
    void resizeReusesTheDecode() {
        Viewer v;
        writePicture(v.path("a.bmp"), QSize(1600, 1200), Qt::red);
        v.start();
        v.files()->setListIndex(0);
        QVERIFY(v.form->waitForPicture());
        QCOMPARE(v.open()->size(), QSize(1030, 772));
        QCOMPARE(v.decodes.total(), 1);

        QSignalSpy shown(v.form.get(), &Form1::pictureShown);
        for (int w = 1200; w >= 1024; w -= 44)
            v.form->resize(w, 744);
        QVERIFY(v.form->waitForPicture());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(v.form->state().anzeigebreite, 774);
        QCOMPARE(v.open()->size(), QSize(774, 580));
        QCOMPARE(v.open()->picture().size(), QSize(770, 576));
        QCOMPARE(v.shownColor(), QColor(Qt::red));
        QCOMPARE(v.decodes.total(), 1);
        QVERIFY2(v.infos().endsWith(", Pixel: 770 / 576 Seitenverhältnis: 1,33333 (1:1,337)"),
                 qPrintable(v.infos()));

        // Back to the first size: the first decode is still kept.
        v.form->resize(1280, 1000);
        QVERIFY(v.form->waitForPicture());
        QCOMPARE(v.open()->size(), QSize(1030, 772));
        QCOMPARE(v.open()->picture().size(), QSize(1026, 768));
        QCOMPARE(v.decodes.total(), 1);
    }

    // A burst of keys skips the entry it leaves behind; once the keys pause, that entry is
    // decoded too, so the step back shows within its key's handling.
    void stepBackReadyAfterAPause() {
        Viewer v;
        QVERIFY(showFirstOfColouredPictures(v, 5));

        v.decodes.held = {"c.bmp"};
        v.files()->setFocus();
        QTest::keyClick(v.files(), Qt::Key_Down); // b from the cache, c decodes ahead
        QTest::keyClick(v.files(), Qt::Key_Down); // c waits for its decode
        QTest::keyClick(v.files(), Qt::Key_Down); // d: c's decode is told to stop
        QCOMPARE(v.pfad(), v.path("d.bmp"));
        QVERIFY(v.form->waitForPicture());
        v.decodes.release("c.bmp");
        QTRY_VERIFY(v.quiet());
        QCOMPARE(v.shownColor(), QColor(Qt::yellow));

        // The pause: c is decoded once more, and this time kept. On a slow machine the keys may
        // come slower than a pause, and then c's first decode was already kept.
        auto& decoder = const_cast<bb::PictureDecoder&>(v.form->pictureDecoder());
        QTRY_VERIFY(!decoder.cached(v.path("c.bmp"), QSize(320, 240)).isNull());
        QTRY_VERIFY(v.quiet());
        const int decodedC = v.decodes.count("c.bmp");
        QVERIFY2(decodedC == 1 || decodedC == 2, qPrintable(QString::number(decodedC)));
        QTest::keyClick(v.files(), Qt::Key_Up);
        QCOMPARE(v.pfad(), v.path("c.bmp"));
        QVERIFY(v.open()->hasPicture());
        QCOMPARE(v.shownColor(), QColor(Qt::blue));
        QCOMPARE(v.decodes.count("c.bmp"), decodedC);
        QCOMPARE(v.decodes.count("e.bmp"), 1);
    }

    // At the list's end there is nothing ahead: the entry behind is decoded at once.
    void stepBackReadyAtTheListsEnd() {
        Viewer v;
        QVERIFY(showFirstOfColouredPictures(v, 4));

        v.decodes.held = {"c.bmp"};
        v.files()->setFocus();
        QTest::keyClick(v.files(), Qt::Key_Down);
        QTest::keyClick(v.files(), Qt::Key_Down);
        QVERIFY(v.decodes.waitUntilBegun("c.bmp"));
        QTest::keyClick(v.files(), Qt::Key_End);
        QCOMPARE(v.pfad(), v.path("d.bmp"));
        QVERIFY(v.form->waitForPicture());
        // The stopped decode of c and a new one, both still held: asked for with d's showing.
        QCOMPARE(v.form->pictureDecoder().decodesInFlight(), 2);
        v.decodes.release("c.bmp");
        QTRY_VERIFY(v.quiet());
        QCOMPARE(v.decodes.count("c.bmp"), 2);

        QTest::keyClick(v.files(), Qt::Key_Up);
        QCOMPARE(v.pfad(), v.path("c.bmp"));
        QVERIFY(v.open()->hasPicture());
        QCOMPARE(v.shownColor(), QColor(Qt::blue));
        QCOMPARE(v.decodes.count("c.bmp"), 2);
    }
};

int main(int argc, char* argv[]) {
    // German number texts, as the status line shows them here.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + BB_TESTDATA "/screen-1280x1024.json");
    QApplication app(argc, argv);
    TestForm1Browsing tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_form1_browsing.moc"
