// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/headerprobe.h"
#include "support/files.h"
#include "ui/common/probefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace bb;

class TestHeaderProbe : public QObject {
    Q_OBJECT

private slots:
    void byteCount_data();
    void byteCount();
    void header_data();
    void header();
    void file_data();
    void file();
    void unreadableFile_data();
    void unreadableFile();
    void fileWithoutDot();

private:
    QTemporaryDir m_dir;
};

namespace {

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray b;
    for (const int v : values)
        b.append(char(v));
    return b;
}

QByteArray le16(int v) {
    return bytesOf({v & 0xFF, (v >> 8) & 0xFF});
}

QByteArray le32(qint32 v) {
    const quint32 u = static_cast<quint32>(v);
    return le16(u & 0xFFFF) + le16(u >> 16);
}

QByteArray ico(int w, int h) {
    // Reserved, type 1, one entry; the first entry's width and height bytes follow.
    return QByteArray::fromHex("000001000100") + char(w) + char(h) + QByteArray(14, '\0');
}

QByteArray bmp(qint32 w, qint32 h, quint32 headerSize = 40) {
    QByteArray b = "BM" + le32(70) + le32(0) + le32(54) + le32(headerSize);
    if (headerSize == 12)
        return b + le16(w) + le16(h) + le16(1) + le16(24);
    return b + le32(w) + le32(h) + le16(1) + le16(24) + QByteArray(24, '\0');
}

QByteArray gif(int w, int h) {
    return "GIF89a" + le16(w) + le16(h) + QByteArray::fromHex("f70000");
}

// A frame header: marker, length 17, precision 8, height and width most significant byte first.
QByteArray sof(int kind, int w, int h) {
    return bytesOf({0xFF, kind}) + QByteArray::fromHex("001108") + char(h >> 8) + char(h & 0xFF) +
           char(w >> 8) + char(w & 0xFF) + QByteArray::fromHex("03012200");
}

// SOI, an Exif segment holding a thumbnail JPEG, then the main picture's frame header.
QByteArray jpegWithThumbnail() {
    const QByteArray thumb = QByteArray::fromHex("ffd8") + sof(0xC0, 160, 120) +
                             QByteArray::fromHex("ffda0008") + QByteArray(40, '\x11') +
                             QByteArray::fromHex("ffd9");
    const QByteArray app1 = "Exif" + QByteArray(2, '\0') + thumb;
    return QByteArray::fromHex("ffd8ffe1") + char((app1.size() + 2) >> 8) +
           char((app1.size() + 2) & 0xFF) + app1 + QByteArray::fromHex("ffdb0043") +
           QByteArray(65, '\x02') + sof(0xC0, 1600, 1200) + QByteArray::fromHex("ffda") +
           QByteArray(300, '\x5a') + QByteArray::fromHex("ffd9");
}

// `size` bytes with a frame header starting at `at`; the rest is filler without markers.
QByteArray jpegSofAt(int size, int at) {
    QByteArray b(size, '\x20');
    b[0] = char(0xFF);
    b[1] = char(0xD8);
    const QByteArray f = sof(0xC0, 640, 480);
    b.replace(at, std::min<int>(f.size(), size - at), f.left(size - at));
    return b;
}

} // namespace

void TestHeaderProbe::byteCount_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("expected");

    QTest::newRow("ico") << "ico" << qint64(5000000) << 11;
    QTest::newRow("gif") << "gif" << qint64(5000000) << 11;
    QTest::newRow("bmp") << "bmp" << qint64(5000000) << 31;
    QTest::newRow("small jpg: length + 1") << "jpg" << qint64(100) << 101;
    QTest::newRow("jpg of 20000 bytes") << "jpg" << qint64(20000) << 20001;
    QTest::newRow("large jpg") << "jpg" << qint64(4000000000LL) << 20001;
    QTest::newRow("empty jpg") << "jpg" << qint64(0) << 1;
    QTest::newRow("jpeg not read") << "jpeg" << qint64(5000) << 0;
    QTest::newRow("wmf not read") << "wmf" << qint64(5000) << 0;
    QTest::newRow("upper case is not lowered here") << "JPG" << qint64(5000) << 0;
}

void TestHeaderProbe::byteCount() {
    QFETCH(QString, ext);
    QFETCH(qint64, length);
    QFETCH(int, expected);
    QCOMPARE(probeByteCount(ext, length), expected);
}

