// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/newname.h"

#include "core/nameparts.h"
#include "platform/fileservice.h"

#include <algorithm>

namespace bb {

namespace {

QString digits(int n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int widthOf(BatchOptions::NumberLayout layout) {
    switch (layout) {
    case BatchOptions::NumberLayout::TwoDigits:
        return 2;
    case BatchOptions::NumberLayout::ThreeDigits:
        return 3;
    default: // "0" and "####" both give the digits alone
        return 1;
    }
}

} // namespace

QString NumberedSeries::nameFor(int n) const {
    return prefix + digits(n, width) + ext;
}

QString FreeNumberSearch::keyOf(const QString& prefix, const QString& ext, int width) {
    return foldedKey(prefix.toCaseFolded(), ext.toCaseFolded(), width);
}

QString FreeNumberSearch::foldedKey(const QString& prefix, const QString& ext, int width) {
    return prefix + QChar(0) + ext + QChar(0) + QChar(u'0' + width);
}

int FreeNumberSearch::find(const NumberedSeries& series,
                           const std::function<bool(const QString&)>& taken) {
    const int prefixLength = int(series.prefix.toCaseFolded().size());
    m_shortestPrefix = std::min(m_shortestPrefix, prefixLength);
    m_longestPrefix = std::max(m_longestPrefix, prefixLength);
    int& next = m_next[keyOf(series.prefix, series.ext, series.width)];
    for (int n = std::max(next, 1); n <= kMaxRunningNumber; ++n) {
        if (!taken(series.nameFor(n))) {
            // Not past n: the caller may not take the name after all.
            next = n;
            return n;
        }
    }
    next = kMaxRunningNumber + 1;
    return 0;
}

void FreeNumberSearch::released(const QString& name) {
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 0 || m_next.isEmpty())
        return;
    const QString body = name.left(dot);
    const QString ext = name.mid(dot).toCaseFolded();
    // Folding keeps the length of a name without letters beyond ASCII, so its prefixes can be
    // cut from the folded name; other names are folded prefix by prefix.
    const bool ascii =
        std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString foldedBody = ascii ? body.toCaseFolded() : QString();
    int runStart = int(body.size());
    while (runStart > 0 && isAsciiDigit(body.at(runStart - 1)))
        --runStart;
    // In an ASCII name a prefix is as long folded as it is: only splits at a series' prefix
    // length can name one of them.
    if (ascii && (int(body.size()) - 1 < m_shortestPrefix ||
                  std::max(runStart, int(body.size()) - 5) > m_longestPrefix))
        return;
    // A prefix may end in digits itself ("1430" + "1"), so every split of the digit run counts.
    // Five digits at most: 32767 padded to three digits is still five.
    for (int at = std::max(runStart, int(body.size()) - 5); at < body.size(); ++at) {
        if (ascii && (at < m_shortestPrefix || at > m_longestPrefix))
            continue;
        const QString text = body.mid(at);
        const int n = text.toInt();
        if (n < 1 || n > kMaxRunningNumber)
            continue;
        for (int width = 1; width <= 3; ++width) {
            if (digits(n, width) != text)
                continue;
            const QString prefix = ascii ? foldedBody.left(at) : body.left(at).toCaseFolded();
            const auto it = m_next.find(foldedKey(prefix, ext, width));
            if (it != m_next.end() && *it > n)
                *it = n;
        }
    }
}

NewName neuerNameRechnen(const QString& altername, const BatchOptions& o,
                         const QString& zeitstempel,
                         const std::function<bool(const QString&)>& taken,
                         FreeNumberSearch* search) {
    const QChar sep = folderSeparator();
    QString copy = altername;
    const QString ext = dateinamenTeil(copy, QStringLiteral(".Ext"), o.von, o.bis, sep);
    QString namePart;
    if (o.original) {
        copy = altername;
        namePart = dateinamenTeil(copy, QStringLiteral("Name"), o.von, o.bis, sep);
    }

    // Zeitstempeltext "DD.MM.YYYY hh:mm:ss", cut by fixed positions.
    const QString year = zeitstempel.mid(6, 4);
    const QString month = zeitstempel.mid(3, 2);
    const QString day = zeitstempel.mid(0, 2);
    const QString hour = zeitstempel.mid(11, 2);
    const QString minute = zeitstempel.mid(14, 2);
    const QString second = zeitstempel.mid(17, 2);

    NewName result;
    switch (o.dateLayout) {
    case BatchOptions::DateLayout::JJJJMMDD:
        result.datumtext = year + month + day;
        break;
    case BatchOptions::DateLayout::MMDD:
        result.datumtext = month + day;
        break;
    case BatchOptions::DateLayout::DDMM:
        result.datumtext = day + month;
        break;
    }
    QString timePart;
    switch (o.timeLayout) {
    case BatchOptions::TimeLayout::hhmmss:
        timePart = hour + minute + second;
        break;
    case BatchOptions::TimeLayout::hhmm:
        timePart = hour + minute;
        break;
    case BatchOptions::TimeLayout::hh_mm:
        timePart = hour + QLatin1Char('_') + minute;
        break;
    }

    const QString blank = QStringLiteral(" ");
    const bool atStart = o.namePlace == BatchOptions::NamePlace::Anfang;
    QString stem;
    if (o.original && atStart) {
        stem += namePart;
        if (o.nameBlank)
            stem += blank;
    }
    if (o.datum)
        stem += result.datumtext;
    if (o.zeit) {
        if (o.datum)
            stem += QLatin1Char('_');
        stem += timePart;
    }
    if (o.original && !atStart) {
        if (o.nameBlank)
            stem += blank;
        stem += namePart;
    }

    const QString lowerExt = ext.toLower();
    if (o.laufnummer) {
        const bool ifNeeded = o.numberLayout == BatchOptions::NumberLayout::IfNeeded;
        const bool plainTaken = ifNeeded && taken(stem + ext);
        if (!ifNeeded || plainTaken) {
            NumberedSeries series{stem + (o.numberBlank ? blank : QString()), ext,
                                  widthOf(o.numberLayout)};
            int n = 0;
            if (search) {
                n = search->find(series, taken);
            } else {
                for (int k = 1; k <= kMaxRunningNumber && n == 0; ++k) {
                    if (!taken(series.nameFor(k)))
                        n = k;
                }
            }
            if (n == 0) {
                result.noFreeNumber = true;
                return result;
            }
            result.number = n;
            if (n > 1) {
                series.ext = lowerExt;
                result.takenBefore = series.nameFor(n - 1);
            } else if (plainTaken) {
                result.takenBefore = stem + lowerExt;
            }
            stem = series.prefix + digits(n, series.width);
        }
    }

    // The existence tests above saw the stem as built; only the name itself is trimmed.
    if (stem.startsWith(QLatin1Char(' ')))
        stem.remove(0, 1);
    if (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    result.name = stem + lowerExt;
    return result;
}

} // namespace bb
