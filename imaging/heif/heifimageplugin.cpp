// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/heif/heifimageplugin.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QVariant>
#include <QVector>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace bb::heif {

namespace {

const QByteArray kFormat = QByteArrayLiteral("heif");

// Sides beyond this are refused by libheif itself, before our budget is asked.
constexpr int kMaxSide = 65535;

void initOnce() {
    static const bool done = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)done;
}

// libheif reads the file through the device, seeking past the image data until it decodes.
struct DeviceReader {
    QIODevice* device;
    qint64 start;
};

int64_t readerPosition(void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    return r->device->pos() - r->start;
}

int readerRead(void* data, size_t size, void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    return r->device->read(static_cast<char*>(data), qint64(size)) == qint64(size) ? 0 : 1;
}

int readerSeek(int64_t position, void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    return r->device->seek(r->start + position) ? 0 : 1;
}

heif_reader_grow_status readerWait(int64_t target, void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    return r->start + target <= r->device->size() ? heif_reader_grow_status_size_reached
                                                  : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kReader = {1, readerPosition, readerRead, readerSeek, readerWait};

using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Handle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

// The file's container, read; its primary image's handle, or null.
struct Opened {
    Context context{nullptr, heif_context_free};
    Handle handle{nullptr, heif_image_handle_release};
    DeviceReader reader{nullptr, 0};
};

bool open(QIODevice* device, Opened& o) {
    if (!device || device->isSequential() || !looksLikeHeif(device->peek(64)))
        return false;
    initOnce();
    o.reader = {device, device->pos()};
    o.context.reset(heif_context_alloc());
    if (!o.context)
        return false;
    heif_context_set_maximum_image_size_limit(o.context.get(), kMaxSide);
    if (heif_context_read_from_reader(o.context.get(), &kReader, &o.reader, nullptr).code !=
        heif_error_Ok)
        return false;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(o.context.get(), &handle).code != heif_error_Ok ||
        !handle)
        return false;
    o.handle.reset(handle);
    return true;
}

