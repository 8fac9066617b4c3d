// SPDX-License-Identifier: GPL-3.0-or-later
// Photos as cameras and phones write them: turned upright by their EXIF orientation, and the
// added formats (PNG, TIFF, WebP, HEIF/AVIF, camera RAW) decoded or refused. Real files come from
// the shared photo corpus (../shared/corpus/photos from the project, BB_PHOTO_CORPUS to move it).

#include "imaging/orientation.h"
#include "imaging/photoformats.h"
#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "support/files.h"
#include "support/imageplugins.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <sys/resource.h>

namespace {

QString corpus() {
    const QString env = qEnvironmentVariable("BB_PHOTO_CORPUS");
    if (!env.isEmpty())
        return env;
    for (const char* up : {"/../../shared/corpus/photos", "/../../../shared/corpus/photos"}) {
        const QString d = QDir::cleanPath(QStringLiteral(BB_TESTDATA "/..") + QLatin1String(up));
        if (QDir(d).exists())
            return d;
    }
    return {};
}

// A 40 × 20 picture of four colours, one a quarter: red top left, green top right, blue bottom
// left, white bottom right.
QImage quarters() {
    QImage img(40, 20, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 10, Qt::red);
    p.fillRect(20, 0, 20, 10, Qt::green);
    p.fillRect(0, 10, 20, 10, Qt::blue);
    p.fillRect(20, 10, 20, 10, Qt::white);
    return img;
}

QByteArray le16(int v) {
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}
QByteArray le32(int v) {
    return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF);
}

// A little-endian TIFF header with one directory that holds only the Orientation tag.
QByteArray exifTiff(int orientation) {
    return QByteArray("II*\0", 4) + le32(8) + le16(1) + le16(0x0112) + le16(3) + le32(1) +
           le16(orientation) + le16(0) + le32(0);
}

// The JPEG of `image` with an APP1 segment carrying `orientation`, as a camera writes it.
QByteArray jpegWithOrientation(const QImage& image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    const QByteArray body = QByteArray("Exif\0\0", 6) + exifTiff(orientation);
    const int len = int(body.size()) + 2;
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + body);
    return jpeg;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 c = 0xFFFFFFFF;
    for (const char b : bytes) {
        c ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

QByteArray be32(quint32 v) {
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}

// The PNG of `image` with an eXIf chunk carrying `orientation` after its header.
QByteArray pngWithOrientation(const QImage& image, int orientation) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray body = QByteArray("eXIf") + exifTiff(orientation);
    png.insert(8 + 25, be32(quint32(body.size() - 4)) + body + be32(crc32(body)));
    return png;
}

// The picture's four corner colours, named as quarters() names them: "RGBW" is upright.
QString corners(const QImage& image) {
    const auto name = [](QRgb c) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (r > 200 && g > 200 && b > 200)
            return QLatin1Char('W');
        if (r > 200)
            return QLatin1Char('R');
        if (g > 200)
            return QLatin1Char('G');
        if (b > 200)
            return QLatin1Char('B');
        return QLatin1Char('?');
    };
    const int w = image.width() - 2, h = image.height() - 2;
    return QString() + name(image.pixel(1, 1)) + name(image.pixel(w, 1)) + name(image.pixel(1, h)) +
           name(image.pixel(w, h));
}

} // namespace

namespace {
QStringList g_messages;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && QByteArray(context.category).startsWith("qt.gui.imageio"))
        g_messages << text;
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

class TestPhotos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // First, so that the process's peak memory is theirs.
    void fuzzFindings_data();
    void fuzzFindings();
    void orientation_data();
    void orientation();
    void pngOrientation();
    void orientationSwitchedOff();
    void decoderFollowsTheSetting();
    void cameraPhotos_data();
    void cameraPhotos();
    void addedFormats_data();
    void addedFormats();
    void probeSizes_data();
    void probeSizes();
    void extensionsInOnePlace();
    void stoppedDecodeIsQuiet();

private:
    QTemporaryDir m_dir;
    QString m_corpus;
};

void TestPhotos::initTestCase() {
    // Before the first decode, as a program installs its own handler at its start: the loader's
    // then sits in front of it.
    g_previous = qInstallMessageHandler(collect);
    QVERIFY(m_dir.isValid());
    m_corpus = corpus();
}

