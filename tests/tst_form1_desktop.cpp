// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a desktop viewer: keys and the wheel stepping through the pictures, Delete,
// F2, F5 and F11, the full-screen view, a file named at start-up, drops and the context menu.
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"
#include "ui/fullscreen/fullscreenrun.h"
#include "ui/fullscreen/fullscreenview.h"
#include "ui/mainwindow/form1.h"
#include "ui/settings/settingsdialog.h"
#include "ui/slideshow/form2.h"

#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/drivelistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Time passes at once; each wait first runs what the test scripted for it.
class ScriptedClock : public bb::Clock {
public:
    double time = 0;
    QVector<double> waits;
    std::function<void(int)> during;

    double now() override { return time; }
    void waitEvents(double seconds, const std::function<bool()>&) override {
        waits << seconds;
        if (during)
            during(int(waits.size()) - 1);
        time += seconds;
    }
};

// The main window on a folder of the test: a.bmp … e.bmp, each of its own colour.
struct Desk : Viewer {
    ScriptedClock clock;
    static inline const QStringList kNames{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
    static inline const QList<QColor> kColours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};

    ~Desk() {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void pictures() {
        for (int i = 0; i < kNames.size(); ++i)
            writePicture(path(kNames[i]), QSize(64, 48), kColours[i]);
    }
    void start(const QString& startFile = QString()) {
        bb::forgetFolderCache();
        bb::Services s = t.make(dir.path());
        s.clock = &clock;
        if (!startFile.isEmpty()) {
            s.startFolder = dir.path();
            s.startFile = startFile;
        }
        form = std::make_unique<Form1>(s);
        form->Form_Load();
        form->show();
        QVERIFY(form->waitForPicture());
        t.prompts.asked.clear();
        t.prompts.beeps = 0;
    }
    template <typename T = QWidget> T* child(const char* name) {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    bb::PictureBox* open() { return child<bb::PictureBox>("Open"); }
    QColor shownColor() { return open()->picture().pixelColor(1, 1); }
    // A key as the keyboard sends it: to the control with the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = form->focusWidget() ? form->focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void wheel(QWidget* over, int angle) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &e);
    }
    bb::FullScreenRun* fullScreen() { return form->findChild<bb::FullScreenRun*>(); }
    bb::FullScreenView* view() { return fullScreen()->view(); }
    // Files dropped on the window, as a file manager offers them.
    bool drop(const QByteArray& uriList) {
        QMimeData mime;
        mime.setData(QStringLiteral("text/uri-list"), uriList);
        const QPoint at(600, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &dropped);
        QCoreApplication::processEvents(); // the drop is looked at once the sender has let go
        return dropped.isAccepted();
    }
    QMenu* menu() { return form->findChild<QMenu*>(QStringLiteral("contextMenu")); }
    // A right click at a point of the window, given to the control there as the toolkit does.
    void rightClick(QPoint at) {
        QWidget* under = form->childAt(at);
        QWidget* target = under ? under : form.get();
        const QPoint local = target->mapFrom(form.get(), at);
        QContextMenuEvent e(QContextMenuEvent::Mouse, local, form->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &e);
    }
};

// A JPEG of `image` with an EXIF orientation, as a camera writes it (APP1 after SOI).
QByteArray jpegTurned(const QImage& image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); };
    const QByteArray tiff = QByteArray("II*\0", 4) + le16(8) + le16(0) + le16(1) + le16(0x0112) +
                            le16(3) + le16(1) + le16(0) + le16(orientation) + le16(0) + le16(0) +
                            le16(0);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int len = int(body.size()) + 2;
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + body);
    return jpeg;
}

QByteArray url(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded();
}

} // namespace

