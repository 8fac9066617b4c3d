#include "imaging/pictureloader.h"

#include <QImageReader>

namespace bb {

QImage loadPicture(const QString& path, QSize targetSize) {
    QImageReader reader(path);
    reader.setAutoTransform(false); // the header probe's sizes are the stored ones
    // The content decides, not the name: a metafile or a JPEG under another name still shows.
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    if (targetSize.isValid() && !targetSize.isEmpty() && full.isValid() && full != targetSize) {
        // A decoder that can decode at the asked size does it: libjpeg skips the detail it
        // would throw away, a metafile is drawn at that size without loss. The others decode
        // whole and are scaled once, smoothly.
        if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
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
    return reader.read();
}

QSize pictureSize(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

} // namespace bb
