// SPDX-License-Identifier: GPL-3.0-or-later
// The run journal's format: what a run writes reads back as the renames that happened, a record
// the system did not finish ends the journal, and a broken record inside it is damage.
#include "core/batchjournal.h"

#include <QtTest>

using namespace bb;

namespace {

// A run in /fotos of three files: two renames done, the third written down before its rename.
QByteArray cutOffRun() {
    return journal::start(1700000000123, 3, "/fotos") + journal::rename("IMG_1.JPG", "0828.jpg") +
           journal::rename("IMG_2.JPG", "0828 1.jpg") + journal::rename("IMG_3.JPG", "0828 2.jpg");
}

QString described(const journal::Contents& c) {
    if (c.damaged)
        return QStringLiteral("damaged");
    QStringList parts;
    for (const journal::Rename& r : c.renames)
        parts << QString::fromLatin1(r.from + ">" + r.to) + (r.reverted ? "(reverted)" : "");
    if (!c.undecided.from.isEmpty())
        parts << QString::fromLatin1("undecided " + c.undecided.from + ">" + c.undecided.to);
    if (c.ended)
        parts << QStringLiteral("ended");
    if (c.kept)
        parts << QStringLiteral("kept");
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestBatchJournal : public QObject {
    Q_OBJECT
private slots:
    void start() {
        const journal::Contents c = journal::parse(cutOffRun());
        QVERIFY(!c.damaged);
        QCOMPARE(c.startMs, Q_INT64_C(1700000000123));
        QCOMPARE(c.files, 3);
        QCOMPARE(c.folder, QByteArray("/fotos"));
        // Names are bytes: a Latin-1 name from an old card comes back as it was written.
        const QByteArray latin1("\xE4rger.JPG");
        const journal::Contents b = journal::parse(
            journal::start(0, 1, "/f\xFC") + journal::rename(latin1, "a.jpg") + journal::end());
        QCOMPARE(b.folder, QByteArray("/f\xFC"));
        QCOMPARE(b.renames.value(0).from, latin1);
    }

    void records_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QByteArray run = cutOffRun();
        const QByteArray ended = run + journal::end();
        QTest::newRow("cut off: the last rename is undecided")
            << run << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg, undecided IMG_3.JPG>0828 2.jpg";
        QTest::newRow("ended: every rename happened")
            << ended << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg, IMG_3.JPG>0828 2.jpg, ended";
        QTest::newRow("a refused rename is no rename")
            << run + journal::notDone() + journal::end()
            << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg, ended";
        QTest::newRow("reverted by Undo") << ended + journal::reverted(2) + journal::reverted(1)
                                          << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg(reverted), "
                                             "IMG_3.JPG>0828 2.jpg(reverted), "
                                             "ended";
        QTest::newRow("kept at start-up") << run + journal::notDone() + journal::kept()
                                          << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg, kept";
        // The torn record may have been a "not done": the disk has to tell.
        QTest::newRow("torn last record")
            << run.left(run.size() - 3) << "IMG_1.JPG>0828.jpg, undecided IMG_2.JPG>0828 1.jpg";
        QTest::newRow("torn last record, zeros after it")
            << run.left(run.size() - 3) + QByteArray(4096, '\0')
            << "IMG_1.JPG>0828.jpg, undecided IMG_2.JPG>0828 1.jpg";
        QTest::newRow("zeros after the end mark") << ended + QByteArray(512, '\0')
                                                  << "IMG_1.JPG>0828.jpg, IMG_2.JPG>0828 1.jpg, "
                                                     "IMG_3.JPG>0828 2.jpg, ended";
        QByteArray flipped = ended;
        flipped[flipped.indexOf("IMG_2")] = 'J';
        QTest::newRow("a changed byte inside") << flipped << "damaged";
        QTest::newRow("another file") << QByteArray("[Einstellungen]\nKey=1\n") << "damaged";
        QTest::newRow("empty") << QByteArray() << "damaged";
        QTest::newRow("only the magic") << QByteArray("BBSTAPEL\x01\x00", 10) << "damaged";
        QByteArray version = ended;
        version[8] = 2;
        QTest::newRow("a later version") << version << "damaged";
        QTest::newRow("revert of a rename that is not there")
            << ended + journal::reverted(3) << "damaged";
        QTest::newRow("rename after the end")
            << ended + journal::rename("a.jpg", "b.jpg") << "damaged";
        QTest::newRow("not done without a rename")
            << journal::start(0, 1, "/f") + journal::notDone() << "damaged";
        QTest::newRow("no start") << journal::start(0, 1, "/f").left(10) + journal::end()
                                  << "damaged";
    }
    void records() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(described(journal::parse(bytes)), expected);
    }

    void pending() {
        journal::Contents c = journal::parse(cutOffRun() + journal::end() + journal::reverted(0));
        QCOMPARE(c.pending(), 2);
    }
};

QTEST_APPLESS_MAIN(TestBatchJournal)
#include "tst_batchjournal.moc"
