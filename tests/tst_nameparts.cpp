// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/nameparts.h"

#include <QTest>

using bb::dateinamenTeil;

class TestNameParts : public QObject {
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void otherSeparatorIsPlainText();
    void emptyTextWrittenBack_data();
    void emptyTextWrittenBack();
};

namespace {

struct Row {
    const char* name;
    QString path;
    QString selector;
    QString von;
    QString bis;
    QString expected;
};

// Written with "\" between folders; the "/" variant swaps it in path and result.
QList<Row> rows() {
    const QString img = QStringLiteral("C:\\Bilder\\IMG_0042.JPG");
    const QString dotted = QStringLiteral("C:\\my.pics\\readme");
    const QString plain = QStringLiteral("C:\\Bilder\\readme");
    return {
        {"Drive", img, "Drive", "1", "50", "C"},
        {"Drive:", img, "Drive:", "1", "50", "C:"},
        {"Drive:\\", img, "Drive:\\", "1", "50", "C:\\"},
        {"Path", img, "Path", "1", "50", "C:\\Bilder\\"},
        {"Ext", img, "Ext", "1", "50", "JPG"},
        {".Ext", img, ".Ext", "1", "50", ".JPG"},
        {"Name", img, "Name", "1", "50", "IMG_0042"},
        {"Name von 5 bis 8", img, "Name", "5", "8", "0042"},
        {"Name von beyond the name", img, "Name", "10", "50", ""},
        {"Name von empty", img, "Name", "", "50", "IMG_0042"},
        {"Date", img, "Date", "1", "50", img},
        {"Nr", img, "Nr", "1", "50", img},
        {"selector differs in case", img, "ext", "1", "50", "IMG_0042"},
        {"selector .EXT", img, ".EXT", "1", "50", "IMG_0042"},
        {"bare name Path", "IMG_0042.JPG", "Path", "1", "50", ""},
        {"bare name Name", "IMG_0042.JPG", "Name", "1", "50", "IMG_0042"},
        {"bare name Drive:\\", "IMG_0042.JPG", "Drive:\\", "1", "50", "IMG"},
        {"two dots Ext", "archiv.tar.gz", "Ext", "1", "50", "gz"},
        {"two dots Name", "archiv.tar.gz", "Name", "1", "50", "archiv.tar"},
        {"dotted folder Ext", dotted, "Ext", "1", "50", "pics\\readme"},
        {"dotted folder .Ext", dotted, ".Ext", "1", "50", ".pics\\readme"},
        {"dotted folder Path", dotted, "Path", "1", "50", "C:\\"},
        {"dotted folder Name", dotted, "Name", "1", "50", "my"},
        {"no dot Ext", plain, "Ext", "1", "50", plain},
        {"no dot .Ext", plain, ".Ext", "1", "50", plain},
        {"no dot Path", plain, "Path", "1", "50", ""},
        {"trailing dot Ext", "foto.", "Ext", "1", "50", ""},
        {"trailing dot .Ext", "foto.", ".Ext", "1", "50", "."},
        {"trailing dot Name", "foto.", "Name", "1", "50", "foto"},
        {"leading dot Ext", ".jpg", "Ext", "1", "50", "jpg"},
        {"leading dot Name", ".jpg", "Name", "1", "50", ""},
        {"short text Drive:\\", "a.b", "Drive:\\", "1", "50", "a.b"},
        // Our choices where the range or the text is out of the usual bounds.
        {"no dot Name is empty", plain, "Name", "1", "50", ""},
        {"von 0 starts at the first", img, "Name", "0", "3", "IMG"},
        {"von negative starts at the first", img, "Name", "-2", "3", "IMG"},
        {"bis before von is empty", img, "Name", "5", "3", ""},
        {"bis just before von is empty", img, "Name", "5", "4", ""},
        {"bis beyond the name", img, "Name", "5", "500", "0042"},
        {"von half rounds to even down", img, "Name", "2.5", "4.5", "MG_"},
        {"von half rounds to even up", img, "Name", "3.5", "4.5", "_0"},
        {"count half rounds to even", img, "Name", "1.5", "3", "MG"},
        {"von text not a number", img, "Name", "x", "50", "IMG_0042"},
        {"bis text not a number", img, "Name", "1", "", ""},
        {"von with trailing text", img, "Name", " 5 Zeichen", "8", "0042"},
    };
}

} // namespace

void TestNameParts::cut_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    for (const QChar sep : {QLatin1Char('\\'), QLatin1Char('/')}) {
        for (const Row& r : rows()) {
            QString path = r.path;
            QString expected = r.expected;
            path.replace(QLatin1Char('\\'), sep);
            expected.replace(QLatin1Char('\\'), sep);
            QTest::addRow("%c %s", sep.toLatin1(), r.name)
                << path << r.selector << r.von << r.bis << sep << expected;
        }
    }
}

void TestNameParts::cut() {
    QFETCH(QString, path);
    QFETCH(QString, selector);
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    QString text = path;
    const QString result = dateinamenTeil(text, selector, von, bis, separator);
    QCOMPARE(result, expected);
    // The part replaces the caller's text; "Date" and "Nr" leave it as it was.
    QCOMPARE(text, expected);
}

void TestNameParts::otherSeparatorIsPlainText() {
    QString text = QStringLiteral("C:\\Bilder\\IMG_0042.JPG");
    QCOMPARE(dateinamenTeil(text, QStringLiteral("Name"), QLatin1Char('/')),
             QStringLiteral("C:\\Bilder\\IMG_0042"));
    text = QStringLiteral("/home/a.b/IMG_0042.JPG");
    QCOMPARE(dateinamenTeil(text, QStringLiteral("Path"), QLatin1Char('\\')), QString());
    text = QStringLiteral("/home/a.b/bild_mit_einem_sehr_langen_namen_der_ueber_fuenfzig_geht.jpg");
    QCOMPARE(dateinamenTeil(text, QStringLiteral("Name"), QLatin1Char('/')),
             QStringLiteral("bild_mit_einem_sehr_langen_namen_der_ueber_fuenfzi"));
}

void TestNameParts::emptyTextWrittenBack_data() {
    QTest::addColumn<QString>("selector");
    for (const char* s : {"Drive", "Path", "Ext", ".Ext", "Name", "Date", "Nr"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestNameParts::emptyTextWrittenBack() {
    QFETCH(QString, selector);
    QString text;
    const QString result = dateinamenTeil(text, selector, QLatin1Char('/'));
    QCOMPARE(result, QStringLiteral("___ERROR EMPTY STRING___"));
    QCOMPARE(text, QStringLiteral("___ERROR EMPTY STRING___"));
}

QTEST_APPLESS_MAIN(TestNameParts)
#include "tst_nameparts.moc"
