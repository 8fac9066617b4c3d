// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/slideshow.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {

// The chosen percentage was held in 16 bits; anything above cannot be formed.
constexpr qint64 kPercentLimit = 32767;

qint64 whole(double v) {
    return static_cast<qint64>(std::floor(v));
}

int pixels(double v) {
    return static_cast<int>(std::lround(v));
}

bool larger(double sw, double sh, qint64 W, qint64 H) {
    return W > sw || H > sh;
}

SlidePlacement centred(double sw, double sh, qint64 W, qint64 H) {
    SlidePlacement p;
    p.fit = SlidePlacement::Fit::Fits;
    p.box = QRect(static_cast<int>(whole((sw - W) / 2)), static_cast<int>(whole((sh - H) / 2)),
                  pixels(sw), pixels(sh));
    return p;
}

// The whole-percentage fit; false where a percentage cannot be formed or held.
bool percentFit(double sw, double sh, qint64 W, qint64 H, SlidePlacement& p) {
    if (W <= 0 || H <= 0)
        return false;
    p.ph = whole(sh / static_cast<double>(H) * 100);
    p.pw = whole(sw / static_cast<double>(W) * 100);
    if (p.ph > kPercentLimit)
        return false;
    p.stretch = true;
    p.box = QRect(0, 0, pixels(sw), pixels(sh));
    if (p.pw < p.ph) {
        p.fit = SlidePlacement::Fit::ByWidth;
        // At least one pixel: a 30000 × 1 header's percentage would leave nothing to show.
        const int height =
            std::max(1, static_cast<int>(whole(static_cast<double>(p.pw * H) / 100)));
        p.box.setHeight(height);
        p.box.moveTop(static_cast<int>(whole((sh - height) / 2)));
    } else {
        p.fit = SlidePlacement::Fit::ByHeight;
        const int width = std::max(1, static_cast<int>(whole(static_cast<double>(p.ph * W) / 100)));
        p.box.setWidth(width);
        p.box.moveLeft(static_cast<int>(whole((sw - width) / 2)));
    }
    return true;
}

// Fit by the decoded picture's size when the header's cannot be used.
SlidePlacement decodedFit(double sw, double sh, QSize decoded) {
    SlidePlacement p;
    p.fit = SlidePlacement::Fit::Decoded;
    p.box = QRect(0, 0, pixels(sw), pixels(sh));
    if (decoded.isEmpty())
        return p;
    const qint64 w = decoded.width();
    const qint64 h = decoded.height();
    if (!larger(sw, sh, w, h)) {
        p.box = centred(sw, sh, w, h).box;
        return p;
    }
    SlidePlacement byPercent;
    if (percentFit(sw, sh, w, h, byPercent)) {
        byPercent.fit = SlidePlacement::Fit::Decoded;
        return byPercent;
    }
    // A sliver (a few pixels across a long side): keep its shape, at least one pixel thick.
    int width = pixels(sw);
    int height = pixels(sh);
    if (sw / w <= sh / h)
        height = std::max(1, static_cast<int>(whole(h * sw / w)));
    else
        width = std::max(1, static_cast<int>(whole(w * sh / h)));
    p.stretch = true;
    p.box = QRect(static_cast<int>(whole((sw - width) / 2)),
                  static_cast<int>(whole((sh - height) / 2)), width, height);
    return p;
}

} // namespace

SlidePlacement slidePlacement(double sw, double sh, qint64 W, qint64 H, QSize decoded) {
    if (!larger(sw, sh, W, H)) {
        // Sizes kept from another picture, or a thumbnail's, must not leave a picture unscaled
        // and partly off the screen: one that is larger than the screen, or one that would reach
        // past its edge from the place those sizes give, is placed by its own size instead.
        const SlidePlacement byHeader = centred(sw, sh, W, H);
        if (decoded.isValid() && (larger(sw, sh, decoded.width(), decoded.height()) ||
                                  larger(sw, sh, byHeader.box.left() + qint64(decoded.width()),
                                         byHeader.box.top() + qint64(decoded.height()))))
            return decodedFit(sw, sh, decoded);
        return byHeader;
    }
    SlidePlacement p;
    if (percentFit(sw, sh, W, H, p))
        return p;
    return decodedFit(sw, sh, decoded);
}

SlideshowGeometry slideshowGeometry(double sw, double sh) {
    // Design values the show keeps: the bottom line's left 8 and height 17, the top right pair's
    // tops 1 and 0 and height 25.
    constexpr int textLeft = 8;
    constexpr int textHeight = 17;
    constexpr int rightHeight = 25;
    const int half = static_cast<int>(whole(sw / 2));
    const int lineWidth = pixels(sw - 20);
    SlideshowGeometry g;
    g.bild = QRect(0, 0, pixels(sw), pixels(sh));
    g.text = QRect(textLeft, pixels(sh - 15), lineWidth, textHeight);
    g.textw = QRect(textLeft - 1, pixels(sh - 16), lineWidth, textHeight);
    g.textobenrechts = QRect(half, 1, half - 20, rightHeight);
    g.textobenrechtsw = QRect(half - 1, 0, half - 20, rightHeight);
    return g;
}

QString slideshowInstructions() {
    return QStringLiteral("* Klicken zum beenden *      P für Standbild");
}

QString slideSizeText(qint64 W, qint64 H) {
    return QStringLiteral("Bildgrösse: ") + countingText(W) + QStringLiteral(" x") +
           countingText(H) + QStringLiteral(" Pixel");
}

QString slideBottomText(const QString& name, const QString& next, bool decodable) {
    QString line = name;
    if (!decodable)
        line += QStringLiteral(" – Bild kann nicht angezeigt werden");
    if (!next.isEmpty())
        line += QStringLiteral("  Nächstes Bild: ") + next;
    return line;
}

QString slideFolderText(const QString& folder, QChar separator) {
    return folder.endsWith(separator) ? folder : folder + separator;
}

} // namespace bb
