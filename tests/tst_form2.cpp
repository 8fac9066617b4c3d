// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/testmain.h"
#include "ui/mainwindow/form1.h"
#include "ui/slideshow/form2.h"
#include "ui/slideshow/screensaver.h"

#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "widgets/borderedlabel.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray jpeg(int w, int h, QColor colour = QColor(30, 90, 160)) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// Inserts a segment right after the start-of-image marker.
QByteArray withSegment(QByteArray jpg, char marker, const QByteArray& payload) {
    QByteArray seg;
    seg.append(char(0xff)).append(marker);
    const int len = payload.size() + 2;
    seg.append(char(len >> 8)).append(char(len & 0xff)).append(payload);
    jpg.insert(2, seg);
    return jpg;
}

// A real 2000 x 1000 JPEG whose comment carries a frame header of 2000 x 0 after the real one's
// place in the file order the probe scans: the probe ends with a zero height.
QByteArray jpegWithZeroHeightHeader() {
    QByteArray jpg = jpeg(2000, 1000);
    const int sof = jpg.indexOf(QByteArray::fromHex("ffc0"));
    int end = sof + 2 + ((uchar(jpg[sof + 2]) << 8) | uchar(jpg[sof + 3]));
    const QByteArray fake = QByteArray::fromHex("ffc0001108000007d003012200021101031101");
    QByteArray com = QByteArray::fromHex("fffe");
    const int len = fake.size() + 2;
    com.append(char(len >> 8)).append(char(len & 0xff)).append(fake);
    jpg.insert(end, com);
    return jpg;
}