void TestPhotos::orientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QString>("expected"); // corners after turning: top left, top right, …
    // The stored picture is RGBW (red top left); each orientation says how it was stored.
    QTest::newRow("1 as stored") << 1 << QSize(40, 20) << "RGBW";
    QTest::newRow("2 mirrored") << 2 << QSize(40, 20) << "GRWB";
    QTest::newRow("3 upside down") << 3 << QSize(40, 20) << "WBGR";
    QTest::newRow("4 mirrored upside down") << 4 << QSize(40, 20) << "BWRG";
    QTest::newRow("5 transposed") << 5 << QSize(20, 40) << "RBGW";
    QTest::newRow("6 turned clockwise") << 6 << QSize(20, 40) << "BRWG";
    QTest::newRow("7 transversed") << 7 << QSize(20, 40) << "WGBR";
    QTest::newRow("8 turned counter-clockwise") << 8 << QSize(20, 40) << "GWRB";
    QTest::newRow("0 out of range") << 0 << QSize(40, 20) << "RGBW";
    QTest::newRow("9 out of range") << 9 << QSize(40, 20) << "RGBW";
}

void TestPhotos::orientation() {
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QString, expected);
    const QByteArray bytes = jpegWithOrientation(quarters(), orientation);
    QCOMPARE(bb::exifOrientation(bytes), orientation >= 1 && orientation <= 8 ? orientation : 1);
    const QString path = m_dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
    writeFile(path, bytes);

    const bb::PictureFacts facts = bb::pictureFacts(path);
    QCOMPARE(facts.stored, QSize(40, 20)); // the header's numbers, as the probe shows them
    QCOMPARE(facts.upright(), upright);
    const QImage whole = bb::loadPicture(path);
    QCOMPARE(whole.size(), upright);
    QCOMPARE(corners(whole), expected);
    // Scaled: decoded at the stored side lengths, then turned.
    const QImage scaled = bb::loadPicture(path, upright / 2);
    QCOMPARE(scaled.size(), upright / 2);
    QCOMPARE(corners(scaled), expected);
    // The same from the probe's first bytes and from a device.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(bb::exifOrientation(&buffer), facts.orientation);
    QCOMPARE(buffer.pos(), 0);
}

// A PNG carries its EXIF in a chunk of its own.
void TestPhotos::pngOrientation() {
    const QString path = m_dir.filePath(QStringLiteral("o6.png"));
    writeFile(path, pngWithOrientation(quarters(), 6));
    QCOMPARE(bb::pictureFacts(path).upright(), QSize(20, 40));
    const QImage image = bb::loadPicture(path, QSize(10, 20));
    QCOMPARE(image.size(), QSize(10, 20));
    QCOMPARE(corners(image), QStringLiteral("BRWG"));
}

void TestPhotos::orientationSwitchedOff() {
    const QString path = m_dir.filePath(QStringLiteral("aus.jpg"));
    writeFile(path, jpegWithOrientation(quarters(), 6));
    bb::PictureOptions asStored;
    asStored.upright = false;
    QCOMPARE(bb::pictureFacts(path, asStored).upright(), QSize(40, 20));
    const QImage image = bb::loadPicture(path, QSize(20, 10), asStored);
    QCOMPARE(image.size(), QSize(20, 10));
    QCOMPARE(corners(image), QStringLiteral("RGBW"));
}

// The window's decoder turns pictures by default and shows them as stored once told so, without
// handing out a picture it kept from before.
void TestPhotos::decoderFollowsTheSetting() {
    const QString path = m_dir.filePath(QStringLiteral("decoder.jpg"));
    writeFile(path, jpegWithOrientation(quarters(), 6));
    bb::PictureDecoder decoder;
    QSignalSpy ready(&decoder, &bb::PictureDecoder::ready);
    decoder.request(path, QSize(10, 20));
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(corners(ready.takeFirst().at(1).value<QImage>()), QStringLiteral("BRWG"));
    bb::PictureOptions asStored;
    asStored.upright = false;
    decoder.setPictureOptions(asStored);
    QVERIFY(decoder.cached(path, QSize(10, 20)).isNull());
    decoder.request(path, QSize(20, 10));
    QTRY_COMPARE(ready.size(), 1);
    const QImage stored = ready.takeFirst().at(1).value<QImage>();
    QCOMPARE(stored.size(), QSize(20, 10));
    QCOMPARE(corners(stored), QStringLiteral("RGBW"));
}

