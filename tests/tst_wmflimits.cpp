// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles made to cost (tests/support/hostilewmf.h), each within 1 MB: through the loader they
// give a picture of the right size within the decode budget, whatever their frames, pens and
// records; the player stops each at its time limit with what it drew. Their time and peak memory
// are measured in bench_wmflimits, each in a process of its own.

#include "imaging/pictureloader.h"
#include "imaging/wmf/wmfplayer.h"
#include "support/hostilewmf.h"
#include "support/imageplugins.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>

using namespace bb;

Q_DECLARE_METATYPE(wmf::Stop)

namespace {

const QSize kFrame(1026, 908);

// Whether anything but paper shows, looked at on a grid.
bool inked(const QImage& image) {
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

QImage decode(QByteArray bytes, QSize target) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodePicture(&buffer, target);
}

} // namespace

class TestWmfLimits : public QObject {
    Q_OBJECT
private slots:
    void everyCaseWithinOneMegabyte();
    void loader_data();
    void loader();
    void player_data();
    void player();
    void penWiderThanThePicture();
};

void TestWmfLimits::everyCaseWithinOneMegabyte() {
    for (const hostilewmf::Case& c : hostilewmf::cases())
        QVERIFY2(c.bytes.size() <= hostilewmf::kMostBytes, c.name);
}

// Those that cost memory, and two that cost time, through the loader as the viewer loads them.
void TestWmfLimits::loader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("draws");
    for (const hostilewmf::Case& c : hostilewmf::cases()) {
        const QByteArray name(c.name);
        if (c.quick || name == "wide pen, one poly-polygon of 43000 triangles" ||
            name == "64 megapixels, wide pen, polylines of 60 points" ||
            name == "text 32767 units high, to 1 MB")
            QTest::newRow(c.name) << c.bytes << c.size << c.draws;
    }
}

void TestWmfLimits::loader() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, draws);
    const QImage full = decode(bytes, QSize());
    QCOMPARE(full.size(), size);
    QCOMPARE(inked(full), draws);
    const QImage framed = decode(bytes, kFrame);
    QCOMPARE(framed.size(), kFrame);
    QCOMPARE(inked(framed), draws);
}

void TestWmfLimits::player_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<bool>("quick");
    for (const hostilewmf::Case& c : hostilewmf::cases())
        QTest::newRow(c.name) << c.bytes << c.size << c.draws << c.quick;
}

// Every case through the player with a short time limit (the quick ones with time to spare): a
// picture of its size, what was drawn until the limit, never a damaged or missing one.
void TestWmfLimits::player() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, draws);
    QFETCH(bool, quick);
    wmf::Limits limits;
    limits.maxMilliseconds = quick ? 10000 : 100;
    limits.maxBytes = kDecodeBudgetBytes;
    const wmf::PlayResult result = wmf::play(bytes, {}, limits);
    QCOMPARE(result.image.size(), size);
    if (quick)
        QCOMPARE(result.stop, wmf::Stop::End);
    else
        QVERIFY2(result.stop == wmf::Stop::End || result.stop == wmf::Stop::TimeLimit,
                 qPrintable(QString::number(int(result.stop))));
    // A record can take longer than the short limit (the first letter of a huge font does).
    if (result.stop == wmf::Stop::End || !draws)
        QCOMPARE(inked(result.image), draws);
}

// A pen wider than the picture's diagonal draws as one of the diagonal: a line from corner to
// corner covers the picture, corners included.
void TestWmfLimits::penWiderThanThePicture() {
    hostilewmf::Writer w = hostilewmf::widePen();
    w.rec(0x0214, {0, 0}).rec(0x0213, {800, 1000}).eof();
    const QImage image = wmf::render(w.picture());
    QCOMPARE(image.size(), QSize(1000, 800));
    const QRgb pen = qRgb(200, 30, 30);
    for (const QPoint p :
         {QPoint(0, 0), QPoint(999, 0), QPoint(0, 799), QPoint(999, 799), QPoint(500, 400)})
        QCOMPARE(image.pixel(p), pen);
}

QTEST_MAIN(TestWmfLimits)
#include "tst_wmflimits.moc"
