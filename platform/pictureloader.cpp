#include "platform/pictureloader.h"

#include "platform/wmf/wmfplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace bb {

namespace {

// Metafiles larger than this are no drawing anyone makes by hand; refusing them keeps a hostile
// file from taking the memory.
constexpr qint64 kMaxMetafileBytes = 256LL * 1024 * 1024;

QImage loadMetafile(const QString& path, QSize targetSize) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes)
        return {};
    const QByteArray data = file.readAll();
    return wmf::render(data, targetSize);
}

} // namespace

QImage loadPicture(const QString& path, QSize targetSize) {
    if (QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        return loadMetafile(path, targetSize);

    QImageReader reader(path);
    reader.setAutoTransform(false); // the header probe's sizes are the stored ones
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    if (targetSize.isValid() && !targetSize.isEmpty() && full.isValid() && full != targetSize) {
        // Below half the size libjpeg decodes at 1/2, 1/4 or 1/8 itself; above it a full decode
        // and one smooth scale are as fast and look the same.
        const bool decoderHelps =
            targetSize.width() * 2 <= full.width() && targetSize.height() * 2 <= full.height();
        if (decoderHelps) {
            reader.setScaledSize(targetSize);
            QImage image = reader.read();
            if (!image.isNull() && image.size() != targetSize)
                image = image.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return image;
        }
        QImage image = reader.read();
        if (image.isNull())
            return image;
        return image.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // A metafile under another name still shows.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && wmf::looksLikeWmf(file.peek(64)) &&
            file.size() <= kMaxMetafileBytes)
            return wmf::render(file.readAll(), targetSize);
    }
    return image;
}

} // namespace bb

namespace bb {

QSize pictureSize(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes)
            return {};
        return wmf::naturalSize(file.readAll());
    }
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

} // namespace bb
