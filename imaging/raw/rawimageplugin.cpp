// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/raw/rawimageplugin.h"

#include "imaging/orientation.h"
#include "platform/filereaders.h"
#include "platform/files/namebytes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QVariant>

#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace bb::raw {

namespace {

const QByteArray kFormat = QByteArrayLiteral("raw");

// A RAW file larger than this is no photo: the largest cameras write about 200 MB.
constexpr qint64 kMaxRawFileBytes = 512LL * 1024 * 1024;

// LibRaw reports damaged data on stderr unless told otherwise; a picture that cannot be shown
// says so in the window.
// A read past the file's end or into damaged data: set, the decode counts as failed.
void quietData(void* data, const char*, const int) {
    if (data)
        *static_cast<bool*>(data) = true;
}
void quietMemory(void*, const char*, const char*) {}

// The file being read: a decode nobody wants any more stops at LibRaw's next progress step,
// where the device (which fails every read once stopped) is asked for a byte.
int progress(void* data, LibRaw_progress, int, int) {
    auto* device = static_cast<QIODevice*>(data);
    if (!device)
        return 0;
    char c;
    return device->peek(&c, 1) < 0 ? 1 : 0;
}

std::unique_ptr<LibRaw> newLibRaw(QIODevice* device = nullptr, bool* damaged = nullptr) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    raw->set_dataerror_handler(quietData, damaged);
    raw->set_memerror_handler(quietMemory, nullptr);
    raw->set_progress_handler(progress, device);
    return raw;
}

RawFacts factsOf(LibRaw& raw, qint64 fileBytes) {
    RawFacts f;
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    if (s.width == 0 || s.height == 0 || raw.imgdata.idata.colors < 1)
        return f;
    double w = s.width, h = s.height;
    // As dcraw stretches non-square pixels.
    if (s.pixel_aspect > 0 && s.pixel_aspect < 1)
        h = std::floor(h / s.pixel_aspect + 0.5);
    else if (s.pixel_aspect > 1)
        w = std::floor(w * s.pixel_aspect + 0.5);
    f.flip = s.flip;
    f.size = QSize(int(w), int(h));
    if (f.flip & 4)
        f.size.transpose();
    f.sensor = QSize(s.raw_width, s.raw_height);
    // Sensor data is at least a bit a sample, lossy compressed ones included: a file far smaller
    // holds metadata only (cameras' sample files with the image data cut out), and LibRaw would
    // "decode" the missing data as a blank picture.
    f.hasData = fileBytes >= qint64(s.raw_width) * s.raw_height / 8;
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    if (t.twidth > 0 && t.theight > 0 && t.tlength > 0)
        f.preview = QSize(t.twidth, t.theight);
    f.readable = true;
    return f;
}

// LibRaw's flip as EXIF orientation, for the preview, which is stored as the sensor is.
int orientationOfFlip(int flip) {
    switch (flip) {
    case 3:
        return 3;
    case 5:
        return 8;
    case 6:
        return 6;
    default:
        return 1;
    }
}

