// SPDX-License-Identifier: GPL-3.0-or-later
// Photos of today's cameras and phones, each beside the decode it is built on, in the same run:
// - a 12-megapixel HEIC fitted to the viewer frame through the loader, against libheif's own
//   decode of it to RGB (goal: at most 1.3 times);
// - a camera RAW file shown at the preview box through its embedded preview, against a scaled
//   decode of that preview alone, taken from the file beforehand (goal: at most 1.2 times);
// - a 24-megapixel JPEG with EXIF orientation 6 fitted upright, against the same file fitted as
//   stored at the same size (goal: at most 1.1 times).
// Real files come from the shared photo corpus (BB_PHOTO_CORPUS, else ../shared/corpus/photos
// from the project); the JPEG is made here.

#include "imaging/pictureloader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtPlugin>

#include <benchmark/benchmark.h>
#include <libheif/heif.h>
#include <libraw/libraw.h>

Q_IMPORT_PLUGIN(WmfImagePlugin)
Q_IMPORT_PLUGIN(HeifImagePlugin)
Q_IMPORT_PLUGIN(RawImagePlugin)

namespace {

const QSize kFrame(1026, 908);

QString corpusFile(const char* name) {
    QString dir = qEnvironmentVariable("BB_PHOTO_CORPUS");
    if (dir.isEmpty()) {
        for (const char* up : {"/../../shared/corpus/photos", "/../../../shared/corpus/photos"}) {
            const QString d = QDir::cleanPath(QStringLiteral(BB_BENCHDATA "/..") + up);
            if (QDir(d).exists()) {
                dir = d;
                break;
            }
        }
    }
    return dir + '/' + QLatin1String(name);
}

const char* const kHeic = "heic_iphonexr_landscape.heic"; // 4032 x 3024, 48 tiles
const char* const kRaw = "raw_canon_powershot_g2.crw";    // 640 x 480 preview
const QSize kPreviewBox(221, 165);

void heicThroughLoader(benchmark::State& state) {
    const QString path = corpusFile(kHeic);
    const QSize fitted = QSize(4032, 3024).scaled(kFrame, Qt::KeepAspectRatio);
    for (auto _ : state) {
        const QImage image = bb::loadPicture(path, fitted);
        if (image.size() != fitted)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image);
    }
}

void heicLibheifAlone(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(corpusFile(kHeic));
    for (auto _ : state) {
        heif_context* ctx = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* img = nullptr;
        if (heif_context_read_from_file(ctx, path.constData(), nullptr).code != heif_error_Ok ||
            heif_context_get_primary_image_handle(ctx, &handle).code != heif_error_Ok ||
            heif_decode_image(handle, &img, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr)
                    .code != heif_error_Ok)
            state.SkipWithError("libheif cannot decode it");
        benchmark::DoNotOptimize(img);
        heif_image_release(img);
        heif_image_handle_release(handle);
        heif_context_free(ctx);
    }
}

void rawThroughLoader(benchmark::State& state) {
    const QString path = corpusFile(kRaw);
    for (auto _ : state) {
        const QImage image = bb::loadPicture(path, kPreviewBox);
        if (image.size() != kPreviewBox)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image);
    }
}

void rawPreviewAlone(benchmark::State& state) {
    LibRaw raw;
    QByteArray jpeg;
    if (raw.open_file(QFile::encodeName(corpusFile(kRaw)).constData()) == LIBRAW_SUCCESS &&
        raw.unpack_thumb() == LIBRAW_SUCCESS)
        jpeg = QByteArray(raw.imgdata.thumbnail.thumb, int(raw.imgdata.thumbnail.tlength));
    for (auto _ : state) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(kPreviewBox);
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("no preview");
        benchmark::DoNotOptimize(image);
    }
}

QByteArray le16(int v) {
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}
QByteArray le32(int v) {
    return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF);
}

// A 6000 x 4000 photo-like JPEG lying on its side, as a camera held upright writes it.
QString turnedJpeg() {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hochkant.jpg"));
    if (QFile::exists(path))
        return path;
    QImage img(6000, 4000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 400; ++i)
        p.fillRect((i * 997) % 6000, (i * 613) % 4000, 120, 80, QColor::fromHsv(i % 360, 200, 200));
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    const QByteArray exif = QByteArray("Exif\0\0II*\0", 10) + le32(8) + le16(1) + le16(0x0112) +
                            le16(3) + le32(1) + le16(6) + le16(0) + le32(0);
    const int len = int(exif.size()) + 2;
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + exif);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(jpeg);
    return path;
}

void jpegUpright(benchmark::State& state) {
    const QString path = turnedJpeg();
    const QSize fitted = QSize(4000, 6000).scaled(kFrame, Qt::KeepAspectRatio);
    for (auto _ : state) {
        const QImage image = bb::loadPicture(path, fitted);
        if (image.size() != fitted)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image);
    }
}

void jpegAsStored(benchmark::State& state) {
    const QString path = turnedJpeg();
    const QSize fitted = QSize(4000, 6000).scaled(kFrame, Qt::KeepAspectRatio).transposed();
    bb::PictureOptions asStored;
    asStored.upright = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::loadPicture(path, fitted, asStored));
}

// In turns, so that a noisy machine treats both alike.
BENCHMARK(heicLibheifAlone)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(heicThroughLoader)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(rawPreviewAlone)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(rawThroughLoader)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(jpegAsStored)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(jpegUpright)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