void TestHeaderProbe::header_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("icon 32 x 32") << "ico" << ico(32, 32) << true << 32LL << 32LL
                                  << " (ico: 32 x 32)";
    QTest::newRow("icon 256 stored as 0")
        << "ico" << ico(0, 0) << true << 0LL << 0LL << " (ico: 0 x 0)";
    QTest::newRow("bitmap 800 x 600")
        << "bmp" << bmp(800, 600) << true << 800LL << 600LL << " (bmp: 800 x 600)";
    QTest::newRow("top-down bitmap")
        << "bmp" << bmp(800, -600) << true << 800LL << 600LL << " (bmp: 800 x 600)";
    QTest::newRow("bitmap above 32767")
        << "bmp" << bmp(40000, 70000) << true << 40000LL << 70000LL << " (bmp: 40000 x 70000)";
    QTest::newRow("bitmap lowest height")
        << "bmp" << bmp(1, INT32_MIN) << true << 1LL << 2147483648LL << " (bmp: 1 x 2147483648)";
    QTest::newRow("OS/2 core bitmap")
        << "bmp" << bmp(300, 200, 12) << true << 300LL << 200LL << " (bmp: 300 x 200)";
    QTest::newRow("gif 640 x 480")
        << "gif" << gif(640, 480) << true << 640LL << 480LL << " (gif: 640 x 480)";
    QTest::newRow("gif sizes unsigned")
        << "gif" << gif(65535, 40000) << true << 65535LL << 40000LL << " (gif: 65535 x 40000)";
    QTest::newRow("gif of 5 bytes")
        << "gif" << QByteArray("GIF89") << true << 0LL << 0LL << " (gif: 0 x 0)";
    QTest::newRow("gif cut in its width")
        << "gif" << gif(640, 480).left(7) << true << 128LL << 0LL << " (gif: 128 x 0)";
    QTest::newRow("empty bitmap") << "bmp" << QByteArray() << true << 0LL << 0LL << " (bmp: 0 x 0)";
    QTest::newRow("jpeg with thumbnail") << "jpg" << jpegWithThumbnail() << true << 1600LL << 1200LL
                                         << " (jpg: 160 x 120 / 1600 x 1200)";
    QTest::newRow("SOF1 SOF2 SOF3 counted in order")
        << "jpg" << sof(0xC1, 10, 20) + sof(0xC2, 30, 40) + sof(0xC3, 50, 60) << true << 50LL
        << 60LL << " (jpg: 10 x 20 / 30 x 40 / 50 x 60)";
    QTest::newRow("FF C4 and FF C9 not counted")
        << "jpg" << QByteArray::fromHex("ffd8") + sof(0xC4, 10, 20) + sof(0xC9, 30, 40) << false
        << 0LL << 0LL << " (jpg:)";
    QTest::newRow("marker after FF FF") << "jpg" << QByteArray(1, char(0xFF)) + sof(0xC0, 7, 9)
                                        << true << 7LL << 9LL << " (jpg: 7 x 9)";
    QTest::newRow("frame header ends on the last byte")
        << "jpg" << QByteArray::fromHex("ffd8") + sof(0xC0, 640, 480).left(9) << true << 640LL
        << 480LL << " (jpg: 640 x 480)";
    QTest::newRow("frame header one byte short")
        << "jpg" << QByteArray::fromHex("ffd8") + sof(0xC0, 640, 480).left(8) << false << 0LL << 0LL
        << " (jpg:)";
    QTest::newRow("only the first 20001 bytes count")
        << "jpg" << jpegSofAt(30000, 19993) << false << 0LL << 0LL << " (jpg:)";
    QTest::newRow("empty jpeg") << "jpg" << QByteArray() << false << 0LL << 0LL << " (jpg:)";
    QTest::newRow("jpeg named .jpeg")
        << "jpeg" << jpegWithThumbnail() << false << 0LL << 0LL << " (jpeg:)";
    QTest::newRow("metafile") << "wmf" << QByteArray::fromHex("d7cdc69a") << false << 0LL << 0LL
                              << " (wmf:)";
}

void TestHeaderProbe::header() {
    QFETCH(QString, ext);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QString, suffix);

    const ProbeResult r = probeHeader(ext, bytes);
    QCOMPARE(r.ext, ext);
    QCOMPARE(r.suffix, suffix);
    QCOMPARE(r.sizeFound, found);
    QCOMPARE(r.width, width);
    QCOMPARE(r.height, height);
    // The listing's probe without texts finds the same.
    const ProbedSize size = probeHeaderSize(ext, bytes);
    QCOMPARE(size.found, found);
    QCOMPARE(size.width, found ? width : 0);
    QCOMPARE(size.height, found ? height : 0);
}

