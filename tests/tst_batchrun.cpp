// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/batchrun.h"
#include "core/exifdate.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <time.h>

using bb::BatchFile;
using bb::BatchOptions;
using bb::BatchStep;
using Result = BatchStep::Result;

Q_DECLARE_METATYPE(bb::BatchOptions)

class TestBatchRun : public QObject {
    Q_OBJECT

private slots:
    void sameMinuteInListingOrder();
    void keepsTheRestartingSearchsResults_data();
    void keepsTheRestartingSearchsResults();
    void rivalNameIsNumberedPast();
    void takenNameIsSkippedNotReplaced();
    void passesFollowTheTickedTypes();
    void reasons_data();
    void reasons();
    void capturedAtOtherTime_data();
    void capturedAtOtherTime();
    void exifCaptureTime_data();
    void exifCaptureTime();
};

namespace {

const QString kMinute = QStringLiteral("28.08.2002 14:30:");

QVector<BatchFile> sameMinute(const QStringList& names) {
    QVector<BatchFile> files;
    for (int i = 0; i < names.size(); ++i)
        files.append({names[i], kMinute + QString::number(10 + i), QString()});
    return files;
}

bb::PlannedFolder folderOf(const QVector<BatchFile>& jpg, const QStringList& others = {}) {
    QStringList all = others;
    for (const BatchFile& f : jpg)
        all << f.name;
    return bb::PlannedFolder(all, {{QStringLiteral("jpg"), jpg}});
}

QStringList newNames(const bb::BatchResult& r) {
    QStringList names;
    for (const BatchStep& s : r.steps)
        names << s.newName;
    return names;
}

} // namespace

void TestBatchRun::sameMinuteInListingOrder() {
    bb::PlannedFolder folder = folderOf(sameMinute({"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"}));
    const bb::BatchResult r = bb::runBatch(BatchOptions(), folder);
    QCOMPARE(newNames(r), (QStringList{"0828_1430.jpg", "0828_1430 1.jpg", "0828_1430 2.jpg"}));
    QCOMPARE(r.renamed(), 3);
    QCOMPARE(r.datumtext, QStringLiteral("0828"));
    QVERIFY(folder.exists(QStringLiteral("0828_1430 2.JPG")));
    QVERIFY(!folder.exists(QStringLiteral("IMG_1.JPG")));
}

void TestBatchRun::keepsTheRestartingSearchsResults_data() {
    QTest::addColumn<BatchOptions>("options");
    BatchOptions o;
    QTest::newRow("defaults") << o;
    o.numberBlank = false;
    o.datum = false;
    QTest::newRow("time only, no blank: stems end in digits") << o;
    o = BatchOptions();
    o.numberLayout = BatchOptions::NumberLayout::ThreeDigits;
    QTest::newRow("000 with blank") << o;
    o.numberLayout = BatchOptions::NumberLayout::TwoDigits;
    o.numberBlank = false;
    QTest::newRow("00 without blank") << o;
}

// A folder renamed once already and then filled with new photos, run again: old names are
// freed during the run and must be found free, as a search from 1 on every file finds them.
void TestBatchRun::keepsTheRestartingSearchsResults() {
    QFETCH(BatchOptions, options);

    QVector<BatchFile> files;
    for (int i = 0; i < 40; ++i) {
        const QString minute = i % 3 == 0 ? QStringLiteral("31") : QStringLiteral("30");
        files.append({QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("28.08.2002 14:") + minute + QStringLiteral(":00"),
                      QString()});
    }
    // Earlier results of the same options stand in the folder too, listed before the photos.
    QVector<BatchFile> first;
    {
        bb::PlannedFolder earlier = folderOf(files.mid(0, 12));
        for (const BatchStep& s : bb::runBatch(options, earlier).steps)
            first.append({s.newName, s.zeitstempel, QString()});
    }
    const QVector<BatchFile> listing = first + files.mid(12);

    // The reference: every name composed with a search from 1, on a simulated folder.
    QSet<QString> names;
    for (const BatchFile& f : listing)
        names.insert(f.name.toCaseFolded());
    QStringList expected;
    for (const BatchFile& f : listing) {
        const auto taken = [&](const QString& n) { return names.contains(n.toCaseFolded()); };
        const QString to = bb::neuerNameRechnen(f.name, options, f.zeitstempel, taken).name;
        expected << to;
        names.remove(f.name.toCaseFolded());
        names.insert(to.toCaseFolded());
    }

    bb::PlannedFolder folder = folderOf(listing);
    QCOMPARE(newNames(bb::runBatch(options, folder)), expected);
}

