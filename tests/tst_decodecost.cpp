// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/decodecost.h"

#include <QFile>
#include <QTest>

using namespace bb;

class TestDecodeCost : public QObject {
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void allowed_data();
    void allowed();
    void truncatedHeaderAsksForMore();
    void estimateCoversProgressiveCoefficients();
    void scansCountedAcrossPieces();
};

namespace {

QByteArray be16(int v) {
    QByteArray b;
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
    return b;
}

QByteArray le16(int v) {
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    return b;
}

QByteArray le32(qint64 v) {
    return le16(int(v & 0xFFFF)) + le16(int((v >> 16) & 0xFFFF));
}

QByteArray be32(qint64 v) {
    return be16(int((v >> 16) & 0xFFFF)) + be16(int(v & 0xFFFF));
}

QByteArray segment(int marker, const QByteArray& body) {
    return QByteArray("\xFF") + char(marker) + be16(int(body.size()) + 2) + body;
}

// A JPEG up to its first scan: a frame of `components` with 2 × 2 luma sampling (4:2:0), a
// first scan holding `inScan` of them, after `appBytes` bytes of an APP1 segment.
QByteArray jpeg(int sof, int w, int h, int components, int inScan, int appBytes = 0) {
    QByteArray frame = QByteArray(1, 8) + be16(h) + be16(w) + char(components);
    for (int i = 0; i < components; ++i)
        frame +=
            QByteArray(1, char(i + 1)) + char(i == 0 && components > 1 ? 0x22 : 0x11) + char(0);
    QByteArray scan(1, char(inScan));
    for (int i = 0; i < inScan; ++i)
        scan += QByteArray(1, char(i + 1)) + char(0);
    scan += QByteArray("\x00\x3F\x00", 3);
    QByteArray out("\xFF\xD8");
    if (appBytes > 0)
        out += segment(0xE1, QByteArray(appBytes, 'x'));
    return out + segment(sof, frame) + segment(0xC4, QByteArray(20, '\0')) + segment(0xDA, scan);
}

QByteArray bmp(qint64 w, qint64 h, int bpp) {
    return QByteArray("BM") + le32(0) + le32(0) + le32(62) + le32(40) + le32(w) + le32(h) +
           le16(1) + le16(bpp) + le32(0);
}

QByteArray gif(int screenW, int screenH, int left, int top, int w, int h) {
    return QByteArray("GIF89a") + le16(screenW) + le16(screenH) + char(0x80) + char(0) + char(0) +
           QByteArray(6, '\0') +                               // two colours
           QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) + // graphic control
           QByteArray(1, char(0x2C)) + le16(left) + le16(top) + le16(w) + le16(h) + char(0);
}

QByteArray pngHead(qint64 w, qint64 h, int depth) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           char(depth) + char(6) + QByteArray(7, '\0');
}

// An icon whose first entry's picture, at byte 22, is `picture`.
QByteArray ico(const QByteArray& picture) {
    return QByteArray("\0\0\1\0\1\0", 6) + QByteArray(1, char(32)) + char(32) +
           QByteArray(6, '\0') + le32(picture.size()) + le32(22) + picture;
}

QByteArray icoBmp(qint64 w, qint64 h) {
    return le32(40) + le32(w) + le32(2 * h) + le16(1) + le16(32) + le32(0);
}

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(BB_TESTDATA "/hostile/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return f.fileName().endsWith(QLatin1String(".qz")) ? qUncompress(bytes) : bytes;
}

const QSize kFrame(1026, 908); // the viewer frame's inside on a 1280 × 1000 window

} // namespace

