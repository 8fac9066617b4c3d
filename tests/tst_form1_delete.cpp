// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files.h"
#include "support/pictures.h"
#include "support/testmain.h"
#include "support/viewer.h"

#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

class TestForm1Delete : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void deleteCases() {
        Viewer v;
        writeFile(v.path("IMG_0042.BMP"), encodedImage(640, 480, "BMP"));
        writeFile(v.path("zeichnung.wmf"), "not really a metafile");
        v.start();
        v.show("IMG_0042.BMP");

        v.t.prompts.answers = {bb::PromptAnswer::Cancel};
        v.button("delete")->click();
        QCOMPARE(v.t.prompts.asked.size(), 1);
        QCOMPARE(v.t.prompts.asked[0].title, QStringLiteral("Löschen bestätigen"));
        QCOMPARE(v.t.prompts.asked[0].prompt, QStringLiteral("Wollen Sie die Datei: ") +
                                                  v.path("IMG_0042.BMP") +
                                                  QStringLiteral(" wirklich löschen?"));
        QVERIFY(QFile::exists(v.path("IMG_0042.BMP")));
        QCOMPARE(v.pfad(), v.path("IMG_0042.BMP"));
        QVERIFY(v.form->findChild<bb::PictureBox*>("Open")->hasPicture());

        v.button("delete")->click();
        QVERIFY(!QFile::exists(v.path("IMG_0042.BMP")));
        QCOMPARE(v.pfad(), QString());
        QCOMPARE(v.infos(), QString());
        QCOMPARE(v.files()->listCount(), 1);
        auto* open = v.form->findChild<bb::PictureBox*>("Open");
        QVERIFY(!open->hasPicture());
        QCOMPARE(open->size(), QSize(640, 480));

        // Path line empty: OK and delete do nothing.
        const int asked = v.t.prompts.asked.size();
        v.renameTo("x");
        v.button("delete")->click();
        QCOMPARE(v.t.prompts.asked.size(), asked);
        QCOMPARE(fileEntries(v.dir.path()), QStringList{"zeichnung.wmf"});

        // Unticked "Abfrage" deletes at once; a metafile leaves a 0 x 0 frame.
        v.form->findChild<QCheckBox*>("Delconfirm")->click();
        v.show("zeichnung.wmf");
        v.button("delete")->click();
        QCOMPARE(v.t.prompts.asked.size(), asked);
        QVERIFY(fileEntries(v.dir.path()).isEmpty());
        QCOMPARE(open->size(), QSize(0, 0));
    }

    void refusedDeleteIsShown() {
        Viewer v;
        writeFile(v.path("a.bmp"), encodedImage(4, 4, "BMP"));
        v.t.fileOps.refuseRemove = true;
        v.start();
        v.show("a.bmp");
        v.button("delete")->click();
        QCOMPARE(v.t.prompts.titles(),
                 QStringList({"Löschen bestätigen", "Löschen nicht möglich"}));
        QCOMPARE(v.t.prompts.asked[1].prompt, QStringLiteral("Die Datei: ") + v.path("a.bmp") +
                                                  QStringLiteral(" kann nicht gelöscht werden. "
                                                                 "Keine Berechtigung."));
        QVERIFY(QFile::exists(v.path("a.bmp")));
        QCOMPARE(v.pfad(), v.path("a.bmp"));
    }

    void deleteHint() {
        Viewer v;
        v.start();
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v.button("delete"), &move);
        QCOMPARE(v.form->findChild<QLabel*>("Info")->text(),
                 QStringLiteral("Löscht die gewählte Datei"));
    }
};

BB_WIDGET_TEST_MAIN(TestForm1Delete, "screen-1024x768.json")
#include "tst_form1_delete.moc"
