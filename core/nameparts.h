// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

namespace bb {

// Text given back for an empty path text, whatever the selector.
inline constexpr const char16_t* kEmptyPathPart = u"___ERROR EMPTY STRING___";

// Cuts one part out of a path text (full path or bare file name) and writes it back into
// `pfadtext`; the result always equals what `pfadtext` holds afterwards. Callers that still need
// the whole text hand over a copy.
//
// `teilwahl` is compared exactly, letter case included:
//   "Drive", "Drive:", "Drive:\"  the first 1, 2 or 3 characters
//   "Path"   the folder path with its final separator (empty without a separator before the dot)
//   "Ext"    the extension without its dot (the whole text when there is no dot)
//   ".Ext"   the extension with its dot (the whole text when there is no dot)
//   "Date", "Nr"  the text unchanged; `pfadtext` is left alone
//   anything else ("Name")  the text between the last separator before the last dot and that dot,
//            cut to the character range `von` .. `bis`
//
// `von` and `bis` are the texts of the batch dialog's "von" and "bis" fields, read as numbers; an
// empty `von` leaves the name part uncut. The range is clipped to the name: characters before
// the first or after the last are simply not there, and a range that ends before it starts is
// empty. A text without any dot has an empty name part.
//
// `separator` is the folder separator of the paths handed over ("\" on Windows, "/" here).
QString dateinamenTeil(QString& pfadtext, const QString& teilwahl, const QString& von,
                       const QString& bis, QChar separator);

// The same with the batch dialog's designer range "1" .. "50"; for the selectors that do not
// cut by range ("Ext", ".Ext", "Path", ...) the range does not matter.
QString dateinamenTeil(QString& pfadtext, const QString& teilwahl, QChar separator);

} // namespace bb
