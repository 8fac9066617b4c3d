// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numbertext.h"

#include "platform/runtimeerror.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace bb {

namespace {

// Whole numbers up to this size are exact in a double and are written with all their digits.
constexpr double kExactIntegerLimit = 9007199254740992.0; // 2^53

bool isExactInteger(double value) {
    return std::fabs(value) < kExactIntegerLimit && value == std::trunc(value);
}

// A double with 15 significant digits, the precision the classic conversions show: C style,
// "." as decimal point, exponent as "E+20" / "E-05".
QString shortestText(double value) {
    if (isExactInteger(value))
        return QString::number(static_cast<qint64>(value));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString text = QString::fromLatin1(buf);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

// The digits of |value| rounded half away from zero to `decimals` places. The rounding works on
// the 15-digit decimal form, so 1.0005 rounds to 1.001 as written, not as stored in binary.
// `intDigits` gets no leading zeros ("" for values below 1), `fracDigits` exactly `decimals`.
void roundedDigits(double value, int decimals, QString& intDigits, QString& fracDigits) {
    const double a = std::fabs(value);
    QString s;     // all digits
    int point = 1; // digits before the decimal point in s
    if (a == 0.0) {
        s = QStringLiteral("0");
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", a); // d.dddddddddddddde±XX
        const QString text = QString::fromLatin1(buf);
        const int ePos = text.indexOf(QLatin1Char('e'));
        const QString mantissa = text.left(ePos).remove(QLatin1Char('.'));
        const int exponent = text.mid(ePos + 1).toInt();
        if (exponent >= 0) {
            s = mantissa;
            if (s.size() < exponent + 1)
                s += QString(exponent + 1 - s.size(), QLatin1Char('0'));
            point = exponent + 1;
        } else {
            s = QString(-exponent, QLatin1Char('0')) + mantissa;
            point = 1;
        }
    }
    const int keep = point + decimals;
    if (s.size() < keep + 1)
        s += QString(keep + 1 - s.size(), QLatin1Char('0'));
    const bool roundUp = s.at(keep) >= QLatin1Char('5');
    s.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (s.at(i) == QLatin1Char('9')) {
                s[i] = QLatin1Char('0');
            } else {
                s[i] = QChar(s.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            s.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    intDigits = s.left(point);
    while (!intDigits.isEmpty() && intDigits.at(0) == QLatin1Char('0'))
        intDigits.remove(0, 1);
    fracDigits = s.mid(point);
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Number without pattern: the digits alone, with the locale's decimal separator.
QString plainDigits(double value, const QLocale& locale) {
    QString text = shortestText(value);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

QString countingText(qint64 value) {
    const QString digits = QString::number(value);
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

QString countingText(double value) {
    if (value == 0.0)
        return QStringLiteral(" 0"); // also for -0
    if (std::isnan(value))
        return QStringLiteral(" NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral(" Inf");
    QString text = shortestText(value);
    // The classic conversion drops the zero before the decimal point: " .5", "-.25".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

double readNumber(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (isBlank(text.at(i)) || text.at(i) == QLatin1Char('\n') ||
                     text.at(i) == QLatin1Char('\r')))
        ++i;
    QByteArray number;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += char(text.at(i++).unicode());
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            number += char(c.unicode());
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    return std::strtod(number.constData(), nullptr);
}

double strictNumber(const QString& text) {
    return strictNumber(text, QLocale::system());
}

double strictNumber(const QString& text, const QLocale& locale) {
    const QString decimal = locale.decimalPoint();
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;

    QByteArray number;
    int i = begin;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += char(text.at(i++).unicode());
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            number += char(c.unicode());
        } else if (!seenPoint &&
                   (c == QLatin1Char('.') || (decimal.size() == 1 && c == decimal.at(0)))) {
            seenPoint = true;
            number += '.';
        } else {
            break;
        }
    }
    if (seenDigit && i < end &&
        (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        QByteArray exponent = "e";
        int j = i + 1;
        if (j < end && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent += char(text.at(j++).unicode());
        bool expDigit = false;
        for (; j < end && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9'); ++j) {
            expDigit = true;
            exponent += char(text.at(j).unicode());
        }
        if (expDigit) {
            number += exponent;
            i = j;
        }
    }
    if (!seenDigit || i != end)
        throw RuntimeError::fromNumber(RuntimeError::TypeMismatch);
    const double value = std::strtod(number.constData(), nullptr);
    if (std::isinf(value))
        throw RuntimeError::fromNumber(6); // overflow
    return value;
}

QString formatNumber(double value, const QString& pattern, const QLocale& locale) {
    // Pattern = literal prefix, one run of placeholders (# 0 , .), literal suffix.
    int start = 0;
    while (start < pattern.size() && !isPlaceholder(pattern.at(start)))
        ++start;
    int stop = start;
    while (stop < pattern.size() && isPlaceholder(pattern.at(stop)))
        ++stop;
    const QString prefix = pattern.left(start);
    const QString suffix = pattern.mid(stop);
    if (start == stop || !std::isfinite(value))
        return prefix +
               (std::isfinite(value) ? plainDigits(value, locale) : locale.toString(value)) +
               suffix;

    const QString section = pattern.mid(start, stop - start);
    const int pointAt = section.indexOf(QLatin1Char('.'));
    QString intPattern = pointAt < 0 ? section : section.left(pointAt);
    QString fracPattern = pointAt < 0 ? QString() : section.mid(pointAt + 1);
    const bool grouped = intPattern.contains(QLatin1Char(','));
    intPattern.remove(QLatin1Char(','));
    fracPattern.remove(QLatin1Char(',')).remove(QLatin1Char('.'));

    // A "0" forces its digit and every digit right of it in the integer part; a "0" after the
    // point forces every decimal left of it. "#" shows a digit only when it is significant.
    const int firstZero = intPattern.indexOf(QLatin1Char('0'));
    const int minIntDigits = firstZero < 0 ? 0 : int(intPattern.size()) - firstZero;
    const int maxDecimals = int(fracPattern.size());
    const int minDecimals = int(fracPattern.lastIndexOf(QLatin1Char('0'))) + 1;

    QString intDigits;
    QString fracDigits;
    roundedDigits(value, maxDecimals, intDigits, fracDigits);
    bool isZero = intDigits.isEmpty();
    for (const QChar c : std::as_const(fracDigits))
        isZero = isZero && c == QLatin1Char('0');
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (intDigits.size() < minIntDigits)
        intDigits.prepend(QString(minIntDigits - intDigits.size(), QLatin1Char('0')));
    if (grouped) {
        const QString group = locale.groupSeparator();
        for (int pos = int(intDigits.size()) - 3; pos > 0; pos -= 3)
            intDigits.insert(pos, group);
    }

    QString result = prefix;
    // The sign stands right before the digits; a value that rounds to nothing gets none.
    if (value < 0 && !isZero)
        result += QLatin1Char('-');
    result += intDigits;
    if (!fracDigits.isEmpty())
        result += locale.decimalPoint() + fracDigits;
    return result + suffix;
}

} // namespace bb