void TestDecodeCost::header_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<bool>("wholeImageBuffer");

    const int J = int(PictureFormat::Jpeg), B = int(PictureFormat::Bmp);
    QTest::newRow("progressive, truncated")
        << fixture("progressive-46000x46000-truncated.jpg") << J << 46000LL << 46000LL << true;
    QTest::newRow("baseline, one interleaved scan")
        << jpeg(0xC0, 640, 480, 3, 3) << J << 640LL << 480LL << false;
    QTest::newRow("baseline, components in scans of their own")
        << jpeg(0xC0, 640, 480, 3, 1) << J << 640LL << 480LL << true;
    QTest::newRow("extended sequential greyscale")
        << jpeg(0xC1, 10, 20, 1, 1) << J << 10LL << 20LL << false;
    QTest::newRow("arithmetic progressive")
        << jpeg(0xCA, 10, 20, 3, 3) << J << 10LL << 20LL << true;
    QTest::newRow("frame after 60 KiB of metadata")
        << jpeg(0xC0, 4000, 3000, 3, 3, 60000) << J << 4000LL << 3000LL << false;
    QTest::newRow("bmp 2^31-1 square")
        << fixture("bmp-2147483647x2147483647.bmp") << B << 2147483647LL << 2147483647LL << false;
    QTest::newRow("bmp height -2^31")
        << fixture("bmp-height-minus-2147483648.bmp") << B << 4LL << 2147483648LL << false;
    QTest::newRow("gif frame past its canvas")
        << gif(10, 10, 100, 0, 60000, 5) << int(PictureFormat::Gif) << 60100LL << 10LL << false;
    QTest::newRow("png 2^32-1 wide")
        << pngHead(4294967295LL, 1, 8) << int(PictureFormat::Png) << 4294967295LL << 1LL << false;
    QTest::newRow("icon whose bitmap is larger than its entry")
        << ico(icoBmp(70000, 50000)) << int(PictureFormat::Ico) << 70000LL << 50000LL << false;
    QTest::newRow("icon holding a png")
        << ico(pngHead(256, 256, 8)) << int(PictureFormat::Ico) << 256LL << 256LL << false;
}

void TestDecodeCost::header() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(bool, wholeImageBuffer);

    QVERIFY(!bytes.isEmpty());
    const DecodeHeader h = readDecodeHeader(bytes);
    QCOMPARE(int(h.format), format);
    QVERIFY(h.sizeKnown);
    QCOMPARE(h.width, width);
    QCOMPARE(h.height, height);
    QCOMPARE(h.wholeImageBuffer, wholeImageBuffer);
}

void TestDecodeCost::allowed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("allowed");

    const QSize full; // decoded at its stored size
    const QByteArray progressive100 = fixture("progressive-10000x10000.jpg.qz");
    const QByteArray baseline100 = fixture("baseline-10000x10000.jpg.qz");
    QTest::newRow("46000² progressive, scaled to the frame")
        << fixture("progressive-46000x46000-truncated.jpg") << kFrame << false;
    QTest::newRow("100 MP progressive 4:2:0, scaled") << progressive100 << kFrame << true;
    QTest::newRow("100 MP baseline, scaled") << baseline100 << kFrame << true;
    QTest::newRow("100 MP baseline, full size") << baseline100 << full << true;
    QTest::newRow("progressive 8000² grey, 3000 scans in 42 KB")
        << fixture("progressive-8000x8000-3000-scans.jpg.qz") << kFrame << false;
    QTest::newRow("100 MP progressive 4:2:0, full size") << progressive100 << full << false;
    QTest::newRow("100 MP progressive greyscale, scaled")
        << jpeg(0xC2, 10000, 10000, 1, 1) << kFrame << true;
    QTest::newRow("65535² baseline, scaled") << jpeg(0xC0, 65535, 65535, 3, 3) << kFrame << true;
    QTest::newRow("65535² baseline, separate scans")
        << jpeg(0xC0, 65535, 65535, 3, 1) << kFrame << false;
    QTest::newRow("bmp 2^31-1 square")
        << fixture("bmp-2147483647x2147483647.bmp") << kFrame << false;
    QTest::newRow("bmp height -2^31")
        << fixture("bmp-height-minus-2147483648.bmp") << kFrame << false;
    QTest::newRow("bmp 1 x 30000") << fixture("bmp-1x30000.bmp") << kFrame << true;
    QTest::newRow("bmp 30000 x 1") << fixture("bmp-30000x1.bmp") << full << true;
    QTest::newRow("bmp 0 x 480") << fixture("bmp-0x480.bmp") << full << true;
    QTest::newRow("bmp 24-bit 100 MP") << bmp(10000, 10000, 24) << kFrame << true;
    QTest::newRow("bmp 24-bit 10500²") << bmp(10500, 10500, 24) << kFrame << false;
    QTest::newRow("gif 65535² canvas") << gif(65535, 65535, 0, 0, 1, 1) << kFrame << false;
    QTest::newRow("gif small canvas, huge frame")
        << gif(10, 10, 0, 0, 65535, 65535) << kFrame << false;
    QTest::newRow("gif 4000 x 3000") << gif(4000, 3000, 0, 0, 4000, 3000) << kFrame << true;
    QTest::newRow("png 16-bit 8000²") << pngHead(8000, 8000, 16) << kFrame << false;
    QTest::newRow("png 8-bit 8000²") << pngHead(8000, 8000, 8) << kFrame << true;
    QTest::newRow("icon with a huge bitmap") << ico(icoBmp(70000, 50000)) << kFrame << false;
    QTest::newRow("icon 32²") << ico(icoBmp(32, 32)) << full << true;
    QTest::newRow("no format we know") << QByteArray("P6\n640 480\n255\n") << kFrame << false;
    QTest::newRow("jpeg ending before its frame")
        << QByteArray("\xFF\xD8\xFF\xD9") << kFrame << false;
}

