// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/aheaddecode.h"
#include "platform/commandline.h"
#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "ui/mainwindow/form1.h"

#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/drivelistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"
#include "widgets/screen.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString infoText(Form1& form) {
    return form.findChild<QLabel*>(QStringLiteral("Info"))->text();
}

// A photo larger than the frame, of colours that a scale of another size would not give again.
void writeGradientJpeg(const QString& path, QSize size, int shift) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x + shift) & 255, (y * 3) & 255, (x * y / 64 + shift) & 255));
    QVERIFY2(img.save(path, "JPG", 90), qPrintable(path));
}

// What the window shows of its start file: the frame's picture, the status line, the prompts.
struct StartShown {
    QImage picture;
    QSize inside; // the frame's inside, where the picture is drawn
    QString infos;
    QStringList prompts;
};

StartShown showStart(const QString& folder, const QString& file) {
    TestServices t;
    bb::Services s = t.make(folder);
    s.startFolder = folder;
    s.startFile = file;
    Form1 form(s);
    form.Form_Load();
    form.show();
    StartShown shown;
    if (!form.waitForPicture())
        return shown;
    const bb::PictureBox* open = form.findChild<bb::PictureBox*>("Open");
    shown.picture = open->picture();
    shown.inside = open->size() - 2 * QSize(bb::PictureBox::kBorder, bb::PictureBox::kBorder);
    shown.infos = form.findChild<bb::BorderedLabel*>("Infos")->text();
    for (const auto& asked : t.prompts.asked)
        shown.prompts << asked.title + QLatin1Char('|') + asked.prompt;
    return shown;
}

void startAhead(const QString& path, bool upright = true, QSize screen = QSize()) {
    Form1::showStartFileAhead(path, upright,
                              screen.isValid() ? screen : QGuiApplication::primaryScreen()->size(),
                              qApp->devicePixelRatio());
}
} // namespace

class TestForm1Startup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void startupShowsProgramFolder() {
        QTemporaryDir dir;
        writeFile(dir.filePath("b.jpg"));
        writeFile(dir.filePath("A.GIF"));
        writeFile(dir.filePath("notes.txt"));
        writeFile(dir.filePath(".hidden.jpg"));
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();

        QCOMPARE(form.findChild<bb::DriveListBox*>("Drive1")->drive(), QStringLiteral("/"));
        QCOMPARE(form.findChild<bb::DirListBox*>("Dir1")->path(), dir.path());
        auto* files = form.findChild<bb::FileListBox*>("File1");
        QCOMPARE(files->folder(), dir.path());
        QCOMPARE(files->listCount(), 2);
        QCOMPARE(files->item(0), QStringLiteral("A.GIF"));
        QCOMPARE(files->item(1), QStringLiteral("b.jpg"));
        QCOMPARE(files->listIndex(), -1);
        QCOMPARE(infoText(form), QStringLiteral("Bereit"));
        QVERIFY(!form.findChild<bb::PictureBox*>("Image1")->isVisible());
        QVERIFY(form.windowTitle().startsWith(QStringLiteral("Bildbetrachter V 0.13.33 ")));
        QVERIFY(form.windowTitle().contains(QStringLiteral("2002")));
        // A 1024 x 768 screen: the window fills its width and stops 24 pixels short of its height.
        QCOMPARE(form.frameGeometry().size(), QSize(1024, 744));
        QCOMPARE(form.state().opentop, 24);
        QCOMPARE(form.state().anzeigebreite, 774);
        QCOMPARE(form.state().anzeigehoehe, 656);

