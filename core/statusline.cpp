#include "core/statusline.h"

#include "core/layout.h"
#include "core/sizeclamp.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {

// The preview's design size in pixels and the ratio it is shaped around.
constexpr double kPreviewWidth = 225;
constexpr double kPreviewHeight = 169;
constexpr double kPreviewRatio = 1.33;

double ratioOf(double a, double b) {
    return b != 0 ? a / b : 0;
}

} // namespace

QString statusHead(const QString& zeitstempel, qint64 size, int selectedIndex, int count,
                   const QLocale& locale) {
    // A length that could not be read (-1) is not shown as a size.
    const QString sizeText =
        size > 0 ? formatNumber(double(size), QStringLiteral("##,###,###,###"), locale) : QString();
    return QStringLiteral("Geändert: ") + zeitstempel + QStringLiteral(", Grösse: ") + sizeText +
           QStringLiteral(" Bytes") + QStringLiteral("; Datei") +
           countingText(qint64(selectedIndex) + 1) + QStringLiteral(" von") +
           countingText(qint64(count));
}

QString datumtextFrom(const QString& zeitstempel) {
    return zeitstempel.mid(6, 4) + zeitstempel.mid(3, 2) + zeitstempel.mid(0, 2);
}

double headerAspect(qint64 bildbreite, qint64 bildhoehe) {
    return bildhoehe > 0 ? double(bildbreite) / double(bildhoehe) : 0;
}

FitResult fitFrame(const FitInput& in) {
    FitResult r;
    const FrameSize frame = viewerFrameSize(in.fw, in.fh, in.opentop);
    r.frameHeight = frame.height;
    r.frameWidth = frame.width;

    if (!(in.bildbreite > in.anzeigebreite || in.bildhoehe > in.anzeigehoehe))
        return r;
    r.showFit = true;
    if (!in.fitTicked)
        return r;

    double w = double(in.bildbreite);
    double h = double(in.bildhoehe);
    if (in.bildbreite <= 0 || in.bildhoehe <= 0) {
        // A header that gave one side only: the picture as decoded decides, and a picture that
        // then is not larger than the frame is shown at its own size, not blown up.
        if (in.decodedSize.width() <= 0 || in.decodedSize.height() <= 0)
            return r;
        w = in.decodedSize.width();
        h = in.decodedSize.height();
        if (!(w > in.anzeigebreite || h > in.anzeigehoehe))
            return r;
    }

    r.stretch = true;
    const double rw = in.anzeigebreite / w;
    const double rh = in.anzeigehoehe / h;
    if (rw < rh)
        r.frameHeight = int(std::floor(rw * h));
    else
        r.frameWidth = int(std::floor(rh * w));
    // A sliver of a picture (1 × 30000) would round to no pixel at all: it keeps one.
    r.frameWidth = std::max(r.frameWidth, kMinShownFrame);
    r.frameHeight = std::max(r.frameHeight, kMinShownFrame);
    return r;
}

double shownAspect(double aspect, int w, int h) {
    if (aspect != 0)
        return aspect;
    return w >= 0 && h > 0 ? double(w) / double(h) : 0;
}

QString pixelPart(int w, int h, double aspect, const QLocale& locale) {
    aspect = shownAspect(aspect, w, h);
    QString text = QStringLiteral(", Pixel:") + countingText(qint64(w)) + QStringLiteral(" /") +
                   countingText(qint64(h)) + QStringLiteral(" Seitenverhältnis: ") +
                   formatNumber(aspect, QStringLiteral("0.00000"), locale);
    if (aspect > 1)
        text += QStringLiteral(" (1:") +
                formatNumber(ratioOf(w, h), QStringLiteral("0.000"), locale) + QLatin1Char(')');
    else
        text += QStringLiteral(" (") +
                formatNumber(ratioOf(h, w), QStringLiteral(" 0.000"), locale) +
                QStringLiteral(":1)");
    return text;
}

QSizeF previewSize(double aspect) {
    if (aspect > kPreviewRatio)
        return {kPreviewWidth, kPreviewHeight * kPreviewRatio / aspect};
    if (aspect > 0)
        return {kPreviewWidth * aspect / kPreviewRatio, kPreviewHeight};
    return {kPreviewWidth, kPreviewHeight};
}

} // namespace bb
