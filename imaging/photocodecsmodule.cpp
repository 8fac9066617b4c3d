// SPDX-License-Identifier: GPL-3.0-or-later
// The photo module's entry: the HEIF and RAW decoders behind one table.
#include "imaging/photocodecs.h"

#include "platform/filereaders.h"

namespace {

const bb::PhotoHost* g_host = nullptr;

QImageIOHandler* newHeifHandler() {
    return new bb::heif::HeifHandler;
}

QImageIOHandler* newRawHandler() {
    return new bb::raw::RawHandler;
}

bb::raw::RawFacts rawFactsOfFile(const QString& path) {
    return bb::raw::rawFacts(path);
}

bb::raw::RawFacts rawFactsOfBytes(const QByteArray& file) {
    return bb::raw::rawFacts(file);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const bb::PhotoCodecs*
bbPhotoCodecs(const bb::PhotoHost* host) {
    g_host = host;
    static const bb::PhotoCodecs codecs{bb::heif::looksLikeHeif, bb::heif::heifFacts,
                                        newHeifHandler,          rawFactsOfFile,
                                        rawFactsOfBytes,         newRawHandler};
    return &codecs;
}

#ifndef BB_PHOTO_CODECS_LINKED
// The program's own, so that a picture file is opened one way throughout.
bool bb::openOrdinaryFile(const QString& path, QFile& file) {
    return g_host && g_host->openOrdinaryFile(path, file);
}
#else
// Linked into one program with the decoders (the fuzz targets): no module to load.
const bb::PhotoCodecs* bb::photoCodecs() {
    static const bb::PhotoHost host{openOrdinaryFile};
    return bbPhotoCodecs(&host);
}

bool bb::looksLikeHeifStill(const QByteArray& head) {
    return head.size() >= 12 && head.mid(4, 4) == "ftyp" && heif::looksLikeHeif(head);
}
#endif
