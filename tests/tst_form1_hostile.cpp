// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "platform/files/namebytes.h"
#include "widgets/messageboxes.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray hostile(const char* name) {
    return readFile(QStringLiteral(BB_TESTDATA "/hostile/") + QLatin1String(name));
}

bool rawExists(const QString& folder, const QByteArray& name) {
    struct stat st {};
    return ::stat((QFile::encodeName(folder) + '/' + name).constData(), &st) == 0;
}

} // namespace

// Files a hostile user leaves in a folder, clicked in the real window.
class TestForm1Hostile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Header sizes a window cannot take, and a progressive JPEG that would need 4.2 GB: each
    // is shown or refused with the message, and the frame left after a delete stays in range.
    void headerSizes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");    // what the status line ends with
        QTest::addColumn<QSize>("emptyFrame"); // after the delete

        const QString refused = QStringLiteral("; Bild kann nicht angezeigt werden");
        QTest::newRow("progressive 46000² in 491 bytes")
            << hostile("progressive-46000x46000-truncated.jpg") << refused << QSize(32767, 32767);
        QTest::newRow("bmp 2^31-1 square")
            << hostile("bmp-2147483647x2147483647.bmp") << refused << QSize(32767, 32767);
        QTest::newRow("bmp height -2^31")
            << hostile("bmp-height-minus-2147483648.bmp") << refused << QSize(4, 32767);
        // On the 1024 × 768 screen the frame's inside is 770 × 652.
        QTest::newRow("bmp 1 x 30000")
            << hostile("bmp-1x30000.bmp") << QStringLiteral(", Pixel: 1 / 652") << QSize(1, 30000);
        QTest::newRow("bmp 30000 x 1")
            << hostile("bmp-30000x1.bmp") << QStringLiteral(", Pixel: 770 / 1") << QSize(30000, 1);
        QTest::newRow("bmp 0 x 480") << hostile("bmp-0x480.bmp") << refused << QSize(0, 480);
    }
    void headerSizes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QSize, emptyFrame);

        Viewer v;
        writeFile(v.path("hostile.bmp"), bytes);
        v.start();
        v.show("hostile.bmp");
        QVERIFY2(v.infos().endsWith(shown) || v.infos().contains(shown + QLatin1Char(' ')),
                 qPrintable(v.infos()));
        QVERIFY2(!v.infos().contains(QLatin1String(":-")), qPrintable(v.infos()));

        v.form->findChild<QCheckBox*>("Delconfirm")->click();
        v.button("delete")->click();
        auto* open = v.form->findChild<bb::PictureBox*>("Open");
        QCOMPARE(open->size(), emptyFrame);
        // The next layout runs with that frame in place (it overflowed there before).
        v.form->resize(v.form->width() - 10, v.form->height() - 10);
        QCoreApplication::processEvents();
    }

    // A Latin-1 name from an old camera card: listed with its odd bytes marked, shown, renamed
    // to a readable name; another one deleted. Their look-alike with U+FFFD is left alone.
    void undecodableName() {
        Viewer v;
        const QByteArray photo = encodedImage(64, 48, "JPG");
        writeRawName(v.dir.path(), "\xE4\xF6.jpg", photo);
        writeRawName(v.dir.path(), "x\xE4.jpg", photo);
        writeRawName(v.dir.path(), "x\xEF\xBF\xBD.jpg", "look-alike");
        v.start();
        const QString name = bb::nameFromBytes("\xE4\xF6.jpg");
        v.show(name);
        const QModelIndex row = v.files()->model()->index(v.files()->listIndex(), 0);
        QCOMPARE(row.data().toString(), QStringLiteral("\\xE4\\xF6.jpg"));
        QCOMPARE(v.form->findChild<bb::BorderedLabel*>("Pfad")->shownText(),
                 v.dir.path() + QStringLiteral("/\\xE4\\xF6.jpg"));
        QVERIFY2(v.infos().contains(QLatin1String(", Pixel: 64 / 48")), qPrintable(v.infos()));

        v.renameTo(QStringLiteral("Urlaub"));
        QCOMPARE(readFile(v.path("Urlaub.jpg")), photo);
        QVERIFY(!rawExists(v.dir.path(), "\xE4\xF6.jpg"));

        v.form->findChild<QCheckBox*>("Delconfirm")->click();
        v.show(bb::nameFromBytes("x\xE4.jpg"));
        v.button("delete")->click();
        QVERIFY(!rawExists(v.dir.path(), "x\xE4.jpg"));
        QVERIFY(rawExists(v.dir.path(), "x\xEF\xBF\xBD.jpg"));
        QVERIFY(v.t.prompts.asked.isEmpty());
    }

    // A file replaced by a FIFO after the listing is named for what it is, and never opened.
    void noLongerAnOrdinaryFile() {
        Viewer v;
        writeFile(v.path("pipe.jpg"), encodedImage(8, 8, "JPG"));
        v.start();
        QVERIFY(QFile::remove(v.path("pipe.jpg")));
        QCOMPARE(::mkfifo(QFile::encodeName(v.path("pipe.jpg")).constData(), 0600), 0);
        v.show("pipe.jpg");
        QCOMPARE(v.infos(), QStringLiteral("Keine normale Datei: ") + v.path("pipe.jpg"));
    }

    // The message box shows a name's control characters as symbols, and tags as text.
    void messageBoxShowsControlCharacters() {
        bb::QtPrompts prompts;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            format = box->textFormat();
            box->accept();
        });
        prompts.messageBox(QStringLiteral("Der Name \"a") + QChar(0) +
                               QStringLiteral("b\t<b>c</b>.jpg\" kann nicht verwendet werden"),
                           QStringLiteral("Umbenennen"), bb::PromptButtons::Ok);
        QCOMPARE(text, QStringLiteral("Der Name \"a\u2400b\u2409<b>c</b>.jpg\" kann nicht "
                                      "verwendet werden"));
        QCOMPARE(format, Qt::PlainText);
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Hostile, "screen-1024x768.json")
#include "tst_form1_hostile.moc"
