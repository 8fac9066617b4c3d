// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/pictureloader.h"

#include "imaging/photocodecs.h"
#include "imaging/photoformats.h"

#include "platform/filereaders.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <mutex>

Q_LOGGING_CATEGORY(lcPictures, "bildbetrachter.pictures", QtWarningMsg)

namespace bb {

namespace {

// The decode running on this thread, for the message handler below.
struct DecodeScope {
    const std::atomic<bool>* stop = nullptr;
};
thread_local DecodeScope* t_decode = nullptr;

QtMessageHandler g_previousHandler = nullptr;

// The image decoders complain on stderr of data that ends early, which is just what a decode we
// stop on purpose looks like ("Corrupt JPEG data: premature end of data segment"): such a
// complaint is dropped. Of a file that is damaged for real it goes to our debug category.
void decodeMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's own decoders log as qt.gui.imageio, its plugins (TIFF, WebP) as qt.imageformats, and
    // some of libpng's complaints without a category.
    const char* c = context.category;
    const bool decoder =
        c && (qstrncmp(c, "qt.gui.imageio", 14) == 0 || qstrncmp(c, "qt.imageformats", 15) == 0 ||
              qstrcmp(c, "default") == 0);
    if (t_decode && decoder && type != QtFatalMsg) {
        if (t_decode->stop && t_decode->stop->load(std::memory_order_relaxed))
            return;
        qCDebug(lcPictures, "%s: %s", context.category, qPrintable(text));
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

void installDecodeMessages() {
    static std::once_flag once;
    std::call_once(once, [] { g_previousHandler = qInstallMessageHandler(decodeMessages); });
}

class ScopedDecode {
public:
    explicit ScopedDecode(const std::atomic<bool>* stop) : m_previous(t_decode) {
        installDecodeMessages();
        m_scope.stop = stop ? stop : (m_previous ? m_previous->stop : nullptr);
        t_decode = &m_scope;
    }
    ~ScopedDecode() { t_decode = m_previous; }
    ScopedDecode(const ScopedDecode&) = delete;
    ScopedDecode& operator=(const ScopedDecode&) = delete;

private:
    DecodeScope m_scope;
    DecodeScope* m_previous;
};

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
// `first` gets the first bytes read.
DecodeHeader readHeader(QIODevice* device, QByteArray& first) {
    QByteArray head = device->read(kFirstRead);
    first = head;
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

bool isTiff(const QByteArray& b) {
    return b.startsWith(QByteArrayLiteral("II*\0")) || b.startsWith(QByteArrayLiteral("MM\0*"));
}

bool isWebp(const QByteArray& b) {
    return b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP";
}

// The handler that decodes, by content; empty: the content decides among the rest (metafiles).
QByteArray formatFor(const DecodeHeader& header, const QByteArray& head, const QString& extension) {
    if (const char* format = qtFormat(header.format))
        return format;
    if (looksLikeHeifStill(head))
        return "heif";
    if (raw::looksLikeRaw(head))
        return "raw";
    if (isTiff(head))
        return isCameraRawExtension(extension) ? "raw" : "tiff";
    if (isWebp(head))
        return "webp";
    return {};
}

// Bytes a pixel of the formats whose headers Qt's plugins read: a TIFF of 16-bit samples is
// decoded at 8 bytes a pixel, libtiff's strips beside it.
double pluginBytesPerPixel(const QByteArray& format) {
    return format == "tiff" ? 8 : 4;
}

bool takesOrientation(const QByteArray& format) {
    return format == "jpeg" || format == "png" || format == "tiff" || format == "webp";
}

QImage decodeWith(QIODevice* device, QSize targetSize, qint64 budget, const PictureOptions& options,
                  int* orientationOut) {
    if (!device || !device->isReadable() || device->isSequential())
        return {};
    QByteArray head;
    const DecodeHeader header = readHeader(device, head);
    const QByteArray format = formatFor(header, head, options.extension);

    int orientation = 1;
    if (options.upright && takesOrientation(format))
        orientation = header.format == PictureFormat::Jpeg || isTiff(head)
                          ? exifOrientation(head)
                          : exifOrientation(device);
    if (orientationOut)
        *orientationOut = orientation;
    // Decoded as stored, at the size that shows upright once turned.
    const QSize target = uprightSize(targetSize, orientation);

    QImageReader reader;
    reader.setDevice(device);
    reader.setAutoTransform(false); // turned here, by the orientation read above
    if (!format.isEmpty()) {
        // The decoder whose cost was worked out is the one that decodes. Only its plugin is
        // loaded: detection would load every image plugin there is (TIFF, WebP, SVG, MNG with
        // their libraries) just to hear that only this one reads the format.
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
        reader.setAutoDetectImageFormat(false);
    } else {
        // The content decides, not the name: a metafile under another name still shows.
        reader.setDecideFormatFromContent(true);
    }
    // Qt's own check on the decoded picture, at the same budget (its default is 256 MB); our
    // plugins check their decoders' memory against it too.
    reader.setAllocationLimit(int(std::max<qint64>(1, budget / (1024 * 1024))));

    const bool scaled = target.isValid() && !target.isEmpty();
    // Handlers that make the asked size themselves: a drawing is drawn at it, HEIF and RAW pick
    // their way to it (a RAW file's preview, for one).
    const bool scalesItself = header.format == PictureFormat::Unknown &&
                              (format.isEmpty() || format == "heif" || format == "raw");
    if (format != "heif" && format != "raw") {
        DecodeHeader cost = header;
        if (header.format == PictureFormat::Unknown) {
            // A format we do not read ourselves: its handler's size, and a handler that draws
            // at the asked size needs no picture at full size.
            const QSize size = reader.size();
            cost.sizeKnown = size.isValid();
            cost.width = size.width();
            cost.height = size.height();
            if (scaled && scalesItself && reader.supportsOption(QImageIOHandler::ScaledSize)) {
                cost.width = target.width();
                cost.height = target.height();
            } else if (!format.isEmpty()) {
                // An Unknown format is weighed at 4 bytes a pixel: widened by the plugin's own.
                cost.width = qint64(std::ceil(cost.width * pluginBytesPerPixel(format) / 4));
            }
        }
        if (!decodeAllowed(cost, target, budget))
            return {};
    } // the HEIF and RAW handlers weigh their own decodes against the allocation limit

    QImage image;
    const QSize full = reader.size();
    if (scaled && full.isValid() && full != target) {
        // Below half the size libjpeg decodes at 1/2, 1/4 or 1/8 itself; above it a full decode
        // and one smooth scale are faster (1600 x 1200 into 1030 x 772: 14 against 20 ms) and
        // look the same. The others decode whole and are scaled once, smoothly.
        const bool belowHalf =
            target.width() * 2 <= full.width() && target.height() * 2 <= full.height();
        if (reader.supportsOption(QImageIOHandler::ScaledSize) && (scalesItself || belowHalf)) {
            reader.setScaledSize(target);
            image = reader.read();
            if (!image.isNull() && image.size() != target)
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            image = reader.read();
            if (!image.isNull())
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    } else {
        image = reader.read();
    }
    if (image.isNull())
        return image;
    return turnedUpright(image, orientation);
}

} // namespace

QImage decodePicture(QIODevice* device, QSize targetSize, qint64 budget,
                     const PictureOptions& options) {
    const ScopedDecode scope(nullptr);
    return decodeWith(device, targetSize, budget, options, nullptr);
}

static PictureOptions withExtension(const QString& path, const PictureOptions& options) {
    PictureOptions o = options;
    if (o.extension.isEmpty())
        o.extension = QFileInfo(path).suffix();
    return o;
}

QImage loadPicture(const QString& path, QSize targetSize, const PictureOptions& options) {
    QFile file;
    if (!openOrdinaryFile(path, file))
        return {};
    return decodePicture(&file, targetSize, kDecodeBudgetBytes, withExtension(path, options));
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

QImage loadPicture(const QString& path, QSize targetSize, const std::atomic<bool>& stop,
                   const PictureOptions& options) {
    QFile file;
    if (stop || !openOrdinaryFile(path, file))
        return {};
    StoppableDevice device(&file, stop);
    const ScopedDecode scope(&stop);
    QImage image =
        decodeWith(&device, targetSize, kDecodeBudgetBytes, withExtension(path, options), nullptr);
    return stop ? QImage() : image;
}

PictureFacts pictureFacts(const QString& path, const PictureOptions& options) {
    PictureFacts facts;
    QFile file;
    if (!openOrdinaryFile(path, file))
        return facts;
    const PictureOptions o = withExtension(path, options);
    const QByteArray head = file.peek(64 * 1024);
    const QByteArray format = formatFor(readDecodeHeader(head), head, o.extension);
    if (format == "heif" || format == "raw") {
        file.close();
        facts.stored = photoProbeSize(path);
        return facts;
    }
    {
        QImageReader reader(&file, format);
        reader.setAutoTransform(false);
        reader.setDecideFormatFromContent(format.isEmpty());
        facts.stored = reader.size();
    }
    if (o.upright && takesOrientation(format) && file.seek(0))
        facts.orientation = exifOrientation(&file);
    return facts;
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