void TestPhotos::cameraPhotos_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::newRow("iPhone 13 Pro, 6") << "jpeg_iphone13pro_orient6.jpg" << 6 << QSize(3024, 4032);
    QTest::newRow("Samsung phone, 6")
        << "jpeg_samsung_sm_j327t1_orient6.jpg" << 6 << QSize(1932, 2576);
    QTest::newRow("Canon 5D Mark III, 8") << "jpeg_canon_5d3_orient8.jpg" << 8 << QSize(1280, 1920);
    QTest::newRow("Canon 350D, 8") << "jpeg_canon_rebelxt_orient8.jpg" << 8 << QSize(1152, 1728);
    QTest::newRow("iPhone 5, 3") << "jpeg_iphone5_orient3.jpg" << 3 << QSize(3264, 2448);
    QTest::newRow("mirrored, 2") << "jpeg_mirror_orient2.jpg" << 2 << QSize(1800, 1200);
    QTest::newRow("mirrored, 5") << "jpeg_mirror_orient5_portrait.jpg" << 5 << QSize(1200, 1800);
    QTest::newRow("mirrored, 7") << "jpeg_mirror_orient7_landscape.jpg" << 7 << QSize(1800, 1200);
    QTest::newRow("Nikon D90, 1") << "jpeg_nikon_d90_orient1.jpg" << 1 << QSize(4288, 2848);
    QTest::newRow("orientation 0") << "jpeg_orient0_invalid.jpg" << 1 << QSize(1800, 1200);
    QTest::newRow("WebP from a Nikon, 6")
        << "webp_lossy_nikon_p7000_exif.webp" << 6 << QSize(2736, 3648);
    QTest::newRow("WebP, 6") << "webp_exif_orientation6.webp" << 6 << QSize(128, 128);
    QTest::newRow("PNG, 3 as ImageMagick keeps it")
        << "png_exif_orientation3.png" << 3 << QSize(512, 512);
    // The container's rotation, never the EXIF on top of it.
    QTest::newRow("HEIC irot and EXIF 6")
        << "heic_iphone13pro_rot90.heic" << 1 << QSize(3024, 4032);
}

void TestPhotos::cameraPhotos() {
    if (m_corpus.isEmpty())
        QSKIP("the shared photo corpus is not here");
    QFETCH(QString, file);
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    const QString path = m_corpus + '/' + file;
    const bb::PictureFacts facts = bb::pictureFacts(path);
    QCOMPARE(facts.orientation, orientation);
    QCOMPARE(facts.upright(), upright);
    // From the bytes the header probe reads, which often end inside the EXIF's thumbnail.
    if (file.endsWith(".jpg"))
        QCOMPARE(bb::exifOrientation(readFile(path).left(20001)), orientation);
    const QSize fitted = upright.scaled(1026, 908, Qt::KeepAspectRatio);
    QCOMPARE(bb::loadPicture(path, fitted).size(), fitted);
}

