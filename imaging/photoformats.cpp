// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/photoformats.h"

#include "imaging/photocodecs.h"

#include "platform/filereaders.h"

#include <QFile>
#include <QFileInfo>

namespace bb {

namespace {

const QStringList kRawExtensions = {
    QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("crw"),
    QStringLiteral("nef"), QStringLiteral("nrw"), QStringLiteral("arw"), QStringLiteral("srf"),
    QStringLiteral("sr2"), QStringLiteral("orf"), QStringLiteral("raf"), QStringLiteral("rw2"),
    QStringLiteral("rwl"), QStringLiteral("pef"), QStringLiteral("srw"), QStringLiteral("kdc"),
    QStringLiteral("dcr"), QStringLiteral("mrw"), QStringLiteral("x3f"), QStringLiteral("3fr"),
    QStringLiteral("erf"), QStringLiteral("mef"), QStringLiteral("mos"), QStringLiteral("iiq"),
};

const QStringList kExtensions = [] {
    QStringList e = {QStringLiteral("png"),  QStringLiteral("tif"),  QStringLiteral("tiff"),
                     QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif"),
                     QStringLiteral("hif"),  QStringLiteral("avif"), QStringLiteral("avifs")};
    return e + kRawExtensions;
}();

bool isHeifExtension(const QString& e) {
    static const QStringList heif = {QStringLiteral("heic"), QStringLiteral("heif"),
                                     QStringLiteral("hif"), QStringLiteral("avif"),
                                     QStringLiteral("avifs")};
    return heif.contains(e);
}

} // namespace

QString addedPicturePattern() {
    QStringList parts;
    for (const QString& e : kExtensions)
        parts << QStringLiteral("*.") + e;
    return parts.join(QLatin1Char(';'));
}

const QStringList& addedPictureExtensions() {
    return kExtensions;
}

bool isAddedPictureExtension(const QString& extension) {
    return kExtensions.contains(extension.toLower());
}

bool isCameraRawExtension(const QString& extension) {
    return kRawExtensions.contains(extension.toLower());
}

QSize photoProbeSize(QIODevice* device, const QString& extension) {
    if (!device || device->isSequential())
        return {};
    const QByteArray head = device->peek(64);
    const QString e = extension.toLower();
    const bool heif = looksLikeHeifStill(head) || (isHeifExtension(e) && head.mid(4, 4) == "ftyp");
    if (!heif && !raw::looksLikeRaw(head) && !isCameraRawExtension(e))
        return {};
    const PhotoCodecs* codecs = photoCodecs();
    if (!codecs)
        return {};
    if (heif) {
        const heif::HeifFacts f = codecs->heifFacts(device);
        return f.readable ? f.size : QSize();
    }
    const qint64 at = device->pos();
    const raw::RawFacts f = codecs->rawFactsOfBytes(device->readAll());
    device->seek(at);
    return f.readable ? f.size : QSize();
}

QSize photoProbeSize(const QString& path) {
    QFile file;
    if (!openOrdinaryFile(path, file))
        return {};
    const QString e = QFileInfo(path).suffix();
    const QByteArray head = file.peek(64);
    if (!looksLikeHeifStill(head) && (raw::looksLikeRaw(head) || isCameraRawExtension(e))) {
        // LibRaw reads the parts it needs from the file itself, not the whole RAW file.
        const PhotoCodecs* codecs = photoCodecs();
        const raw::RawFacts f = codecs ? codecs->rawFactsOfFile(path) : raw::RawFacts();
        return f.readable ? f.size : QSize();
    }
    return photoProbeSize(&file, e);
}

} // namespace bb