qint64 budgetBytes() {
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

// LibRaw reads through the device itself, a window of it at a time: a shown preview then costs
// the few parts LibRaw needs, not a copy of the whole RAW file. (Not mapped: a file cut short by
// another program would end us with SIGBUS.) Reads as LibRaw's own buffer stream does.
class DeviceStream : public LibRaw_abstract_datastream {
public:
    explicit DeviceStream(QIODevice* device) : m_device(device), m_size(device->size()) {}
    int valid() override { return m_device != nullptr; }
    int read(void* ptr, size_t size, size_t count) override {
        if (size == 0 || count == 0)
            return 0;
        const qint64 want = qint64(std::min<quint64>(quint64(size) * count, quint64(m_size)));
        qint64 done = 0;
        auto* out = static_cast<char*>(ptr);
        while (done < want && m_pos < m_size) {
            if (!fill())
                break;
            const qint64 n = std::min(want - done, m_windowAt + m_window.size() - m_pos);
            std::memcpy(out + done, m_window.constData() + (m_pos - m_windowAt), size_t(n));
            done += n;
            m_pos += n;
        }
        return int(done / qint64(size));
    }
    int seek(INT64 o, int whence) override {
        qint64 to = whence == SEEK_SET ? o : whence == SEEK_CUR ? m_pos + o : m_size + o;
        m_pos = std::clamp<qint64>(to, 0, m_size);
        return 0;
    }
    INT64 tell() override { return m_pos; }
    INT64 size() override { return m_size; }
    int get_char() override {
        if (m_pos >= m_size || !fill())
            return -1;
        return quint8(m_window[qsizetype(m_pos++ - m_windowAt)]);
    }
    char* gets(char* s, int sz) override {
        if (sz < 1 || m_pos >= m_size)
            return nullptr;
        int i = 0;
        while (i < sz - 1) {
            const int c = get_char();
            if (c < 0)
                break;
            s[i++] = char(c);
            if (c == '\n')
                break;
        }
        s[i] = '\0';
        return i > 0 ? s : nullptr;
    }
    int scanf_one(const char* fmt, void* val) override {
        // One number, as the buffer stream reads it: at most 24 characters up to a separator.
        char text[25];
        int i = 0;
        while (i < 24) {
            const int c = get_char();
            if (c < 0)
                break;
            if ((c == ' ' || c == '\t' || c == '\n' || c == '\0') && i > 0)
                break;
            if (c != ' ' && c != '\t' && c != '\n')
                text[i++] = char(c);
        }
        text[i] = '\0';
        return i > 0 ? std::sscanf(text, fmt, val) : 0;
    }
    int eof() override { return m_pos >= m_size; }
    void* make_jas_stream() override { return nullptr; }

private:
    // The window holds m_pos; false when the device cannot be read (stopped, or gone).
    bool fill() {
        if (m_pos >= m_windowAt && m_pos < m_windowAt + m_window.size())
            return true;
        constexpr qint64 kWindow = 64 * 1024;
        if (!m_device->seek(m_pos))
            return false;
        m_window = m_device->read(std::min(kWindow, m_size - m_pos));
        m_windowAt = m_pos;
        return !m_window.isEmpty();
    }

    QIODevice* m_device;
    qint64 m_size;
    qint64 m_pos = 0;
    QByteArray m_window;
    qint64 m_windowAt = 0;
};

bool isCr3(const QByteArray& head) {
    return head.size() >= 12 && head.mid(4, 4) == "ftyp" && head.mid(8, 4) == "crx ";
}

// LibRaw 0.20 walks a CR3 file's boxes without checking their sizes against their container: a
// box of 2 to 7 bytes, or one reaching past its container, sends it over the whole 64-bit range
// (found by fuzzing: a 12 KB file that never finished). The boxes it descends into are walked
// here first, by its own rules of which boxes hold others and where their contents begin; a
// file it could not walk to its end in finite steps is refused.
struct Cr3Walk {
    QIODevice* device;
    int boxes = 0;
};

bool cr3Sound(Cr3Walk& w, qint64 from, qint64 to, const QByteArray& path) {
    static const char* const kContainers[] = {
        "dinf", "edts", "fiin", "ipro", "iprp", "mdia", "meco", "mere", "mfra",
        "minf", "moof", "moov", "mvex", "paen", "schi", "sinf", "skip", "stbl",
        "stsd", "strk", "tapt", "traf", "trak", "CCTP", "CRAW"};
    if (path.size() / 4 > 31)
        return true; // LibRaw stops there itself
    for (qint64 at = from; at + 8 <= to;) {
        if (++w.boxes > 100000 || !w.device->seek(at))
            return false;
        const QByteArray h = w.device->read(32);
        if (h.size() < 8)
            return false;
        quint64 size =
            quint64(quint8(h[0])) << 24 | quint8(h[1]) << 16 | quint8(h[2]) << 8 | quint8(h[3]);
        const QByteArray name = h.mid(4, 4);
        qint64 content = at + 8;
        if (size == 0) {
            if (!path.isEmpty())
                return true; // LibRaw gives up on this, with an error
            size = quint64(to - at);
        } else if (size == 1) {
            if (h.size() < 16)
                return false;
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | quint8(h[i]);
            content = at + 16;
        }
        if (size < quint64(content - at) || size > quint64(to - at))
            return false;
        const qint64 end = at + qint64(size);
        const QByteArray inner = path + name;
        bool container = std::any_of(std::begin(kContainers), std::end(kContainers),
                                     [&](const char* c) { return name == c; });
        qint64 header = 0;
        if (inner == "moovuuid") {
            static const QByteArray kCanon =
                QByteArray::fromHex("85c0b687820f11e08111f4ce462b6a48");
            container = h.mid(8, 16) == kCanon;
            header = 16;
        } else if (inner == "moovuuidCCTP") {
            header = 12;
        } else if (inner == "moovtrakmdiaminfstblstsd") {
            header = 8;
            container = h.size() >= 28 && h.mid(24, 4) == "CRAW";
        } else if (inner == "moovtrakmdiaminfstblstsdCRAW") {
            header = 82;
        }
        if (container && (content + header > end || !cr3Sound(w, content + header, end, inner)))
            return false;
        at = end;
    }
    return true;
}

bool cr3Sound(QIODevice* device) {
    Cr3Walk w{device};
    const qint64 at = device->pos();
    const bool sound = cr3Sound(w, at, device->size(), QByteArray());
    device->seek(at);
    return sound;
}

} // namespace