void TestBatchRun::rivalNameIsNumberedPast() {
    // Another program takes 0828_1430 1.jpg between our test and our rename.
    class RivalFolder : public bb::PlannedFolder {
    public:
        using PlannedFolder::PlannedFolder;
        bool rivalDone = false;
        Outcome rename(const QString& from, const QString& to) override {
            if (!rivalDone && to == QLatin1String("0828_1430 1.jpg")) {
                rivalDone = true;
                Outcome out;
                out.ok = false;
                out.taken = true;
                return out;
            }
            return PlannedFolder::rename(from, to);
        }
    };
    RivalFolder folder(
        {"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"},
        {{QStringLiteral("jpg"), sameMinute({"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"})}});
    const bb::BatchResult r = bb::runBatch(BatchOptions(), folder);
    QCOMPARE(newNames(r), (QStringList{"0828_1430.jpg", "0828_1430 2.jpg", "0828_1430 3.jpg"}));
    QCOMPARE(r.renamed(), 3);
}

void TestBatchRun::takenNameIsSkippedNotReplaced() {
    BatchOptions o;
    o.laufnummer = false;
    bb::PlannedFolder folder = folderOf(sameMinute({"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"}));
    const bb::BatchResult r = bb::runBatch(o, folder);
    QCOMPARE(r.steps.size(), 3);
    QCOMPARE(r.steps[0].result, Result::Renamed);
    QCOMPARE(r.steps[1].result, Result::Taken);
    QCOMPARE(r.steps[2].result, Result::Taken);
    QVERIFY(folder.exists(QStringLiteral("IMG_2.jpg")));
    QVERIFY(folder.exists(QStringLiteral("IMG_3.jpg")));
}

void TestBatchRun::passesFollowTheTickedTypes() {
    const QHash<QString, QVector<BatchFile>> listings{
        {"jpg", {{"a.jpg", kMinute + "01", QString()}}},
        {"mpg", {{"b.MPG", kMinute + "02", QString()}}},
        {"mov", {{"c.mov", kMinute + "03", QString()}}}};
    BatchOptions o;
    o.typMov = true;
    o.typMpg = true;
    bb::PlannedFolder all({"a.jpg", "b.MPG", "c.mov"}, listings);
    QStringList old;
    for (const BatchStep& s : bb::runBatch(o, all).steps)
        old << s.oldName + QLatin1String(" -> ") + s.newName;
    QCOMPARE(old, (QStringList{"a.jpg -> 0828_1430.jpg", "b.MPG -> 0828_1430.mpg",
                               "c.mov -> 0828_1430.mov"}));

    o.typJpg = o.typMpg = o.typMov = false;
    bb::PlannedFolder none({"a.jpg"}, listings);
    const bb::BatchResult r = bb::runBatch(o, none);
    QVERIFY(r.steps.isEmpty());
    QVERIFY(!r.composed);

    // A pass that finds no file does not end the run.
    o.typJpg = o.typMov = true;
    bb::PlannedFolder noJpg({"c.mov"}, {{"mov", listings.value("mov")}});
    const bb::BatchResult movOnly = bb::runBatch(o, noJpg);
    QCOMPARE(movOnly.steps.size(), 1);
    QCOMPARE(movOnly.steps[0].newName, QStringLiteral("0828_1430.mov"));
}