void TestDecodeCost::allowed() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(bool, allowed);

    QVERIFY(!bytes.isEmpty());
    DecodeHeader h = readDecodeHeader(bytes);
    JpegScanCounter scans; // as the loader counts them, over the whole file
    scans.feed(bytes.constData(), bytes.size());
    h.scans = scans.scans();
    QVERIFY2(decodeAllowed(h, target) == allowed,
             qPrintable(QStringLiteral("cost %1 bytes").arg(decodeCost(h, target))));
}

void TestDecodeCost::truncatedHeaderAsksForMore() {
    // The frame lies past the first kilobyte: the reader says how far to read.
    const QByteArray whole = jpeg(0xC0, 4000, 3000, 3, 3, 60000);
    const DecodeHeader part = readDecodeHeader(whole.left(1024));
    QVERIFY(!part.complete);
    QVERIFY(!part.sizeKnown);
    QVERIFY(part.bytesNeeded > 1024);
    QVERIFY(part.bytesNeeded <= whole.size());
    // Reading on as asked reaches the frame in a few steps, never beyond the file's bytes.
    DecodeHeader h = part;
    int steps = 0;
    while (!h.complete && h.bytesNeeded > 0 && steps < 8) {
        h = readDecodeHeader(whole.left(h.bytesNeeded));
        ++steps;
    }
    QVERIFY(h.complete);
    QCOMPARE(h.width, 4000);
    QVERIFY(steps < 8);

    // Cut between the frame and the first scan: size known, the costly decode assumed.
    const qsizetype frameEnd = whole.indexOf("\xFF\xC4");
    const DecodeHeader noScan = readDecodeHeader(whole.left(frameEnd));
    QVERIFY(noScan.sizeKnown);
    QVERIFY(noScan.wholeImageBuffer);
    QVERIFY(!noScan.complete);
}

void TestDecodeCost::estimateCoversProgressiveCoefficients() {
    // libjpeg keeps 2 bytes per coefficient of every component: 46000² grey is 4.2 GB, which is
    // what the unguarded decode took.
    const DecodeHeader h = readDecodeHeader(fixture("progressive-46000x46000-truncated.jpg"));
    QVERIFY(decodeCost(h, kFrame) >= 46000LL * 46000 * 2);
    // 100 MP in 4:2:0: 1.5 samples a pixel, 3 × 10^8 bytes of coefficients.
    const DecodeHeader p = readDecodeHeader(fixture("progressive-10000x10000.jpg.qz"));
    QVERIFY(decodeCost(p, kFrame) >= 300000000LL);
    QVERIFY(decodeCost(p, kFrame) <= kDecodeBudgetBytes);
}

void TestDecodeCost::scansCountedAcrossPieces() {
    // The real 100 MP progressive photo has libjpeg's ten scans; a marker split between two
    // reads still counts, a stuffed FF 00 before DA does not.
    const QByteArray photo = fixture("progressive-10000x10000.jpg.qz");
    JpegScanCounter whole;
    whole.feed(photo.constData(), photo.size());
    QCOMPARE(whole.scans(), 10);
    JpegScanCounter split;
    split.feed("ab\xFF", 3);
    split.feed("\xDA\xFF\x00\xDA", 4);
    QCOMPARE(split.scans(), 1);
}

QTEST_APPLESS_MAIN(TestDecodeCost)
#include "tst_decodecost.moc"
