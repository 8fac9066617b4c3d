// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace bb {

// File names on Linux are bytes. A name that is no valid UTF-8 (a Latin-1 "äö.jpg" from an old
// camera card) must still be shown, renamed and deleted, so names travel through the program as
// QStrings that keep their bytes: every byte that is not part of a valid UTF-8 sequence becomes
// the lone surrogate U+DC00 + byte (U+DC80..U+DCFF). Valid UTF-8 never decodes to a lone
// surrogate, so the two directions are exact inverses; QFile::decodeName would turn such bytes
// into U+FFFD for good.

// The name or path for its bytes.
QString nameFromBytes(const QByteArray& bytes);
// The bytes of a name or path made by nameFromBytes, or typed by the user (UTF-8).
QByteArray nameToBytes(const QString& name);

// True when the character at `i` stands for an undecodable byte: a low surrogate U+DC80..U+DCFF
// that is not the second half of a pair (an astral character such as U+10080 ends in DC80).
inline bool isEscapedByteAt(const QString& s, qsizetype i) {
    const char16_t u = s[i].unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !s[i - 1].isHighSurrogate());
}
// The byte the character at `i` stands for, when isEscapedByteAt(s, i).
inline quint8 escapedByteAt(const QString& s, qsizetype i) {
    return quint8(s[i].unicode() - 0xDC00);
}
// True when `name` holds a byte that was no valid text.
bool hasEscapedBytes(const QString& name);

} // namespace bb
