// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/newname.h"

#include <QSet>
#include <QTest>

using bb::BatchOptions;
using Layout = BatchOptions::NumberLayout;

Q_DECLARE_METATYPE(bb::BatchOptions)

class TestNewName : public QObject {
    Q_OBJECT

private slots:
    void compose_data();
    void compose();
    void testsSeeTheStemBeforeTrimming();
    void noFreeNumber();
    void searchGoesOnWhereItStopped_data();
    void searchGoesOnWhereItStopped();
};

namespace {

const QString kTime = QStringLiteral("28.08.2002 14:30:05");

// The names of a folder, letter case ignored as the existence test does.
struct Folder {
    QSet<QString> names;
    QStringList asked;

    explicit Folder(const QStringList& files) {
        for (const QString& f : files)
            names.insert(f.toCaseFolded());
    }
    std::function<bool(const QString&)> taken() {
        return [this](const QString& name) {
            asked << name;
            return names.contains(name.toCaseFolded());
        };
    }
};

BatchOptions with(const std::function<void(BatchOptions&)>& change) {
    BatchOptions o;
    change(o);
    return o;
}

QStringList numbered(const QString& stem, int from, int to, const QString& ext) {
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << stem + QString::number(n).rightJustified(3, QLatin1Char('0')) + ext;
    return names;
}

} // namespace

