// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/batchjournal.h"
#include "platform/files/journalfile.h"
#include "support/fakeservices.h"
#include "support/files.h"
#include "support/testmain.h"
#include "support/viewer.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/messageboxes.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kMinute = Viewer::kPhotoTaken;

// Clicks "Alle im aktuellen Verzeichnis …" and does `inDialog` while the dialog is shown;
// `inDialog` ends it with a button, or the dialog is cancelled.
void batch(Viewer& v, const std::function<void(frmBatchrename*)>& inDialog) {
    QTimer::singleShot(0, v.form.get(), [&v, inDialog] {
        frmBatchrename* d = v.form->findChild<frmBatchrename*>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        inDialog(d);
        if (d->isVisible())
            d->CancelButton->click();
    });
    QTest::mouseClick(v.button("Batchrename"), Qt::LeftButton);
}
void batchOk(Viewer& v, const std::function<void(frmBatchrename*)>& options = {}) {
    batch(v, [options](frmBatchrename* d) {
        if (options)
            options(d);
        QTest::mouseClick(d->OKButton, Qt::LeftButton);
    });
}

// Every option with its value, so that a difference names the option.
QStringList described(const bb::BatchOptions& o) {
    return {QStringLiteral("original=%1").arg(o.original),
            QStringLiteral("namePlace=%1").arg(int(o.namePlace)),
            QStringLiteral("nameBlank=%1").arg(o.nameBlank),
            QStringLiteral("von=") + o.von,
            QStringLiteral("bis=") + o.bis,
            QStringLiteral("datum=%1").arg(o.datum),
            QStringLiteral("dateLayout=%1").arg(int(o.dateLayout)),
            QStringLiteral("zeit=%1").arg(o.zeit),
            QStringLiteral("timeLayout=%1").arg(int(o.timeLayout)),
            QStringLiteral("laufnummer=%1").arg(o.laufnummer),
            QStringLiteral("numberLayout=%1").arg(int(o.numberLayout)),
            QStringLiteral("numberBlank=%1").arg(o.numberBlank),
            QStringLiteral("typJpg=%1").arg(o.typJpg),
            QStringLiteral("typMpg=%1").arg(o.typMpg),
            QStringLiteral("typMov=%1").arg(o.typMov),
            QStringLiteral("exifDatum=%1").arg(o.exifDatum)};
}

// The next control that Tab moves to.
QWidget* nextTabStop(QWidget* w) {
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

// Brings the dialog up front, so that its fields take the focus as for a user.
void activate(QWidget* d) {
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
}

} // namespace