void TestPhotos::addedFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size"); // invalid: cannot be shown

    const QSize none;
    QTest::newRow("png rgba") << "png_alpha_rgba.png" << QSize(200, 150);
    QTest::newRow("png 16-bit grey") << "png_grey_16bit.png" << QSize(128, 128);
    QTest::newRow("png interlaced") << "png_interlaced_rgba.png" << QSize(162, 150);
    QTest::newRow("apng: its default image") << "png_apng_ball.png" << QSize(100, 100);
    QTest::newRow("png truncated") << "png_truncated.png" << none;
    QTest::newRow("tiff lzw") << "tiff_lzw_rgb.tif" << QSize(128, 128);
    QTest::newRow("tiff 16-bit") << "tiff_16bit_rgb.tif" << QSize(290, 442);
    QTest::newRow("tiff cmyk jpeg") << "tiff_cmyk_jpeg.tif" << QSize(100, 100);
    QTest::newRow("tiff camera") << "tiff_olympus_d450_rgb.tif" << QSize(1280, 960);
    QTest::newRow("tiff first page of five") << "tiff_multipage_scan.tif" << QSize(4670, 6170);
    QTest::newRow("tiff ifd loop") << "tiff_ifd_loop.tiff" << QSize(10, 10);
    QTest::newRow("webp lossless alpha") << "webp_alpha_lossless.webp" << QSize(400, 301);
    QTest::newRow("webp lossy alpha") << "webp_alpha_lossy.webp" << QSize(400, 301);
    QTest::newRow("webp animated: first frame") << "webp_animated_lossy.webp" << QSize(320, 240);
    QTest::newRow("webp bad chunk sizes") << "webp_bad_chunk_sizes.webp" << none;
    QTest::newRow("heic alpha") << "heic_alpha_512.heic" << QSize(512, 512);
    QTest::newRow("heic iPhone XR grid") << "heic_iphonexr_landscape.heic" << QSize(4032, 3024);
    QTest::newRow("heif 10-bit") << "heif_rgb_10bit_128.heif" << QSize(128, 128);
    QTest::newRow("heif 12-bit alpha, odd size") << "heif_rgba_12bit_29x100.heif" << QSize(29, 100);
    QTest::newRow("heif Sony camera 10-bit") << "heif_sony_a7s3_10bit.hif" << QSize(4240, 2832);
    QTest::newRow("heif Nokia, irot") << "heif_nokia83_16mp_rot90.heif" << QSize(3456, 4608);
    QTest::newRow("heic truncated") << "heic_truncated.heic" << none;
    QTest::newRow("heic 200 MP: beyond the budget") << "heic_samsung_s24u_200mp_rot90.heic" << none;
    QTest::newRow("avif 8-bit") << "avif_fox_8bit_420.avif" << QSize(1204, 800);
    QTest::newRow("avif 12-bit 4:4:4") << "avif_fox_12bit_444.avif" << QSize(1204, 800);
    QTest::newRow("avif HDR") << "avif_cosmos_10bit_pq.avif" << QSize(1024, 428);
    QTest::newRow("avif grid") << "avif_sofa_grid_1x5.avif" << QSize(1024, 770);
    QTest::newRow("avif irot listed after ispe") << "avif_kimono_rot90.avif" << QSize(722, 1024);
    QTest::newRow("avif irot 270") << "avif_kimono_rot270.avif" << QSize(722, 1024);
    QTest::newRow("avif irot and imir")
        << "avif_kimono_mirror_vertical_rot270.avif" << QSize(722, 1024);
    QTest::newRow("avif 17000² bomb") << "avif_17000x17000_bomb.avif" << none;
    QTest::newRow("raw Canon CRW") << "raw_canon_powershot_g2.crw" << QSize(2312, 1720);
    QTest::newRow("raw Kodak KDC, stretched") << "raw_kodak_dc120.kdc" << QSize(1301, 976);
    QTest::newRow("raw CR3 without image data") << "raw_canon_eos_m50_stub.cr3" << none;
    QTest::newRow("raw NEF without image data") << "raw_nikon_d70_stub.nef" << none;
    QTest::newRow("raw RAF without image data") << "raw_fujifilm_s5pro_stub.raf" << none;
    QTest::newRow("raw DNG cut short") << "raw_iphone12pro_truncated.dng" << none;
}

void TestPhotos::addedFormats() {
    if (m_corpus.isEmpty())
        QSKIP("the shared photo corpus is not here");
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = m_corpus + '/' + file;
    QVERIFY(QFile::exists(path));
    const QSize fitted = size.isValid()
                             ? size.scaled(1026, 908, Qt::KeepAspectRatio).boundedTo(size)
                             : QSize(1026, 908);
    const QImage image = bb::loadPicture(path, fitted);
    QCOMPARE(image.isNull() ? QSize() : image.size(), size.isValid() ? fitted : QSize());
    // The same as the window's decoder asks for it, through a device that can be stopped.
    const std::atomic<bool> running{false};
    const QImage decoded = bb::loadPicture(path, fitted, running);
    QCOMPARE(decoded.isNull() ? QSize() : decoded.size(), size.isValid() ? fitted : QSize());
    if (size.isValid() && size.width() * size.height() <= 4000 * 3000) {
        // Whole, at the size the loader's facts promise.
        QCOMPARE(bb::pictureFacts(path).upright(), size);
        QCOMPARE(bb::loadPicture(path).size(), size);
    }
}

void TestPhotos::probeSizes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("portrait phone heic") << "heic_iphone13pro_rot90.heic" << QSize(3024, 4032);
    QTest::newRow("heic 200 MP") << "heic_samsung_s24u_200mp_rot90.heic" << QSize(12240, 16320);
    QTest::newRow("avif turned") << "avif_kimono_rot90.avif" << QSize(722, 1024);
    QTest::newRow("avif camera") << "avif_camera_5472x3648.avif" << QSize(5472, 3648);
    QTest::newRow("raw crw") << "raw_canon_powershot_g2.crw" << QSize(2312, 1720);
    QTest::newRow("raw kdc") << "raw_kodak_dc120.kdc" << QSize(1301, 976);
    QTest::newRow("raw dng turned by its flip")
        << "raw_iphone12pro_truncated.dng" << QSize(3024, 4032);
    QTest::newRow("jpeg: the design's probe") << "jpeg_nikon_d90_orient1.jpg" << QSize();
    QTest::newRow("heic truncated") << "heic_truncated.heic" << QSize();
}