void TestNewName::compose_data() {
    QTest::addColumn<QString>("altername");
    QTest::addColumn<BatchOptions>("options");
    QTest::addColumn<QStringList>("files"); // besides `altername`
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("datumtext");

    const QString img = QStringLiteral("IMG_0042.JPG");
    const BatchOptions defaults;
    const QStringList none;
    const QString plain = QStringLiteral("0828_1430.jpg");

    QTest::newRow("defaults") << img << defaults << none << plain << "0828";
    QTest::newRow("plain name taken") << img << defaults << QStringList{plain} << "0828_1430 1.jpg"
                                      << "0828";
    QTest::newRow("plain and 1 taken")
        << img << defaults << QStringList{plain, "0828_1430 1.jpg"} << "0828_1430 2.jpg"
        << "0828";
    QTest::newRow("JJJJMMDD hhmmss") << img << with([](BatchOptions& o) {
        o.dateLayout = BatchOptions::DateLayout::JJJJMMDD;
        o.timeLayout = BatchOptions::TimeLayout::hhmmss;
    }) << none << "20020828_143005.jpg"
                                     << "20020828";
    QTest::newRow("DDMM hh_mm") << img << with([](BatchOptions& o) {
        o.dateLayout = BatchOptions::DateLayout::DDMM;
        o.timeLayout = BatchOptions::TimeLayout::hh_mm;
    }) << none << "2808_14_30.jpg"
                                << "2808";
    QTest::newRow("Originalname Anfang") << img << with([](BatchOptions& o) { o.original = true; })
                                         << none << "IMG_0042 0828_1430.jpg"
                                         << "0828";
    QTest::newRow("Originalname Ende") << img << with([](BatchOptions& o) {
        o.original = true;
        o.namePlace = BatchOptions::NamePlace::Ende;
    }) << none << "0828_1430 IMG_0042.jpg"
                                       << "0828";
    QTest::newRow("Originalname von 5 bis 8") << img << with([](BatchOptions& o) {
        o.original = true;
        o.von = QStringLiteral("5");
        o.bis = QStringLiteral("8");
    }) << none << "0042 0828_1430.jpg"
                                              << "0828";
    QTest::newRow("000 with blank, plain free")
        << img << with([](BatchOptions& o) { o.numberLayout = Layout::ThreeDigits; }) << none
        << "0828_1430 001.jpg"
        << "0828";
    QTest::newRow("00 without blank") << img << with([](BatchOptions& o) {
        o.numberLayout = Layout::TwoDigits;
        o.numberBlank = false;
    }) << none << "0828_143001.jpg"
                                      << "0828";
    QTest::newRow("Zeit off") << img << with([](BatchOptions& o) { o.zeit = false; }) << none
                              << "0828.jpg"
                              << "0828";
    QTest::newRow("Datum off, datumtext still written")
        << img << with([](BatchOptions& o) { o.datum = false; }) << none << "1430.jpg"
        << "0828";
    QTest::newRow("Datum and Zeit off, 0 with blank") << img << with([](BatchOptions& o) {
        o.datum = false;
        o.zeit = false;
        o.numberLayout = Layout::Digits;
    }) << none << "1.jpg"
                                                      << "0828";

    // A file already under the plain new name collides with itself.
    QTest::newRow("own name is the plain name") << plain << defaults << none << "0828_1430 1.jpg"
                                                << "0828";
    QTest::newRow("0 numbers a free name")
        << img << with([](BatchOptions& o) { o.numberLayout = Layout::Digits; }) << none
        << "0828_1430 1.jpg"
        << "0828";
    QTest::newRow("gaps are filled")
        << img << defaults << QStringList{plain, "0828_1430 2.jpg", "0828_1430 3.jpg"}
        << "0828_1430 1.jpg"
        << "0828";
    QTest::newRow("falls nötig without blank")
        << img << with([](BatchOptions& o) { o.numberBlank = false; }) << QStringList{plain}
        << "0828_14301.jpg"
        << "0828";
    QTest::newRow("000 beyond 999")
        << img << with([](BatchOptions& o) { o.numberLayout = Layout::ThreeDigits; })
        << numbered("0828_1430 ", 1, 999, ".jpg") << "0828_1430 1000.jpg"
        << "0828";
    QTest::newRow("no running number: taken name given again")
        << img << with([](BatchOptions& o) { o.laufnummer = false; }) << QStringList{plain} << plain
        << "0828";
    QTest::newRow("no running number: 000 shows but counts not")
        << img << with([](BatchOptions& o) {
               o.laufnummer = false;
               o.numberLayout = Layout::ThreeDigits;
           })
        << none << plain << "0828";
    QTest::newRow("existing name differs in case")
        << img << defaults << QStringList{"0828_1430.JPG"} << "0828_1430 1.jpg"
        << "0828";
    QTest::newRow("lower-case extension kept")
        << QStringLiteral("img_0042.jpg") << defaults << none << plain << "0828";
    QTest::newRow("name part beyond the end, Anfang") << img << with([](BatchOptions& o) {
        o.original = true;
        o.von = QStringLiteral("20");
    }) << none << plain << "0828";
    QTest::newRow("name part beyond the end, Ende") << img << with([](BatchOptions& o) {
        o.original = true;
        o.namePlace = BatchOptions::NamePlace::Ende;
        o.von = QStringLiteral("20");
    }) << none << plain << "0828";
    QTest::newRow("only the extension") << img << with([](BatchOptions& o) {
        o.datum = false;
        o.zeit = false;
        o.laufnummer = false;
    }) << none << ".jpg"
                                        << "0828";
    QTest::newRow("two blanks, one trimmed a side") << img << with([](BatchOptions& o) {
        o.original = true;
        o.von = QStringLiteral("20");
        o.datum = false;
        o.zeit = false;
        o.numberLayout = Layout::Digits;
    }) << none << " 1.jpg"
                                                    << "0828";
    QTest::newRow("name with two dots")
        << QStringLiteral("archiv.tar.JPG") << with([](BatchOptions& o) {
               o.original = true;
               o.namePlace = BatchOptions::NamePlace::Ende;
               o.nameBlank = false;
           })
        << none << "0828_1430archiv.tar.jpg"
        << "0828";
}

void TestNewName::compose() {
    QFETCH(QString, altername);
    QFETCH(BatchOptions, options);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QFETCH(QString, datumtext);

    Folder folder(files + QStringList{altername});
    const bb::NewName nn = bb::neuerNameRechnen(altername, options, kTime, folder.taken());
    QCOMPARE(nn.name, expected);
    QCOMPARE(nn.datumtext, datumtext);

    // The same with a search that keeps its place gives the same name on a fresh folder.
    bb::FreeNumberSearch search;
    QCOMPARE(bb::neuerNameRechnen(altername, options, kTime, folder.taken(), &search).name,
             expected);
}

