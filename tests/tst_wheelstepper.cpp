// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel over the pictures on its own: a file list in a folder of five files, no main window.
#include "support/files.h"
#include "ui/desktop/wheelstepper.h"

#include "widgets/filelistbox.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestWheelStepper : public QObject {
    Q_OBJECT
private slots:
    void init() {
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
            writeFile(m_dir.filePath(QString::fromLatin1(name)));
        m_files = std::make_unique<bb::FileListBox>();
        m_files->setFolder(m_dir.path());
        QCOMPARE(m_files->listCount(), 5);
    }
    void cleanup() { m_files.reset(); }

    // The events of one burst, all queued before the window's thread gets to them.
    void burst_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("choices"); // how often the list's entry was chosen

        QTest::newRow("a notch towards the user") << 0 << QList<int>{-120} << 1 << 1;
        QTest::newRow("a notch away") << 2 << QList<int>{120} << 1 << 1;
        QTest::newRow("a fast wheel's burst is one step")
            << 0 << QList<int>{-120, -120, -120} << 3 << 1;
        QTest::newRow("a fine wheel's parts add up") << 0 << QList<int>{-40, -40, -40} << 1 << 1;
        QTest::newRow("short of a notch") << 0 << QList<int>{-40, -40} << 0 << 0;
        QTest::newRow("there and back") << 2 << QList<int>{-120, 120} << 2 << 0;
        QTest::newRow("past the end") << 4 << QList<int>{-240} << 4 << 0;
        QTest::newRow("past the start") << 1 << QList<int>{360} << 0 << 1;
        QTest::newRow("none chosen, towards the end") << -1 << QList<int>{-120} << 0 << 1;
        QTest::newRow("none chosen, towards the start") << -1 << QList<int>{120} << 4 << 1;
    }
    void burst() {
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(int, expected);
        QFETCH(int, choices);
        if (start >= 0)
            m_files->setListIndex(start);
        QSignalSpy chosen(m_files.get(), &bb::FileListBox::clicked);
        bb::WheelStepper wheel(m_files.get());
        for (int delta : deltas)
            wheel.turn(delta);
        // Nothing moves while the events are still coming.
        QCOMPARE(m_files->listIndex(), start);
        QCoreApplication::processEvents();
        QCOMPARE(m_files->listIndex(), expected);
        QCOMPARE(chosen.size(), choices);
    }

    // Bursts the window's thread got to one by one are steps of their own, each from where the
    // list stands then (a key may have moved it meanwhile).
    void burstsApart() {
        m_files->setListIndex(0);
        QSignalSpy chosen(m_files.get(), &bb::FileListBox::clicked);
        bb::WheelStepper wheel(m_files.get());
        wheel.turn(-120);
        QCoreApplication::processEvents();
        QCOMPARE(m_files->listIndex(), 1);
        m_files->setListIndex(3);
        wheel.turn(-120);
        QCoreApplication::processEvents();
        QCOMPARE(m_files->listIndex(), 4);
        QCOMPARE(chosen.size(), 3);
    }

    // A wheel gone before its step came does nothing.
    void goneBeforeTheStep() {
        m_files->setListIndex(0);
        {
            bb::WheelStepper wheel(m_files.get());
            wheel.turn(-120);
        }
        QCoreApplication::processEvents();
        QCOMPARE(m_files->listIndex(), 0);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<bb::FileListBox> m_files;
};

QTEST_MAIN(TestWheelStepper)
#include "tst_wheelstepper.moc"