quint32 be(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// The boxes inside `b` from `at` to `end`: type and the range of each box's contents.
struct Box {
    QByteArray type;
    qsizetype body = 0;
    qsizetype end = 0;
};

QVector<Box> boxes(const QByteArray& b, qsizetype at, qsizetype end) {
    QVector<Box> out;
    while (at + 8 <= end && out.size() < 4096) {
        qint64 size = be(b, at, 4);
        qsizetype head = 8;
        if (size == 1) {
            if (at + 16 > end)
                break;
            size = qint64(be(b, at + 8, 4)) << 32 | be(b, at + 12, 4);
            head = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < head || size > end - at)
            break;
        out.append({b.mid(at + 4, 4), at + head, qsizetype(at + size)});
        at += qsizetype(size);
    }
    return out;
}

// What the meta box says beyond libheif's answers: the primary item's quarter turns (irot),
// which libheif 1.15 applies to the decoded picture but to its stated size only when the file
// lists the rotation after the size (-1: none read); and the largest picture any item may make,
// each size property and each grid's and overlay's stated output (libheif 1.15 allocates them at
// the size their description states, whatever the size property says).
struct MetaFacts {
    int quarterTurns = -1;
    double largestPixels = 0;
};

quint64 beN(const QByteArray& b, qsizetype at, int bytes) {
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// One item's place in the file (construction 0) or in the meta box's idat (construction 1).
struct ItemPlace {
    quint32 item = 0;
    int construction = 0;
    quint64 offset = 0;
    quint64 length = 0;
};

QVector<ItemPlace> itemPlaces(const QByteArray& m, qsizetype at, qsizetype end) {
    QVector<ItemPlace> out;
    if (at + 8 > end)
        return out;
    // As libheif reads them: a field of any other width than 4 or 8 bytes is taken as absent
    // (read as 0, no bytes), so the items land where libheif finds them (found by fuzzing).
    const auto width = [](int n) { return n == 4 || n == 8 ? n : 0; };
    const int version = quint8(m[at]);
    const int offsetSize = width(quint8(m[at + 4]) >> 4);
    const int lengthSize = width(quint8(m[at + 4]) & 15);
    const int baseSize = width(quint8(m[at + 5]) >> 4);
    const int indexSize = version == 1 || version == 2 ? width(quint8(m[at + 5]) & 15) : 0;
    qsizetype p = at + 6;
    const int countBytes = version < 2 ? 2 : 4;
    if (p + countBytes > end)
        return out;
    const quint64 count = beN(m, p, countBytes);
    p += countBytes;
    for (quint64 i = 0; i < count && out.size() < 4096; ++i) {
        ItemPlace place;
        const int idBytes = version < 2 ? 2 : 4;
        if (p + idBytes + 4 > end)
            return out;
        place.item = quint32(beN(m, p, idBytes));
        p += idBytes;
        if (version >= 1) {
            place.construction = int(beN(m, p, 2) & 15);
            p += 2;
        }
        p += 2; // data reference
        if (p + baseSize + 2 > end)
            return out;
        const quint64 base = beN(m, p, baseSize);
        p += baseSize;
        const quint64 extents = beN(m, p, 2);
        p += 2;
        for (quint64 e = 0; e < extents; ++e) {
            if (p + indexSize + offsetSize + lengthSize > end)
                return out;
            p += indexSize;
            const quint64 offset = beN(m, p, offsetSize);
            p += offsetSize;
            const quint64 length = beN(m, p, lengthSize);
            p += lengthSize;
            if (e == 0) {
                place.offset = base + offset;
                place.length = length;
            }
        }
        out.append(place);
    }
    return out;
}

// The items of type `type` in the iinf box.
QVector<quint32> itemsOfType(const QByteArray& m, qsizetype at, qsizetype end, const char* type) {
    QVector<quint32> out;
    if (at + 6 > end)
        return out;
    const int countBytes = quint8(m[at]) == 0 ? 2 : 4;
    for (const Box& infe : boxes(m, at + 4 + countBytes, end)) {
        if (infe.type != "infe" || infe.body + 12 > infe.end)
            continue;
        const int version = quint8(m[infe.body]);
        if (version < 2)
            continue;
        const int idBytes = version == 2 ? 2 : 4;
        const qsizetype typeAt = infe.body + 4 + idBytes + 2;
        if (typeAt + 4 <= infe.end && m.mid(typeAt, 4) == type)
            out.append(quint32(beN(m, infe.body + 4, idBytes)));
    }
    return out;
}

MetaFacts readMeta(QIODevice* device, qint64 start) {
    constexpr qint64 kMaxMetaBytes = 4 * 1024 * 1024;
    MetaFacts facts;
    qint64 pos = start;
    QByteArray meta;
    for (int i = 0; i < 64 && meta.isEmpty(); ++i) {
        if (!device->seek(pos))
            return facts;
        const QByteArray h = device->read(16);
        if (h.size() < 8)
            return facts;
        qint64 size = be(h, 0, 4);
        if (size == 1 && h.size() == 16)
            size = qint64(be(h, 8, 4)) << 32 | be(h, 12, 4);
        if (size < 8)
            return facts;
        if (h.mid(4, 4) == "meta") {
            if (size > kMaxMetaBytes || !device->seek(pos))
                return facts;
            meta = device->read(size);
            if (meta.size() != size)
                return facts;
        }
        pos += size;
    }
    if (meta.isEmpty())
        return facts;

    quint32 primary = 0;
    QVector<Box> properties;
    qsizetype ipmaAt = -1, ipmaEnd = -1;
    Box idat, iloc, iinf;
    for (const Box& box : boxes(meta, 12, meta.size())) { // after the header, version, flags
        if (box.type == "pitm" && box.body + 6 <= box.end)
            primary = quint8(meta[box.body]) == 0 ? be(meta, box.body + 4, 2)
                      : box.body + 8 <= box.end   ? be(meta, box.body + 4, 4)
                                                  : 0;
        else if (box.type == "idat")
            idat = box;
        else if (box.type == "iloc")
            iloc = box;
        else if (box.type == "iinf")
            iinf = box;
        if (box.type != "iprp")
            continue;
        for (const Box& in : boxes(meta, box.body, box.end)) {
            if (in.type == "ipco")
                properties = boxes(meta, in.body, in.end);
            else if (in.type == "ipma")
                ipmaAt = in.body, ipmaEnd = in.end;
        }
    }
    for (const Box& prop : properties)
        if (prop.type == "ispe" && prop.body + 12 <= prop.end)
            facts.largestPixels = std::max(facts.largestPixels, double(be(meta, prop.body + 4, 4)) *
                                                                    be(meta, prop.body + 8, 4));
    const QVector<ItemPlace> places = itemPlaces(meta, iloc.body, iloc.end);
    double derived = 0;
    // A grid's description states its output size after four bytes, an overlay's after four more
    // bytes of fill colour: 16-bit sides, or 32-bit ones when the first flag is set.
    for (const char* kind : {"grid", "iovl"}) {
        const qsizetype sizeAt = qstrcmp(kind, "grid") == 0 ? 4 : 12;
        for (const quint32 item : itemsOfType(meta, iinf.body, iinf.end, kind)) {
            bool read = false;
            for (const ItemPlace& place : places) {
                if (place.item != item || place.length < 2)
                    continue;
                const qint64 want = qint64(std::min<quint64>(place.length, 32)); // the head only
                QByteArray d;
                if (place.construction == 1 && place.offset + want <= quint64(idat.end - idat.body))
                    d = meta.mid(idat.body + qsizetype(place.offset), qsizetype(want));
                else if (place.construction == 0 && device->seek(start + qint64(place.offset)))
                    d = device->read(want);
                if (d.size() < 2)
                    continue;
                const int side = (quint8(d[1]) & 1) != 0 ? 4 : 2;
                if (d.size() < sizeAt + 2 * side)
                    continue;
                const double w = double(beN(d, sizeAt, side));
                const double h = double(beN(d, sizeAt + side, side));
                derived = std::max(derived, w * h);
                read = true;
            }
            if (!read)
                derived = 9.0e18; // a description we cannot weigh is not handed to libheif
        }
    }
    // In a sound file each stated output equals its item's size property; libheif 1.15 trusts the
    // description and takes gigabytes for one that lies (found by fuzzing: 5 GB for a 7 KB file).
    if (derived > facts.largestPixels)
        facts.largestPixels = 9.0e18;

    if (primary == 0 || ipmaAt < 0 || ipmaAt + 8 > ipmaEnd)
        return facts;
    facts.quarterTurns = 0;
    const int version = quint8(meta[ipmaAt]);
    const bool wide = (quint8(meta[ipmaAt + 3]) & 1) != 0;
    const quint32 entries = be(meta, ipmaAt + 4, 4);
    qsizetype p = ipmaAt + 8;
    for (quint32 e = 0; e < entries; ++e) {
        const int idBytes = version < 1 ? 2 : 4;
        if (p + idBytes + 1 > ipmaEnd)
            break;
        const quint32 item = be(meta, p, idBytes);
        const int count = quint8(meta[p + idBytes]);
        p += idBytes + 1;
        for (int a = 0; a < count; ++a) {
            const int bytes = wide ? 2 : 1;
            if (p + bytes > ipmaEnd)
                return facts;
            const quint32 index = be(meta, p, bytes) & (wide ? 0x7FFF : 0x7F);
            p += bytes;
            if (item == primary && index >= 1 && index <= quint32(properties.size())) {
                const Box& prop = properties[int(index - 1)];
                if (prop.type == "irot" && prop.body < prop.end)
                    facts.quarterTurns = quint8(meta[prop.body]) & 3;
            }
        }
    }
    return facts;
}

HeifFacts factsOf(const heif_image_handle* handle, QIODevice* device, qint64 start) {
    HeifFacts f;
    f.size = QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    const QSize ispe(heif_image_handle_get_ispe_width(handle),
                     heif_image_handle_get_ispe_height(handle));
    const MetaFacts meta = readMeta(device, start);
    if (f.size == ispe && ispe.width() != ispe.height() && meta.quarterTurns % 2 == 1)
        f.size.transpose(); // a quarter turn the stated size does not show yet
    f.largestPixels = meta.largestPixels;
    f.bitsPerPixel = std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle));
    f.alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    f.readable = f.size.width() > 0 && f.size.height() > 0;
    return f;
}

} // namespace

