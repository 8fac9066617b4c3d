// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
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

// What the status line gains once the picture is shown, `w` × `h` being its size inside the
// frame: ", Pixel: 1026 / 768 Seitenverhältnis: 1.33333 (1:1.336)". A zero `aspect` is replaced
// by the shown size's, as `shownAspect` (core/framefit.h) does.
QString pixelPart(int w, int h, double aspect, const QLocale& locale = QLocale::system());

} // namespace bb
