// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/namebytes.h"

namespace bb {

namespace {

// Length of the valid UTF-8 sequence at `p`, 0 when it is not one (overlong forms, surrogates
// and code points past U+10FFFF included). `cp` gets the code point.
int validSequence(const uchar* p, qsizetype left, char32_t& cp) {
    const uchar b0 = p[0];
    int len = 0;
    uchar lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (left < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        const uchar b = p[i];
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF))
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

} // namespace

QString nameFromBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            out.append(QChar(p[i]));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = validSequence(p + i, n - i, cp);
        if (len == 0) {
            out.append(QChar(char16_t(0xDC00 + p[i])));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar::highSurrogate(cp));
            out.append(QChar::lowSurrogate(cp));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return out;
}

QByteArray nameToBytes(const QString& name) {
    // Most names are ASCII, which are their own bytes: one look at each character and a copy.
    const ushort* chars = name.utf16();
    qsizetype ascii = 0;
    while (ascii < name.size() && chars[ascii] < 0x80)
        ++ascii;
    if (ascii == name.size())
        return name.toLatin1();
    QByteArray out;
    out.reserve(name.size() * 3);
    const qsizetype n = name.size();
    auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < n && name[i + 1].isLowSurrogate()) {
            put(QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else if (isEscapedByteAt(name, i)) {
            out.append(char(escapedByteAt(name, i)));
        } else if (c.isSurrogate()) {
            put(0xFFFD); // a lone surrogate no listing made: no byte stands for it
        } else {
            put(c.unicode());
        }
    }
    return out;
}

bool hasEscapedBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscapedByteAt(name, i))
            return true;
    return false;
}

} // namespace bb