void TestBatchRun::reasons_data() {
    QTest::addColumn<BatchOptions>("options");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("why");

    BatchOptions o;
    QTest::newRow("free") << o << QStringList() << "frei";
    QTest::newRow("plain taken") << o << QStringList{"0828_1430.JPG"}
                                 << "Nummer 1: 0828_1430.jpg existiert bereits";
    QTest::newRow("number taken") << o << QStringList{"0828_1430.jpg", "0828_1430 1.jpg"}
                                  << "Nummer 2: 0828_1430 1.jpg existiert bereits";
    o.numberLayout = BatchOptions::NumberLayout::ThreeDigits;
    QTest::newRow("000, first number free") << o << QStringList() << "frei";
    QStringList full{"0828_1430.jpg"};
    for (int n = 1; n <= bb::kMaxRunningNumber; ++n)
        full << QStringLiteral("0828_1430 %1.jpg").arg(n);
    QTest::newRow("no free number")
        << BatchOptions() << full << "übersprungen: keine freie Nummer bis 32767";
    o = BatchOptions();
    o.laufnummer = false;
    QTest::newRow("no running number, taken")
        << o << QStringList{"0828_1430.jpg"} << "übersprungen: Name vergeben";
    o.datum = o.zeit = false;
    QTest::newRow("only the extension")
        << o << QStringList()
        << "übersprungen: ein Name mit einem Punkt am Anfang macht die Datei unsichtbar";
}

void TestBatchRun::reasons() {
    QFETCH(BatchOptions, options);
    QFETCH(QStringList, others);
    QFETCH(QString, why);
    bb::PlannedFolder folder = folderOf(sameMinute({"IMG_1.JPG"}), others);
    const bb::BatchResult r = bb::runBatch(options, folder);
    QCOMPARE(r.steps.size(), 1);
    QCOMPARE(r.steps[0].why(), why);
    // A skipped file keeps its name.
    QCOMPARE(folder.exists(QStringLiteral("IMG_1.JPG")), r.steps[0].skipped());
}

void TestBatchRun::capturedAtOtherTime_data() {
    QTest::addColumn<QString>("exif");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<bool>("differs");
    QTest::newRow("same") << "15.07.2002 11:02:33"
                          << "15.07.2002 11:02:33" << false;
    QTest::newRow("a minute") << "15.07.2002 11:02:33"
                              << "15.07.2002 11:03:33" << false;
    QTest::newRow("a minute and a second") << "15.07.2002 11:02:33"
                                           << "15.07.2002 11:03:34" << true;
    QTest::newRow("earlier") << "15.07.2002 11:02:33"
                             << "15.07.2002 11:01:32" << true;
    QTest::newRow("other year, copied") << "15.07.2002 11:02:33"
                                        << "28.08.2024 14:30:05" << true;
    QTest::newRow("no capture date") << ""
                                     << "28.08.2024 14:30:05" << false;
    // The hour the clocks skip in spring (in Berlin, below): local times that never happened,
    // which a camera whose clock was not put forward still writes.
    QTest::newRow("skipped hour, same") << "29.03.2026 02:30:00"
                                        << "29.03.2026 02:30:30" << false;
    QTest::newRow("skipped hour, an hour apart") << "29.03.2026 02:30:00"
                                                 << "29.03.2026 03:30:00" << true;
}

void TestBatchRun::capturedAtOtherTime() {
    QFETCH(QString, exif);
    QFETCH(QString, modified);
    QFETCH(bool, differs);
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const bool result = bb::capturedAtOtherTime(exif, modified);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QCOMPARE(result, differs);
}

void TestBatchRun::exifCaptureTime_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bytes"); // of the file's head; 0 for all
    QTest::addColumn<QString>("expected");
    QTest::newRow("camera head") << "head-2004.jpg" << 0 << "11.01.2004 22:45:15";
    QTest::newRow("phone photo") << "lens-info.jpg" << 0 << "01.09.2014 15:03:47";
    QTest::newRow("clock set far ahead") << "year-2216.jpg" << 0 << "15.11.2216 11:46:51";
    QTest::newRow("only DateTime") << "no-capture-date.jpg" << 0 << "";
    QTest::newRow("looping IFD chain") << "looping-ifd.jpg" << 0 << "";
    QTest::newRow("head cut before the date") << "head-2004.jpg" << 200 << "";
    QTest::newRow("no JPEG") << "README.md" << 0 << "";
}

void TestBatchRun::exifCaptureTime() {
    QFETCH(QString, file);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    QFile f(QStringLiteral(BB_TESTDATA "/exif/") + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QByteArray head = f.readAll();
    if (bytes > 0)
        head.truncate(bytes);
    QCOMPARE(bb::exifCaptureTime(head), expected);
}

QTEST_APPLESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
