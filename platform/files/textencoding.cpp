// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/textencoding.h"

#include <langinfo.h>

namespace bb {

namespace {

bool namesUtf8OrAscii(const QByteArray& codeset) {
    const QByteArray c = codeset.toUpper();
    return c.isEmpty() || c == "UTF-8" || c == "UTF8" || c == "ANSI_X3.4-1968" || c == "ASCII" ||
           c == "US-ASCII" || c == "646";
}

// "\u65E5", "\U0001F600".
void appendEscape(QByteArray& out, char32_t code) {
    const bool wide = code > 0xffff;
    out += wide ? "\\U" : "\\u";
    out += QByteArray::number(quint32(code), 16).toUpper().rightJustified(wide ? 8 : 4, '0');
}

} // namespace

QByteArray systemCodesetName() {
    const char* name = ::nl_langinfo(CODESET);
    return name ? QByteArray(name) : QByteArray();
}

LocaleTextEncoder::LocaleTextEncoder(const QByteArray& codeset) {
    if (!namesUtf8OrAscii(codeset)) {
        m_encoder = QStringEncoder(codeset.constData());
        m_decoder = QStringDecoder(codeset.constData());
        m_utf8 = !m_encoder.isValid() || !m_decoder.isValid();
    }
    if (m_utf8)
        m_encoder = QStringEncoder(QStringConverter::Utf8);
}

void LocaleTextEncoder::encodeAll(QStringView text, QByteArray& out) {
    out.resize(m_encoder.requiredSpace(text.size()));
    char* end = m_encoder.appendToBuffer(out.data(), text);
    out.truncate(end - out.data());
}

void LocaleTextEncoder::encode(const QString& text, QByteArray& out) {
    encodeAll(text, out);
    if (m_utf8)
        return;
    // The converters put a stand-in ("?", or the control SUB) for what the set cannot hold and
    // do not say where, so the bytes are read back: only a text that does not come back whole
    // is written again, one character at a time.
    if (QString(m_decoder.decode(out)) == text)
        return;
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        const QStringView one = QStringView(text).mid(i, n);
        encodeAll(one, m_one);
        if (QString(m_decoder.decode(m_one)) == one)
            out += m_one;
        else
            appendEscape(out, n == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                     : char32_t(text.at(i).unicode()));
        i += n;
    }
}

} // namespace bb
