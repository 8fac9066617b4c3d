#pragma once

#include <QLocale>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace bb {

// First part of the status line `Infos`:
// "Geändert: 28.08.2002 14:30:05, Grösse: 1.234.567 Bytes; Datei 3 von 17".
// `zeitstempel` is the modification time as Zeitstempeltext, `size` the length in bytes (grouped
// with the locale's separator; nothing at all for 0, and for a length that could not be read),
// `selectedIndex` the 0-based list position, `count` the number of entries.
QString statusHead(const QString& zeitstempel, qint64 size, int selectedIndex, int count,
                   const QLocale& locale = QLocale::system());

// `datumtext` for the name field: year, month and day of a Zeitstempeltext run together,
// "28.08.2002 14:30:05" -> "20020828".
QString datumtextFrom(const QString& zeitstempel);

// Width / height of the header size; 0 when the header gave no height.
double headerAspect(qint64 bildbreite, qint64 bildhoehe);

// Inputs of the viewer frame's fit. Sizes in pixels.
struct FitInput {
    qint64 bildbreite = 0; // header size
    qint64 bildhoehe = 0;
    int anzeigebreite = 0; // the frame's available size, as the layout last set it
    int anzeigehoehe = 0;
    int fw = 0; // the window's outer size
    int fh = 0;
    int opentop = 0;
    bool fitTicked = true;
    // The decoded picture's size, used for the ratios when the header gave a zero side.
    QSize decodedSize;
};

struct FitResult {
    bool showFit = false; // the picture is larger than the frame: offer `Fit`
    bool stretch = false; // scale the picture into frameWidth × frameHeight
    // The frame's size (border included) when stretched. Without stretch the frame takes the
    // picture's own size plus its 4-pixel border instead.
    int frameWidth = 0;
    int frameHeight = 0;
};

// Shrinks the frame to the picture's proportions when the header size exceeds the available
// size and `Fit` is ticked: the side with the smaller ratio keeps the frame's extent, the other
// is cut to Int(ratio × size) in double precision. Never divides by zero: with a zero header
// side the decoded size stands in, and without a usable size nothing is stretched.
FitResult fitFrame(const FitInput& in);

// The aspect ratio after the picture is shown: the header's, or else that of the shown size
// `w` × `h` (the frame's inside); 0 when neither gives one.
double shownAspect(double aspect, int w, int h);

// What the status line gains once the picture is shown, `w` × `h` being its size inside the
// frame: ", Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)". A zero `aspect` is replaced
// by the shown size's, as `shownAspect` does.
QString pixelPart(int w, int h, double aspect, const QLocale& locale = QLocale::system());

// The preview's size in pixels for an aspect ratio: 225 × 169 narrowed or flattened around the
// ratio 1.33; 0 leaves it at 225 × 169.
QSizeF previewSize(double aspect);

} // namespace bb
