#include "imaging/pictureloader.h"

#include "imaging/wmf/wmfplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace bb {

namespace {

// Metafiles larger than this are no drawing anyone makes by hand; refusing them keeps a hostile
// file from taking the memory.
constexpr qint64 kMaxMetafileBytes = 256LL * 1024 * 1024;

bool hasMetafileName(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
}

// The whole metafile, or nothing when it cannot be read or is too large.
QByteArray readMetafile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes)
        return {};
    return file.readAll();
}

} // namespace

QImage loadPicture(const QString& path, QSize targetSize) {
    if (hasMetafileName(path))
        return wmf::render(readMetafile(path), targetSize);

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
        // A metafile under another name still shows; its first bytes tell before it is read.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && wmf::looksLikeWmf(file.peek(64)))
            return wmf::render(readMetafile(path), targetSize);
    }
    return image;
}

QSize pictureSize(const QString& path) {
    if (hasMetafileName(path))
        return wmf::naturalSize(readMetafile(path));
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

} // namespace bb