void TestPhotos::probeSizes() {
    if (m_corpus.isEmpty())
        QSKIP("the shared photo corpus is not here");
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QCOMPARE(bb::photoProbeSize(m_corpus + '/' + file), size);
}

void TestPhotos::extensionsInOnePlace() {
    const QString pattern = bb::addedPicturePattern();
    QVERIFY2(pattern.startsWith("*.png;*.tif;*.tiff;*.webp;*.heic;*.heif;*.hif;*.avif;*.avifs;"),
             qPrintable(pattern));
    for (const char* raw : {"dng", "cr2", "cr3", "crw", "nef", "nrw", "arw", "orf", "raf", "rw2",
                            "pef", "srw", "kdc", "dcr", "mrw", "x3f"}) {
        QVERIFY2(pattern.contains(QStringLiteral("*.%1;").arg(raw)) ||
                     pattern.endsWith(QStringLiteral("*.%1").arg(raw)),
                 raw);
        QVERIFY(bb::isCameraRawExtension(QString::fromLatin1(raw).toUpper()));
    }
    QCOMPARE(pattern.count(';') + 1, bb::addedPictureExtensions().size());
    QVERIFY(bb::isAddedPictureExtension("HEIC"));
    QVERIFY(!bb::isAddedPictureExtension("jpg"));
    QVERIFY(!bb::isCameraRawExtension("tif"));
}

// A decode stopped on purpose ends with the decoder's "premature end of data", which must not
// reach stderr: the file is fine.
void TestPhotos::stoppedDecodeIsQuiet() {
    QImage big(6000, 4000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QPainter(&big).drawEllipse(100, 100, 5000, 3000);
    const QString path = m_dir.filePath(QStringLiteral("gross.jpg"));
    QVERIFY(big.save(path, "JPG", 90));
    g_messages.clear();
    int stoppedEarly = 0;
    for (int delayMs : {5, 15, 30}) {
        std::atomic<bool> stop{false};
        QThread* stopper = QThread::create([&] {
            QThread::msleep(delayMs);
            stop = true;
        });
        stopper->start();
        const QImage image = bb::loadPicture(path, QSize(), stop);
        stopper->wait();
        delete stopper;
        stoppedEarly += image.isNull();
    }
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));
    QVERIFY2(stoppedEarly > 0, "no decode was stopped; the test shows nothing");
    // A file damaged for real still decodes as far as it goes.
    QVERIFY(!bb::loadPicture(m_corpus.isEmpty() ? path : m_corpus + "/jpeg_corrupt_entropy.jpg",
                             QSize(100, 75))
                 .isNull());
}

void TestPhotos::fuzzFindings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("target");
    QTest::newRow("heif overlay larger than its size")
        << "heif-overlay-larger-than-its-size.heif" << QByteArray("heif") << QSize();
    QTest::newRow("kdc bitmap preview past its buffer")
        << "kdc-bitmap-preview-past-its-buffer.kdc" << QByteArray("raw") << QSize(3, 2);
    QTest::newRow("avif overlay behind odd offsets")
        << "avif-overlay-behind-odd-offsets.avif" << QByteArray("heif") << QSize();
    QTest::newRow("avif coded larger than stated")
        << "avif-coded-larger-than-stated.avif" << QByteArray("heif") << QSize();
    QTest::newRow("cr3 box shorter than its header")
        << "cr3-box-shorter-than-its-header.cr3" << QByteArray("raw") << QSize(221, 165);
}

void TestPhotos::fuzzFindings() {
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, target);
    const QString path = QStringLiteral(BB_TESTDATA "/hostile/") + file;
    QVERIFY(QFile::exists(path));
    QVERIFY(bb::loadPicture(path, target).isNull());
    // The plugin on its own, as any program of Qt's would read it.
    QImageReader::setAllocationLimit(int(bb::kDecodeBudgetBytes >> 20));
    QImageReader reader(path, format);
    if (target.isValid())
        reader.setScaledSize(target);
    QVERIFY(reader.read().isNull());
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    QVERIFY2(qint64(u.ru_maxrss) * 1024 < bb::kDecodeBudgetBytes,
             qPrintable(QStringLiteral("peak %1 MB").arg(u.ru_maxrss / 1024)));
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPhotos tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_photos.moc"
