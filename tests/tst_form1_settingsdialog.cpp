// SPDX-License-Identifier: GPL-3.0-or-later
// "Einstellungen": the dialog over the user's settings, what its OK applies and writes, and that
// Abbrechen and Esc change nothing.
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "ui/settings/settingsdialog.h"

#include "widgets/picturebox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

class TestForm1SettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void dialogAppliesAndWrites();
    void nothingChanged_data();
    void nothingChanged();
    void writeFailureShown();
    void uprightApplied();

private:
    // Writes the settings file the viewer's services read at start.
    static void writeSettings(Viewer& v, const QByteArray& text) {
        writeFile(v.t.userSettingsDir.filePath("bildbetrachter.conf"), text);
    }
    static QByteArray settingsText(Viewer& v) {
        return readFile(v.t.userSettingsDir.filePath("bildbetrachter.conf"));
    }
    static bb::SettingsDialog* open(Viewer& v) {
        v.form->openSettings();
        auto* dialog = v.form->findChild<bb::SettingsDialog*>("Einstellungen");
        return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    }
    static QCheckBox* box(QDialog* dialog, const char* name) {
        return dialog->findChild<QCheckBox*>(name);
    }
    static QStringList listed(Viewer& v) {
        QStringList names;
        for (int i = 0; i < v.files()->listCount(); ++i)
            names << v.files()->item(i);
        return names;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_data;
};

void TestForm1SettingsDialog::initTestCase() {
    // Nothing of the real home is read or written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
}

void TestForm1SettingsDialog::dialogAppliesAndWrites() {
    Viewer v;
    writeFile(v.path("a.jpg"), encodedImage(8, 6, "JPEG"));
    writeFile(v.path("b.png"), encodedImage(8, 6, "PNG"));
    writeFile(v.path("c.heic"), "kein Bild");
    writeSettings(v, "[Anzeige]\nExifDrehen=false\n[Fenster]\nBreite=800\n");
    v.start();
    v.show("a.jpg");
    QCOMPARE(listed(v), QStringList{"a.jpg"});

    bb::SettingsDialog* dialog = open(v);
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Einstellungen"));
    const struct {
        const char* name;
        QString caption;
        bool on;
    } flags[] = {
        {"ExifDrehen", QStringLiteral("Fotos nach der Kamera-Ausrichtung drehen"), false},
        {"WeitereFormate",
         QStringLiteral("Weitere Bildformate anzeigen (PNG, TIFF, WebP, HEIC, AVIF, RAW)"), false},
        {"Papierkorb", QStringLiteral("Gelöschte Dateien in den Papierkorb verschieben"), false},
    };
    for (const auto& f : flags) {
        QCheckBox* b = box(dialog, f.name);
        QVERIFY2(b, f.name);
        QCOMPARE(b->text(), f.caption);
        QCOMPARE(b->isChecked(), f.on);
        // Every caption is shown whole.
        QVERIFY2(b->width() >= b->sizeHint().width(), f.name);
    }
    QCOMPARE(dialog->findChild<QPushButton*>("OK")->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->findChild<QPushButton*>("Abbrechen")->text(), QStringLiteral("Abbrechen"));

    box(dialog, "WeitereFormate")->click();
    box(dialog, "Papierkorb")->click();
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    QTRY_VERIFY(!v.form->findChild<bb::SettingsDialog*>("Einstellungen"));

    // Applied at once: the list read again with the added types, the shown file still chosen.
    QCOMPARE(listed(v), QStringList({"a.jpg", "b.png", "c.heic"}));
    QCOMPARE(v.files()->fileName(), QStringLiteral("a.jpg"));
    QCOMPARE(v.pfad(), v.path("a.jpg"));
    QVERIFY(v.form->userSettings().papierkorb());
    QCOMPARE(v.button("delete")->toolTip(),
             QStringLiteral("Die gewählte Datei wird in den Papierkorb verschoben."));
    // Written, with the key it did not know kept.
    const QByteArray text = settingsText(v);
    QVERIFY2(text.contains("ExifDrehen=false") && text.contains("WeitereFormate=true") &&
                 text.contains("[Loeschen]\nPapierkorb=true") && text.contains("Breite=800"),
             text.constData());
    QVERIFY(v.t.prompts.asked.isEmpty());

    // Off again: the added types leave the list.
    dialog = open(v);
    box(dialog, "WeitereFormate")->click();
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    QTRY_COMPARE(listed(v), QStringList{"a.jpg"});
    QVERIFY(settingsText(v).contains("WeitereFormate=false"));
}

