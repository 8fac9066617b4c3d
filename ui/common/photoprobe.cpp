#include "ui/common/photoprobe.h"

#include "imaging/orientation.h"
#include "imaging/photoformats.h"
#include "platform/filereaders.h"
#include "platform/fileservice.h"
#include "platform/numbertext.h"
#include "ui/common/probefile.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"

#include <QByteArray>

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

} // namespace

PhotoProbe probePhoto(const QString& path, const PictureOptions& options) {
    PhotoProbe photo;
    const QString ext = probeExtension(path, folderSeparator());
    const int want = probeReadSize(ext);
    if (want == 0) {
        photo.probe = probeHeader(ext, {});
        if (!isAddedPictureExtension(ext))
            return photo;
        // HEIF, AVIF and RAW state their size in their container, already turned.
        const QSize size = photoProbeSize(path);
        if (size.isValid() && !size.isEmpty()) {
            photo.probe = withPhotoSize(photo.probe, size);
            return photo;
        }
        // PNG, TIFF and WebP keep the design's empty suffix, but are sized by their own header
        // (upright), not by the picture probed before, which the slideshow would stretch them to.
        const QSize upright = pictureFacts(path, options).upright();
        if (upright.isValid() && !upright.isEmpty()) {
            photo.probe.sizeFound = true;
            photo.probe.width = upright.width();
            photo.probe.height = upright.height();
        }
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
