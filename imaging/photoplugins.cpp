// SPDX-License-Identifier: GPL-3.0-or-later
// The HEIF and RAW image plugins, linked into the program: they answer Qt from the first bytes
// and take their handlers from the photo module, which only a HEIF or RAW file loads.
#include "imaging/photocodecs.h"

#include <QIODevice>

namespace {

const QByteArray kHeif = QByteArrayLiteral("heif");
const QByteArray kRaw = QByteArrayLiteral("raw");

QImageIOHandler* made(QImageIOHandler* handler, QIODevice* device, const QByteArray& format,
                      const QByteArray& own) {
    if (!handler)
        return nullptr;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? own : format);
    return handler;
}

} // namespace

QImageIOPlugin::Capabilities HeifImagePlugin::capabilities(QIODevice* device,
                                                           const QByteArray& format) const {
    if (format == kHeif)
        return CanRead;
    if (!format.isEmpty() || !device || !device->isReadable())
        return {};
    return bb::looksLikeHeifStill(device->peek(64)) ? CanRead : Capabilities();
}

QImageIOHandler* HeifImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    const bb::PhotoCodecs* codecs = bb::photoCodecs();
    return made(codecs ? codecs->newHeifHandler() : nullptr, device, format, kHeif);
}

QImageIOPlugin::Capabilities RawImagePlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
    if (format == kRaw)
        return CanRead;
    if (!format.isEmpty() || !device || !device->isReadable())
        return {};
    return bb::raw::looksLikeRaw(device->peek(32)) ? CanRead : Capabilities();
}

QImageIOHandler* RawImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    const bb::PhotoCodecs* codecs = bb::photoCodecs();
    return made(codecs ? codecs->newRawHandler() : nullptr, device, format, kRaw);
}