void TestForm1SettingsDialog::nothingChanged_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close button") << "close";
}

void TestForm1SettingsDialog::nothingChanged() {
    QFETCH(QString, how);
    Viewer v;
    writeFile(v.path("a.jpg"), encodedImage(8, 6, "JPEG"));
    writeFile(v.path("b.png"), encodedImage(8, 6, "PNG"));
    v.start();
    bb::SettingsDialog* dialog = open(v);
    QVERIFY(dialog);
    for (const char* name : {"ExifDrehen", "WeitereFormate", "Papierkorb"})
        box(dialog, name)->click();
    if (how == "Abbrechen")
        QTest::mouseClick(dialog->findChild<QPushButton*>("Abbrechen"), Qt::LeftButton);
    else if (how == "Esc")
        QTest::keyClick(box(dialog, "Papierkorb"), Qt::Key_Escape);
    else
        dialog->close();
    QTRY_VERIFY(!v.form->findChild<bb::SettingsDialog*>("Einstellungen"));
    QVERIFY(!QFile::exists(v.t.userSettingsDir.filePath("bildbetrachter.conf")));
    QCOMPARE(listed(v), QStringList{"a.jpg"});
    QCOMPARE(v.form->userSettings().exifDrehen(), true);
    QCOMPARE(v.form->userSettings().papierkorb(), false);
    QCOMPARE(v.button("delete")->toolTip(),
             QStringLiteral("Die gewählte Datei wird unwiderruflich gelöscht!"));
    // The next dialog shows the settings as they are.
    dialog = open(v);
    QCOMPARE(box(dialog, "Papierkorb")->isChecked(), false);
    dialog->reject();
}

// A settings file that cannot be written: the user is told, and the choice holds until the end.
void TestForm1SettingsDialog::writeFailureShown() {
    Viewer v;
    v.start();
    const QString file = v.t.userSettingsDir.filePath("bildbetrachter.conf");
    makeFolder(file); // a folder under the file's name cannot be replaced
    bb::SettingsDialog* dialog = open(v);
    box(dialog, "Papierkorb")->click();
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    QTRY_COMPARE(v.t.prompts.asked.size(), 1);
    QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Einstellungen nicht gespeichert"));
    QVERIFY2(v.t.prompts.asked[0].prompt.startsWith(QStringLiteral("Die Einstellungen können "
                                                                   "nicht in ") +
                                                    file + QStringLiteral(" gespeichert werden. ")),
             qPrintable(v.t.prompts.asked[0].prompt));
    QVERIFY(v.t.prompts.asked[0].prompt.endsWith(
        QStringLiteral(" Sie gelten nur bis zum Ende des Programms.")));
    QVERIFY(v.form->userSettings().papierkorb());
    QVERIFY(QFileInfo(file).isDir());
}

// A JPEG whose EXIF says "turn a quarter to the right", as a camera held upright writes it.
static QByteArray jpegTurnedRight(QSize stored) {
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); };
    const auto le32 = [&](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
    QByteArray jpeg = encodedImage(stored.width(), stored.height(), "JPEG");
    const QByteArray body = QByteArray("Exif\0\0II*\0", 10) + le32(8) + le16(1) + le16(0x0112) +
                            le16(3) + le32(1) + le16(6) + le16(0) + le32(0);
    const int len = int(body.size()) + 2;
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + body);
    return jpeg;
}

// "Fotos nach der Kamera-Ausrichtung drehen" off: the shown photo is shown again as stored.
void TestForm1SettingsDialog::uprightApplied() {
    Viewer v;
    writeFile(v.path("hoch.jpg"), jpegTurnedRight(QSize(40, 20)));
    v.start();
    v.show("hoch.jpg");
    auto* open = v.form->findChild<bb::PictureBox*>("Open");
    QCOMPARE(open->picture().size(), QSize(20, 40));
    bb::SettingsDialog* dialog = TestForm1SettingsDialog::open(v);
    box(dialog, "ExifDrehen")->click();
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    QTRY_VERIFY(!v.form->findChild<bb::SettingsDialog*>("Einstellungen"));
    QVERIFY(v.form->waitForPicture());
    QCOMPARE(v.pfad(), v.path("hoch.jpg"));
    QCOMPARE(open->picture().size(), QSize(40, 20));
    QVERIFY(
        readFile(v.t.userSettingsDir.filePath("bildbetrachter.conf")).contains("ExifDrehen=false"));
}

BB_WIDGET_TEST_MAIN(TestForm1SettingsDialog, "screen-1024x768.json")
#include "tst_form1_settingsdialog.moc"
