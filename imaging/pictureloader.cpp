#include "imaging/pictureloader.h"

#include "platform/filereaders.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace bb {

namespace {

// How far into a file the header may lie: a JPEG's frame after its metadata segments (64 KiB
// each at most). A file whose header is not found within this is not decoded.
constexpr qint64 kMaxHeaderBytes = 16LL * 1024 * 1024;
constexpr qint64 kFirstRead = 64 * 1024;

// libpng allocates each chunk at the length its header states before reading it: a 300-byte
// file can ask for gigabytes. Every chunk must fit in the file. `at`: where the PNG begins.
bool pngChunksFit(QIODevice* device, qint64 at) {
    const qint64 size = device->size();
    qint64 pos = at + 8;
    while (pos + 8 <= size) {
        if (!device->seek(pos))
            return false;
        const QByteArray head = device->read(8);
        if (head.size() < 8)
            break;
        const qint64 length = qint64(quint8(head[0])) << 24 | quint8(head[1]) << 16 |
                              quint8(head[2]) << 8 | quint8(head[3]);
        if (pos + 12 + length > size)
            return false;
        if (head.mid(4, 4) == "IEND")
            break;
        pos += 12 + length;
    }
    return true;
}

// Reads on from the device's start until the header is settled; leaves the device at its start.
DecodeHeader readHeader(QIODevice* device) {
    QByteArray head = device->read(kFirstRead);
    DecodeHeader h = readDecodeHeader(head);
    while (!h.complete && h.bytesNeeded > head.size() && h.bytesNeeded <= kMaxHeaderBytes) {
        const qint64 want = std::min(kMaxHeaderBytes, std::max(h.bytesNeeded, 2 * head.size()));
        const QByteArray more = device->read(want - head.size());
        if (more.isEmpty())
            break; // the file ends inside its header: decide from what was found
        head += more;
        h = readDecodeHeader(head);
    }
    if (h.format == PictureFormat::Jpeg && h.wholeImageBuffer) {
        // Each scan is a pass over every coefficient: count them all, a chunk at a time.
        JpegScanCounter counter;
        counter.feed(head.constData(), head.size());
        char chunk[64 * 1024];
        for (qint64 n; (n = device->read(chunk, sizeof chunk)) > 0;)
            counter.feed(chunk, n);
        h.scans = counter.scans();
    }
    if (h.sizeKnown && h.pngAt >= 0 && !pngChunksFit(device, h.pngAt))
        h.sizeKnown = false; // refused: the decoder would allocate what the chunk claims
    device->seek(0);
    return h;
}

const char* qtFormat(PictureFormat f) {
    switch (f) {
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Ico:
        return "ico";
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Unknown:
        break;
    }
    return nullptr;
}

} // namespace

QImage decodePicture(QIODevice* device, QSize targetSize, qint64 budget) {
    if (!device || !device->isReadable() || device->isSequential())
        return {};
    const DecodeHeader header = readHeader(device);

    QImageReader reader;
    reader.setDevice(device);
    reader.setAutoTransform(false); // the header probe's sizes are the stored ones
    if (const char* format = qtFormat(header.format)) {
        // The decoder whose cost was worked out is the one that decodes.
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
    } else {
        // The content decides, not the name: a metafile under another name still shows.
        reader.setDecideFormatFromContent(true);
    }
    // Qt's own check on the decoded picture, at the same budget (its default is 256 MB).
    reader.setAllocationLimit(int(std::max<qint64>(1, budget / (1024 * 1024))));

    const bool scaled = targetSize.isValid() && !targetSize.isEmpty();
    DecodeHeader cost = header;
    if (header.format == PictureFormat::Unknown) {
        // A format we do not read ourselves (the metafile plugin): its handler's size, and a
        // handler that draws at the asked size needs no picture at full size.
        const QSize size = reader.size();
        cost.sizeKnown = size.isValid();
        cost.width = size.width();
        cost.height = size.height();
        if (scaled && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            cost.width = targetSize.width();
            cost.height = targetSize.height();
        }
    }
    if (!decodeAllowed(cost, targetSize, budget))
        return {};

    const QSize full = reader.size();
    if (scaled && full.isValid() && full != targetSize) {
        // Below half the size libjpeg decodes at 1/2, 1/4 or 1/8 itself; above it a full decode
        // and one smooth scale are faster (1600 x 1200 into 1030 x 772: 14 against 20 ms) and
        // look the same. A drawing (the metafile plugin's format) is drawn at any asked size
        // without loss. The others decode whole and are scaled once, smoothly.
        const bool drawing = header.format == PictureFormat::Unknown;
        const bool belowHalf =
            targetSize.width() * 2 <= full.width() && targetSize.height() * 2 <= full.height();
        if (reader.supportsOption(QImageIOHandler::ScaledSize) && (drawing || belowHalf)) {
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

QImage loadPicture(const QString& path, QSize targetSize) {
    QFile file;
    if (!openOrdinaryFile(path, file))
        return {};
    return decodePicture(&file, targetSize);
}

namespace {

// Reads through to the file until told to stop; then every read fails, which ends any decoder.
class StoppableDevice : public QIODevice {
public:
    StoppableDevice(QIODevice* inner, const std::atomic<bool>& stop)
        : m_inner(inner), m_stop(stop) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_inner->isSequential(); }
    qint64 size() const override { return m_inner->size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_inner->seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_stop.load(std::memory_order_relaxed))
            return -1;
        return m_inner->read(data, maxSize);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* m_inner;
    const std::atomic<bool>& m_stop;
};

} // namespace

QImage loadPicture(const QString& path, QSize targetSize, const std::atomic<bool>& stop) {
    QFile file;
    if (stop || !openOrdinaryFile(path, file))
        return {};
    StoppableDevice device(&file, stop);
    QImage image = decodePicture(&device, targetSize);
    return stop ? QImage() : image;
}

QSize pictureSize(const QString& path) {
    QFile file;
    if (!openOrdinaryFile(path, file))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

} // namespace bb