class TestForm1Desktop : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Each step key wherever the focus may be; the focus's own keys stay its own.
    void stepKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        const struct {
            const char* name;
            int key;
            const char* shown;
        } keys[] = {
            {"Right", Qt::Key_Right, "d.bmp"},         {"Down", Qt::Key_Down, "d.bmp"},
            {"Space", Qt::Key_Space, "d.bmp"},         {"PageDown", Qt::Key_PageDown, "d.bmp"},
            {"Left", Qt::Key_Left, "b.bmp"},           {"Up", Qt::Key_Up, "b.bmp"},
            {"Backspace", Qt::Key_Backspace, "b.bmp"}, {"PageUp", Qt::Key_PageUp, "b.bmp"},
            {"Home", Qt::Key_Home, "a.bmp"},           {"End", Qt::Key_End, "e.bmp"}};
        for (const auto& k : keys) {
            QTest::addRow("picture %s", k.name) << "Open" << k.key << k.shown;
            QTest::addRow("name field %s", k.name) << "Neuername" << k.key << "c.bmp";
            // The list's own keys choose as the steps do; its page step is a page (below).
            if (k.key != Qt::Key_PageDown && k.key != Qt::Key_PageUp)
                QTest::addRow("file list %s", k.name) << "File1" << k.key << k.shown;
            if (k.key != Qt::Key_Space) {
                QTest::addRow("button %s", k.name) << "Datum" << k.key << k.shown;
                QTest::addRow("check box %s", k.name) << "Delconfirm" << k.key << k.shown;
            }
        }
        QTest::newRow("name field Delete") << "Neuername" << int(Qt::Key_Delete) << "c.bmp";
        QTest::newRow("folder list Right") << "Dir1" << int(Qt::Key_Right) << "c.bmp";
        QTest::newRow("folder list Space") << "Dir1" << int(Qt::Key_Space) << "c.bmp";
    }
    void stepKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, shown);
        Desk d;
        d.pictures();
        d.start();
        d.field()->setText(QStringLiteral("Urlaub"));
        d.show("c.bmp");
        d.form->findChild<QWidget*>(focus)->setFocus();
        QCOMPARE(d.form->focusWidget()->objectName(), focus);

        d.key(key);
        QCOMPARE(d.pfad(), d.path(shown));
        QVERIFY(d.form->waitForPicture());
        QCOMPARE(d.shownColor(), Desk::kColours[Desk::kNames.indexOf(shown)]);
        QCOMPARE(d.form->focusWidget()->objectName(), focus);
        QCOMPARE(d.t.prompts.asked.size(), 0);
        QCOMPARE(d.files()->listCount(), 5);
        if (focus != QLatin1String("Neuername"))
            QCOMPARE(d.field()->text(), QStringLiteral("Urlaub"));
    }

    // Space keeps its meaning on a focused button or check box, the file list its page step;
    // at the list's end a step goes nowhere.
    void keysKeepTheirMeaning() {
        Desk d;
        d.pictures();
        for (int i = 0; i < 40; ++i)
            writePicture(d.path(QStringLiteral("z%1.bmp").arg(i, 2, 10, QLatin1Char('0'))),
                         QSize(8, 8), Qt::gray);
        d.start();
        d.show("c.bmp");
        d.child("Aendern")->setFocus();
        d.key(Qt::Key_Space);
        QCOMPARE(d.field()->text(), QStringLiteral("c"));
        QCOMPARE(d.pfad(), d.path("c.bmp"));
        auto* abfrage = d.child<QCheckBox>("Delconfirm");
        abfrage->setFocus();
        d.key(Qt::Key_Space);
        QVERIFY(!abfrage->isChecked());
        QCOMPARE(d.pfad(), d.path("c.bmp"));

        // The page step of a list box of the same size and font, on the same folder.
        bb::FileListBox same;
        same.setFont(d.files()->font());
        same.resize(d.files()->size());
        same.setFolder(d.files()->folder());
        same.show();
        same.setListIndex(2);
        QTest::keyClick(&same, Qt::Key_PageDown);
        QVERIFY(same.listIndex() > 3);
        d.files()->setFocus();
        d.key(Qt::Key_PageDown);
        QCOMPARE(d.files()->listIndex(), same.listIndex());
        same.hide();

        d.key(Qt::Key_End);
        QVERIFY(d.form->waitForPicture());
        QCOMPARE(d.files()->listIndex(), 44);
        QSignalSpy chosen(d.files(), &bb::FileListBox::clicked);
        d.key(Qt::Key_Right);
        d.key(Qt::Key_Space);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(d.files()->listIndex(), 44);
    }

    // One step a notch over the viewer frame or the preview; fine wheels add up, and a burst of
    // notches makes one step.
    void wheelSteps() {
        Desk d;
        d.pictures();
        d.start();
        d.child<QCheckBox>("Check1")->click();
        d.show("a.bmp");
        d.field()->setFocus();

        d.wheel(d.open(), -120);
        QTRY_COMPARE(d.pfad(), d.path("b.bmp"));
        d.wheel(d.open(), 120);
        QTRY_COMPARE(d.pfad(), d.path("a.bmp"));
        auto* preview = d.child<bb::PictureBox>("Image1");
        for (int i = 0; i < 3; ++i)
            d.wheel(preview, -40);
        QTRY_COMPARE(d.pfad(), d.path("b.bmp"));
        QVERIFY(d.form->waitForPicture());
        QCOMPARE(d.shownColor(), QColor(Qt::green));

        QSignalSpy chosen(d.files(), &bb::FileListBox::clicked);
        for (int i = 0; i < 3; ++i)
            d.wheel(d.open(), -120);
        QTRY_COMPARE(d.pfad(), d.path("e.bmp"));
        QCOMPARE(chosen.size(), 1);
        d.wheel(d.open(), -240); // past the end
        QCoreApplication::processEvents();
        QCOMPARE(d.pfad(), d.path("e.bmp"));
        QCOMPARE(chosen.size(), 1);
        // Over the file list the wheel scrolls it, as ever.
        d.wheel(d.files()->viewport(), 120);
        QCoreApplication::processEvents();
        QCOMPARE(d.pfad(), d.path("e.bmp"));
        QCOMPARE(d.field()->hasFocus() || d.form->focusWidget() == d.field(), true);
    }

    // Delete is the delete button's click, with its question when "Abfrage" is ticked;
    // Shift+Delete always asks, and leaves "Abfrage" as it was.
    void deleteKeys() {
        Desk d;
        d.pictures();
        d.start();
        d.show("a.bmp");
        d.files()->setFocus();
        const QString question = QStringLiteral("Wollen Sie die Datei: ") + d.path("a.bmp") +
                                 QStringLiteral(" wirklich löschen?");

        d.t.prompts.answers = {bb::PromptAnswer::Cancel};
        d.key(Qt::Key_Delete);
        QCOMPARE(d.t.prompts.asked.size(), 1);
        QCOMPARE(d.t.prompts.asked[0].prompt, question);
        QCOMPARE(d.t.prompts.asked[0].title, QStringLiteral("Löschen bestätigen"));
        QVERIFY(QFile::exists(d.path("a.bmp")));
        d.key(Qt::Key_Delete);
        QVERIFY(!QFile::exists(d.path("a.bmp")));
        QCOMPARE(d.pfad(), QString());
        QCOMPARE(d.files()->listCount(), 4);

        auto* abfrage = d.child<QCheckBox>("Delconfirm");
        abfrage->click();
        d.show("b.bmp");
        d.open()->setFocus();
        d.key(Qt::Key_Delete);
        QCOMPARE(d.t.prompts.asked.size(), 2);
        QVERIFY(!QFile::exists(d.path("b.bmp")));

        d.show("c.bmp");
        d.t.prompts.answers = {bb::PromptAnswer::Cancel};
        d.key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(d.t.prompts.asked.size(), 3);
        QCOMPARE(d.t.prompts.asked[2].prompt, QStringLiteral("Wollen Sie die Datei: ") +
                                                  d.path("c.bmp") +
                                                  QStringLiteral(" wirklich löschen?"));
        QVERIFY(QFile::exists(d.path("c.bmp")));
        QVERIFY(!abfrage->isChecked());
        d.key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(d.t.prompts.asked.size(), 4);
        QVERIFY(!QFile::exists(d.path("c.bmp")));
        QVERIFY(!abfrage->isChecked());
        QCOMPARE(fileEntries(d.dir.path()), QStringList({"d.bmp", "e.bmp"}));
    }

    // With the Trash switched on, Delete moves the file there and Shift+Delete still deletes for
    // good, asking first although "Abfrage" is off.
    void shiftDeleteForGoodWithTheTrashOn() {
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        Desk d;
        d.pictures();
        writeFile(d.t.userSettingsDir.filePath("bildbetrachter.conf"),
                  "[Loeschen]\nPapierkorb=true\n");
        d.start();
        d.child<QCheckBox>("Delconfirm")->click();
        d.show("a.bmp");
        d.files()->setFocus();
        d.key(Qt::Key_Delete);
        QCOMPARE(d.t.prompts.asked.size(), 0);
        QVERIFY(QFile::exists(data.filePath("Trash/files/a.bmp")));

        d.show("b.bmp");
        d.key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(d.t.prompts.asked.size(), 1);
        QCOMPARE(d.t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie die Datei: ") +
                                                  d.path("b.bmp") +
                                                  QStringLiteral(" wirklich löschen?"));
        QVERIFY(!QFile::exists(d.path("b.bmp")));
        QCOMPARE(fileEntries(data.filePath("Trash/files")), QStringList{"a.bmp"});
        QCOMPARE(fileEntries(d.dir.path()), QStringList({"c.bmp", "d.bmp", "e.bmp"}));
    }

    // F2 puts the focus in the name field with its text selected; the keys are the field's then.
    void f2SelectsTheName() {
        Desk d;
        d.pictures();
        d.start();
        d.show("c.bmp");
        d.field()->setText(QStringLiteral("Hochzeit"));
        d.files()->setFocus();
        d.key(Qt::Key_F2);
        QCOMPARE(d.form->focusWidget(), d.field());
        QCOMPARE(d.field()->selectedText(), QStringLiteral("Hochzeit"));
        d.key(Qt::Key_Right);
        d.key(Qt::Key_Backspace);
        QCOMPARE(d.field()->text(), QStringLiteral("Hochzei"));
        QCOMPARE(d.pfad(), d.path("c.bmp"));
    }

    // F5 starts the slideshow as its button does; Esc ends it as a click does.
    void f5AndEscInTheSlideshow() {
        Desk d;
        writeFile(d.path("a.jpg"), encodedImage(320, 240, "JPG"));
        writeFile(d.path("b.jpg"), encodedImage(400, 300, "JPG"));
        writeFile(d.path("c.jpg"), encodedImage(640, 480, "JPG"));
        d.start();
        d.files()->setListIndex(0);
        QVERIFY(d.form->waitForPicture());
        const QString before = d.infos();
        QPointer<Form2> shown;
        d.clock.during = [&](int i) {
            if (i == 0) {
                shown = d.form->form2();
                QVERIFY(shown->isVisible());
                QTest::keyClick(shown, Qt::Key_Escape);
            }
        };
        d.files()->setFocus();
        d.key(Qt::Key_F5);
        QCOMPARE(d.clock.waits, QVector<double>({7}));
        QCOMPARE(d.infos(), before + QStringLiteral(" (jpg: 320 x 240)"));
        QVERIFY(shown.isNull() || !shown->isVisible());

        // Without Esc the show runs to its end.
        d.clock.during = nullptr;
        d.clock.waits.clear();
        d.key(Qt::Key_F5);
        QCOMPARE(d.clock.waits, QVector<double>({7, 7, 7}));
    }

    // A file named at start-up puts the focus in the file list on it, so the next key steps on;
    // a plain start leaves it on the drive selector.
    void fileArgumentFocus() {
        {
            Desk d;
            d.pictures();
            d.start("c.bmp");
            QCOMPARE(d.form->focusWidget(), d.files());
            QCOMPARE(d.pfad(), d.path("c.bmp"));
            auto* drive = d.child<bb::DriveListBox>("Drive1");
            const QString driveBefore = drive->drive();
            d.key(Qt::Key_Down);
            QCOMPARE(d.pfad(), d.path("d.bmp"));
            QVERIFY(d.form->waitForPicture());
            QCOMPARE(d.shownColor(), QColor(Qt::yellow));
            QCOMPARE(drive->drive(), driveBefore);
            QCOMPARE(d.child<bb::DirListBox>("Dir1")->path(), d.dir.path());
            QCOMPARE(d.files()->listCount(), 5);
        }
        Desk plain;
        plain.pictures();
        plain.start();
        QCOMPARE(plain.form->focusWidget(), plain.child("Drive1"));
    }

    // F11 shows the picture over the whole screen, fitted; the keys and the wheel step there
    // (the main window waits meanwhile), and the main window shows the picture it ended on.
    void fullScreenStepsAndLeaves_data() {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("F11") << "F11";
        QTest::newRow("click") << "click";
    }
    void fullScreenStepsAndLeaves() {
        QFETCH(QString, leave);
        Desk d;
        writePicture(d.path("a.bmp"), QSize(2560, 1024), Qt::red);
        writePicture(d.path("b.bmp"), QSize(640, 480), Qt::green);
        writePicture(d.path("c.bmp"), QSize(1000, 2000), Qt::blue);
        writeFile(d.path("d.bmp"), "no picture at all");
        d.start();
        d.show("a.bmp");
        d.files()->setFocus();
        d.key(Qt::Key_F11);
        QPointer<bb::FullScreenView> view = d.view();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(view->isFullScreen());
        QCOMPARE(view->geometry(), QRect(0, 0, 1280, 1024));
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(view->picture().size(), QSize(1280, 512));
        QCOMPARE(view->pictureRect(), QRect(0, 256, 1280, 512));
        QCOMPARE(view->picture().pixelColor(5, 5), QColor(Qt::red));

        QTest::keyClick(view, Qt::Key_Right);
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(view->picture().size(), QSize(640, 480)); // never enlarged
        QCOMPARE(view->pictureRect(), QRect(320, 272, 640, 480));
        d.wheel(view, -120);
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(d.fullScreen()->index(), 2);
        QCOMPARE(view->pictureRect(), QRect(384, 0, 512, 1024));
        QCOMPARE(view->picture().pixelColor(5, 5), QColor(Qt::blue));
        QTest::keyClick(view, Qt::Key_End);
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(view->message(), QStringLiteral("Bild kann nicht angezeigt werden"));
        QVERIFY(view->picture().isNull());
        QTest::keyClick(view, Qt::Key_Backspace);
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(view->message(), QString());
        QCOMPARE(view->picture().pixelColor(5, 5), QColor(Qt::blue));
        // The main window is left alone until the view closes.
        QCOMPARE(d.pfad(), d.path("a.bmp"));

        if (leave == QLatin1String("Esc"))
            QTest::keyClick(view, Qt::Key_Escape);
        else if (leave == QLatin1String("F11"))
            QTest::keyClick(view, Qt::Key_F11);
        else
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(640, 512));
        QTRY_VERIFY(view.isNull());
        QCOMPARE(d.pfad(), d.path("c.bmp"));
        QVERIFY(d.form->waitForPicture());
        QCOMPARE(d.shownColor(), QColor(Qt::blue));
        QCOMPARE(d.files()->listIndex(), 2);
    }

    // A photo the camera stored turned is shown upright, fitted by its upright size; as stored
    // when the settings say so, as the main window shows it.
    void fullScreenTurnsAsTheSettingsSay_data() {
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("place");
        QTest::newRow("upright") << true << QSize(409, 1024) << QRect(435, 0, 409, 1024);
        QTest::newRow("as stored") << false << QSize(1280, 512) << QRect(0, 256, 1280, 512);
    }
    void fullScreenTurnsAsTheSettingsSay() {
        QFETCH(bool, upright);
        QFETCH(QSize, size);
        QFETCH(QRect, place);
        Desk d;
        QImage stored(2560, 1024, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        QPainter(&stored).fillRect(0, 0, 1280, 1024, Qt::red);
        writeFile(d.path("turned.jpg"), jpegTurned(stored, 6)); // turned a quarter clockwise
        if (!upright)
            writeFile(d.t.userSettingsDir.filePath("bildbetrachter.conf"),
                      "[Anzeige]\nExifDrehen=false\n");
        d.start();
        d.show("turned.jpg");
        d.files()->setFocus();
        d.key(Qt::Key_F11);
        QTRY_VERIFY(d.fullScreen()->isShown() && !d.fullScreen()->busy());
        const QImage shown = d.view()->picture();
        QCOMPARE(shown.size(), size);
        QCOMPARE(d.view()->pictureRect(), place);
        // Red was stored on the left: upright it is on top.
        const QColor first = shown.pixelColor(20, 20);
        const QColor last = shown.pixelColor(size.width() - 20, size.height() - 20);
        QVERIFY2(first.red() > 200 && first.blue() < 60, qPrintable(first.name()));
        QVERIFY2(last.blue() > 200 && last.red() < 60, qPrintable(last.name()));
        QTest::keyClick(d.view(), Qt::Key_Escape);
        QTRY_VERIFY(!d.fullScreen()->isShown());
    }

    // Nothing shown, nothing to show full screen; the program's end closes the view.
    void fullScreenNeedsAPictureAndEndsWithTheProgram() {
        Desk d;
        d.pictures();
        d.start();
        d.files()->setFocus();
        d.key(Qt::Key_F11);
        QVERIFY(!d.fullScreen()->isShown());

        d.show("b.bmp");
        d.key(Qt::Key_F11);
        QPointer<bb::FullScreenView> view = d.view();
        QVERIFY(view && view->isVisible());
        QTest::keyClick(view, Qt::Key_Right);
        d.form->close();
        QTRY_VERIFY(view.isNull());
        QCOMPARE(d.t.endRequests, 1);
        QCOMPARE(d.pfad(), d.path("b.bmp"));
    }

    // A dropped picture opens its folder and shows it; a folder opens; of several files the
    // first counts; anything else is refused in a message and changes nothing.
    void drops_data() {
        QTest::addColumn<QString>("dropped"); // names in the folder "Urlaub", or a whole URL
        QTest::addColumn<QString>("folder");  // the folder list's afterwards, "" for the start one
        QTest::addColumn<QString>("shown");   // the path line's afterwards, "" for unchanged
        QTest::addColumn<QString>("message"); // "%1": the dropped path
        QTest::newRow("a picture") << "p.bmp"
                                   << "Urlaub"
                                   << "Urlaub/p.bmp"
                                   << "";
        QTest::newRow("a folder") << ""
                                  << "Urlaub"
                                  << ""
                                  << "";
        QTest::newRow("two files, the first counts") << "q.bmp|p.bmp"
                                                     << "Urlaub"
                                                     << "Urlaub/q.bmp"
                                                     << "";
        QTest::newRow("a name with blank and umlaut") << "Münster Dom.bmp"
                                                      << "Urlaub"
                                                      << "Urlaub/Münster Dom.bmp"
                                                      << "";
        QTest::newRow("a remote URL") << "https://example.org/p.jpg"
                                      << ""
                                      << ""
                                      << "Nur Dateien und Ordner dieses Rechners lassen sich "
                                         "öffnen.";
        QTest::newRow("another machine's file") << "file://kamera/Bilder/p.jpg"
                                                << ""
                                                << ""
                                                << "Nur Dateien und Ordner dieses Rechners "
                                                   "lassen sich öffnen.";
        QTest::newRow("a file of another type")
            << "notizen.txt"
            << ""
            << ""
            << "Die Datei: %1 ist kein Bild, das der Bildbetrachter anzeigt.";
        QTest::newRow("a hidden picture") << ".versteckt.bmp"
                                          << ""
                                          << ""
                                          << "Die Datei: %1 ist kein Bild, das der "
                                             "Bildbetrachter anzeigt.";
        QTest::newRow("a file that is gone") << "weg.bmp"
                                             << ""
                                             << ""
                                             << "Die Datei: %1 gibt es nicht.";
    }
    void drops() {
        QFETCH(QString, dropped);
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Desk d;
        d.pictures();
        makeFolder(d.path("Urlaub"));
        for (const char* n : {"p.bmp", "q.bmp", "Münster Dom.bmp", ".versteckt.bmp"})
            writePicture(d.path(QStringLiteral("Urlaub/") + QString::fromUtf8(n)), QSize(32, 24),
                         Qt::magenta);
        writeFile(d.path("Urlaub/notizen.txt"), "Einkaufen");
        d.start();
        d.show("b.bmp");

        QByteArray uriList;
        QString first;
        if (dropped.contains(QLatin1Char(':'))) {
            uriList = dropped.toUtf8() + "\r\n";
            first = dropped;
        } else {
            const QStringList names = dropped.split(QLatin1Char('|'));
            for (const QString& n : names)
                uriList += url(d.path(QStringLiteral("Urlaub/") + n).chopped(n.isEmpty() ? 1 : 0)) +
                           "\r\n";
            first = d.path(QStringLiteral("Urlaub/") + names.first());
        }
        QVERIFY(d.drop(uriList));

        auto* dir1 = d.child<bb::DirListBox>("Dir1");
        QTRY_COMPARE(dir1->path(), folder.isEmpty() ? d.dir.path() : d.path(folder));
        QCOMPARE(d.files()->folder(), dir1->path());
        QCOMPARE(d.pfad(), shown.isEmpty() ? d.path("b.bmp") : d.path(shown));
        QVERIFY(d.form->waitForPicture());
        if (message.isEmpty()) {
            QCOMPARE(d.t.prompts.asked.size(), 0);
        } else {
            QCOMPARE(d.t.prompts.asked.size(), 1);
            QCOMPARE(d.t.prompts.asked[0].prompt, message.arg(first));
            QCOMPARE(d.t.prompts.asked[0].title, QStringLiteral("Ablegen nicht möglich"));
        }
        if (!shown.isEmpty())
            QCOMPARE(d.shownColor(), QColor(Qt::magenta));
        if (!folder.isEmpty())
            QCOMPARE(d.form->focusWidget(), d.files());
    }

    // Text dragged into the window is no drop of files.
    void dragWithoutFiles() {
        Desk d;
        d.pictures();
        d.start();
        QMimeData mime;
        mime.setText(QStringLiteral("Urlaub"));
        QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        enter.ignore();
        QCoreApplication::sendEvent(d.form.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    // The context menu of free window area and the pictures; the controls keep theirs.
    void contextMenu() {
        Desk d;
        d.pictures();
        d.start();

        // Nothing shown yet: no full screen to offer.
        d.rightClick(d.open()->geometry().center());
        QMenu* menu = d.menu();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QStringList texts;
        QStringList keys;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            keys << a->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(texts, QStringList(
                            {"Im Dateimanager zeigen", "Vollbild", "Diaschau", "Einstellungen …"}));
        QCOMPARE(keys, QStringList({"", "F11", "F5", "Ctrl+,"}));
        QVERIFY(!menu->actions()[1]->isEnabled());
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d.menu());

        // Free window area: a point no control covers.
        QPoint free(-1, -1);
        for (int y = 2; y < d.form->height() && free.x() < 0; y += 3)
            for (int x = 2; x < d.form->width(); x += 3)
                if (!d.form->childAt(x, y)) {
                    free = QPoint(x, y);
                    break;
                }
        QVERIFY(free.x() >= 0);
        d.show("b.bmp");
        d.rightClick(free);
        QVERIFY(d.menu());
        QVERIFY(d.menu()->actions()[1]->isEnabled());
        d.menu()->actions()[1]->trigger();
        QTRY_VERIFY(d.fullScreen()->isShown());
        QTRY_VERIFY(!d.fullScreen()->busy());
        QCOMPARE(d.view()->picture().pixelColor(1, 1), QColor(Qt::green));
        QTest::keyClick(d.view(), Qt::Key_Escape);
        QTRY_VERIFY(!d.fullScreen()->isShown());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // "Einstellungen …" and Ctrl+Komma open the settings dialog.
        d.rightClick(free);
        d.menu()->actions()[3]->trigger();
        QTRY_VERIFY(d.form->findChild<bb::SettingsDialog*>());
        auto* settings = d.form->findChild<bb::SettingsDialog*>();
        QVERIFY(settings->isVisible());
        settings->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d.form->findChild<bb::SettingsDialog*>());
        d.files()->setFocus();
        d.key(Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(d.form->findChild<bb::SettingsDialog*>());
        d.form->findChild<bb::SettingsDialog*>()->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A button, a check box and the file list have no such menu.
        for (const char* control : {"Refresh", "Check1", "File1"}) {
            QWidget* w = d.child(control);
            d.rightClick(w->geometry().center());
            QVERIFY2(!d.menu(), control);
        }
        // From the keyboard it comes wherever the focused control has none of its own.
        d.files()->setFocus();
        QContextMenuEvent fromKeys(QContextMenuEvent::Keyboard, QPoint(20, 20),
                                   d.files()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(d.files(), &fromKeys);
        QVERIFY(d.menu());
        d.menu()->close();
        // The name field keeps its own menu.
        d.field()->setFocus();
        QContextMenuEvent inField(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  d.field()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QCoreApplication::sendEvent(d.field(), &inField);
        QVERIFY(!d.menu());
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Desktop, "screen-1280x1024.json")
#include "tst_form1_desktop.moc"