class TestBatchRename : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(QDir(bb::stateFolder()).removeRecursively());
    }

    void dialogDesign_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("pixels");
        // Twips / 15, relative to the frame for the controls inside one.
        QTest::newRow("OK") << "OKButton"
                            << "frmBatchrename" << QRect(352, 8, 81, 25);
        QTest::newRow("Abbrechen") << "CancelButton"
                                   << "frmBatchrename" << QRect(352, 40, 81, 25);
        QTest::newRow("Vorher") << "Vorher"
                                << "frmBatchrename" << QRect(64, 32, 233, 17);
        QTest::newRow("Alle anzeigen") << "AlleAnzeigen"
                                       << "frmBatchrename" << QRect(352, 72, 81, 25);
        QTest::newRow("frame Dateiname") << "frname"
                                         << "frmBatchrename" << QRect(8, 120, 113, 161);
        QTest::newRow("Originalname over its frame") << "Original"
                                                     << "frmBatchrename" << QRect(16, 136, 81, 13);
        QTest::newRow("Anfang in its frame") << "Nameformat(1)"
                                             << "frname" << QRect(8, 40, 89, 21);
        QTest::newRow("von in its frame") << "ZeichenVon"
                                          << "frname" << QRect(32, 88, 25, 19);
        QTest::newRow("falls nötig on the dialog") << "Nummerformat(3)"
                                                   << "frmBatchrename" << QRect(344, 208, 81, 13);
        QTest::newRow("Leerschlag in frame Nummer") << "NummerLeerschlag"
                                                    << "FrNummer" << QRect(8, 104, 81, 17);
        QTest::newRow(".mov in its frame") << "Typ_mov"
                                           << "FrameDateityp" << QRect(144, 16, 49, 17);
        QTest::newRow(".mpg on the dialog") << "typ_mpg"
                                            << "frmBatchrename" << QRect(200, 240, 57, 17);
    }
    void dialogDesign() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, pixels);
        Viewer v;
        v.start();
        frmBatchrename* d = v.form->batchDialog();
        QVERIFY(!d->isVisible());
        QWidget* w = d->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), pixels);
        QVERIFY(w->isEnabled());
        // On top where it lies, also over a frame it does not belong to: a click reaches it.
        QCOMPARE(w->parentWidget()->childAt(w->geometry().center()), w);
    }

    // A default options value is what a fresh dialog holds, so code that composes names
    // without the dialog composes them as the dialog first would.
    void defaultOptionsAreTheDesignValues() {
        Viewer v;
        v.start();
        QCOMPARE(described(v.form->batchDialog()->options()), described(bb::BatchOptions()));
    }

    void dialogWindow() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [](frmBatchrename* d) {
            QCOMPARE(d->windowTitle(),
                     QStringLiteral("Optionen für Automatische Umbenennung eines Verzeichnisses"));
            QCOMPARE(d->size(), QSize(440, 288));
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QVERIFY(d->isModal());
            QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
            QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
            const QPoint off = d->frameGeometry().center() - d->screen()->geometry().center();
            QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, "centred on the screen");
            QCOMPARE(d->focusWidget(), d->OKButton);
            // The keyboard order begins as designed.
            QCOMPARE(nextTabStop(d->OKButton), d->CancelButton);
            QCOMPARE(nextTabStop(d->Laufnummer), d->Original);
            QCOMPARE(nextTabStop(d->Nummerformat[2]), d->Zeitformat[3]);
            QCOMPARE(nextTabStop(d->Typ_mov), d->Nummerformat[3]);
            QCOMPARE(d->jpg_groesse->toolTip(),
                     QStringLiteral("Die Grössenangaben werden in den Dateinamen übernommen"));
            QCOMPARE(d->Vorher->text(), QStringLiteral("IMG_0042.JPG"));
            QCOMPARE(d->Nachher->text(), QStringLiteral("0828_1430.jpg"));
            QCOMPARE(d->geaendert->text(), QStringLiteral("28.08.2002 14:30:05"));
            // Design values.
            QVERIFY(!d->Original->isChecked());
            QVERIFY(d->Nameformat[1]->isChecked() && d->NameTrennzeichen->isChecked());
            QCOMPARE(d->ZeichenVon->text(), QStringLiteral("1"));
            QCOMPARE(d->Zeichenbis->text(), QStringLiteral("50"));
            QVERIFY(d->Datum->isChecked() && d->Datumformat[2]->isChecked());
            QVERIFY(d->Zeit->isChecked() && d->Zeitformat[2]->isChecked());
            QVERIFY(d->Laufnummer->isChecked() && d->Nummerformat[3]->isChecked());
            QVERIFY(d->NummerLeerschlag->isChecked() && d->typ_jpg->isChecked());
            QVERIFY(!d->typ_mpg->isChecked() && !d->Typ_mov->isChecked());
            QVERIFY(!d->jpg_groesse->isChecked());
        });
        QCOMPARE(v.entries(), QStringList{QStringLiteral("IMG_0042.JPG")});
    }

    void optionGroups() {
        Viewer v;
        v.start();
        frmBatchrename* d = v.form->batchDialog();
        d->Datumformat[1]->click();
        d->Nummerformat[0]->click();
        QVERIFY(d->Datumformat[1]->isChecked() && !d->Datumformat[2]->isChecked());
        QVERIFY(d->Zeitformat[2]->isChecked() && d->Nameformat[1]->isChecked());
        QVERIFY(d->Nummerformat[0]->isChecked() && !d->Nummerformat[3]->isChecked());
        // Frame "Nummer" holds only its check box: the buttons are a group of the dialog.
        QCOMPARE(d->FrNummer->findChildren<QRadioButton*>().size(), 0);
        QCOMPARE(d->Nummerformat[0]->group()->buttons().size(), 4);
    }

    void enabling_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("follow");
        QTest::addColumn<QString>("previewAfter");
        QTest::addColumn<bool>("screenReader"); // ticked by a screen reader's toggle, no click
        struct Row {
            const char* name;
            const char* box;
            QStringList follow;
            const char* previewAfter;
        };
        const Row rows[] = {
            {"Originalname",
             "Original",
             {"Nameformat(1)", "Nameformat(2)", "ZeichenVon", "Zeichenbis", "NameTrennzeichen"},
             "IMG_0042 0828_1430.jpg"},
            {"Datum", "Datum", {"Datumformat(1)", "Datumformat(2)", "Datumformat(3)"}, "1430.jpg"},
            {"Zeit", "Zeit", {"Zeitformat(1)", "Zeitformat(2)", "Zeitformat(3)"}, "0828.jpg"},
            {"Laufnummer",
             "Laufnummer",
             {"Nummerformat(0)", "Nummerformat(1)", "Nummerformat(2)", "Nummerformat(3)",
              "NummerLeerschlag"},
             "0828_1430.jpg"},
            {".jpg, no preview", "typ_jpg", {"jpg_groesse"}, "vorher"},
        };
        for (bool screenReader : {false, true})
            for (const Row& r : rows)
                QTest::addRow("%s%s", r.name, screenReader ? ", screen reader" : "")
                    << r.box << r.follow << r.previewAfter << screenReader;
    }
    void enabling() {
        QFETCH(QString, box);
        QFETCH(QStringList, follow);
        QFETCH(QString, previewAfter);
        QFETCH(bool, screenReader);
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        frmBatchrename* d = v.form->batchDialog();
        d->Vorher->setText(QStringLiteral("IMG_0042.JPG"));
        d->Nachher->setText(QStringLiteral("vorher"));
        auto* check = d->findChild<QCheckBox*>(box);
        const auto tick = [screenReader](QCheckBox* c) {
            if (screenReader)
                QAccessible::queryAccessibleInterface(c)->actionInterface()->doAction(
                    QAccessibleActionInterface::toggleAction());
            else
                c->click();
        };
        const bool before = check->isChecked();
        // Until the first click, every control is enabled, whatever its box shows.
        for (const QString& name : follow)
            QVERIFY2(d->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
        tick(check);
        QCOMPARE(check->isChecked(), !before);
        for (const QString& name : follow)
            QCOMPARE(d->findChild<QWidget*>(name)->isEnabled(), !before);
        QCOMPARE(d->Nachher->text(), previewAfter);
        tick(check);
        for (const QString& name : follow)
            QCOMPARE(d->findChild<QWidget*>(name)->isEnabled(), before);
        for (const char* silent : {"typ_mpg", "Typ_mov"}) {
            d->findChild<QCheckBox*>(silent)->click();
            QVERIFY(d->jpg_groesse->isEnabled() == d->typ_jpg->isChecked());
        }
    }

    void bounds_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other"); // the other field's text
        QTest::addColumn<QString>("expected");
        QTest::newRow("von empty") << "ZeichenVon"
                                   << ""
                                   << "50"
                                   << "1";
        QTest::newRow("von 0") << "ZeichenVon"
                               << "0"
                               << "50"
                               << "1";
        QTest::newRow("von -3") << "ZeichenVon"
                                << "-3"
                                << "50"
                                << "1";
        QTest::newRow("von abc") << "ZeichenVon"
                                 << "abc"
                                 << "50"
                                 << "1";
        QTest::newRow("von above bis") << "ZeichenVon"
                                       << "60"
                                       << "50"
                                       << "50";
        QTest::newRow("von 7x stays") << "ZeichenVon"
                                      << "7x"
                                      << "50"
                                      << "7x";
        QTest::newRow("bis empty") << "Zeichenbis"
                                   << ""
                                   << "1"
                                   << "50";
        QTest::newRow("bis 250") << "Zeichenbis"
                                 << "250"
                                 << "1"
                                 << "100";
        QTest::newRow("bis below von") << "Zeichenbis"
                                       << "3"
                                       << "5"
                                       << "5";
        QTest::newRow("bis 8 stays") << "Zeichenbis"
                                     << "8"
                                     << "5"
                                     << "8";
    }
    void bounds() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(QString, expected);
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [&](frmBatchrename* d) {
            activate(d);
            QLineEdit* edit = d->findChild<QLineEdit*>(field);
            QLineEdit* otherEdit = edit == d->ZeichenVon ? d->Zeichenbis : d->ZeichenVon;
            otherEdit->setText(other);
            d->Original->click();
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            edit->setText(typed);
            d->Nachher->setText(QStringLiteral("alt"));
            d->Laufnummer->setFocus(); // Tab to elsewhere
            QCOMPARE(edit->text(), expected);
            // The preview was composed again.
            QVERIFY2(d->Nachher->text().endsWith(QLatin1String("0828_1430.jpg")),
                     qPrintable(d->Nachher->text()));
        });
    }

    // A context menu over "von" or another program's window taking over leaves the focus in the
    // field: an emptied "von" stays empty, so a paste from the menu is not put after a "1".
    void boundsWaitForTheFieldToBeLeft_data() {
        QTest::addColumn<bool>("popup");
        QTest::newRow("context menu") << true;
        QTest::newRow("window deactivated") << false;
    }
    void boundsWaitForTheFieldToBeLeft() {
        QFETCH(bool, popup);
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [&](frmBatchrename* d) {
            activate(d);
            d->ZeichenVon->setFocus();
            QVERIFY(d->ZeichenVon->hasFocus());
            d->ZeichenVon->clear();
            if (popup) {
                QMenu menu;
                menu.addAction(QStringLiteral("Einfügen"));
                menu.popup(d->ZeichenVon->mapToGlobal(QPoint(2, 2)));
                QVERIFY(QTest::qWaitForWindowExposed(&menu));
                QCOMPARE(d->ZeichenVon->text(), QString());
                menu.close();
            } else {
                QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(d->ZeichenVon, &out);
                QCOMPARE(d->ZeichenVon->text(), QString());
            }
            // Leaving the field for another control still puts it back into bounds.
            d->Laufnummer->setFocus();
            QCOMPARE(d->ZeichenVon->text(), QStringLiteral("1"));
        });
    }

    // "von" 60 typed, another program's window in front, then OK clicked in the dialog before the
    // dialog is active again, so no focus event reaches the field: the run still uses "von" 8.
    void boundsBeforeOkFromAnotherWindow() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [](frmBatchrename* d) {
            activate(d);
            d->Original->click();
            d->Zeichenbis->setText(QStringLiteral("8"));
            d->ZeichenVon->setFocus();
            d->ZeichenVon->setText(QStringLiteral("60"));
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(d->ZeichenVon, &out);
            d->OKButton->click();
        });
        QCOMPARE(v.entries(), QStringList{QStringLiteral("2 0828_1430.jpg")});
    }

    // "von" 60 typed with "bis" 8, then another window in front; the user comes back to the
    // dialog. Whatever the dialog then composes sees "von" in bounds (8), unless the user is back
    // in the field itself.
    void boundsWhenBackFromAnotherWindow_data() {
        QTest::addColumn<QString>("back"); // what the user does on coming back
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("preview");
        QTest::newRow("focus lands on another control") << "Laufnummer"
                                                        << "8"
                                                        << "2 0828_1430.jpg";
        QTest::newRow("option clicked before the dialog is active") << "Zeitformat(1)"
                                                                    << "8"
                                                                    << "2 0828_143005.jpg";
        QTest::newRow("back in the field") << "ZeichenVon"
                                           << "60"
                                           << "before";
    }
    void boundsWhenBackFromAnotherWindow() {
        QFETCH(QString, back);
        QFETCH(QString, von);
        QFETCH(QString, preview);
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [&](frmBatchrename* d) {
            activate(d);
            d->Original->click();
            d->Zeichenbis->setText(QStringLiteral("8"));
            d->ZeichenVon->setFocus();
            d->ZeichenVon->setText(QStringLiteral("60"));
            d->Nachher->setText(QStringLiteral("before"));
            QWidget other(d, Qt::Window);
            other.show();
            activate(&other);
            QVERIFY(!d->isActiveWindow());
            QCOMPARE(d->ZeichenVon->text(), QStringLiteral("60"));
            auto* target = d->findChild<QWidget*>(back);
            if (auto* option = qobject_cast<QRadioButton*>(target)) {
                option->click(); // no focus event reaches an inactive window
                QCOMPARE(d->ZeichenVon->text(), von);
                QCOMPARE(d->Nachher->text(), preview);
            } else {
                target->setFocus();
                activate(d);
                QCOMPARE(d->focusWidget(), target);
                QCOMPARE(d->ZeichenVon->text(), von);
                QCOMPARE(d->Nachher->text(), preview);
            }
        });
    }

    // "von" 60 typed and OK clicked: the bounds apply as "von" loses the focus to OK.
    void boundsBeforeOk() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batchOk(v, [](frmBatchrename* d) {
            activate(d);
            d->Original->click();
            d->Zeichenbis->setText(QStringLiteral("8"));
            d->ZeichenVon->setFocus();
            d->ZeichenVon->setText(QStringLiteral("60"));
        });
        // "von" became 8: the eighth character of IMG_0042.
        QCOMPARE(v.entries(), QStringList{QStringLiteral("2 0828_1430.jpg")});
    }

    void threeSameMinutePhotos() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.jpg"})
            v.photo(QString::fromLatin1(name));
        v.photo(QStringLiteral("notes.txt"));
        v.start();
        batchOk(v);
        QCOMPARE(v.entries(),
                 (QStringList{"0828_1430 1.jpg", "0828_1430 2.jpg", "0828_1430.jpg", "notes.txt"}));
        QCOMPARE(readFile(v.path("0828_1430.jpg")), QByteArray("IMG_0001.JPG"));
        QCOMPARE(readFile(v.path("0828_1430 1.jpg")), QByteArray("IMG_0002.JPG"));
        QCOMPARE(readFile(v.path("0828_1430 2.jpg")), QByteArray("IMG_0003.jpg"));
        QCOMPARE(v.form->viewerState().datumtext, QStringLiteral("0828"));
        QCOMPARE(v.form->viewerState().paused, qint16(-1));
        QVERIFY(v.t.prompts.asked.isEmpty());
        // The dialog was closed: the next touch makes a new one with the design values.
        QVERIFY(!v.form->findChild<frmBatchrename*>());
        QCOMPARE(v.form->findChild<bb::FileListBox*>("File1")->listCount(), 3);
    }

    void endedWithoutOk_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("close button") << true;
    }
    void endedWithoutOk() {
        QFETCH(bool, closeButton);
        Viewer v;
        v.photo(QStringLiteral("IMG_0001.JPG"));
        v.start();
        v.form->viewerState().paused = -1; // left over from a slideshow
        batch(v, [&](frmBatchrename* d) {
            d->Zeitformat[1]->click();
            if (closeButton)
                d->close();
            else
                QTest::mouseClick(d->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(v.entries(), QStringList{QStringLiteral("IMG_0001.JPG")});
        QVERIFY(!v.form->findChild<frmBatchrename*>());
        // The settings are lost.
        QVERIFY(v.form->batchDialog()->Zeitformat[2]->isChecked());
    }

    void escapeClosesNothing() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0001.JPG"));
        v.start();
        batchOk(v, [](frmBatchrename* d) {
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(d->isVisible());
        });
        QCOMPARE(v.entries(), QStringList{QStringLiteral("0828_1430.jpg")});
    }

    void sample_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sample");
        QTest::newRow("jpg first") << QStringList{"a.mov", "b.mpg", "c.JPG"} << "c.JPG";
        QTest::newRow("mpg without jpg") << QStringList{"a.mov", "b.MPG"} << "b.MPG";
        QTest::newRow("mov last") << QStringList{"a.mov", "x.gif"} << "a.mov";
    }
    void sample() {
        QFETCH(QStringList, names);
        QFETCH(QString, sample);
        Viewer v;
        for (const QString& n : names)
            v.photo(n);
        v.start();
        QString shown;
        batch(v, [&](frmBatchrename* d) { shown = d->Vorher->text(); });
        QCOMPARE(shown, sample);
    }

    void emptyFolder() {
        Viewer v;
        v.photo(QStringLiteral("x.gif"));
        v.start();
        QTest::mouseClick(v.button("Batchrename"), Qt::LeftButton);
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("Keine Dateien zum Umbenennen gefunden"));
        QVERIFY(!v.form->findChild<frmBatchrename*>());
    }

    void previewFollowsTheNumberLayout() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        batch(v, [](frmBatchrename* d) {
            QTest::mouseClick(d->Nummerformat[2], Qt::LeftButton);
            QCOMPARE(d->Nachher->text(), QStringLiteral("0828_1430 001.jpg"));
            // An option button a screen reader selects acts as a click on it.
            QAccessible::queryAccessibleInterface(d->Nummerformat[1])
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(d->Nummerformat[1]->isChecked());
            QCOMPARE(d->Nachher->text(), QStringLiteral("0828_1430 01.jpg"));
        });
    }

    // Another program takes the next name just before our rename: its file survives.
    void rivalFileSurvives() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        v.t.fileOps.beforeRename = [&](const QString&, const QString& to) {
            if (to.endsWith(QLatin1String("0828_1430 1.jpg")) && !QFile::exists(to)) {
                QFile rival(to);
                QVERIFY(rival.open(QIODevice::WriteOnly));
                rival.write("rival");
            }
        };
        batchOk(v);
        QCOMPARE(readFile(v.path("0828_1430 1.jpg")), QByteArray("rival"));
        QCOMPARE(readFile(v.path("0828_1430.jpg")), QByteArray("IMG_0001.JPG"));
        QCOMPARE(readFile(v.path("0828_1430 2.jpg")), QByteArray("IMG_0002.JPG"));
        QCOMPARE(readFile(v.path("0828_1430 3.jpg")), QByteArray("IMG_0003.JPG"));
        QCOMPARE(v.entries().size(), 4);
    }

    // The list shows the progress about every 100 ms, not after every single rename.
    void listRefreshedAsTimePasses_data() {
        QTest::addColumn<double>("secondsPerRename");
        QTest::addColumn<bool>("refreshedDuringRun");
        QTest::newRow("fast renames") << 0.01 << false;
        QTest::newRow("slow renames") << 0.2 << true;
    }
    void listRefreshedAsTimePasses() {
        QFETCH(double, secondsPerRename);
        QFETCH(bool, refreshedDuringRun);
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        auto* list = v.form->findChild<bb::FileListBox*>("File1");
        QStringList seenAtLastRename;
        int renames = 0;
        v.t.fileOps.beforeRename = [&](const QString&, const QString&) {
            if (++renames == 3) {
                for (int i = 0; i < list->listCount(); ++i)
                    seenAtLastRename << list->item(i);
            }
            v.t.clock.time += secondsPerRename;
        };
        batchOk(v);
        QCOMPARE(seenAtLastRename.contains(QStringLiteral("0828_1430.jpg")), refreshedDuringRun);
        // At the end the list is the folder's, either way.
        QCOMPARE(list->listCount(), 3);
        QCOMPARE(list->item(2), QStringLiteral("0828_1430.jpg"));
    }

    void skipsAreReported() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        batchOk(v, [](frmBatchrename* d) { d->Laufnummer->click(); });
        QCOMPARE(v.entries(), (QStringList{"0828_1430.jpg", "IMG_0002.JPG"}));
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("1 von 2 Dateien wurden umbenannt. Nicht umbenannt:\u2028"
                                "IMG_0002.JPG → 0828_1430.jpg: übersprungen: Name vergeben"));
        QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Automatische Umbenennung"));
    }

    // The report as the real message box shows it: one line for each file, not one line with the
    // control pictures of its line ends.
    void reportShowsOneLinePerFile() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
            v.photo(QString::fromLatin1(name));
        bb::QtPrompts prompts;
        bb::Services services = v.t.make(v.dir.path());
        services.prompts = &prompts;
        // Answers each box once it is up (the missing settings file's first), keeping its text.
        QString shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    shown = box->text();
                    box->buttons().first()->click();
                }
            }
        });
        poll.start(10);
        bb::forgetFolderCache();
        v.form = std::make_unique<Form1>(services);
        v.form->Form_Load();
        v.form->show();
        batchOk(v, [](frmBatchrename* d) { d->Laufnummer->click(); });
        QCOMPARE(shown.split(QChar::LineSeparator),
                 (QStringList{"1 von 3 Dateien wurden umbenannt. Nicht umbenannt:",
                              "IMG_0002.JPG → 0828_1430.jpg: übersprungen: Name vergeben",
                              "IMG_0003.JPG → 0828_1430.jpg: übersprungen: Name vergeben"}));
        v.form.reset();
    }

    void refusedRenameIsReported() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0001.JPG"));
        v.start();
        v.t.fileOps.refuseRename = true;
        batchOk(v);
        QCOMPARE(v.entries(), QStringList{QStringLiteral("IMG_0001.JPG")});
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QVERIFY(v.t.prompts.asked[0].prompt.endsWith(
            QStringLiteral("IMG_0001.JPG → 0828_1430.jpg: nicht umbenannt: Keine Berechtigung.")));
        // Nothing was renamed: nothing to undo.
        QVERIFY(v.form->batchUndo().isEmpty());
    }

    // A photo another program moved away after the listing: skipped, the run goes on.
    // A photo whose name holds bytes that are no valid UTF-8 (a Latin-1 "ä" from an old camera
    // card) is renamed like any other, from its own bytes.
    void undecodableNameIsRenamed() {
        Viewer v;
        writeRawName(v.dir.path(), "IMG_\xE4.JPG", "photo");
        const QByteArray raw = QFile::encodeName(v.dir.path()) + "/IMG_\xE4.JPG";
        const timespec when[2] = {{time_t(kMinute.toSecsSinceEpoch()), 0},
                                  {time_t(kMinute.toSecsSinceEpoch()), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, raw.constData(), when, 0), 0);
        v.start();
        batchOk(v);
        QCOMPARE(v.entries(), QStringList{"0828_1430.jpg"});
        QCOMPARE(readFile(v.path("0828_1430.jpg")), QByteArray("photo"));
        QVERIFY(::access(raw.constData(), F_OK) != 0);
        QVERIFY(v.t.prompts.asked.isEmpty());
    }
    void vanishedFileIsReported() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        v.t.fileOps.beforeRename = [&](const QString& from, const QString&) {
            if (from.endsWith(QLatin1String("IMG_0001.JPG")))
                QFile::rename(from, v.path("elsewhere.bin"));
        };
        batchOk(v);
        QCOMPARE(v.entries(), (QStringList{"0828_1430.jpg", "elsewhere.bin"}));
        QCOMPARE(readFile(v.path("0828_1430.jpg")), QByteArray("IMG_0002.JPG"));
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("1 von 2 Dateien wurden umbenannt. Nicht umbenannt:\u2028"
                                "IMG_0001.JPG → 0828_1430.jpg: nicht umbenannt: Die Datei wurde "
                                "nicht gefunden."));
    }

    // The plan is the run: a folder with names taken and freed during the run, two types.
    void planEqualsRun() {
        Viewer v;
        v.photo(QStringLiteral("0828_1430.jpg"));
        v.photo(QStringLiteral("0828_1430 2.jpg"));
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "MVI_0004.MPG"})
            v.photo(QString::fromLatin1(name));
        v.photo(QStringLiteral("IMG_0005.JPG"), kMinute.addSecs(60));
        v.start();

        QStringList plan;
        QStringList why;
        batchOk(v, [&](frmBatchrename* d) {
            d->typ_mpg->click();
            QTest::mouseClick(d->AlleAnzeigen, Qt::LeftButton);
            auto* list = d->findChild<PlanList*>();
            QVERIFY(list);
            QVERIFY(list->isVisible());
            QAbstractItemModel* m = list->view()->model();
            for (int row = 0; row < m->rowCount(); ++row) {
                plan << m->index(row, PlanList::OldName).data().toString() + QLatin1String(" -> ") +
                            m->index(row, PlanList::NewName).data().toString();
                why << m->index(row, PlanList::Why).data().toString();
            }
            QTRY_VERIFY(list->exifChecked());
            list->close();
        });

        QCOMPARE(plan.size(), 7);
        QCOMPARE(why[0], QStringLiteral("Nummer 1: 0828_1430.jpg existiert bereits"));
        QCOMPARE(why[3], QStringLiteral("Nummer 3: 0828_1430 2.jpg existiert bereits"));
        // Every file stands under the name the plan gave it, with its own bytes.
        for (const QString& row : plan) {
            const QStringList parts = row.split(QStringLiteral(" -> "));
            QVERIFY2(QFile::exists(v.path(parts[1])), qPrintable(row));
            QCOMPARE(readFile(v.path(parts[1])), parts[0].toUtf8());
        }
        QCOMPARE(v.entries().size(), 7);
    }

    // A subfolder under a photo's new name: the system refuses that rename and the run numbers
    // past it; the plan says so beforehand.
    void planSeesAFolderUnderTheNewName() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0001.JPG"));
        QVERIFY(QDir(v.dir.path()).mkdir(QStringLiteral("0828_1430.jpg")));
        v.start();
        QString planned;
        QString why;
        batchOk(v, [&](frmBatchrename* d) {
            QTest::mouseClick(d->AlleAnzeigen, Qt::LeftButton);
            auto* list = d->findChild<PlanList*>();
            QAbstractItemModel* m = list->view()->model();
            planned = m->index(0, PlanList::NewName).data().toString();
            why = m->index(0, PlanList::Why).data().toString();
            QTRY_VERIFY(list->exifChecked());
            list->close();
        });
        QCOMPARE(planned, QStringLiteral("0828_1430 1.jpg"));
        QCOMPARE(why, QStringLiteral("Nummer 1: 0828_1430.jpg existiert bereits"));
        QCOMPARE(readFile(v.path(planned)), QByteArray("IMG_0001.JPG"));
        QVERIFY(QFileInfo(v.path("0828_1430.jpg")).isDir());
    }

    void planMarksExifDate() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0001.JPG"), kMinute,
                readFile(BB_TESTDATA "/exif/lens-info.jpg"));
        v.photo(QStringLiteral("IMG_0002.JPG"), QDateTime(QDate(2014, 9, 1), QTime(15, 4, 30)),
                readFile(BB_TESTDATA "/exif/lens-info.jpg"));
        v.start();
        batch(v, [&](frmBatchrename* d) {
            QTest::mouseClick(d->AlleAnzeigen, Qt::LeftButton);
            auto* list = d->findChild<PlanList*>();
            QAbstractItemModel* m = list->view()->model();
            QTRY_VERIFY(list->exifChecked());
            QCOMPARE(m->index(0, PlanList::Capture).data().toString(),
                     QStringLiteral("Aufnahme laut EXIF: 01.09.2014 15:03:47; der Name nimmt das "
                                    "Änderungsdatum"));
            // 43 seconds apart: within the minute.
            QCOMPARE(m->index(1, PlanList::Capture).data().toString(), QString());
            // The names still come from the modification time.
            QCOMPARE(m->index(0, PlanList::NewName).data().toString(),
                     QStringLiteral("0828_1430.jpg"));
            list->close();
        });
        QCOMPARE(v.entries().size(), 2);
    }

    // Long reasons beside a mark: the window widens so that the mark is read whole.
    void planShowsTheMarkWhole() {
        Viewer v;
        v.photo(QStringLiteral("0828_1430.jpg"));
        for (const char* name : {"Ferien_am_Meer_DSC01234.JPG", "Ferien_am_Meer_DSC01235.JPG"})
            v.photo(QString::fromLatin1(name), kMinute,
                    readFile(BB_TESTDATA "/exif/lens-info.jpg"));
        v.start();
        batch(v, [&](frmBatchrename* d) {
            QTest::mouseClick(d->AlleAnzeigen, Qt::LeftButton);
            auto* list = d->findChild<PlanList*>();
            QTRY_VERIFY(list->exifChecked());
            QTableView* view = list->view();
            QCOMPARE(view->model()->index(2, PlanList::Capture).data().toString(),
                     QStringLiteral("Aufnahme laut EXIF: 01.09.2014 15:03:47; der Name nimmt das "
                                    "Änderungsdatum"));
            QTRY_VERIFY2(view->horizontalHeader()->length() <= view->viewport()->width(),
                         qPrintable(QStringLiteral("%1 > %2")
                                        .arg(view->horizontalHeader()->length())
                                        .arg(view->viewport()->width())));
            QVERIFY(list->frameGeometry().right() <= list->screen()->availableGeometry().right());
            list->close();
        });
    }

    void undoRevertsTheWholeRun() {
        Viewer v;
        v.photo(QStringLiteral("0828_1430.jpg"));
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        const QStringList before = v.entries();
        batchOk(v);
        QVERIFY(v.entries() != before);
        v.t.prompts.asked.clear();
        QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("Wollen Sie die letzte Stapelumbenennung (4 Dateien) wirklich "
                                "rückgängig machen?"));
        QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Wiederrufen bestätigen"));
        QCOMPARE(v.entries(), before);
        for (const QString& name : before)
            QCOMPARE(readFile(v.path(name)), name.toUtf8());
        QVERIFY(v.form->batchUndo().isEmpty());
    }

    void undoCancelledAndFailures() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        batchOk(v);
        v.t.prompts.answers = {bb::PromptAnswer::Cancel};
        QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
        QCOMPARE(v.entries(), (QStringList{"0828_1430 1.jpg", "0828_1430.jpg"}));

        // Meanwhile another file took one of the old names: that one stays, the other goes back.
        v.photo(QStringLiteral("IMG_0001.JPG"), kMinute, "new");
        v.t.prompts.asked.clear();
        QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
        QCOMPARE(v.entries(), (QStringList{"0828_1430.jpg", "IMG_0001.JPG", "IMG_0002.JPG"}));
        QCOMPARE(readFile(v.path("IMG_0001.JPG")), QByteArray("new"));
        QCOMPARE(v.t.prompts.asked.size(), 2);
        QCOMPARE(v.t.prompts.asked[1].title, QStringLiteral("Wiederrufen nicht möglich"));
        QVERIFY(v.t.prompts.asked[1].prompt.startsWith(
            QStringLiteral("1 von 2 Dateien wurden zurückbenannt.\u2028Die Datei: ") +
            v.path("0828_1430.jpg") + QStringLiteral(" kann nicht wieder in ") +
            v.path("IMG_0001.JPG") + QStringLiteral(" umbenannt werden. ")));
        QCOMPARE(v.form->batchUndo().size(), 1);
    }

    void singleRenameTakesUndoBack() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        batchOk(v);
        auto* files = v.form->findChild<bb::FileListBox*>("File1");
        files->setListIndex(1); // 0828_1430.jpg
        v.form->findChild<QLineEdit*>("Neuername")->setText(QStringLiteral("Urlaub"));
        QTest::mouseClick(v.button("OK"), Qt::LeftButton);
        QVERIFY(QFile::exists(v.path("Urlaub.jpg")));
        v.t.prompts.asked.clear();
        QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("Wollen Sie die Datei: ") + v.path("Urlaub.jpg") +
                     QStringLiteral(" wirklich wieder in ") + v.path("0828_1430.jpg") +
                     QStringLiteral(" umbenennen?"));
    }

    // The main window's start-up asks about a run that was cut off, before the window shows,
    // and OK gives the files their names back; the file list shows them.
    void startupAsksAfterCutOffRun() {
        Viewer v;
        v.photo(QStringLiteral("0828_1430.jpg"));
        v.photo(QStringLiteral("0828_1430 1.jpg"));
        v.photo(QStringLiteral("IMG_0003.JPG"));
        QVERIFY(bb::makeStateFolder().ok);
        writeFile(bb::stateFolder() + "/stapel-20020828-143005000-7.journal",
                  bb::journal::start(0, 3, QFile::encodeName(v.dir.path())) +
                      bb::journal::rename("IMG_0001.JPG", "0828_1430.jpg") +
                      bb::journal::rename("IMG_0002.JPG", "0828_1430 1.jpg") +
                      bb::journal::rename("IMG_0003.JPG", "0828_1430 2.jpg"));
        QStringList asked;
        v.t.prompts.onAsk = [&](const ScriptedPrompts::Asked& a) {
            asked << a.title + ": " + a.prompt;
        };
        v.start();
        // The settings file's notice comes first: its step is before.
        QCOMPARE(asked.filter("Stapelumbenennung"),
                 QStringList({QStringLiteral("Stapelumbenennung unterbrochen: Die letzte "
                                             "Stapelumbenennung in ") +
                              v.dir.path() +
                              " wurde unterbrochen (2 von 3 Dateien umbenannt). Wollen "
                              "Sie sie rückgängig machen?"}));
        const QStringList before{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"};
        QCOMPARE(v.entries(), before);
        auto* files = v.form->findChild<bb::FileListBox*>("File1");
        QStringList listed;
        for (int i = 0; i < files->listCount(); ++i)
            listed << files->item(i);
        QCOMPARE(listed, before);
        QVERIFY(bb::filesEndingIn(bb::stateFolder(), ".journal").isEmpty());
    }

    // A finished run is undone by the main window's Undo after a restart.
    void undoAfterRestart() {
        Viewer v;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            v.photo(QString::fromLatin1(name));
        v.start();
        batchOk(v);
        QCOMPARE(v.entries(), QStringList({"0828_1430 1.jpg", "0828_1430.jpg"}));
        v.form.reset();
        v.start();
        QCOMPARE(v.form->batchUndo().size(), 2);
        QTest::mouseClick(v.button("Undo"), Qt::LeftButton);
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].prompt,
                 QStringLiteral("Wollen Sie die letzte Stapelumbenennung (2 Dateien) wirklich "
                                "rückgängig machen?"));
        QCOMPARE(v.entries(), QStringList({"IMG_0001.JPG", "IMG_0002.JPG"}));
    }

    // The main window's name part takes its range from the dialog, made hidden on first use.
    void namePartReadsTheDialog() {
        Viewer v;
        v.photo(QStringLiteral("IMG_0042.JPG"));
        v.start();
        frmBatchrename* d = v.form->batchDialog();
        d->ZeichenVon->setText(QStringLiteral("5"));
        d->Zeichenbis->setText(QStringLiteral("6"));
        v.form->findChild<bb::FileListBox*>("File1")->setListIndex(0);
        QTest::mouseClick(v.form->findChild<QPushButton*>("Letzter"), Qt::LeftButton);
        QCOMPARE(v.form->findChild<QLineEdit*>("Neuername")->text(), QStringLiteral("00"));
        QVERIFY(!d->isVisible());
    }
};

BB_WIDGET_TEST_MAIN(TestBatchRename, "screen-1280x1024.json")
#include "tst_batchrename.moc"
