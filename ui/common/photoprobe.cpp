// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/photoprobe.h"

#include "imaging/orientation.h"
#include "imaging/photoformats.h"
#include "platform/filereaders.h"
#include "platform/fileservice.h"
#include "platform/numbertext.h"
#include "ui/common/probefile.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"

#include "imaging/picturedecoder.h"

#include <QByteArray>

#include <array>

namespace bb {

namespace {

// The loader reads a JPEG's orientation from its first 64 KiB.
constexpr qsizetype kLoaderHead = 64 * 1024;

// Whether the orientation may lie past the probe's bytes: a JPEG whose segments before the scan
// run beyond them without an EXIF block among them (an ICC profile ahead of APP1, say).
bool exifMayFollow(const QByteArray& head) {
    return head.size() >= kMaxProbeBytes && !head.contains(QByteArrayLiteral("Exif\0\0")) &&
           !head.contains(QByteArrayLiteral("\xFF\xDA"));
}

int jpegOrientation(const QString& path, const QByteArray& head) {
    if (!exifMayFollow(head))
        return exifOrientation(head);
    QByteArray more(kLoaderHead, Qt::Uninitialized);
    const qsizetype got = readFileStart(path, more.data(), more.size());
    if (got <= 0)
        return 1;
    more.truncate(got);
    return exifOrientation(more);
}

ProbeResult withPhotoSize(ProbeResult probe, QSize size) {
    probe.sizeFound = true;
    probe.width = size.width();
    probe.height = size.height();
    probe.sizes = countingText(qint64(size.width())) + QStringLiteral(" x") +
                  countingText(qint64(size.height()));
    probe.suffix =
        QStringLiteral(" (") + probe.ext + QLatin1Char(':') + probe.sizes + QLatin1Char(')');
    return probe;
}

// The size of an added type's picture, read from its container once per file as it stands: the
// viewer probes a neighbour ahead of need and again when it is shown, and the container of a
// 200-megapixel phone photo (hundreds of tiles) takes some 30 ms to read. Window thread only.
QSize addedTypeSize(const QString& path, const PictureOptions& options, bool& fromContainer) {
    struct Kept {
        DecodeKey key;
        bool upright = true;
        QSize size;
        bool fromContainer = false;
    };
    static std::array<Kept, 8> kept;
    static size_t next = 0;
    const DecodeKey key = decodeKeyFor(path, QSize());
    for (const Kept& k : kept) {
        if (key.bytes >= 0 && k.key == key && k.upright == options.upright) {
            fromContainer = k.fromContainer;
            return k.size;
        }
    }
    // HEIF, AVIF and RAW state their size in their container, already turned; PNG, TIFF and WebP
    // in their header, turned here as the loader will turn them.
    QSize size = photoProbeSize(path);
    fromContainer = size.isValid();
    if (!fromContainer)
        size = pictureFacts(path, options).upright();
    if (key.bytes >= 0)
        kept[next++ % kept.size()] = {key, options.upright, size, fromContainer};
    return size;
}

} // namespace

PhotoProbe probePhoto(const QString& path, const PictureOptions& options) {
    PhotoProbe photo;
    const QString ext = probeExtension(path, folderSeparator());
    const int want = probeReadSize(ext);
    if (want == 0) {
        photo.probe = probeHeader(ext, {});
        if (!isAddedPictureExtension(ext))
            return photo;
        bool fromContainer = false;
        const QSize size = addedTypeSize(path, options, fromContainer);
        if (!size.isValid() || size.isEmpty())
            return photo;
        if (fromContainer) {
            photo.probe = withPhotoSize(photo.probe, size);
            return photo;
        }
        // PNG, TIFF and WebP keep the design's empty suffix, but are sized by their own header
        // (upright), not by the picture probed before, which the slideshow would stretch them to.
        photo.probe.sizeFound = true;
        photo.probe.width = size.width();
        photo.probe.height = size.height();
        return photo;
    }
    QByteArray head(want, Qt::Uninitialized);
    const qsizetype got = readFileStart(path, head.data(), want);
    if (got < 0) {
        photo.probe = probeUnreadable(ext);
        return photo;
    }
    head.truncate(got);
    photo.probe = probeHeader(ext, QByteArrayView(head));
    // Only a JPEG's frame gives a size the loader turns; icons, bitmaps and GIFs carry no EXIF.
    if (options.upright && photo.probe.sizeFound && head.startsWith("\xFF\xD8"))
        photo.orientation = jpegOrientation(path, head);
    return photo;
}

void applyPhotoProbe(const PhotoProbe& photo, ViewerState& viewer, BorderedLabel& infos) {
    applyProbe(photo.probe, viewer, infos);
    if (photo.probe.sizeFound) {
        viewer.bildbreite = photo.width();
        viewer.bildhoehe = photo.height();
    }
}

} // namespace bb
