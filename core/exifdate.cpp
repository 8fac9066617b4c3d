// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exifdate.h"

#include <QDateTime>

#include <libexif/exif-data.h>

#include <memory>

namespace bb {

namespace {

QString timeOf(ExifData* data, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], tag);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
        return QString();
    // "YYYY:MM:DD HH:MM:SS"; cameras without a set clock write blanks or zeros.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(entry->data), 19);
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!t.isValid())
        return QString();
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

QString exifCaptureTime(const QByteArray& head) {
    if (head.size() < 4)
        return QString();
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(head.constData()),
                                unsigned(head.size())),
        &exif_data_unref);
    if (!data)
        return QString();
    const QString original = timeOf(data.get(), EXIF_TAG_DATE_TIME_ORIGINAL);
    // A camera or program that wrote no original time may still have written when the picture
    // was digitized (exiftool's CreateDate).
    return original.isEmpty() ? timeOf(data.get(), EXIF_TAG_DATE_TIME_DIGITIZED) : original;
}

} // namespace bb