QByteArray hostileFile(const char* name) {
    QFile f(QStringLiteral(BB_TESTDATA "/hostile/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What one picture looked like while its seconds ran.
struct Seen {
    QString bottom;
    QString topLeft;
    QRect box;
    bool stretch = false;
    QSize picture;
};

// A clock for the show: each wait runs what the test scripted for it, lets the posted events
// run, and passes its time at once. A pause no script ends is ended by closing the window.
class ShowClock : public bb::Clock {
public:
    double time = 0;
    QVector<double> waits;
    std::function<void(int)> during;
    bool runaway = false;

    double now() override { return time; }
    void waitEvents(double seconds, const std::function<bool()>& stop) override {
        const int index = waits.size();
        waits << seconds;
        if (during)
            during(index);
        QCoreApplication::processEvents();
        if (waits.size() > 50 && !(stop && stop())) {
            runaway = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<Form2*>(w))
                    f->close();
        }
        time += seconds;
    }
};

// The real clock, noting each wait and each that ran to its deadline instead of being stopped.
class StoppableClock : public bb::SteadyClock {
public:
    int waits = 0;
    int ranOut = 0;
    void waitEvents(double seconds, const std::function<bool()>& stop) override {
        ++waits;
        bb::SteadyClock::waitEvents(seconds, stop);
        if (!(stop && stop()))
            ++ranOut;
    }
};

QString waitsText(const QVector<double>& waits) {
    QStringList parts;
    for (double w : waits)
        parts << QString::number(w);
    return parts.join(',');
}

} // namespace

class TestForm2 : public QObject {
    Q_OBJECT

    QString infos(Form1& f) { return f.findChild<bb::BorderedLabel*>("Infos")->text(); }

    // Starts Form1 on the program folder `dir` with the show's clock.
    struct Run {
        TestServices t;
        ShowClock clock;
        std::unique_ptr<Form1> form;
        QVector<Seen> seen;

        explicit Run(const QString& dir) {
            bb::Services s = t.make(dir);
            s.clock = &clock;
            form = std::make_unique<Form1>(s);
            form->Form_Load();
            form->show();
        }
        Form2* show() { return form->form2(); }
        // Records the window at the start of every picture's wait, then runs `also`.
        void watch(std::function<void(int)> also = {}) {
            clock.during = [this, also](int i) {
                Form2* f = form->form2();
                if (clock.waits[i] == 7)
                    seen.append({f->Text->text(), f->textobenlinks->text(), f->Bild->geometry(),
                                 f->Bild->stretch(), f->Bild->pictureSize()});
                if (also)
                    also(i);
            };
        }
        void start() { form->findChild<QPushButton*>("slideshow")->click(); }
    };

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void designValues() {
        QTemporaryDir dir;
        Run r(dir.path());
        Form2* f = r.show();
        QVERIFY(!f->isVisible());
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
        QCOMPARE(f->geometry(), QRect(0, 0, 460, 290));
        QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(f->Bild->geometry(), QRect(0, 0, 153, 129));

        struct Label {
            QLabel* label;
            const char* name;
            const char* caption;
            QRect geometry;
            QColor colour;
            Qt::Alignment align;
        };
        const QVector<Label> labels = {
            {f->textw, "textw", "...", QRect(8, 272, 441, 17), Qt::white, Qt::AlignHCenter},
            {f->Text, "Text", "...", QRect(8, 272, 441, 17), Qt::black, Qt::AlignHCenter},
            {f->textobenrechtsw, "textobenrechtsw", "x", QRect(200, 0, 257, 25), Qt::white,
             Qt::AlignRight},
            {f->textobenlinksw, "textobenlinksw", "P für Pause", QRect(0, 0, 329, 17), Qt::white,
             Qt::AlignLeft},
            {f->textobenlinks, "textobenlinks", "P für Pause", QRect(1, 1, 329, 17), Qt::black,
             Qt::AlignLeft},
            {f->textobenrechts, "textobenrechts", "x", QRect(201, 1, 257, 25), Qt::black,
             Qt::AlignRight},
        };
        // Stacking from the top: the last child is drawn over the ones before it.
        const QObjectList children = f->children();
        QWidgetList stack;
        for (QObject* o : children)
            if (auto* w = qobject_cast<QWidget*>(o))
                stack.prepend(w);
        QCOMPARE(stack.size(), 7);
        QCOMPARE(stack.last(), static_cast<QWidget*>(f->Bild));
        for (int i = 0; i < labels.size(); ++i) {
            const Label& l = labels[i];
            QCOMPARE(stack[i], static_cast<QWidget*>(l.label));
            QCOMPARE(l.label->objectName(), QString(l.name));
            QCOMPARE(l.label->text(), QString::fromUtf8(l.caption));
            QCOMPARE(l.label->geometry(), l.geometry);
            QCOMPARE(l.label->palette().color(QPalette::WindowText), l.colour);
            QCOMPARE(l.label->alignment() & Qt::AlignHorizontal_Mask, l.align);
            QVERIFY(!l.label->autoFillBackground());
            QVERIFY(l.label->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }

    void clickClosesAndTouchRecreatesWithDesignValues() {
        QTemporaryDir dir;
        Run r(dir.path());
        QPointer<Form2> f = r.show();
        f->setGeometry(0, 0, 1024, 768);
        f->Text->setText("a.jpg");
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // On the picture: the click goes through to the window.
        QTest::mouseClick(f, Qt::LeftButton, {}, f->Bild->geometry().center());
        QVERIFY(!f->isVisible());
        QVERIFY(f->isClosed());
        Form2* again = r.show();
        QVERIFY(again != f.data());
        QVERIFY(!again->isVisible());
        QCOMPARE(again->Text->text(), QStringLiteral("..."));
        QCOMPARE(again->geometry(), QRect(0, 0, 460, 290));
        QCOMPARE(r.show(), again);
    }

    // The wait runs on the services' clock; fewer seconds than one become three.
    void wartenSeconds_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("waited");
        QTest::newRow("seven") << 7.0 << 7.0;
        QTest::newRow("one is not below one") << 1.0 << 1.0;
        QTest::newRow("just below one") << 0.999 << 3.0;
        QTest::newRow("half") << 0.5 << 3.0;
        QTest::newRow("zero") << 0.0 << 3.0;
        QTest::newRow("negative") << -2.0 << 3.0;
    }
    void wartenSeconds() {
        QFETCH(double, asked);
        QFETCH(double, waited);
        QTemporaryDir dir;
        Run r(dir.path());
        r.form->Warten(asked);
        QCOMPARE(r.clock.waits, QVector<double>{waited});
        QCOMPARE(r.clock.time, waited);
    }

    void folderWithoutJpgOnlyClearsPaused() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.gif"), "GIF89a\x10\x00\x10\x00");
        writeFile(dir.filePath("b.jpeg"), jpeg(20, 20));
        Run r(dir.path());
        r.form->viewerState().paused = -1;
        const QString before = infos(*r.form);
        const bb::ViewerState state = r.form->viewerState();
        r.start();
        QCOMPARE(r.form->viewerState().paused, qint16(0));
        QVERIFY(r.clock.waits.isEmpty());
        QVERIFY(!r.show()->isVisible());
        // The start's texts stay: no picture replaced them.
        QCOMPARE(r.show()->textobenlinks->text(),
                 QStringLiteral("* Klicken zum beenden *      P für Standbild"));
        QCOMPARE(r.show()->textobenlinksw->text(), r.show()->textobenlinks->text());
        QCOMPARE(r.show()->textobenrechts->text(), dir.path());
        QCOMPARE(r.show()->textobenrechtsw->text(), dir.path());
        QCOMPARE(infos(*r.form), before);
        QCOMPARE(r.form->viewerState().bildbreite, state.bildbreite);
        QCOMPARE(r.form->viewerState().bildhoehe, state.bildhoehe);
        QCOMPARE(r.form->viewerState().dateityp, state.dateityp);
    }

    // Only *.jpg, any case; names, sizes, placements, and one probe suffix per picture.
    void showsEveryJpg() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.JPG"), jpeg(800, 600));
        writeFile(dir.filePath("b.jpg"), jpeg(1600, 1200));
        writeFile(dir.filePath("c.jpg"), jpeg(1024, 768));
        writeFile(dir.filePath("d.jpeg"), jpeg(64, 64));
        writeFile(dir.filePath("e.gif"), "GIF89a\x10\x00\x10\x00");
        Run r(dir.path());
        const QString before = infos(*r.form);
        QString folder;
        QVector<bool> saverHeld;
        r.watch([&](int i) {
            if (i == 0)
                folder = r.show()->textobenrechts->text();
            saverHeld << r.form->findChild<bb::ScreenSaverInhibitor*>()->isHeld();
        });
        r.start();

        QCOMPARE(waitsText(r.clock.waits), QStringLiteral("7,7,7"));
        QCOMPARE(r.seen.size(), 3);
        QCOMPARE(r.seen[0].bottom, QStringLiteral("a.JPG  Nächstes Bild: b.jpg"));
        QCOMPARE(r.seen[1].bottom, QStringLiteral("b.jpg  Nächstes Bild: c.jpg"));
        QCOMPARE(r.seen[2].bottom, QStringLiteral("c.jpg"));
        QCOMPARE(r.seen[0].topLeft, QStringLiteral("Bildgrösse:  800 x 600 Pixel"));
        QCOMPARE(r.seen[1].topLeft, QStringLiteral("Bildgrösse:  1600 x 1200 Pixel"));
        QCOMPARE(r.seen[0].box, QRect(112, 84, 800, 600));
        QVERIFY(!r.seen[0].stretch);
        // Larger: stretched to the box, and decoded at the box's size.
        QCOMPARE(r.seen[1].box, QRect(0, 0, 1024, 768));
        QVERIFY(r.seen[1].stretch);
        QCOMPARE(r.seen[1].picture, QSize(1024, 768));
        // Exactly the screen's size: not larger, so not scaled.
        QCOMPARE(r.seen[2].box, QRect(0, 0, 1024, 768));
        QVERIFY(!r.seen[2].stretch);
        QCOMPARE(folder, dir.path());
        QCOMPARE(infos(*r.form), before + " (jpg: 800 x 600) (jpg: 1600 x 1200) (jpg: 1024 x 768)");
        QCOMPARE(r.form->viewerState().bildbreite, 1024);
        QCOMPARE(r.form->viewerState().dateityp, QStringLiteral("jpg"));
        QVERIFY(!r.show()->isVisible());
        QVERIFY(!r.show()->Bild->hasPicture());
        // The screen saver is held off through every wait and given back at the end.
        QCOMPARE(saverHeld, QVector<bool>(3, true));
        QVERIFY(!r.form->findChild<bb::ScreenSaverInhibitor*>()->isHeld());
    }

    // The window covers the screen the main window is on, and the labels follow its size.
    void coversTheMainWindowsScreen_data() {
        QTest::addColumn<int>("screenIndex");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("textw");
        QTest::addColumn<QRect>("rechts");
        QTest::addColumn<QRect>("rechtsw");
        QTest::newRow("1024 x 768")
            << 0 << QRect(0, 0, 1024, 768) << QRect(8, 753, 1004, 17) << QRect(7, 752, 1004, 17)
            << QRect(512, 1, 492, 25) << QRect(511, 0, 492, 25);
        QTest::newRow("1280 x 1024")
            << 1 << QRect(1024, 0, 1280, 1024) << QRect(8, 1009, 1260, 17)
            << QRect(7, 1008, 1260, 17) << QRect(640, 1, 620, 25) << QRect(639, 0, 620, 25);
    }
    void coversTheMainWindowsScreen() {
        QFETCH(int, screenIndex);
        QFETCH(QRect, area);
        QFETCH(QRect, text);
        QFETCH(QRect, textw);
        QFETCH(QRect, rechts);
        QFETCH(QRect, rechtsw);

        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(640, 480));
        Run r(dir.path());
        QScreen* target = QGuiApplication::screens().at(screenIndex);
        r.form->setScreen(target);
        r.form->move(target->geometry().topLeft());
        QCOMPARE(r.form->screen(), target);
        struct Geometry {
            QRect window, bild, text, textw, rechts, rechtsw, links, linksw;
            bool visible = false;
        } got;
        r.clock.during = [&](int) {
            Form2* f = r.show();
            got = {f->geometry(),
                   f->Bild->geometry(),
                   f->Text->geometry(),
                   f->textw->geometry(),
                   f->textobenrechts->geometry(),
                   f->textobenrechtsw->geometry(),
                   f->textobenlinks->geometry(),
                   f->textobenlinksw->geometry(),
                   f->isVisible()};
        };
        r.start();
        QVERIFY(got.visible);
        QCOMPARE(got.window, area);
        QCOMPARE(got.text, text);
        QCOMPARE(got.textw, textw);
        QCOMPARE(got.rechts, rechts);
        QCOMPARE(got.rechtsw, rechtsw);
        QCOMPARE(got.links, QRect(1, 1, 329, 17));
        QCOMPARE(got.linksw, QRect(0, 0, 329, 17));
        const QSize screen = area.size();
        QCOMPARE(got.bild, QRect(QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2),
                                 QSize(640, 480)));
    }

    // "p" is looked at only after a picture's seconds; a click ends a pause at once.
    void pauseAndClick_data() {
        QTest::addColumn<QStringList>("actions"); // what the user does during each wait
        QTest::addColumn<QString>("waits");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<qint16>("pausedAfter");

        QTest::newRow("p pauses after the wait, p resumes")
            << QStringList{"p", "p"} << "7,3600,7" << 2 << qint16(0);
        QTest::newRow("upper-case P does nothing") << QStringList{"P"} << "7,7" << 2 << qint16(0);
        QTest::newRow("p twice in one wait keeps running")
            << QStringList{"pp"} << "7,7" << 2 << qint16(0);
        QTest::newRow("click during a wait ends after it")
            << QStringList{"click"} << "7" << 1 << qint16(0);
        QTest::newRow("click during a pause ends at once")
            << QStringList{"p", "click"} << "7,3600" << 1 << qint16(-1);
    }
    void pauseAndClick() {
        QFETCH(QStringList, actions);
        QFETCH(QString, waits);
        QFETCH(int, pictures);
        QFETCH(qint16, pausedAfter);

        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(320, 240));
        writeFile(dir.filePath("b.jpg"), jpeg(320, 240));
        Run r(dir.path());
        const QString before = infos(*r.form);
        bool closedAtOnce = true;
        r.watch([&](int i) {
            if (i >= actions.size())
                return;
            Form2* f = r.show();
            const QString& a = actions[i];
            if (a == "click") {
                QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, 300));
                closedAtOnce = closedAtOnce && !f->isVisible();
            } else {
                for (QChar c : a)
                    QTest::keyClick(f, c.toLatin1());
            }
        });
        r.start();
        QVERIFY(!r.clock.runaway);
        QCOMPARE(waitsText(r.clock.waits), waits);
        QCOMPARE(r.seen.size(), pictures);
        QCOMPARE(infos(*r.form).size() - before.size(),
                 pictures * QString(" (jpg: 320 x 240)").size());
        QCOMPARE(r.form->viewerState().paused, pausedAfter);
        QVERIFY(closedAtOnce);
        QVERIFY(!r.show()->isVisible());
    }

    // A file nothing decodes, and one the loader refuses before decoding: a progressive JPEG
    // whose header asks for 4.2 GB.
    void undecodableFileIsNamedAndSkipped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no picture") << QByteArray("GIF89a") + QByteArray(200, '\x07');
        QTest::newRow("progressive 46000² in 491 bytes")
            << hostileFile("progressive-46000x46000-truncated.jpg");
    }
    void undecodableFileIsNamedAndSkipped() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), bytes);
        writeFile(dir.filePath("b.jpg"), jpeg(320, 240));
        Run r(dir.path());
        r.watch();
        r.start();
        QCOMPARE(waitsText(r.clock.waits), QStringLiteral("7,7"));
        QCOMPARE(r.seen[0].bottom,
                 QStringLiteral("a.jpg – Bild kann nicht angezeigt werden  Nächstes Bild: b.jpg"));
        QVERIFY(r.seen[0].picture.isEmpty());
        QCOMPARE(r.seen[1].bottom, QStringLiteral("b.jpg"));
        QCOMPARE(r.seen[1].picture, QSize(320, 240));
    }

    // A name is text, not markup, and a line feed in it does not break the bottom line.
    void namesShownAsText() {
        QTemporaryDir dir;
        writeFile(dir.filePath("<b>a.jpg"), jpeg(320, 240));
        writeFile(dir.filePath("b\nc.jpg"), jpeg(320, 240));
        Run r(dir.path());
        QVector<Qt::TextFormat> formats;
        r.watch([&](int) {
            Form2* f = r.show();
            for (QLabel* l : {f->Text, f->textw, f->textobenlinks, f->textobenlinksw,
                              f->textobenrechts, f->textobenrechtsw})
                formats << l->textFormat();
        });
        r.start();
        QCOMPARE(r.seen.size(), 2);
        QCOMPARE(r.seen[0].bottom, QStringLiteral("<b>a.jpg  Nächstes Bild: b\u240Ac.jpg"));
        QCOMPARE(r.seen[1].bottom, QStringLiteral("b\u240Ac.jpg"));
        QCOMPARE(formats, QVector<Qt::TextFormat>(12, Qt::PlainText));
    }

    // Header sizes the placement cannot use, and a header the probe does not reach.
    void headerSizes() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(1600, 1200));
        writeFile(dir.filePath("b.jpg"), jpegWithZeroHeightHeader());
        // The frame header lies beyond the 20001 bytes the probe reads.
        writeFile(dir.filePath("c.jpg"),
                  withSegment(jpeg(200, 100), char(0xfe), QByteArray(30000, 'x')));
        Run r(dir.path());
        const QString before = infos(*r.form);
        r.watch();
        r.start();
        QCOMPARE(r.seen.size(), 3);
        QCOMPARE(r.seen[1].topLeft, QStringLiteral("Bildgrösse:  2000 x 0 Pixel"));
        QCOMPARE(r.seen[1].box, QRect(0, 129, 1024, 510));
        QVERIFY(r.seen[1].stretch);
        QCOMPARE(r.seen[1].picture, QSize(1024, 510));
        // Kept from the picture before: placed and labelled as 2000 x 0, fitted by the decoded
        // size.
        QCOMPARE(r.seen[2].topLeft, QStringLiteral("Bildgrösse:  2000 x 0 Pixel"));
        QCOMPARE(r.seen[2].box, QRect(412, 334, 200, 100));
        QCOMPARE(r.seen[2].picture, QSize(200, 100));
        QCOMPARE(infos(*r.form),
                 before + " (jpg: 1600 x 1200) (jpg: 2000 x 1000 / 2000 x 0) (jpg:)");
    }

    // Sizes kept from a smaller picture before: the larger picture is still fitted to the screen.
    void keptSizesNeverLeaveThePictureOffScreen() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(800, 600));
        writeFile(dir.filePath("b.jpg"),
                  withSegment(jpeg(1600, 1200), char(0xfe), QByteArray(30000, 'x')));
        Run r(dir.path());
        r.watch();
        r.start();
        QCOMPARE(r.seen.size(), 2);
        QCOMPARE(r.seen[1].topLeft, QStringLiteral("Bildgrösse:  800 x 600 Pixel"));
        QCOMPARE(r.seen[1].box, QRect(0, 0, 1024, 768));
        QVERIFY(r.seen[1].stretch);
        QCOMPARE(r.seen[1].picture, QSize(1024, 768));
    }

    // A thumbnail's size from the probe would put a picture smaller than the screen partly past
    // its edge: it is centred by its own size, still labelled with the probe's.
    void thumbnailSizeNeverPushesThePictureOffScreen() {
        QTemporaryDir dir;
        QByteArray thumb = jpeg(160, 120);
        thumb.chop(2); // no end-of-image marker inside the segment
        writeFile(dir.filePath("a.jpg"),
                  withSegment(withSegment(jpeg(1000, 700), char(0xfe), QByteArray(30000, 'x')),
                              char(0xe1), thumb));
        Run r(dir.path());
        r.watch();
        r.start();
        QCOMPARE(r.seen.size(), 1);
        QCOMPARE(r.seen[0].topLeft, QStringLiteral("Bildgrösse:  160 x 120 Pixel"));
        QCOMPARE(r.seen[0].box, QRect(12, 34, 1000, 700));
        QVERIFY(!r.seen[0].stretch);
        QCOMPARE(r.seen[0].picture, QSize(1000, 700));
    }

    // Each picture is decoded once, at the size it is shown at: the next one during the wait.
    void decodesEachPictureOnceAtItsShownSize() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(1600, 1200));
        writeFile(dir.filePath("b.jpg"), jpeg(800, 600));
        writeFile(dir.filePath("c.jpg"), jpeg(2000, 1000));
        Run r(dir.path());
        r.start(); // the first show brings the show's decoder
        auto* decoder = r.form->findChild<bb::PictureDecoder*>("slideshowDecoder");
        QVERIFY(decoder);
        QMutex mutex;
        QStringList decodes;
        decoder->setDecodeFunction(
            [&](const QString& path, QSize target, const std::atomic<bool>& stop) {
                QMutexLocker lock(&mutex);
                decodes << QFileInfo(path).fileName() + ' ' + QString::number(target.width()) +
                               'x' + QString::number(target.height());
                return bb::loadPicture(path, target, stop);
            });
        QVector<int> inFlight;
        r.watch([&](int) { inFlight << decoder->decodesInFlight(); });
        r.start();
        QCOMPARE(r.seen.size(), 3);
        QCOMPARE(r.seen[2].picture, QSize(1024, 510));
        // Each wait but the last begins with the next picture's decode under way. (A decode that
        // just ended may still be counted until its end reaches the window's thread, so "at
        // least"; that nothing more is decoded, the list of decodes below tells.)
        QCOMPARE(inFlight.size(), 3);
        QVERIFY2(inFlight[0] >= 1 && inFlight[1] >= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(inFlight[0]).arg(inFlight[1])));
        QTRY_COMPARE(decoder->decodesInFlight(), 0);
        QMutexLocker lock(&mutex);
        QCOMPARE(decodes, QStringList({"a.jpg 1024x768", "b.jpg -1x-1", "c.jpg 1024x510"}));
    }

    void closingTheMainWindowEndsTheShowAtOnce_data() {
        // Closed once the first picture is shown, else at the first chance, which a large picture
        // makes fall while it is decoded (either way the show must end at once).
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<QSize>("size");
        QTest::newRow("at the first chance") << false << QSize(6000, 4000);
        QTest::newRow("during the seven seconds") << true << QSize(320, 240);
    }
    void closingTheMainWindowEndsTheShowAtOnce() {
        QFETCH(bool, pictureShown);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), jpeg(size.width(), size.height()));
        writeFile(dir.filePath("b.jpg"), jpeg(320, 240));
        TestServices t;
        StoppableClock clock;
        bb::Services s = t.make(dir.path());
        s.clock = &clock;
        Form1 form(s);
        form.Form_Load();
        form.show();
        QPointer<Form2> f = form.form2();
        bool closed = false;
        QTimer poll;
        poll.setInterval(pictureShown ? 10 : 0);
        connect(&poll, &QTimer::timeout, &form, [&] {
            if (!f || !f->isVisible() || (pictureShown && !f->Bild->hasPicture()))
                return;
            poll.stop();
            closed = true;
            form.close();
        });
        poll.start();
        form.findChild<QPushButton*>("slideshow")->click();
        QVERIFY(closed);
        // No wait ran to its end, and none began for the next picture.
        QCOMPARE(clock.ranOut, 0);
        QVERIFY2(clock.waits <= 1, "the show ran on after the main window closed");
        QVERIFY(form.isEnding());
        QCOMPARE(t.endRequests, 1);
        QVERIFY(!f || !f->isVisible());
        QVERIFY(!form.isVisible());
    }
};

BB_WIDGET_TEST_MAIN(TestForm2, "screens-1024x768-1280x1024.json")
#include "tst_form2.moc"
