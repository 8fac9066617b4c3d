// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/orientation.h"

#include <QBuffer>
#include <QIODevice>
#include <QTransform>

#include <libexif/exif-data.h>

#include <memory>

namespace bb {

namespace {

quint32 be32(const char* p) {
    return quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8 |
           quint32(quint8(p[3]));
}

quint32 le32(const char* p) {
    return quint32(quint8(p[3])) << 24 | quint32(quint8(p[2])) << 16 | quint32(quint8(p[1])) << 8 |
           quint32(quint8(p[0]));
}

// The orientation tag of an EXIF block: "Exif\0\0" and a TIFF header, or a JPEG's markers.
int orientationOf(const QByteArray& block) {
    if (block.size() < 8)
        return 1;
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), &exif_data_unref);
    if (!data)
        return 1;
    // Only the first directory matters; the maker notes are not worth the time.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        unsigned(block.size()));
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

QByteArray withExifHeader(const QByteArray& tiff) {
    if (tiff.startsWith(QByteArrayLiteral("Exif\0\0")))
        return tiff;
    return QByteArrayLiteral("Exif\0\0") + tiff;
}

bool isTiff(const QByteArray& b) {
    return b.startsWith(QByteArrayLiteral("II*\0")) || b.startsWith(QByteArrayLiteral("MM\0*"));
}

bool isPng(const QByteArray& b) {
    return b.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

bool isWebp(const QByteArray& b) {
    return b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP";
}

// Walks chunks from `pos`: a length and a type of four bytes each (PNG: length first,
// big-endian, the data followed by a CRC; RIFF: type first, length little-endian, the data padded
// to an even length). Returns the data of the first chunk of type `want`, reading no more than
// kMaxOrientationBytes; stops at `stop` (a PNG's end). A PNG's EXIF kept as text by
// ImageMagick counts as its eXIf chunk.
QByteArray findChunk(QIODevice* device, qint64 pos, bool png, const char* want, const char* stop) {
    const qint64 size = device->size();
    qint64 budget = kMaxOrientationBytes;
    for (int chunks = 0; chunks < 4096 && pos + 8 <= size && budget > 0; ++chunks) {
        if (!device->seek(pos))
            return {};
        char head[8];
        if (device->read(head, 8) != 8)
            return {};
        budget -= 8;
        const char* type = png ? head + 4 : head;
        const qint64 len = png ? be32(head) : le32(head + 4);
        if (qstrncmp(type, want, 4) == 0) {
            if (len > budget || pos + 8 + len > size)
                return {};
            return device->read(len);
        }
        if (png && (qstrncmp(type, "tEXt", 4) == 0 || qstrncmp(type, "zTXt", 4) == 0) &&
            len <= budget && pos + 8 + len <= size) {
            // ImageMagick keeps a PNG's EXIF as text: "Raw profile type exif", in hexadecimal.
            static const QByteArray kKey = QByteArrayLiteral("Raw profile type exif\0");
            if (device->peek(kKey.size()) == kKey) {
                const QByteArray data = device->read(len).mid(kKey.size());
                QByteArray text = data;
                if (type[0] == 'z') {
                    // A compression method byte, then a zlib stream; qUncompress wants the
                    // expected length first.
                    const QByteArray sized = QByteArray("\0\4\0\0", 4) + data.mid(1);
                    text = qUncompress(sized).left(int(4 * kMaxOrientationBytes));
                }
                // "\nexif\n   <length>\n<hex digits in lines>"
                const QList<QByteArray> lines = text.trimmed().split('\n');
                if (lines.size() >= 3 && lines[0].trimmed() == "exif") {
                    bool ok = false;
                    const qint64 n = lines[1].trimmed().toLongLong(&ok);
                    if (ok && n > 0 && n <= kMaxOrientationBytes)
                        return QByteArray::fromHex(
                                   text.mid(text.indexOf(lines[1]) + lines[1].size()))
                            .left(int(n));
                }
            }
        }
        if (stop && qstrncmp(type, stop, 4) == 0)
            return {};
        pos += png ? 12 + len : 8 + len + (len & 1);
    }
    return {};
}

// The orientation of a PNG or WebP on `device`, from its EXIF chunk.
int chunkOrientation(QIODevice* device, bool png) {
    const QByteArray block = png ? findChunk(device, 8, true, "eXIf", "IEND")
                                 : findChunk(device, 12, false, "EXIF", nullptr);
    return orientationOf(withExifHeader(block));
}

// A JPEG's EXIF segment, as far as `head` holds it: the header probe reads 20 KB, and a camera's
// EXIF with its thumbnail is often longer. The orientation sits in the first directory, at its
// start, which libexif reads from a cut block too (but not from a JPEG whose segment is cut).
QByteArray jpegExif(const QByteArray& b) {
    qsizetype p = 2;
    while (p + 4 <= b.size() && quint8(b[p]) == 0xFF) {
        const quint8 m = quint8(b[p + 1]);
        if (m == 0xFF) {
            ++p; // fill byte
            continue;
        }
        if (m == 0xDA || (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC))
            break; // the frame or the scan: no EXIF after these
        const qsizetype len = qsizetype(quint8(b[p + 2])) << 8 | quint8(b[p + 3]);
        if (len < 2)
            break;
        if (m == 0xE1 && b.mid(p + 4, 6) == QByteArrayLiteral("Exif\0\0"))
            return b.mid(p + 4, len - 2);
        p += 2 + len;
    }
    return {};
}

} // namespace

int exifOrientation(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8"))
        return orientationOf(jpegExif(head));
    if (isTiff(head))
        return orientationOf(withExifHeader(head));
    if (isPng(head) || isWebp(head)) {
        QByteArray copy = head;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return chunkOrientation(&buffer, isPng(head));
    }
    return 1;
}

int exifOrientation(QIODevice* device) {
    if (!device || device->isSequential() || !device->seek(0))
        return 1;
    const QByteArray head = device->read(64 * 1024);
    int orientation = 1;
    if (head.startsWith("\xFF\xD8") || isTiff(head))
        orientation = exifOrientation(head);
    else if (isPng(head) || isWebp(head))
        orientation = chunkOrientation(device, isPng(head));
    device->seek(0);
    return orientation;
}

QImage turnedUpright(const QImage& image, int orientation) {
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5: // mirrored across the main diagonal
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7: // mirrored across the other diagonal
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

} // namespace bb
