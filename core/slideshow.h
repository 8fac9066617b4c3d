// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace bb {

// Where the slideshow's picture box `Bild` goes for one picture, in pixels of the screen.
struct SlidePlacement {
    enum class Fit {
        Fits,     // not larger than the screen: centred at its own size, not stretched
        ByWidth,  // full screen width, height from the cut-off width percentage
        ByHeight, // full screen height, width from the cut-off height percentage
        Decoded,  // the header sizes cannot form a percentage: fitted by the decoded size
    };
    Fit fit = Fit::Fits;
    // Left, top, width × height of `Bild`. For Fits the width and height are what the box has
    // before the picture is loaded (the screen); loading gives it the picture's own size.
    QRect box;
    bool stretch = false;
    // Whole percentages, cut off; 0 when the picture fits.
    qint64 ph = 0;
    qint64 pw = 0;

    // The size a stretched box shows the picture at, or invalid for its own size.
    QSize decodeSize() const { return stretch ? box.size() : QSize(); }
};

// Placement of a picture whose header gave `W` × `H` on a screen of `sw` × `sh` (pixels; the
// screen size comes from twips, so fractions are possible). A picture larger than the screen in
// one direction is stretched to the smaller of the two whole percentages, the height winning a
// tie; one that is exactly the screen's size fits. `decoded` is the picture's stored size from
// the loader (invalid: unknown). It places the picture instead of the header sizes where those
// give a zero side on a picture larger than the screen or a percentage above 32767, and where
// they say the picture fits but it is in truth larger than the screen, or would reach past the
// screen's edge from the place they give (sizes kept from the picture before, a thumbnail's):
// then the picture is fitted to the screen by `decoded` (nothing at all is placed when the
// header sizes are unusable and `decoded` is unknown too).
SlidePlacement slidePlacement(double sw, double sh, qint64 W, qint64 H, QSize decoded = QSize());

// The label and picture-box geometry a show sets at its start, in pixels.
struct SlideshowGeometry {
    QRect bild;
    QRect text;            // bottom line, black copy
    QRect textw;           // bottom line, white copy
    QRect textobenrechts;  // folder, black copy
    QRect textobenrechtsw; // folder, white copy
};

// From the screen size in pixels. Heights and the left edges the show does not move stay at the
// window's design values.
SlideshowGeometry slideshowGeometry(double sw, double sh);

// Top-left line before the first picture.
QString slideshowInstructions();
// Top-left line for a picture: "Bildgrösse:  1600 x 1200 Pixel".
QString slideSizeText(qint64 W, qint64 H);
// Bottom line: the name, "IMG_0001.jpg  Nächstes Bild: IMG_0002.jpg" when another follows; a
// file the loader cannot decode says so after its name.
QString slideBottomText(const QString& name, const QString& next, bool decodable = true);
// The folder with the separator appended unless it already ends in one.
QString slideFolderText(const QString& folder, QChar separator);

} // namespace bb
