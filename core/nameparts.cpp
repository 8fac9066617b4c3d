// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/nameparts.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {

// The field texts hold whole numbers in use; a half rounds to its even neighbour.
qint64 roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // Far beyond any path length; keeps the conversion to an integer defined.
    value = std::clamp(value, -1e15, 1e15);
    const double lower = std::floor(value);
    const double diff = value - lower;
    double r = lower;
    if (diff > 0.5)
        r = lower + 1;
    else if (diff == 0.5)
        r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<qint64>(r);
}

// QString::left/right/mid treat negative counts as "everything"; here they mean "nothing".
QString leftChars(const QString& s, qint64 n) {
    if (n <= 0)
        return {};
    return n >= s.size() ? s : s.left(static_cast<int>(n));
}

QString rightChars(const QString& s, qint64 n) {
    if (n <= 0)
        return {};
    return n >= s.size() ? s : s.right(static_cast<int>(n));
}

// 1-based start, as the field texts count.
QString midChars(const QString& s, qint64 start, qint64 count) {
    if (start < 1) {
        count -= 1 - start;
        start = 1;
    }
    if (count <= 0 || start > s.size())
        return {};
    const qint64 available = s.size() - (start - 1);
    return s.mid(static_cast<int>(start - 1), static_cast<int>(std::min(count, available)));
}

QString rangeCut(const QString& name, const QString& von, const QString& bis) {
    if (von.isEmpty())
        return name;
    const double from = readNumber(von);
    const double to = readNumber(bis);
    return midChars(name, roundHalfEven(from), roundHalfEven(to - from + 1));
}

} // namespace

QString dateinamenTeil(QString& pfadtext, const QString& teilwahl, const QString& von,
                       const QString& bis, QChar separator) {
    if (pfadtext.isEmpty()) {
        pfadtext = QString::fromUtf16(kEmptyPathPart);
        return pfadtext;
    }

    const qint64 len = pfadtext.size();
    const qint64 dotPos = pfadtext.lastIndexOf(QLatin1Char('.')) + 1;
    // Only a separator before the last dot counts; without a dot there is none.
    qint64 sepPos = 0;
    if (dotPos > 1)
        sepPos = pfadtext.lastIndexOf(separator, static_cast<int>(dotPos - 2)) + 1;

    QString part;
    if (teilwahl == u"Drive") {
        part = leftChars(pfadtext, 1);
    } else if (teilwahl == u"Drive:") {
        part = leftChars(pfadtext, 2);
    } else if (teilwahl == u"Drive:\\") {
        part = leftChars(pfadtext, 3);
    } else if (teilwahl == u"Path") {
        part = leftChars(pfadtext, sepPos);
    } else if (teilwahl == u"Ext") {
        part = rightChars(pfadtext, len - dotPos);
    } else if (teilwahl == u".Ext") {
        part = rightChars(pfadtext, len - dotPos + 1);
    } else if (teilwahl == u"Date" || teilwahl == u"Nr") {
        return pfadtext;
    } else {
        part = rangeCut(midChars(pfadtext, sepPos + 1, dotPos - sepPos - 1), von, bis);
    }

    pfadtext = part;
    return pfadtext;
}

QString dateinamenTeil(QString& pfadtext, const QString& teilwahl, QChar separator) {
    return dateinamenTeil(pfadtext, teilwahl, QStringLiteral("1"), QStringLiteral("50"), separator);
}

} // namespace bb
