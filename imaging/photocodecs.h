// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The HEIF/AVIF and camera RAW decoders live in a module of their own, loaded on the first file
// of those types: libheif (with its HEVC and AV1 decoders) and LibRaw are large libraries whose
// loading and set-up took a tenth of the time to the first window, which a start that shows a
// JPEG never needs.

#include "imaging/heif/heifimageplugin.h"
#include "imaging/raw/rawimageplugin.h"

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;
class QImageIOHandler;

namespace bb {

struct PhotoCodecs {
    bool (*looksLikeHeif)(const QByteArray& head); // libheif's own test of the first bytes
    heif::HeifFacts (*heifFacts)(QIODevice* device);
    QImageIOHandler* (*newHeifHandler)();
    raw::RawFacts (*rawFactsOfFile)(const QString& path);
    raw::RawFacts (*rawFactsOfBytes)(const QByteArray& file);
    QImageIOHandler* (*newRawHandler)();
};

// What the module takes from the program: its one way to open a picture file.
struct PhotoHost {
    bool (*openOrdinaryFile)(const QString& path, QFile& file);
};

// The module's decoders, loaded on the first call from any thread (the module lies in
// ../lib/bildbetrachter/codecs/ from the program's folder); nullptr when it cannot be loaded, and
// HEIF and RAW files are then no pictures.
const PhotoCodecs* photoCodecs();

// Whether the first bytes (at least 12) are a HEIF or AVIF still that libheif reads. Only a file
// that begins as an ISO media file ("ftyp") loads the module.
bool looksLikeHeifStill(const QByteArray& head);

} // namespace bb

// The module's one entry; `host` lives as long as the process.
extern "C" const bb::PhotoCodecs* bbPhotoCodecs(const bb::PhotoHost* host);