RawFacts rawFacts(const QString& path) {
    QFile file;
    if (!openOrdinaryFile(path, file) || (isCr3(file.peek(16)) && !cr3Sound(&file)))
        return {};
    file.close();
    const std::unique_ptr<LibRaw> raw = newLibRaw();
    if (raw->open_file(nameToBytes(path).constData()) != LIBRAW_SUCCESS)
        return {};
    return factsOf(*raw, QFileInfo(path).size());
}

RawFacts rawFacts(const QByteArray& file) {
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (isCr3(file) && !cr3Sound(&buffer))
        return {};
    const std::unique_ptr<LibRaw> raw = newLibRaw();
    if (file.isEmpty() || raw->open_buffer(const_cast<char*>(file.constData()),
                                           size_t(file.size())) != LIBRAW_SUCCESS)
        return {};
    return factsOf(*raw, file.size());
}

qint64 rawDecodeCost(const RawFacts& f, QSize target, qint64 fileBytes) {
    const bool scaled = target.isValid() && !target.isEmpty();
    const QSize shown = scaled ? target : f.size;
    double cost = double(fileBytes);
    const QSize preview = uprightSize(f.preview, orientationOfFlip(f.flip));
    if (preview.isValid() && preview.width() >= shown.width() &&
        preview.height() >= shown.height()) {
        // The preview, a JPEG or a bitmap, decoded whole and turned.
        cost += double(preview.width()) * preview.height() * 8;
    } else {
        // The sensor's samples, the half-size image of four 16-bit channels, its 8-bit copy
        // and ours.
        const double sensor = double(f.sensor.width()) * f.sensor.height();
        cost += sensor * 2 + sensor / 4 * (8 + 3 + 4) + double(f.size.width()) * f.size.height();
    }
    if (scaled)
        cost += double(target.width()) * target.height() * 4;
    return cost > 9.0e18 ? qint64(9.0e18) : qint64(cost);
}

bool RawHandler::canRead(QIODevice* device) {
    return device && looksLikeRaw(device->peek(32));
}

bool RawHandler::canRead() const {
    if (!device() || !device()->isReadable())
        return false;
    // Asked for by name ("raw"): a TIFF-based RAW file is only known by LibRaw.
    if (!canRead(device()) && format() != kFormat)
        return false;
    setFormat(kFormat);
    return true;
}

