// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on a temporary folder of the test, with scripted services.

#include "support/fakeservices.h"
#include "support/files.h"
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A viewer on a folder of the test, with a chosen file shown.
struct Viewer {
    // When the photos of a test were taken, unless it says otherwise.
    static inline const QDateTime kPhotoTaken{QDate(2002, 8, 28), QTime(14, 30, 5)};

    QTemporaryDir dir;
    TestServices t;
    std::unique_ptr<Form1> form;

    void start() {
        bb::forgetFolderCache();
        form = std::make_unique<Form1>(t.make(dir.path()));
        form->Form_Load();
        form->show();
        t.prompts.asked.clear();
        t.prompts.beeps = 0;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A photo of the folder, modified at `when`: its own name as its bytes, unless given.
    void photo(const QString& name, const QDateTime& when = kPhotoTaken,
               const QByteArray& bytes = QByteArray()) {
        writeFileModified(path(name), when, bytes);
    }
    // The folder's file names on disk, by name with letter case ignored.
    QStringList entries() const { return fileEntries(dir.path()); }
    bb::FileListBox* files() { return form->findChild<bb::FileListBox*>("File1"); }
    QLineEdit* field() { return form->findChild<QLineEdit*>("Neuername"); }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }
    QString pfad() { return form->findChild<bb::BorderedLabel*>("Pfad")->text(); }
    QString infos() { return form->findChild<bb::BorderedLabel*>("Infos")->text(); }
    void show(const QString& name) {
        for (int i = 0; i < files()->listCount(); ++i)
            if (files()->item(i) == name)
                files()->setListIndex(i);
        QCOMPARE(pfad(), path(name));
        QVERIFY(form->waitForPicture());
    }
    void renameTo(const QString& text) {
        field()->setText(text);
        QTest::mouseClick(button("OK"), Qt::LeftButton);
        QVERIFY(form->waitForPicture());
    }
};
