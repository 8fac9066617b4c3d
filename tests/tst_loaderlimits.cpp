// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/pictureloader.h"
#include "support/files.h"
#include "support/imageplugins.h"
#include "support/pictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QString hostile(const char* name) {
    return QStringLiteral(BB_TESTDATA "/hostile/") + QLatin1String(name);
}

// Peak resident memory of this process so far, in bytes.
qint64 peakRss() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_maxrss) * 1024;
}

const QSize kFrame(1026, 908); // the viewer frame's inside on a 1280 × 1000 window

} // namespace

// Pictures whose headers ask for more than the decode budget, and big real ones that must still
// show. The refused case runs first, so the process's peak memory is its own.
class TestLoaderLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void progressiveGiantRefusedWithinBudget();
    void load_data();
    void load();
    void fifoIsNotWaitedOn();
    void damagedButReadable_data();
    void damagedButReadable();

private:
    QTemporaryDir m_dir;
    QString unpacked(const char* name);
};

void TestLoaderLimits::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// The big photos are kept compressed (a flat colour packs to a kilobyte); unpacked on first use.
QString TestLoaderLimits::unpacked(const char* name) {
    QString target = m_dir.filePath(QLatin1String(name));
    target.chop(3);
    if (!QFile::exists(target))
        writeFile(target, qUncompress(readFile(hostile(name))));
    return target;
}

void TestLoaderLimits::progressiveGiantRefusedWithinBudget() {
    // 491 bytes claiming 46000 × 46000, progressive: libjpeg would keep 4.2 GB of coefficients
    // for it, whatever size it is decoded to.
    const QImage image = bb::loadPicture(hostile("progressive-46000x46000-truncated.jpg"), kFrame);
    QVERIFY(image.isNull());
    QVERIFY2(peakRss() < bb::kDecodeBudgetBytes,
             qPrintable(QStringLiteral("peak %1 MB").arg(peakRss() >> 20)));
}

void TestLoaderLimits::load_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("expected"); // invalid: refused or not decodable

    const QSize none;
    QTest::newRow("progressive 46000², full size")
        << hostile("progressive-46000x46000-truncated.jpg") << none << none;
    // What the fuzz target found on the loader without its limits, within seconds.
    QTest::newRow("progressive 43691 x 11178 found by fuzzing")
        << hostile("fuzz-progressive-43691x11178.jpg") << kFrame << none;
    QTest::newRow("progressive 8000², 3000 scans")
        << unpacked("progressive-8000x8000-3000-scans.jpg.qz") << kFrame << none;
    QTest::newRow("100 MP progressive, scaled to the frame")
        << unpacked("progressive-10000x10000.jpg.qz") << kFrame << kFrame;
    QTest::newRow("100 MP baseline, scaled to the frame")
        << unpacked("baseline-10000x10000.jpg.qz") << kFrame << kFrame;
    QTest::newRow("100 MP baseline, full size")
        << unpacked("baseline-10000x10000.jpg.qz") << none << QSize(10000, 10000);
    // A chunk that claims over a gigabyte: libpng allocates it before it finds the file's end.
    QTest::newRow("png chunk longer than the file")
        << hostile("png-chunk-longer-than-file.png") << kFrame << none;
    QTest::newRow("bmp 2^31-1 square")
        << hostile("bmp-2147483647x2147483647.bmp") << kFrame << none;
    QTest::newRow("bmp height -2^31")
        << hostile("bmp-height-minus-2147483648.bmp") << kFrame << none;
    QTest::newRow("bmp 1 x 30000, fitted")
        << hostile("bmp-1x30000.bmp") << QSize(1, 908) << QSize(1, 908);
    QTest::newRow("bmp 30000 x 1, full size")
        << hostile("bmp-30000x1.bmp") << none << QSize(30000, 1);
    QTest::newRow("bmp 0 x 480") << hostile("bmp-0x480.bmp") << none << none;
}

void TestLoaderLimits::load() {
    QFETCH(QString, path);
    QFETCH(QSize, target);
    QFETCH(QSize, expected);

    const QImage image = bb::loadPicture(path, target);
    QCOMPARE(image.isNull() ? QSize() : image.size(), expected);

    // The same rule holds for bytes that come from elsewhere than a file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QImage fromBytes = bb::decodePicture(&buffer, target);
    QCOMPARE(fromBytes.isNull() ? QSize() : fromBytes.size(), expected);
}

void TestLoaderLimits::fifoIsNotWaitedOn() {
    // A pipe that carries a picture's name would block a reader until someone writes to it.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(bb::loadPicture(fifo, kFrame).isNull());
    QVERIFY(!bb::pictureSize(fifo).isValid());
}

// Damage libjpeg reads past with a warning must not be refused by the header rule: each row puts
// bytes between the start marker and the first segment of a real 64 × 48 JPEG.
void TestLoaderLimits::damagedButReadable_data() {
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<bool>("shown");

    QTest::newRow("stuffed FF 00 between segments") << QByteArray("\xFF\x00", 2) << true;
    QTest::newRow("fill bytes, then FF 00") << QByteArray("\xFF\xFF\xFF\x00\x12", 5) << true;
    QTest::newRow("stray bytes with FF 00 inside") << QByteArray("ab\xFF\x00"
                                                                 "cd",
                                                                 6)
                                                   << true;
    QTest::newRow("APP1 of length 1") << QByteArray("\xFF\xE1\x00\x01", 4) << true;
    QTest::newRow("APP0 of length 0") << QByteArray("\xFF\xE0\x00\x00", 4) << true;
    QTest::newRow("COM of length 2") << QByteArray("\xFF\xFE\x00\x02", 4) << true;
    QTest::newRow("APP15 of 60000 bytes")
        << QByteArray("\xFF\xEF\xEA\x62", 4) + QByteArray(60000, '\xFF') << true;
    // A table of length 1 stops libjpeg: nothing to show.
    QTest::newRow("DQT of length 1") << QByteArray("\xFF\xDB\x00\x01", 4) << false;
}

void TestLoaderLimits::damagedButReadable() {
    QFETCH(QByteArray, inserted);
    QFETCH(bool, shown);
    QByteArray bytes = encodedImage(64, 48, "JPG");
    QVERIFY(bytes.startsWith("\xFF\xD8"));
    bytes.insert(2, inserted);
    const QString path = m_dir.filePath(QStringLiteral("beschaedigt.jpg"));
    writeFile(path, bytes);
    const QImage scaled = bb::loadPicture(path, QSize(32, 24));
    const QImage whole = bb::loadPicture(path);
    QCOMPARE(scaled.isNull() ? QSize() : scaled.size(), shown ? QSize(32, 24) : QSize());
    QCOMPARE(whole.isNull() ? QSize() : whole.size(), shown ? QSize(64, 48) : QSize());
}

QTEST_MAIN(TestLoaderLimits)
#include "tst_loaderlimits.moc"
