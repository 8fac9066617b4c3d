// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/wmf/wmfimageplugin.h"

#include "imaging/decodecost.h"
#include "imaging/wmf/wmfplayer.h"

#include <QIODevice>
#include <QImage>
#include <QVariant>

namespace bb::wmf {

namespace {

// Metafiles larger than this are no drawing anyone makes by hand; refusing them keeps a hostile
// file from taking the memory.
constexpr qint64 kMaxMetafileBytes = 256LL * 1024 * 1024;

// Enough for the placeable header (22 bytes) and the plain header after it.
constexpr qint64 kHeadBytes = 64;

const QByteArray kFormat = QByteArrayLiteral("wmf");

// The time a file's size and drawing may take together. The rest of a decode (the image filled,
// its pixels converted, the loader's header reads) stays within 2 s of CPU beside it.
constexpr int kPlayMilliseconds = 1000;

} // namespace

bool WmfHandler::canRead(QIODevice* device) {
    return device && looksLikeWmf(device->peek(kHeadBytes));
}

bool WmfHandler::canRead() const {
    if (!canRead(device()))
        return false;
    setFormat(kFormat);
    return true;
}

bool WmfHandler::load() const {
    if (m_loaded)
        return m_readable;
    m_loaded = true;
    m_clock.start();
    QIODevice* d = device();
    if (!d || (!d->isSequential() && d->size() - d->pos() > kMaxMetafileBytes))
        return false;
    // QIODevice::read reserves what it is asked for: ask a file for what it holds, not the limit.
    m_data = d->read(d->isSequential() ? kMaxMetafileBytes + 1 : d->size() - d->pos());
    m_readable = m_data.size() <= kMaxMetafileBytes;
    if (!m_readable)
        m_data.clear();
    return m_readable;
}

Limits WmfHandler::limits() const {
    Limits limits;
    limits.maxBytes = kDecodeBudgetBytes;
    limits.maxMilliseconds = int(qMax<qint64>(0, kPlayMilliseconds - m_clock.elapsed()));
    return limits;
}

bool WmfHandler::read(QImage* image) {
    if (!load())
        return false;
    *image = render(m_data, m_scaledSize, limits());
    return !image->isNull();
}

QVariant WmfHandler::option(ImageOption option) const {
    if (option == Size) {
        if (!load())
            return {};
        const QSize size = naturalSize(m_data, limits());
        return size.isValid() ? QVariant(size) : QVariant();
    }
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void WmfHandler::setOption(ImageOption option, const QVariant& value) {
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool WmfHandler::supportsOption(ImageOption option) const {
    return option == Size || option == ScaledSize;
}

} // namespace bb::wmf

QImageIOPlugin::Capabilities WmfImagePlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
    if (format == bb::wmf::kFormat)
        return CanRead;
    if (!format.isEmpty() || !device || !device->isReadable())
        return {};
    return bb::wmf::WmfHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* WmfImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new bb::wmf::WmfHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? bb::wmf::kFormat : format);
    return handler;
}
