// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statusline.h"

#include "core/framefit.h"
#include "platform/numbertext.h"

namespace bb {

namespace {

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

} // namespace bb
