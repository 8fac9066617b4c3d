// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace bb {

// How many bytes from the start of a JPEG file hold its EXIF block: the APP1 segment is at most
// 64 KiB and follows at most a JFIF segment.
inline constexpr int kExifHeadBytes = 70 * 1024;

// The capture time of a JPEG file as Zeitstempeltext ("DD.MM.YYYY hh:mm:ss"), from the first
// bytes of the file: EXIF DateTimeOriginal, else DateTimeDigitized; "" when it has neither or
// they are no valid dates. A block cut short by `head` still gives the tags that lie within it.
QString exifCaptureTime(const QByteArray& head);

} // namespace bb
