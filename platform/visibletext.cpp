// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/visibletext.h"

#include "platform/files/namebytes.h"

namespace bb {

namespace {

bool isBidiControl(char16_t u) {
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString hex(uint value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString visibleText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20)
            out.append(QChar(char16_t(0x2400 + u)));
        else if (u == 0x7F)
            out.append(QChar(char16_t(0x2421)));
        else if ((u >= 0x80 && u <= 0x9F) || isBidiControl(u))
            out.append(QStringLiteral("\\u") + hex(u, 4));
        else if (isEscapedByteAt(text, i))
            out.append(QStringLiteral("\\x") + hex(escapedByteAt(text, i), 2));
        else
            out.append(c);
    }
    return out;
}

} // namespace bb
