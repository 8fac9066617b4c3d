// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "widgets/dirlistbox.h"
#include "widgets/picturebox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

namespace {

// What a screen reader hears of a widget.
QString accessibleText(QWidget* widget, QAccessible::Text what) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(what) : QStringLiteral("<no interface>");
}

QWidget* control(Form1& form, const QString& name) {
    auto* widget = form.findChild<QWidget*>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

} // namespace

class TestForm1Accessibility : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void labelsAreReadAsTheyChange();
    void folderEntriesWithoutIndent();
    void toggleByScreenReaderRunsTheHandler();
};

void TestForm1Accessibility::namesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // Controls with a caption are heard by it; the tooltip is the description.
    QTest::newRow("OK") << "OK"
                        << "OK"
                        << "Benennt die gewählte Datei um; ev. ergänzt um eine fortlaufende "
                           "Nummerierung";
    QTest::newRow("Refresh") << "Refresh"
                             << "Aktualisieren"
                             << "Dateianzeige aktualisieren";
    QTest::newRow("Beenden without its mnemonic") << "Beenden"
                                                  << "Beenden"
                                                  << "Programm beenden";
    QTest::newRow("Fit") << "Fit"
                         << "Fit"
                         << "Das Bild wird wenn nötig auf die maximale Grösse reduziert";
    QTest::newRow("Delconfirm") << "Delconfirm"
                                << "Abfrage"
                                << "Aktiviert die Sicherheitsabfrage vor dem Löschen";
    QTest::newRow("Key from the settings file")
        << "Key(0)"
        << "Urlau."
        << "Fügt den Text \"Urlaub in den Bergen\" an den Dateinamen an";
    QTest::newRow("Key without a setting") << "Key(1)"
                                           << "Key2"
                                           << "";
    // Check boxes without a caption are named by the label beside them.
    QTest::newRow("Check2") << "Check2"
                            << "Originalgrösse"
                            << "Das links gewählte Bild wird in diesem Fenster angezeigt";
    QTest::newRow("Check1") << "Check1"
                            << "Skalierte Voransicht"
                            << "Das Bild wird im untenstehenden Feld angezeigt";
    // Controls that show no text of their own get a short noun.
    QTest::newRow("Open") << "Open"
                          << "Bild"
                          << "";
    QTest::newRow("Image1") << "Image1"
                            << "Voransicht"
                            << "";
    // A drop-down list is heard by the drive it shows, as Qt gives it on Linux.
    QTest::newRow("Drive1") << "Drive1"
                            << "System"
                            << "Das Laufwerk wählen";
    QTest::newRow("Dir1") << "Dir1"
                          << "Verzeichnisse"
                          << "Das Verzeichnis wählen";
    QTest::newRow("File1") << "File1"
                           << "Dateien"
                           << "Die gewünschte Datei wählen";
    QTest::newRow("Neuername") << "Neuername"
                               << "Neuer Dateiname"
                               << "Hier kann der Dateiname eingegeben werden";
    QTest::newRow("delete") << "delete"
                            << "Löschen"
                            << "Die gewählte Datei wird unwiderruflich gelöscht!";
}

void TestForm1Accessibility::namesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Viewer v;
    writeFile(v.path("tolmara.ini"), "Key=Urlaub in den Bergen\r\n");
    v.start();
    QWidget* widget = ::control(*v.form, control);
    QVERIFY(widget);
    QCOMPARE(accessibleText(widget, QAccessible::Name), name);
    QCOMPARE(accessibleText(widget, QAccessible::Description), description);
}

// The help, path and status lines are heard with what they show now.
void TestForm1Accessibility::labelsAreReadAsTheyChange() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(40, 30, "BMP"));
    v.start();
    QWidget* info = control(*v.form, "Info");
    QCOMPARE(accessibleText(info, QAccessible::Name), QStringLiteral("Bereit"));
    QCOMPARE(accessibleText(info, QAccessible::Description), QStringLiteral("Zeigt Hilfetexte an"));

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v.button("delete"), &move);
    QCOMPARE(accessibleText(info, QAccessible::Name), QStringLiteral("Löscht die gewählte Datei"));

    v.show("a.bmp");
    QCOMPARE(accessibleText(control(*v.form, "Pfad"), QAccessible::Name), v.path("a.bmp"));
    QCOMPARE(accessibleText(control(*v.form, "Infos"), QAccessible::Name), v.infos());
    QVERIFY2(v.infos().contains(QStringLiteral("(bmp: 40 x 30)")), qPrintable(v.infos()));
    QCOMPARE(accessibleText(control(*v.form, "Erweiterung"), QAccessible::Name),
             QStringLiteral(".bmp"));
}

void TestForm1Accessibility::folderEntriesWithoutIndent() {
    Viewer v;
    makeFolder(v.path("Urlaub 2002"));
    v.start();
    auto* dirs = v.form->findChild<bb::DirListBox*>("Dir1");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dirs);
    QVERIFY(list);
    QStringList heard;
    for (int i = 0; i < list->childCount(); ++i)
        heard << list->child(i)->text(QAccessible::Name);
    QVERIFY2(heard.contains(QStringLiteral("Urlaub 2002")), qPrintable(heard.join('|')));
    // The folder itself, a few levels deep, is heard by its own name too.
    QVERIFY2(heard.contains(QDir(v.dir.path()).dirName()), qPrintable(heard.join('|')));
    for (const QString& name : std::as_const(heard))
        QVERIFY2(!name.startsWith(QLatin1Char(' ')), qPrintable(name));
}

// A screen reader's toggle ticks the box without a click; the handler still runs.
void TestForm1Accessibility::toggleByScreenReaderRunsTheHandler() {
    Viewer v;
    writeFile(v.path("a.bmp"), encodedImage(40, 30, "BMP"));
    v.start();
    v.show("a.bmp");
    auto* check1 = v.form->findChild<QCheckBox*>("Check1");
    auto* image1 = v.form->findChild<bb::PictureBox*>("Image1");
    QVERIFY(!check1->isChecked());
    QVERIFY(!image1->isVisible());

    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(check1)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(check1->isChecked());
    QVERIFY(image1->isVisible());
    QVERIFY(image1->hasPicture());

    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!check1->isChecked());
    QVERIFY(!image1->isVisible());

    // The big frame likewise follows Check2.
    auto* check2 = v.form->findChild<QCheckBox*>("Check2");
    auto* open = v.form->findChild<bb::PictureBox*>("Open");
    QVERIFY(open->isVisible());
    QAccessible::queryAccessibleInterface(check2)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    QVERIFY(!check2->isChecked());
    QVERIFY(!open->isVisible());
}

BB_WIDGET_TEST_MAIN(TestForm1Accessibility, "screen-1024x768.json")
#include "tst_form1_accessibility.moc"