void TestHeaderProbe::file_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QString>("suffix");

    const QByteArray thumb = jpegWithThumbnail();
    const QString jpgSizes = QStringLiteral(" (jpg: 160 x 120 / 1600 x 1200)");
    QTest::newRow(".JPG") << "A.JPG" << thumb << "jpg" << true << 1600LL << 1200LL << jpgSizes;
    QTest::newRow(".Jpg") << "b.Jpg" << thumb << "jpg" << true << 1600LL << 1200LL << jpgSizes;
    QTest::newRow(".jpg") << "c.jpg" << thumb << "jpg" << true << 1600LL << 1200LL << jpgSizes;
    QTest::newRow(".jpeg not probed")
        << "d.jpeg" << thumb << "jpeg" << false << 0LL << 0LL << " (jpeg:)";
    QTest::newRow(".wmf not probed")
        << "e.wmf" << QByteArray::fromHex("d7cdc69a") << "wmf" << false << 0LL << 0LL << " (wmf:)";
    QTest::newRow(".ICO") << "f.ICO" << ico(48, 32) << "ico" << true << 48LL << 32LL
                          << " (ico: 48 x 32)";
    QTest::newRow(".BMP top-down")
        << "g.BMP" << bmp(800, -600) << "bmp" << true << 800LL << 600LL << " (bmp: 800 x 600)";
    QTest::newRow("gif of 5 bytes")
        << "h.gif" << QByteArray("GIF89") << "gif" << true << 0LL << 0LL << " (gif: 0 x 0)";
    // 20001 bytes are read from a long file: a header ending at 20000 counts, one later not.
    QTest::newRow("SOF ends at byte 20000") << "i.jpg" << jpegSofAt(30000, 19992) << "jpg" << true
                                            << 640LL << 480LL << " (jpg: 640 x 480)";
    QTest::newRow("SOF beyond 20001 bytes")
        << "j.jpg" << jpegSofAt(30000, 19993) << "jpg" << false << 0LL << 0LL << " (jpg:)";
    // A file of 20000 bytes has no byte 20000: the header must end on byte 19999.
    QTest::newRow("SOF on the last byte of 20000") << "k.jpg" << jpegSofAt(20000, 19991) << "jpg"
                                                   << true << 640LL << 480LL << " (jpg: 640 x 480)";
    QTest::newRow("SOF cut by the end of 20000")
        << "l.jpg" << jpegSofAt(20000, 19992) << "jpg" << false << 0LL << 0LL << " (jpg:)";
    QTest::newRow("SOF far into a large file")
        << "m.jpg" << jpegSofAt(2000000, 1000000) << "jpg" << false << 0LL << 0LL << " (jpg:)";
    QTest::newRow("empty jpg") << "n.jpg" << QByteArray() << "jpg" << false << 0LL << 0LL
                               << " (jpg:)";
}

void TestHeaderProbe::file() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ext);
    QFETCH(bool, found);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QString, suffix);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);

    const ProbeResult r = probeFile(path, QLatin1Char('/'));
    QCOMPARE(r.ext, ext);
    QCOMPARE(r.suffix, suffix);
    QCOMPARE(r.sizeFound, found);
    QCOMPARE(r.width, width);
    QCOMPARE(r.height, height);
}

void TestHeaderProbe::unreadableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("vanished jpg") << "weg.jpg" << false << " (jpg:)";
    QTest::newRow("vanished ico") << "weg.ico" << false << " (ico:)";
    QTest::newRow("vanished bmp") << "weg.BMP" << false << " (bmp:)";
    QTest::newRow("folder named like a gif") << "ordner.gif" << true << " (gif:)";
    QTest::newRow("folder named like a jpg") << "ordner.jpg" << true << " (jpg:)";
}

void TestHeaderProbe::unreadableFile() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, suffix);

    QVERIFY(m_dir.isValid());
    if (folder)
        makeFolder(m_dir.filePath(name));
    const ProbeResult r = probeFile(m_dir.filePath(name), QLatin1Char('/'));
    QCOMPARE(r.suffix, suffix);
    QVERIFY(!r.sizeFound);
    QCOMPARE(r.width, 0);
    QCOMPARE(r.height, 0);
}

// Without a dot in the name the "Ext" part reaches back into the path.
void TestHeaderProbe::fileWithoutDot() {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Probe.Ordner-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Bild"));
    writeFile(path, gif(10, 10));

    const ProbeResult r = probeFile(path, QLatin1Char('/'));
    const QString tail = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    QVERIFY2(tail.startsWith(QStringLiteral("ordner-")), qPrintable(tail));
    QCOMPARE(r.ext, tail);
    QCOMPARE(r.suffix, QStringLiteral(" (") + tail + QStringLiteral(":)"));
    QVERIFY(!r.sizeFound);
}

QTEST_APPLESS_MAIN(TestHeaderProbe)
#include "tst_headerprobe.moc"
