// SPDX-License-Identifier: GPL-3.0-or-later
// The slideshow run on its own: a window, a status line and the shared state, no main window.
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "ui/slideshow/form2.h"
#include "ui/slideshow/screensaver.h"
#include "ui/slideshow/slideshowrun.h"
#include "ui/viewerstate.h"

#include "widgets/borderedlabel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each wait runs what the test scripted for it and passes its time at once.
class ScriptedClock : public bb::Clock {
public:
    double time = 0;
    QVector<double> waits;
    std::function<void(int)> during;

    double now() override { return time; }
    void waitEvents(double seconds, const std::function<bool()>& stop) override {
        const int index = int(waits.size());
        waits << seconds;
        if (during)
            during(index);
        QVERIFY2(!(seconds > 7 && !(stop && stop())), "a pause that nothing ends");
        time += seconds;
    }
};

// The run with what it writes: the slideshow window (made again after a click closed it), the
// status line and the shared state.
struct Show {
    QTemporaryDir dir;
    TestServices t;
    ScriptedClock clock;
    bb::Services services;
    bb::ViewerState viewer;
    bb::BorderedLabel infos;
    QPointer<Form2> window;
    int windowsMade = 0;
    std::unique_ptr<bb::SlideshowRun> run;
    QStringList bottomLines; // at the start of each picture's seconds

    Show() {
        services = t.make(dir.path());
        services.clock = &clock;
        infos.setText(QStringLiteral("before"));
        run = std::make_unique<bb::SlideshowRun>(services, viewer, &infos, [this] {
            if (!window || window->isClosed()) {
                window = new Form2(viewer);
                ++windowsMade;
            }
            return window.data();
        });
        clock.during = [this](int i) {
            if (clock.waits[i] == bb::SlideshowRun::kSecondsPerPicture)
                bottomLines << window->Text->text();
        };
    }
    ~Show() {
        run.reset();
        delete window.data();
        // A window a click closed goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void start() { run->run(QGuiApplication::primaryScreen(), dir.path()); }
    bb::ScreenSaverInhibitor* saver() { return run->findChild<bb::ScreenSaverInhibitor*>(); }
};

QString jpeg(const Show& s, const QString& name, int w, int h) {
    const QString path = s.dir.filePath(name);
    writeFile(path, encodedImage(w, h, "JPG"));
    return path;
}

} // namespace

class TestSlideshowRun : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Start, one pass a picture, End: the labels, the probe's findings, the screen saver.
    void showsEachPictureItsSeconds() {
        Show s;
        jpeg(s, "a.jpg", 800, 600);
        jpeg(s, "b.jpg", 1600, 1200);
        jpeg(s, "c.jpeg", 64, 64);
        s.viewer.paused = -1;
        QVector<bool> held;
        QVector<QRect> boxes;
        const auto bottom = s.clock.during;
        s.clock.during = [&](int i) {
            bottom(i);
            held << s.saver()->isHeld();
            boxes << s.window->Bild->geometry();
        };
        s.start();
        QCOMPARE(s.clock.waits, QVector<double>({7, 7}));
        QCOMPARE(s.bottomLines, QStringList({"a.jpg  Nächstes Bild: b.jpg", "b.jpg"}));
        QCOMPARE(boxes, QVector<QRect>({QRect(112, 84, 800, 600), QRect(0, 0, 1024, 768)}));
        QCOMPARE(s.infos.text(), QStringLiteral("before (jpg: 800 x 600) (jpg: 1600 x 1200)"));
        QCOMPARE(s.viewer.bildbreite, 1600);
        QCOMPARE(s.viewer.dateityp, QStringLiteral("jpg"));
        QCOMPARE(s.viewer.paused, qint16(0));
        QCOMPARE(held, QVector<bool>({true, true}));
        QVERIFY(!s.saver()->isHeld());
        QVERIFY(!s.window->isVisible());
        QVERIFY(!s.window->Bild->hasPicture());
        QCOMPARE(s.window->textobenrechts->text(), s.dir.path());
        QCOMPARE(s.windowsMade, 1);
    }

    // The pause holds the show after a picture's seconds until the flag is cleared; a click
    // during the seconds ends the show, and the closed window comes back hidden.
    void pauseAndClick_data() {
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("waits");
        QTest::addColumn<int>("windowsMade");
        QTest::newRow("pause, then go on") << false << "7,3600,7" << 1;
        QTest::newRow("click during the seconds") << true << "7" << 2;
    }
    void pauseAndClick() {
        QFETCH(bool, click);
        QFETCH(QString, waits);
        QFETCH(int, windowsMade);
        Show s;
        jpeg(s, "a.jpg", 320, 240);
        jpeg(s, "b.jpg", 320, 240);
        s.clock.during = [&](int i) {
            if (i == 0 && click)
                s.window->close();
            else if (i == 0)
                s.viewer.paused = -1;
            else if (i == 1)
                s.viewer.paused = 0;
        };
        s.start();
        QStringList seen;
        for (double w : s.clock.waits)
            seen << QString::number(w);
        QCOMPARE(seen.join(','), waits);
        QCOMPARE(s.windowsMade, windowsMade);
        QVERIFY(!s.window->isVisible());
    }

    // The program ending during a wait: the show goes no further and touches no window again.
    void endStopsTheShow() {
        Show s;
        jpeg(s, "a.jpg", 320, 240);
        jpeg(s, "b.jpg", 320, 240);
        s.clock.during = [&](int) { s.run->end(); };
        s.start();
        QCOMPARE(s.clock.waits, QVector<double>({7}));
        QVERIFY(s.run->isEnding());
        QVERIFY(!s.saver()->isHeld());
        QCOMPARE(s.infos.text(), QStringLiteral("before (jpg: 320 x 240)"));
        // The window is the program's to close as it ends.
        QVERIFY(s.window->isVisible());
        s.window->close();
    }
};

BB_WIDGET_TEST_MAIN(TestSlideshowRun, "screens-1024x768-1280x1024.json")
#include "tst_slideshowrun.moc"
