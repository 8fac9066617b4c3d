// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/pictureloader.h"
#include "imaging/wmf/wmfplayer.h"
#include "support/files.h"
#include "support/imageplugins.h"
#include "support/pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kShapes = QStringLiteral(BB_TESTDATA "/wmf/shapes.wmf");
const QString kGif = QStringLiteral(BB_TESTDATA "/../../samples/Abendrot.gif");

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void load_data();
    void load();
    void metafileDrawnAtTheAskedSize();
    void metafileReadLikeAnyFormat();

private:
    QTemporaryDir m_dir;
    QString fixture(const QString& name, const QByteArray& bytes);
};

QString TestPictureLoader::fixture(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

void TestPictureLoader::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TestPictureLoader::load_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("expected"); // invalid: no picture
    QTest::addColumn<QSize>("stored");   // pictureSize(); invalid: unknown

    const QByteArray jpg = encodedImage(640, 480, "JPG");
    const QByteArray bmp = encodedImage(320, 200, "BMP");
    const QByteArray ico = encodedImage(32, 32, "ICO");
    const QByteArray wmf = readFile(kShapes);
    const QSize wmfSize = bb::wmf::naturalSize(wmf);
    QVERIFY(wmfSize.isValid());

    struct Format {
        const char* name;
        QString path;
        QSize size;
    };
    const Format formats[] = {
        {"jpg", fixture("a.jpg", jpg), {640, 480}}, {"bmp", fixture("a.bmp", bmp), {320, 200}},
        {"ico", fixture("a.ico", ico), {32, 32}},   {"gif", kGif, {320, 240}},
        {"wmf", fixture("a.wmf", wmf), wmfSize},
    };
    for (const Format& f : formats) {
        QTest::addRow("%s unscaled", f.name) << f.path << QSize() << f.size << f.size;
        QTest::addRow("%s shrunk", f.name) << f.path << QSize(100, 70) << QSize(100, 70) << f.size;
        QTest::addRow("%s below half", f.name) << f.path << QSize(13, 9) << QSize(13, 9) << f.size;
        QTest::addRow("%s enlarged", f.name)
            << f.path << QSize(900, 700) << QSize(900, 700) << f.size;
    }
    // The content decides, not the name.
    QTest::newRow("jpg named bmp")
        << fixture("jpeg.bmp", jpg) << QSize(64, 48) << QSize(64, 48) << QSize(640, 480);
    QTest::newRow("wmf named jpg")
        << fixture("zeichnung.jpg", wmf) << QSize() << wmfSize << wmfSize;

    const QSize none;
    QTest::newRow("empty file") << fixture("leer.jpg", QByteArray()) << QSize() << none << none;
    QTest::newRow("text named jpg")
        << fixture("text.jpg", "kein Bild") << QSize(10, 10) << none << none;
    QTest::newRow("bmp cut in the header")
        << fixture("kurz.bmp", bmp.left(20)) << QSize() << none << none;
    QTest::newRow("wmf header only")
        << fixture("kopf.wmf", wmf.left(22)) << QSize() << none << none;
    QTest::newRow("missing file") << m_dir.filePath("fehlt.jpg") << QSize(10, 10) << none << none;
    QTest::newRow("folder") << m_dir.path() << QSize() << none << none;
}

void TestPictureLoader::load() {
    QFETCH(QString, path);
    QFETCH(QSize, target);
    QFETCH(QSize, expected);
    QFETCH(QSize, stored);

    const QImage image = bb::loadPicture(path, target);
    QCOMPARE(image.isNull(), !expected.isValid());
    if (expected.isValid())
        QCOMPARE(image.size(), expected);
    QCOMPARE(bb::pictureSize(path), stored);
}

// A drawing is not blown up from its natural size: it is drawn at the asked one.
void TestPictureLoader::metafileDrawnAtTheAskedSize() {
    const QByteArray wmf = readFile(kShapes);
    const QString path = fixture("gross.wmf", wmf);
    const QSize target = bb::wmf::naturalSize(wmf) * 3;
    const QImage loaded = bb::loadPicture(path, target);
    const QImage drawn = bb::wmf::render(wmf, target);
    QVERIFY(!drawn.isNull());
    QCOMPARE(loaded.convertToFormat(QImage::Format_ARGB32),
             drawn.convertToFormat(QImage::Format_ARGB32));
}

// The plugin is registered: QImageReader names, sizes and scales a metafile by itself.
void TestPictureLoader::metafileReadLikeAnyFormat() {
    QVERIFY(QImageReader::supportedImageFormats().contains("wmf"));
    const QString path = fixture("ohne-endung", readFile(kShapes));
    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), QByteArray("wmf"));
    QVERIFY(reader.supportsOption(QImageIOHandler::ScaledSize));
    reader.setScaledSize(QSize(50, 40));
    QCOMPARE(reader.read().size(), QSize(50, 40));
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPictureLoader tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_pictureloader.moc"