bool looksLikeHeif(const QByteArray& head) {
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()),
                               int(head.size())) == heif_filetype_yes_supported;
}

HeifFacts heifFacts(QIODevice* device) {
    Opened o;
    const qint64 start = device ? device->pos() : 0;
    HeifFacts f;
    if (open(device, o))
        f = factsOf(o.handle.get(), device, start);
    if (device && !device->isSequential())
        device->seek(start);
    return f;
}

qint64 heifDecodeCost(const HeifFacts& f, QSize target) {
    // The decoder's YUV planes (at most 4:4:4, two bytes a sample above 8 bits), a grid's
    // assembled planes beside the tiles, and the RGBA picture.
    const double pixels = std::max(double(f.size.width()) * f.size.height(), f.largestPixels);
    const double planes = f.bitsPerPixel > 8 ? 6 : 3;
    double cost = pixels * (planes + 4 + (f.alpha ? 2 : 0));
    if (target.isValid() && !target.isEmpty())
        cost += double(target.width()) * target.height() * 4;
    return cost > 9.0e18 ? qint64(9.0e18) : qint64(cost);
}

bool HeifHandler::canRead(QIODevice* device) {
    return device && looksLikeHeif(device->peek(64));
}

bool HeifHandler::canRead() const {
    if (!canRead(device()))
        return false;
    setFormat(kFormat);
    return true;
}