        // No settings file: one beep and one notice naming the program's folder.
        QCOMPARE(t.prompts.beeps, 1);
        QCOMPARE(t.prompts.asked.size(), 1);
        QCOMPARE(t.prompts.asked[0].title, QStringLiteral("Datei nicht gefunden"));
        QCOMPARE(t.prompts.asked[0].prompt,
                 QStringLiteral("Keine Voreinstellungsdatei 'tolmara.ini' in Verzeichnis '") +
                     dir.path() + QStringLiteral("' gefunden"));
        QCOMPARE(form.focusWidget(), form.findChild<QWidget*>("Drive1"));
    }

    void firstFramedRunsOnce() {
        // What the main window's fit and the batch dialog's centring hang on: once, after the
        // first exposure, not again when the window is shown anew.
        struct Shown : QWidget {
            QWidget control{this}; // a window has controls: they are no mark of a first showing
            int framed = 0;
            void showEvent(QShowEvent* event) override {
                QWidget::showEvent(event);
                bb::whenFirstFramed(this, [this] { ++framed; });
            }
        } window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.framed, 1);
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.framed, 1);
    }

    void startupTakesTheListingsMadeAhead_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("folder") << QString();
        QTest::newRow("trailing separator") << QStringLiteral("/");
        QTest::newRow("dot in the path") << QStringLiteral("/./");
    }
    void startupTakesTheListingsMadeAhead() {
        // The start folder listed while the toolkit starts: the window takes both listings and
        // shows what it would have read itself.
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        writeFile(dir.filePath("b.jpg"));
        writeFile(dir.filePath("A.GIF"));
        writeFile(dir.filePath("notes.txt"));
        QVERIFY(QDir(dir.path()).mkdir("Urlaub"));
        Form1::listStartFolderAhead(dir.path() + suffix);
        TestServices t;
        Form1 form(t.make(dir.path() + suffix));
        form.Form_Load();
        QTRY_COMPARE(bb::listingsAheadUntaken(), 0);
        auto* files = form.findChild<bb::FileListBox*>("File1");
        QTRY_COMPARE(files->listCount(), 2);
        QCOMPARE(files->item(0), QStringLiteral("A.GIF"));
        QCOMPARE(files->item(1), QStringLiteral("b.jpg"));
        auto* dirs = form.findChild<bb::DirListBox*>("Dir1");
        QCOMPARE(dirs->item(dirs->count() - 1)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Urlaub"));
    }

    void windowAppearsBeforeASlowStartFolderIsRead() {
        // The start folder's listing held back: the window shows its controls at once, and the
        // lists and the start file's choice follow when the listing is done, as they would be.
        QTemporaryDir dir;
        writeFile(dir.filePath("b.jpg"));
        writeFile(dir.filePath("A.GIF"));
        writeFile(dir.filePath("notes.txt"));
        writeFile(dir.filePath("tolmara.ini"), "Key=Urlaub\r\n");
        QVERIFY(QDir(dir.path()).mkdir("Urlaub"));
        // Shared with the listing's thread, which may reach it only after this test is over.
        const auto release = std::make_shared<QSemaphore>();
        struct Hold {
            std::shared_ptr<QSemaphore> release;
            ~Hold() {
                release->release();
                bb::setListAheadHold(nullptr);
            }
        } hold{release};
        bb::setListAheadHold([release] { release->acquire(); });
        Form1::listStartFolderAhead(dir.path());
        bb::setListAheadHold(nullptr);
        TestServices t;
        bb::Services s = t.make(dir.path());
        s.startFolder = dir.path();
        s.startFile = QStringLiteral("b.jpg");
        Form1 form(s);
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* files = form.findChild<bb::FileListBox*>("File1");
        auto* dirs = form.findChild<bb::DirListBox*>("Dir1");
        QCOMPARE(files->listCount(), 0);
        QCOMPARE(form.findChild<QLabel*>("Info")->text(), QStringLiteral("Bereit"));
        QCOMPARE(bb::listingsAheadUntaken(), 2);

        release->release();
        QTRY_COMPARE(files->listCount(), 2);
        QCOMPARE(bb::listingsAheadUntaken(), 0);
        QCOMPARE(files->item(0), QStringLiteral("A.GIF"));
        QCOMPARE(files->item(1), QStringLiteral("b.jpg"));
        QCOMPARE(files->listIndex(), 1);
        QCOMPARE(dirs->path(), dir.path());
        QCOMPARE(dirs->item(dirs->count() - 1)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Urlaub"));
        QCOMPARE(form.findChild<QLabel*>("Pfad")->text(), dir.filePath("b.jpg"));
        QVERIFY(t.prompts.asked.isEmpty());
    }

    void windowClosedBeforeTheStartFolderIsRead() {
        // A window gone before its start folder is read is not touched by the listing's end.
        QTemporaryDir dir;
        writeFile(dir.filePath("b.jpg"));
        // Shared with the listing's thread, which may reach it only after this test is over.
        const auto release = std::make_shared<QSemaphore>();
        bb::setListAheadHold([release] { release->acquire(); });
        Form1::listStartFolderAhead(dir.path());
        bb::setListAheadHold(nullptr);
        {
            TestServices t;
            Form1 form(t.make(dir.path()));
            form.Form_Load();
        }
        release->release();
        QTRY_COMPARE(bb::listingsAheadUntaken(), 2);
        QCoreApplication::processEvents();
    }

    void startsOnTheFileAndSettingsOfTheCommandLine() {
        // Started as "bildbetrachter <folder>/b.jpg" from a system folder without settings; the
        // settings file lies in the user's config folder.
        QTemporaryDir program, pictures, config;
        writeFile(pictures.filePath("a.jpg"));
        QVERIFY(QFile::copy(QStringLiteral(BB_TESTDATA "/../../samples/Sonnenuntergang.jpg"),
                            pictures.filePath("b.jpg")));
        writeFile(config.filePath("tolmara.ini"), "Key=Urlaub\r\n");
        TestServices t;
        bb::Services s = t.make(program.path());
        s.startFolder = pictures.path();
        s.startFile = QStringLiteral("b.jpg");
        s.configFolders = {config.filePath("fehlt"), config.path()};
        Form1 form(s);
        form.Form_Load();

        QCOMPARE(form.findChild<bb::DirListBox*>("Dir1")->path(), pictures.path());
        QCOMPARE(form.findChild<bb::FileListBox*>("File1")->listIndex(), 1);
        QCOMPARE(form.findChild<QLabel*>("Pfad")->text(), pictures.filePath("b.jpg"));
        QTRY_VERIFY(form.findChild<bb::PictureBox*>("Open")->hasPicture());
        QVERIFY(t.prompts.asked.isEmpty());
        QCOMPARE(form.findChild<QPushButton*>("Key(0)")->text(), QStringLiteral("Urlaub"));
    }

    // The start file decoded while the window is made is the picture the window would decode
    // itself; a decode ahead of another file, size or setting is not taken.
    void startFileDecodedAheadShowsAsDecodedByTheWindow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the same decode") << QString() << true;
        QTest::newRow("file replaced after it was read") << "replace" << false;
        QTest::newRow("another screen") << "screen" << false;
        QTest::newRow("another screen, then the toolkit's") << "rescreen" << true;
        QTest::newRow("photos as stored") << "stored" << false;
    }
    void startFileDecodedAheadShowsAsDecodedByTheWindow() {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString photo = dir.filePath("b.jpg");
        writeGradientJpeg(photo, QSize(2400, 1500), 0);
        writeFile(dir.filePath("a.jpg"));

        auto reached = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        if (change == "replace")
            bb::setDecodeAheadHold([reached, release] {
                reached->release();
                release->acquire();
            });
        startAhead(photo, change != "stored",
                   change.endsWith("screen") ? QSize(1280, 1024) : QSize());
        if (change == "rescreen")
            startAhead(photo); // as main() does once the toolkit knows the screen
        bb::setDecodeAheadHold(nullptr);
        if (change == "replace") {
            QVERIFY(reached->tryAcquire(1, 10000));
            writeGradientJpeg(photo, QSize(2400, 1500), 100); // same size, other pixels
            release->release();
        }
        const int takenBefore = bb::decodesAheadTaken();
        const StartShown ahead = showStart(dir.path(), "b.jpg");
        QCOMPARE(bb::decodesAheadTaken() - takenBefore, taken ? 1 : 0);

        const StartShown plain = showStart(dir.path(), "b.jpg");
        QVERIFY(!plain.picture.isNull());
        QCOMPARE(ahead.picture.size(), plain.picture.size());
        QVERIFY(ahead.picture == plain.picture);
        QCOMPARE(ahead.inside, ahead.picture.size()); // drawn unstretched, after the first showing
        QCOMPARE(plain.inside, plain.picture.size());
        QCOMPARE(ahead.infos, plain.infos);
        QCOMPARE(ahead.prompts, plain.prompts);
    }

    // A start file that cannot be shown says so as it does without a decode ahead.
    void startFileDecodedAheadThatCannotBeShown_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("damaged after its header")
            << jpegHeader(2400, 1500) + QByteArray(5000, 'x') << true;
        QTest::newRow("no picture") << QByteArray("kein Bild") << true;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void startFileDecodedAheadThatCannotBeShown() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString photo = dir.filePath("b.jpg");
        writeFile(dir.filePath("a.jpg"));
        if (exists)
            writeFile(photo, bytes);
        startAhead(photo);
        const StartShown ahead = showStart(dir.path(), "b.jpg");
        const StartShown plain = showStart(dir.path(), "b.jpg");
        QVERIFY(ahead.picture.isNull());
        QCOMPARE(ahead.infos, plain.infos);
        QCOMPARE(ahead.prompts, plain.prompts);
        if (exists)
            QVERIFY2(plain.infos.endsWith("; Bild kann nicht angezeigt werden"),
                     qPrintable(plain.infos));
    }

    // "bildbetrachter /…/Ordner\xfc/Bild\xe4.jpg" from a shell: names of an old camera card,
    // no valid UTF-8, open that very file.
    void startsOnAFileWhoseNameIsNoText() {
        QTemporaryDir program, pictures;
        const QByteArray folderBytes = QFile::encodeName(pictures.path()) + "/Ordner\xfc";
        QVERIFY(::mkdir(folderBytes.constData(), 0755) == 0);
        QFile sample(QStringLiteral(BB_TESTDATA "/../../samples/Sonnenuntergang.jpg"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        writeRawName(pictures.path(), "Ordner\xfc/a.jpg", "x");
        writeRawName(pictures.path(), "Ordner\xfc/Bild\xe4.jpg", sample.readAll());
        const bb::CommandLine command =
            bb::parseCommandLine({bb::nameFromBytes(folderBytes + "/Bild\xe4.jpg")}, "/");
        QCOMPARE(command.action, bb::CommandLine::Action::Run);
        TestServices t;
        bb::Services s = t.make(program.path());
        s.startFolder = command.folder;
        s.startFile = command.file;
        {
            Form1 form(s);
            form.Form_Load();
            QCOMPARE(form.findChild<bb::DirListBox*>("Dir1")->path(),
                     bb::nameFromBytes(folderBytes));
            QCOMPARE(form.findChild<bb::FileListBox*>("File1")->listIndex(), 1);
            QCOMPARE(bb::nameToBytes(form.findChild<bb::BorderedLabel*>("Pfad")->text()),
                     folderBytes + "/Bild\xe4.jpg");
            QTRY_VERIFY(form.findChild<bb::PictureBox*>("Open")->hasPicture());
        }
        // QTemporaryDir cannot remove names that are no valid UTF-8.
        QCOMPARE(::unlink(folderBytes + "/Bild\xe4.jpg"), 0);
        QCOMPARE(::unlink(folderBytes + "/a.jpg"), 0);
        QCOMPARE(::rmdir(folderBytes.constData()), 0);
    }

    void captionFollowsVersion_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("begins");
        QTest::newRow("0.13.33") << 0 << 13 << 33 << "Bildbetrachter V 0.13.33 ";
        QTest::newRow("2.0.5") << 2 << 0 << 5 << "Bildbetrachter V 2.0.5 ";
    }
    void captionFollowsVersion() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, begins);
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path(), {major, minor, revision}));
        form.Form_Load();
        QVERIFY2(form.windowTitle().startsWith(begins), qPrintable(form.windowTitle()));
    }

    void failingStepIsRepeatedOnce() {
        // The program folder is missing at first; while the error box is open it appears.
        QTemporaryDir base;
        const QString folder = base.filePath("programm");
        TestServices t;
        t.prompts.onAsk = [&](const ScriptedPrompts::Asked& a) {
            if (a.title == QStringLiteral("Fehlermeldung!"))
                QDir().mkpath(folder);
        };
        Form1 form(t.make(folder));
        form.Form_Load();
        QCOMPARE(t.prompts.titles(), QStringList({"Fehlermeldung!", "Datei nicht gefunden"}));
        QCOMPARE(t.prompts.asked[0].prompt, QStringLiteral("Fehler:  76: Pfad nicht gefunden!"));
        QCOMPARE(form.findChild<bb::DirListBox*>("Dir1")->path(), folder);
        QCOMPARE(infoText(form), QStringLiteral("Bereit"));
    }

    void stepThatKeepsFailingIsGivenUp() {
        QTemporaryDir base;
        TestServices t;
        Form1 form(t.make(base.filePath("fehlt")));
        form.Form_Load();
        QStringList expected(Form1::kStartupAttempts, QStringLiteral("Fehlermeldung!"));
        expected << QStringLiteral("Datei nicht gefunden");
        QCOMPARE(t.prompts.titles(), expected);
        QCOMPARE(infoText(form), QStringLiteral("Bereit"));
    }

    void driveWithoutMedium() {
        QTemporaryDir dir, other;
        writeFile(dir.filePath("a.bmp"));
        TestServices t;
        t.volumes.volumes.append({QStringLiteral("/mnt/leer"), QStringLiteral("Leer")});
        t.volumes.volumes.append({other.path(), QStringLiteral("Stick")});
        t.volumes.notReady.insert(QStringLiteral("/mnt/leer"));
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        auto* drives = form.findChild<bb::DriveListBox*>("Drive1");
        auto* dirs = form.findChild<bb::DirListBox*>("Dir1");
        auto* files = form.findChild<bb::FileListBox*>("File1");

        drives->setCurrentIndex(1);
        QCOMPARE(infoText(form), QStringLiteral("Mediumfehler!"));
        QCOMPARE(drives->drive(), QStringLiteral("/mnt/leer"));
        QCOMPARE(dirs->path(), dir.path());
        QCOMPARE(files->folder(), dir.path());
        QCOMPARE(files->listCount(), 1);

        // Free window area says "Bereit" again.
        QMouseEvent move(QEvent::MouseMove, QPointF(178, 100), QPointF(178, 100), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        QCOMPARE(infoText(form), QStringLiteral("Bereit"));

        drives->setCurrentIndex(2);
        QCOMPARE(infoText(form), QStringLiteral("Bereit"));
        QCOMPARE(dirs->path(), other.path());
        QCOMPARE(files->folder(), other.path());
        QCOMPARE(files->listCount(), 0);

        // Back on the first drive, its last folder comes back.
        drives->setCurrentIndex(0);
        QCOMPARE(dirs->path(), dir.path());
    }

    void closingEndsTheProgram() {
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        bool endingSeen = false;
        connect(&form, &Form1::ending, this, [&] { endingSeen = true; });
        QTest::mouseClick(form.findChild<QPushButton*>("Beenden"), Qt::LeftButton);
        QVERIFY(endingSeen);
        QVERIFY(form.isEnding());
        QCOMPARE(t.endRequests, 1);
        QVERIFY(!form.isVisible());
    }

    void closingStopsAWaitThatLetsEventsRun() {
        // A loop waiting seven seconds between pictures ends at once when the window closes.
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path()));
        form.Form_Load();
        form.show();
        QTimer::singleShot(0, &form, &QWidget::close);
        bb::SteadyClock clock;
        QElapsedTimer waited;
        waited.start();
        clock.waitEvents(7.0, [&] { return form.isEnding(); });
        QVERIFY(form.isEnding());
        QVERIFY2(waited.elapsed() < 5000, "the wait ran on after the window closed");
        QCOMPARE(t.endRequests, 1);
    }

    void captionsFitTheirControls() {
        // Measured in the face the program depends on; a wider fallback face cuts captions off.
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path()));
        QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"));
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
            const QString text = b->text().remove(QLatin1Char('&'));
            const int needed = QFontMetrics(b->font()).horizontalAdvance(text) + 4;
            QVERIFY2(needed <= b->width(), qPrintable(b->objectName() + ": " + text));
        }
        for (QCheckBox* c : form.findChildren<QCheckBox*>()) {
            if (c->text().isEmpty() || c->objectName() == QLatin1String("Fit"))
                continue; // Fit's 17 pixels hold the box alone, as designed
            const int needed =
                c->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) +
                QFontMetrics(c->font()).horizontalAdvance(c->text());
            QVERIFY2(needed <= c->width(), qPrintable(c->objectName()));
        }
        // Labels up to the control that lies over them.
        const QList<QPair<QString, int>> labels = {
            {"Dateiauswahl", 112 - 8}, {"Label2", 328 - 240}, {"Skaliert", 128 - 8}, {"Info", 113}};
        for (const auto& [name, room] : labels) {
            auto* label = form.findChild<QLabel*>(name);
            const QString text = name == QLatin1String("Info")
                                     ? QStringLiteral("Löscht die gewählte Datei")
                                     : label->text();
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(text) <= room, qPrintable(name));
        }
    }

    void controlsHaveTheirDesignNames() {
        QTemporaryDir dir;
        TestServices t;
        Form1 form(t.make(dir.path()));
        const QStringList names = {
            "Dateiauswahl", "Refresh",     "Label2",      "Check2",     "Fit",      "slideshow",
            "dateiliste",   "Batchrename", "Drive1",      "Dir1",       "File1",    "Spezial",
            "Key(0)",       "Key(11)",     "Letzter",     "OK",         "Datum",    "Aendern",
            "Undo",         "Neuername",   "Erweiterung", "Check1",     "Skaliert", "Image1",
            "Beenden",      "delete",      "Info",        "Delconfirm", "Pfad",     "Infos",
            "Open",         "msgcountlbl"};
        for (const QString& n : names) {
            QWidget* w = form.findChild<QWidget*>(n);
            QVERIFY2(w, qPrintable(n));
            // Nothing is anonymous to a screen reader: a name, or at least a description.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a, qPrintable(n));
            QVERIFY2(!a->text(QAccessible::Name).isEmpty() ||
                         !a->text(QAccessible::Description).isEmpty(),
                     qPrintable(n));
        }
        QCOMPARE(form.findChild<QWidget*>("Key(11)")->geometry(), QRect(180, 240, 54, 17));
        QCOMPARE(form.findChild<QPushButton*>("Key(4)")->text(), QStringLiteral("Key5"));
        QCOMPARE(form.findChild<QWidget*>("Open")->geometry(), QRect(240, 24, 769, 641));
        QCOMPARE(form.findChild<QPushButton*>("Beenden")->text(), QStringLiteral("&Beenden"));
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Startup, "screen-1024x768.json")
#include "tst_form1_startup.moc"