void TestNewName::testsSeeTheStemBeforeTrimming() {
    // "Ende" with a blank and an empty name part: the test asks for the stem with its blank.
    BatchOptions o;
    o.original = true;
    o.namePlace = BatchOptions::NamePlace::Ende;
    o.von = QStringLiteral("20");
    Folder folder({QStringLiteral("IMG_0042.JPG"), QStringLiteral("0828_1430.jpg")});
    const bb::NewName nn =
        bb::neuerNameRechnen(QStringLiteral("IMG_0042.JPG"), o, kTime, folder.taken());
    QCOMPARE(folder.asked, QStringList{QStringLiteral("0828_1430 .JPG")});
    QCOMPARE(nn.name, QStringLiteral("0828_1430.jpg"));
    QCOMPARE(nn.number, 0);
}

void TestNewName::noFreeNumber() {
    int tests = 0;
    const auto all = [&](const QString&) {
        ++tests;
        return true;
    };
    bb::FreeNumberSearch search;
    const bb::NewName nn =
        bb::neuerNameRechnen(QStringLiteral("IMG_0042.JPG"), BatchOptions(), kTime, all, &search);
    QVERIFY(nn.noFreeNumber);
    QCOMPARE(nn.name, QString());
    QCOMPARE(tests, 1 + bb::kMaxRunningNumber);
    // The next file of the same minute does not search the full range again.
    tests = 0;
    QVERIFY(
        bb::neuerNameRechnen(QStringLiteral("IMG_0043.JPG"), BatchOptions(), kTime, all, &search)
            .noFreeNumber);
    QCOMPARE(tests, 1);
}

void TestNewName::searchGoesOnWhereItStopped_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("released");
    QTest::addColumn<int>("expected");

    // Numbers 1 .. 6 taken, then one of them given back.
    QTest::newRow("nothing given back") << "0828_1430 " << 1 << "" << 7;
    QTest::newRow("number 3 given back") << "0828_1430 " << 1 << "0828_1430 3.jpg" << 3;
    QTest::newRow("given back in other case") << "0828_1430 " << 1 << "0828_1430 3.JPG" << 3;
    QTest::newRow("other series") << "0828_1430 " << 1 << "0828_1431 3.jpg" << 7;
    QTest::newRow("other width") << "0828_1430 " << 2 << "0828_1430 3.jpg" << 7;
    QTest::newRow("padded") << "0828_1430 " << 3 << "0828_1430 003.jpg" << 3;
    QTest::newRow("prefix ending in digits") << "1430" << 1 << "14302.jpg" << 2;
    QTest::newRow("letters beyond ASCII, other case") << "Müller " << 1 << "MÜLLER 3.JPG" << 3;
    QTest::newRow("plain name") << "0828_1430 " << 1 << "0828_1430.jpg" << 7;
}

void TestNewName::searchGoesOnWhereItStopped() {
    QFETCH(QString, prefix);
    QFETCH(int, width);
    QFETCH(QString, released);
    QFETCH(int, expected);

    const bb::NumberedSeries series{prefix, QStringLiteral(".jpg"), width};
    QSet<QString> taken;
    for (int n = 1; n <= 5; ++n)
        taken.insert(series.nameFor(n).toCaseFolded());
    const auto isTaken = [&](const QString& name) { return taken.contains(name.toCaseFolded()); };
    bb::FreeNumberSearch search;
    QCOMPARE(search.find(series, isTaken), 6);
    taken.insert(series.nameFor(6).toCaseFolded());
    if (!released.isEmpty()) {
        taken.remove(released.toCaseFolded());
        search.released(released);
    }
    QCOMPARE(search.find(series, isTaken), expected);
}

QTEST_APPLESS_MAIN(TestNewName)
#include "tst_newname.moc"