bool RawHandler::load() const {
    if (m_loaded)
        return m_facts.readable;
    m_loaded = true;
    QIODevice* d = device();
    if (!d || d->isSequential() || d->size() - d->pos() > kMaxRawFileBytes)
        return false;
    if (isCr3(d->peek(16)) && !cr3Sound(d))
        return false;
    const qint64 at = d->pos();
    m_fileBytes = d->size() - at;
    // One LibRaw for the size and the decode: it is large, and reading the file's structure twice
    // would cost a preview's decode again.
    m_raw = newLibRaw(d, &m_damaged);
    bool opened = false;
    if (at == 0) {
        m_stream = std::make_unique<DeviceStream>(d);
        opened = m_raw->open_datastream(m_stream.get()) == LIBRAW_SUCCESS;
    } else {
        m_file = d->read(m_fileBytes);
        opened = !m_file.isEmpty() && m_raw->open_buffer(const_cast<char*>(m_file.constData()),
                                                         size_t(m_file.size())) == LIBRAW_SUCCESS;
    }
    if (opened)
        m_facts = factsOf(*m_raw, m_fileBytes);
    if (!m_facts.readable) {
        m_file.clear();
        m_raw.reset();
        m_stream.reset();
    }
    return m_facts.readable;
}

RawHandler::RawHandler() = default;
RawHandler::~RawHandler() = default;

bool RawHandler::read(QImage* image) {
    if (!load() || !m_facts.hasData)
        return false;
    const bool scaled = m_scaledSize.isValid() && !m_scaledSize.isEmpty();
    const QSize shown = scaled ? m_scaledSize : m_facts.size;
    if (rawDecodeCost(m_facts, m_scaledSize, m_file.size()) > budgetBytes())
        return false;
    LibRaw* raw = m_raw.get();
    const bool& damaged = m_damaged;
    raw->imgdata.params.max_raw_memory_mb = unsigned(std::max<qint64>(1, budgetBytes() >> 20));

    QImage picture;
    const int orientation = orientationOfFlip(m_facts.flip);
    const QSize preview = uprightSize(m_facts.preview, orientation);
    // Only a JPEG preview: LibRaw 0.20 writes past its buffer unpacking some bitmap previews of
    // damaged files (found by fuzzing), and the cameras that store bitmaps store small ones.
    if (preview.isValid() && preview.width() >= shown.width() &&
        preview.height() >= shown.height() && raw->is_jpeg_thumb() && raw->thumbOK() &&
        raw->unpack_thumb() == LIBRAW_SUCCESS) {
        const libraw_thumbnail_t& t = raw->imgdata.thumbnail;
        if (t.tformat == LIBRAW_THUMBNAIL_JPEG && t.thumb && t.tlength > 0) {
            QByteArray jpeg = QByteArray::fromRawData(t.thumb, int(t.tlength));
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoTransform(false); // turned by the RAW's flip, not the preview's EXIF
            const QSize stored = uprightSize(shown, orientation);
            if (scaled && stored.width() * 2 <= t.twidth && stored.height() * 2 <= t.theight)
                reader.setScaledSize(stored);
            picture = turnedUpright(reader.read(), orientation);
        }
    }
    if (picture.isNull()) {
        raw->imgdata.params.half_size = 1;
        raw->imgdata.params.use_camera_wb = 1;
        raw->imgdata.params.output_bps = 8;
        if (raw->unpack() != LIBRAW_SUCCESS || damaged || raw->dcraw_process() != LIBRAW_SUCCESS)
            return false;
        int error = 0;
        libraw_processed_image_t* out = raw->dcraw_make_mem_image(&error);
        if (!out)
            return false;
        if (out->type == LIBRAW_IMAGE_BITMAP && out->colors == 3 && out->bits == 8 &&
            out->width > 0 && out->height > 0 &&
            qint64(out->data_size) >= qint64(out->width) * out->height * 3) {
            picture =
                QImage(out->data, out->width, out->height, out->width * 3, QImage::Format_RGB888)
                    .convertToFormat(QImage::Format_RGB32);
        }
        LibRaw::dcraw_clear_mem(out);
    }
    if (picture.isNull())
        return false;
    // A half-size decode and a preview both fall short of the picture's own size.
    if (picture.size() != shown)
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = picture;
    return true;
}

QVariant RawHandler::option(ImageOption option) const {
    if (option == Size)
        return load() ? QVariant(m_facts.size) : QVariant();
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void RawHandler::setOption(ImageOption option, const QVariant& value) {
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool RawHandler::supportsOption(ImageOption option) const {
    return option == Size || option == ScaledSize;
}

} // namespace bb::raw