struct HeifHandler::State {
    Opened opened;
    HeifFacts facts;
};

HeifHandler::HeifHandler() = default;
HeifHandler::~HeifHandler() = default;

HeifHandler::State* HeifHandler::state() const {
    if (!m_state) {
        m_state = std::make_unique<State>();
        if (open(device(), m_state->opened))
            m_state->facts =
                factsOf(m_state->opened.handle.get(), device(), m_state->opened.reader.start);
    }
    return m_state.get();
}

bool HeifHandler::read(QImage* image) {
    const State* s = state();
    const HeifFacts& facts = s->facts;
    if (!facts.readable)
        return false;
    // Our plugin weighs its decode itself: it may be read without the loader.
    const bool scaled = m_scaledSize.isValid() && !m_scaledSize.isEmpty();
    if (heifDecodeCost(facts, scaled ? m_scaledSize : QSize()) >
        qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return false;
    std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    options->convert_hdr_to_8bit = 1; // the screen shows 8 bits; libheif brings 10 and 12 down
    options->ignore_transformations = 0;
    heif_image* decoded = nullptr;
    // Four bytes a pixel even without alpha: Qt scales that layout without converting it first.
    if (heif_decode_image(s->opened.handle.get(), &decoded, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGBA, options.get())
                .code != heif_error_Ok ||
        !decoded)
        return false;
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = heif_image_get_height(decoded, heif_channel_interleaved);
    // A coded picture of another size than its container states (found by fuzzing) is refused:
    // the frame was fitted to the stated one.
    if (!pixels || w <= 0 || h <= 0 || stride <= 0 || QSize(w, h) != facts.size) {
        heif_image_release(decoded);
        return false;
    }
    const QImage::Format format = !facts.alpha ? QImage::Format_RGBX8888
                                  : heif_image_handle_is_premultiplied_alpha(s->opened.handle.get())
                                      ? QImage::Format_RGBA8888_Premultiplied
                                      : QImage::Format_RGBA8888;
    // The decoder's own pixels, no copy; released with the last image that shares them.
    const QImage wrapped(
        pixels, w, h, stride, format,
        [](void* img) { heif_image_release(static_cast<heif_image*>(img)); }, decoded);
    if (scaled && m_scaledSize != wrapped.size())
        *image = wrapped.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        *image = wrapped;
    return !image->isNull();
}

QVariant HeifHandler::option(ImageOption option) const {
    if (option == Size) {
        const HeifFacts& f = state()->facts;
        return f.readable ? QVariant(f.size) : QVariant();
    }
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void HeifHandler::setOption(ImageOption option, const QVariant& value) {
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool HeifHandler::supportsOption(ImageOption option) const {
    return option == Size || option == ScaledSize;
}

} // namespace bb::heif
