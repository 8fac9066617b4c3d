// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace bb {

// The name of the system locale's character set ("UTF-8", "ISO-8859-1", ...), as the C library
// reports it for the locale the program was started in.
QByteArray systemCodesetName();

// Text in a locale's character set, for files other programs of the system read.
class LocaleTextEncoder {
public:
    // `codeset` as systemCodesetName() gives it. UTF-8 where it names UTF-8, plain ASCII (the C
    // locale, which holds no letter beyond ASCII: UTF-8 writes ASCII text unchanged) or a set Qt
    // has no converter for.
    explicit LocaleTextEncoder(const QByteArray& codeset);

    bool isUtf8() const { return m_utf8; }

    // `text` in the character set, in place of what `out` held. A character the set cannot
    // hold is written as "\u" and its four hex digits ("\U" and eight beyond U+FFFF), so the
    // bytes stay valid text of the set and the character can be read off them.
    void encode(const QString& text, QByteArray& out);

private:
    void encodeAll(QStringView text, QByteArray& out);

    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QByteArray m_one;
};

} // namespace bb
