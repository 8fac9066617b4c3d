// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace bb {

// Counting text: one leading blank before a non-negative number, "-" before a negative one,
// no grouping, no padding. 640 -> " 640", -3 -> "-3". Fractions
// are written as the classic conversion does (0.5 -> " .5", -0.25 -> "-.25").
QString countingText(double value);
QString countingText(qint64 value);

// Number reading: leading blanks skipped, optional sign, digits with at most one "." as decimal
// point, up to the first other character; 0 when the text begins with no number.
double readNumber(const QString& text);

// Strict conversion: the whole text (surrounding blanks allowed) must be a number; otherwise
// throws RuntimeError(13, type mismatch). The empty text is an error too.
double strictNumber(const QString& text);
// The same with the decimal separator of `locale` accepted beside ".", as the classic conversion
// reads by the system locale; group separators are never accepted, so "1.000" stays 1.
double strictNumber(const QString& text, const QLocale& locale);

// Number patterns: "##,###,###,###", "###", "####", "0", "00", "000", " 000", "0.000",
// " 0.000", "0.00000", " ####"; an empty pattern gives the digits alone. Group and decimal
// separators come from `locale` (the system locale by default). Rounding: half away from zero.
// As in the classic patterns, "#" shows only significant digits, so "###" and "####" give "" for
// 0 (a leading blank stays: " ####" gives " "); a negative number gets its "-" right before the
// digits (" 000" gives " -005"), and one that rounds to zero gets none.
QString formatNumber(double value, const QString& pattern,
                     const QLocale& locale = QLocale::system());

} // namespace bb
