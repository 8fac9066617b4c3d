// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and the two text records of the WMF player.

#include "imaging/wmf/wmfplayback.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bb::wmf {

namespace {

constexpr quint16 kEtoOpaque = 0x0002;
constexpr quint16 kEtoClipped = 0x0004;
constexpr quint16 kEtoGlyphIndex = 0x0010;
constexpr quint16 kEtoPdy = 0x2000;

constexpr int kTaUpdateCp = 1;
constexpr int kTaRight = 2;
constexpr int kTaCenter = 6;
constexpr int kTaBottom = 8;
constexpr int kTaBaseline = 24;

// A font height of 0 asks for the device's default; this is about what a screen gave.
constexpr double kDefaultEmPixels = 13;

QString fromWindows1252(const QByteArray& bytes) {
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        out[i] = c >= 0x80 && c < 0xA0 ? QChar(high[c - 0x80]) : QChar(c);
    }
    return s;
}

const char* codecForCharset(quint8 charset) {
    switch (charset) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "EUC-KR";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    default:
        return nullptr;
    }
}

// The character sets of the two symbol faces, as Unicode. Bytes below 0x20 and the unused
// positions stay as they are.
constexpr char16_t kSymbolHigh[96] = { // 0xA0 .. 0xFF
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0020, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0020};

char16_t fromSymbol(uchar c) {
    // Letters map to Greek in the order of the Latin names (c is chi, f phi, j the script
    // phi, q theta, v the script pi); most punctuation is ASCII.
    static const char16_t upper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                       0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                       0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                       0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static const char16_t lower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                       0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                       0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                       0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    if (c >= 'A' && c <= 'Z')
        return upper[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return lower[c - 'a'];
    if (c >= 0xA0)
        return kSymbolHigh[c - 0xA0];
    switch (c) {
    case 0x22:
        return 0x2200; // for all
    case 0x24:
        return 0x2203; // there exists
    case 0x27:
        return 0x220B; // contains as member
    case 0x2A:
        return 0x2217; // asterisk operator
    case 0x2D:
        return 0x2212; // minus
    case 0x40:
        return 0x2245; // approximately equal
    case 0x5C:
        return 0x2234; // therefore
    case 0x5E:
        return 0x22A5; // perpendicular
    case 0x60:
        return 0x203E; // the radical's extension
    case 0x7E:
        return 0x223C; // tilde operator
    default:
        return c;
    }
}

// The Wingdings signs documents use most (bullets, boxes, arrows, ticks, numbers); the rest,
// pictures without a Unicode sign in common fonts, show as a box as a missing glyph would.
char16_t fromWingdings(uchar c) {
    if (c >= 0x81 && c <= 0x8A)
        return char16_t(0x2460 + (c - 0x81)); // circled 1 .. 10
    if (c >= 0x8C && c <= 0x95)
        return char16_t(0x2776 + (c - 0x8C)); // negative circled 1 .. 10
    if (c >= 0x5E && c <= 0x69)
        return char16_t(0x2648 + (c - 0x5E)); // the zodiac
    switch (c) {
    case 0x20:
        return 0x0020;
    case 0x21:
        return 0x270F;
    case 0x22:
        return 0x2702;
    case 0x23:
        return 0x2701;
    case 0x28:
        return 0x260E;
    case 0x29:
        return 0x2706;
    case 0x2A:
        return 0x2709;
    case 0x36:
        return 0x231B;
    case 0x37:
        return 0x2328;
    case 0x3E:
        return 0x2707;
    case 0x3F:
        return 0x270D;
    case 0x41:
        return 0x270C;
    case 0x45:
        return 0x261C;
    case 0x46:
        return 0x261E;
    case 0x47:
        return 0x261D;
    case 0x48:
        return 0x261F;
    case 0x49:
        return 0x270B;
    case 0x4A:
        return 0x263A;
    case 0x4C:
        return 0x2639;
    case 0x4E:
        return 0x2620;
    case 0x4F:
        return 0x2690;
    case 0x51:
        return 0x2708;
    case 0x52:
        return 0x263C;
    case 0x54:
        return 0x2744;
    case 0x56:
        return 0x271E;
    case 0x58:
        return 0x2720;
    case 0x59:
        return 0x2721;
    case 0x5A:
        return 0x262A;
    case 0x5B:
        return 0x262F;
    case 0x5C:
        return 0x0950;
    case 0x5D:
        return 0x2638;
    case 0x6C:
        return 0x25CF;
    case 0x6D:
        return 0x274D;
    case 0x6E:
        return 0x25A0;
    case 0x6F:
        return 0x25A1;
    case 0x71:
        return 0x2751;
    case 0x72:
        return 0x2752;
    case 0x73:
        return 0x2B27;
    case 0x74:
        return 0x29EB;
    case 0x75:
        return 0x25C6;
    case 0x76:
        return 0x2756;
    case 0x77:
        return 0x2B25;
    case 0x78:
        return 0x2327;
    case 0x79:
        return 0x2353;
    case 0x7A:
        return 0x2318;
    case 0x7B:
        return 0x2740;
    case 0x7C:
        return 0x273F;
    case 0x7D:
        return 0x275D;
    case 0x7E:
        return 0x275E;
    case 0x80:
        return 0x24EA;
    case 0x8B:
        return 0x24FF;
    case 0x9E:
        return 0x00B7;
    case 0x9F:
        return 0x2022;
    case 0xA0:
    case 0xA7:
        return 0x25AA;
    case 0xA1:
        return 0x25CB;
    case 0xA2:
        return 0x2B55;
    case 0xA4:
        return 0x25C9;
    case 0xA5:
        return 0x25CE;
    case 0xA8:
        return 0x25FB;
    case 0xAA:
        return 0x2726;
    case 0xAB:
        return 0x2605;
    case 0xAC:
        return 0x2736;
    case 0xAD:
        return 0x2734;
    case 0xAE:
        return 0x2739;
    case 0xAF:
        return 0x2735;
    case 0xB1:
        return 0x2316;
    case 0xB2:
        return 0x27E1;
    case 0xB3:
        return 0x2311;
    case 0xB5:
        return 0x272A;
    case 0xB6:
        return 0x2730;
    case 0xD5:
        return 0x232B;
    case 0xD6:
        return 0x2326;
    case 0xD8:
        return 0x27A2;
    case 0xDC:
        return 0x27B2;
    case 0xE8:
        return 0x2794;
    case 0xEF:
        return 0x21E6;
    case 0xF0:
        return 0x21E8;
    case 0xF1:
        return 0x21E7;
    case 0xF2:
        return 0x21E9;
    case 0xF3:
        return 0x2B04;
    case 0xF4:
        return 0x21F3;
    case 0xF5:
        return 0x2B00;
    case 0xF6:
        return 0x2B01;
    case 0xF7:
        return 0x2B03;
    case 0xF8:
        return 0x2B02;
    case 0xFB:
        return 0x2718;
    case 0xFC:
        return 0x2714;
    case 0xFD:
        return 0x2612;
    case 0xFE:
        return 0x2611;
    default:
        return c < 0x20 ? char16_t(c) : char16_t(0x25A1);
    }
}

// MathType's "MT Extra": the signs of its own face that a common font (DejaVu Sans) holds, by
// Design Science's published encoding. Its embellishments (the vector arrow, hat, tilde, dot)
// are drawn by MathType as text records of their own above the letter: the combining sign on a
// no-break space lands there. Other bytes show as the box of a missing glyph, never as the Latin
// letter of the same byte.
struct MtExtraSign {
    uchar byte;
    char16_t sign;
    bool over; // a combining sign, drawn over a no-break space
};
constexpr MtExtraSign kMtExtra[] = {
    {0x23, 0x0300, true},  // grave
    {0x24, 0x0302, true},  // hat
    {0x25, 0x0303, true},  // tilde
    {0x26, 0x0307, true},  // dot
    {0x28, 0x2323, false}, // smile
    {0x29, 0x2322, false}, // frown
    {0x3A, 0x223C, false}, {0x3B, 0x2243, false}, {0x3C, 0x22B2, false}, {0x3D, 0x226A, false},
    {0x3E, 0x22B3, false}, {0x3F, 0x226B, false}, {0x40, 0x225C, false}, {0x41, 0x2259, false},
    {0x42, 0x2250, false}, {0x43, 0x2210, false},                        // coproduct
    {0x44, 0x019B, false},                                               // lambda with stroke
    {0x49, 0x2229, false}, {0x4A, 0x2127, false}, {0x4B, 0x2026, false}, // ellipsis on the baseline
    {0x4C, 0x22EF, false},                                               // on the math axis
    {0x4D, 0x22EE, false},                                               // vertical
    {0x4E, 0x22F0, false},                                               // up right
    {0x4F, 0x22F1, false},                                               // down right
    {0x50, 0x2225, false}, {0x51, 0x2235, false}, {0x52, 0x2221, false}, {0x53, 0x2222, false},
    {0x55, 0x222A, false}, {0x56, 0x25B3, false}, {0x57, 0x25A1, false}, {0x58, 0x25AD, false},
    {0x59, 0x25B1, false}, {0x5A, 0x2197, false}, {0x5B, 0x2199, false}, {0x5D, 0x2198, false},
    {0x5E, 0x2196, false}, {0x60, 0x2035, false}, {0x61, 0x21A6, false}, // maps to
    {0x62, 0x2195, false}, {0x63, 0x21D5, false}, {0x64, 0x25CB, false}, {0x65, 0x2299, false},
    {0x66, 0x227B, false}, {0x68, 0x210F, false},                       // h-bar
    {0x6C, 0x2113, false},                                              // script l
    {0x6D, 0x2213, false},                                              // minus-plus
    {0x6F, 0x2218, false}, {0x70, 0x227A, false}, {0x72, 0x20D7, true}, // the vector arrow
    {0x73, 0x20D6, true},  {0x74, 0x20E1, true},  {0x76, 0x20D1, true},  {0x77, 0x20D0, true},
    {0x7B, 0x23DF, false}, // under brace
    {0x7D, 0x23DE, false}, // over brace
    {0x80, 0x21C4, false}, {0x83, 0x21CC, false}, {0x86, 0x21C0, false}, {0x87, 0x21BD, false},
    {0xA1, 0x211D, false}, // double-struck R
    {0xA2, 0x2124, false}, {0xA3, 0x2102, false}, {0xA4, 0x211A, false}, {0xA5, 0x2115, false},
    {0xA7, 0x301A, false}, {0xA8, 0x301B, false}, {0xF2, 0x0131, false}, // dotless i
};

QString fromMtExtra(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar c = uchar(b);
        if (c <= 0x20) {
            s += QChar(c);
            continue;
        }
        const auto it = std::find_if(std::begin(kMtExtra), std::end(kMtExtra),
                                     [c](const MtExtraSign& m) { return m.byte == c; });
        if (it == std::end(kMtExtra)) {
            s += QChar(0xFFFD);
        } else {
            if (it->over)
                s += QChar(0x00A0);
            s += QChar(it->sign);
        }
    }
    return s;
}

QString fromTable(const QByteArray& bytes, char16_t (*table)(uchar)) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table(uchar(bytes[i])));
    return s;
}

// Faces common in metafiles and the installed fonts drawn for them: Liberation's have the
// widths of Arial, Times New Roman and Courier New letter for letter, so lines keep their
// length; others go to the nearest of the same kind.
struct FaceFamily {
    const char* face; // lower case
    const char* family;
};
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr FaceFamily kFaces[] = {
    {"arial", kSans},
    {"arial mt", kSans},
    {"arial unicode ms", kSans},
    {"arial black", kSans},
    {"helvetica", kSans},
    {"helv", kSans},
    {"swiss", kSans},
    {"ms sans serif", kSans},
    {"microsoft sans serif", kSans},
    {"ms shell dlg", kSans},
    {"ms shell dlg 2", kSans},
    {"small fonts", kSans},
    {"system", kSans},
    {"tahoma", kSans},
    {"segoe ui", kSans},
    {"calibri", kSans},
    {"univers", kSans},
    {"geneva", kSans},
    {"trebuchet ms", kSans},
    {"century gothic", kSans},
    {"comic sans ms", kSans},
    {"impact", kSans},
    {"lucida sans", kSans},
    {"lucida sans unicode", kSans},
    {"verdana", "DejaVu Sans"}, // Vera was drawn to Verdana's proportions
    {"arial narrow", "Liberation Sans Narrow"},
    {"helvetica narrow", "Liberation Sans Narrow"},
    {"times new roman", kSerif},
    {"times", kSerif},
    {"times roman", kSerif},
    {"tms rmn", kSerif},
    {"ms serif", kSerif},
    {"roman", kSerif},
    {"garamond", kSerif},
    {"bookman old style", kSerif},
    {"book antiqua", kSerif},
    {"palatino", kSerif},
    {"palatino linotype", kSerif},
    {"century schoolbook", kSerif},
    {"new century schoolbook", kSerif},
    {"georgia", kSerif},
    {"cambria", kSerif},
    {"symbol", kSerif},        // its Greek and signs, decoded by their own table
    {"euclid symbol", kSerif}, // MathType's face in the Symbol font's layout
    {"euclid math one", kSerif},
    {"euclid math two", kSerif},
    {"mt extra", "DejaVu Sans"}, // ellipses, arrows and embellishments by its own table
    {"courier new", kMono},
    {"courier", kMono},
    {"modern", kMono},
    {"lucida console", kMono},
    {"consolas", kMono},
    {"fixedsys", kMono},
    {"terminal", kMono},
    {"wingdings", "DejaVu Sans"}, // the signs decoded by their own table
};

// "Arial CE", "Times New Roman Cyr": the same face for another script.
QString withoutScriptSuffix(const QString& face) {
    static const char* const suffixes[] = {" ce", " cyr", " greek", " tur", " baltic"};
    for (const char* suffix : suffixes)
        if (face.endsWith(QLatin1String(suffix)))
            return face.chopped(int(qstrlen(suffix)));
    return face;
}

constexpr qsizetype kMostRememberedFaces = 256;

QString familyFor(const QString& face, quint8 pitchAndFamily) {
    const QString key = withoutScriptSuffix(face.trimmed().toLower());
    for (const FaceFamily& f : kFaces)
        if (key == QLatin1String(f.face))
            return QLatin1String(f.family);
    // Players run on several threads; each keeps its own answers of the font database.
    thread_local QHash<QString, bool> installed;
    auto known = installed.find(key);
    if (known == installed.end() && installed.size() >= kMostRememberedFaces) {
        installed.clear(); // a file of endless made-up faces must not fill the memory
        known = installed.end();
    }
    if (known == installed.end())
        known = installed.insert(key, !face.isEmpty() && QFontDatabase::hasFamily(face));
    if (*known)
        return face;
    if ((pitchAndFamily & 3) == 1 || (pitchAndFamily & 0xF0) == 0x30)
        return QLatin1String(kMono);
    if ((pitchAndFamily & 0xF0) == 0x10)
        return QLatin1String(kSerif);
    return QLatin1String(kSans);
}

} // namespace

void Player::createFont(const Record& r) {
    FontObject font;
    font.height = r.s(0);
    font.width = r.s(1);
    font.escapement = r.s(2);
    font.weight = r.s(4);
    const Bytes& p = r.params;
    font.italic = p.u8(10);
    font.underline = p.u8(11);
    font.strikeOut = p.u8(12);
    font.charset = p.u8(13);
    font.pitchAndFamily = p.u8(17);
    QByteArray face;
    for (qint64 i = 18; i < 18 + 32 && p.has(i, 1) && p.u8(i); ++i)
        face.append(char(p.u8(i)));
    font.face = fromWindows1252(face);
    font.family = familyFor(font.face, font.pitchAndFamily);
    const QString key = font.face.trimmed().toLower();
    if (key == QLatin1String("symbol") || key == QLatin1String("euclid symbol"))
        font.signs = FontObject::Signs::Symbol;
    else if (key == QLatin1String("wingdings")) // Wingdings 2 and 3 hold other signs
        font.signs = FontObject::Signs::Wingdings;
    addObject(font);
}

QString Player::decode(const QByteArray& text) const {
    if (m_dc.font.signs == FontObject::Signs::Symbol)
        return fromTable(text, fromSymbol);
    const QString face = m_dc.font.face.trimmed().toLower();
    if (face == QLatin1String("mt extra"))
        return fromMtExtra(text);
    if (face == QLatin1String("euclid math one") || face == QLatin1String("euclid math two")) {
        // Their letters are letters; of their signs those in the Symbol layout's upper half.
        QString s = fromWindows1252(text);
        for (qsizetype i = 0; i < text.size(); ++i)
            if (uchar(text[i]) >= 0xA0)
                s[i] = QChar(fromSymbol(uchar(text[i])));
        return s;
    }
    if (m_dc.font.signs == FontObject::Signs::Wingdings)
        return fromTable(text, fromWingdings);
    if (const char* name = codecForCharset(m_dc.font.charset)) {
        QStringDecoder decoder(name);
        if (decoder.isValid())
            return decoder.decode(text);
    }
    return fromWindows1252(text);
}

QFont Player::deviceFont(double* ascent, double* descent) {
    if (!m_fontDirty) {
        *ascent = m_ascent;
        *descent = m_descent;
        return m_deviceFont;
    }
    const FontObject& f = m_dc.font;
    // No style hint or pitch: with them Qt passes over the fonts the face maps to.
    QFont font(f.family.isEmpty() ? QStringLiteral("Liberation Sans") : f.family);
    font.setKerning(false); // GDI sets letters by their advances alone
    font.setWeight(QFont::Weight(qBound(1, f.weight > 0 ? f.weight : 400, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);

    const double yScale = std::abs(m_world.m22());
    double em = kDefaultEmPixels;
    if (f.height < 0) {
        em = -double(f.height) * yScale;
    } else if (f.height > 0) {
        // A positive height is the cell, ascent and descent together.
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe, m_p.device());
        const double cell = m.ascent() + m.descent();
        em = f.height * yScale * (cell > 0 ? 100.0 / cell : 1.0);
    }
    // Text larger than the picture shows nothing more, and huge glyphs cost time and memory.
    const double most = 2.0 * qMax(m_imageSize.width(), m_imageSize.height());
    em = qBound(0.5, em, most);
    font.setPointSizeF(em * 72.0 / 96.0); // the image is 96 dpi, so this is `em` pixels
    if (f.width != 0) {
        const QFontMetricsF m(font, m_p.device());
        const double wanted = std::abs(f.width) * std::abs(m_world.m11());
        if (m.averageCharWidth() > 0)
            font.setStretch(int(qBound(1.0, 100.0 * wanted / m.averageCharWidth(), 4000.0)));
    }
    m_metrics.emplace(font, m_p.device());
    m_deviceFont = font;
    m_ascent = m_metrics->ascent();
    m_descent = m_metrics->descent();
    m_fontDirty = false;
    m_fontOnPainter = false;
    *ascent = m_ascent;
    *descent = m_descent;
    return m_deviceFont;
}

void Player::drawText(QPointF ref, const QByteArray& bytes, const QVector<int>& dx, int options,
                      const QRect& logicalRect, bool hasRect) {
    const Dc& dc = m_dc;
    const bool updateCp = dc.textAlign & kTaUpdateCp;
    if (updateCp)
        ref = dc.position;
    double ascent = 0, descent = 0;
    const QFont font = deviceFont(&ascent, &descent);
    const QString text = (options & kEtoGlyphIndex) ? QString() : decode(bytes);
    const double xScale = std::abs(m_world.m11());

    // Advances in image pixels, when the file gives them or extra spacing asks for them.
    QVector<double> advances;
    double width = 0;
    const bool perChar = text.size() == bytes.size() && (!dx.isEmpty() || dc.charExtra != 0);
    const bool leftAligned = (dc.textAlign & kTaCenter) == 0;
    if (perChar) {
        advances.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            advances[i] = i < dx.size()
                              ? dx[i] * xScale
                              : m_metrics->horizontalAdvance(text[i]) + dc.charExtra * xScale;
            width += advances[i];
        }
    } else if (!dx.isEmpty()) {
        for (int d : dx)
            width += d * xScale;
    } else if (!leftAligned || dc.bkOpaque || updateCp) {
        width = m_metrics->horizontalAdvance(text); // only measured where it matters
    }

    double x0 = 0;
    if ((dc.textAlign & kTaCenter) == kTaCenter)
        x0 = -width / 2;
    else if (dc.textAlign & kTaRight)
        x0 = -width;
    double baseline = ascent;
    if ((dc.textAlign & kTaBaseline) == kTaBaseline)
        baseline = 0;
    else if (dc.textAlign & kTaBottom)
        baseline = -descent;

    setComposition(QPainter::CompositionMode_SourceOver, true);
    const bool clipToRect = hasRect && (options & kEtoClipped);
    if (clipToRect)
        m_p.save();
    if (hasRect) {
        m_p.resetTransform();
        const QRect rect = deviceRect(logicalRect.left(), logicalRect.top(), logicalRect.right(),
                                      logicalRect.bottom());
        if (options & kEtoOpaque)
            m_p.fillRect(rect, QColor(dc.bkColor));
        if (clipToRect)
            m_p.setClipRect(rect, dc.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    }

    const QPointF at = toDevice(ref);
    // Far beyond the picture the text cannot reach it, and Qt's fixed-point glyph positions
    // would overflow.
    constexpr double kFar = 1 << 24;
    if (!text.isEmpty() && std::abs(at.x()) < kFar && std::abs(at.y()) < kFar) {
        QTransform place = QTransform::fromTranslate(at.x(), at.y());
        if (dc.font.escapement % 3600 != 0)
            place.rotate(-dc.font.escapement / 10.0);
        m_p.setWorldTransform(place);
        if (dc.bkOpaque)
            m_p.fillRect(QRectF(x0, baseline - ascent, width, ascent + descent),
                         QColor(dc.bkColor));
        m_p.setPen(QColor(dc.textColor));
        if (!m_fontOnPainter) {
            m_p.setFont(font);
            m_fontOnPainter = true;
        }
        // The box behind the text is filled above where the file asks for it; the painter's
        // own background mode is whatever the last shape left.
        m_p.setBackgroundMode(Qt::TransparentMode);
        if (perChar) {
            double x = x0;
            // Letters stacked by the file's spacing could each cover the picture.
            for (qsizetype i = 0; i < text.size() && ((i & 31) || !outOfTime()); ++i) {
                m_p.drawText(QPointF(x, baseline), QString(text[i]));
                x += advances[i];
            }
        } else {
            m_p.drawText(QPointF(x0, baseline), text);
        }
        m_penDirty = true;
        m_bkDirty = true;
    }
    if (clipToRect) {
        m_p.restore(); // brings back the painter's own font
        m_fontOnPainter = false;
    }
    m_p.setWorldTransform(m_world);
    if (updateCp && xScale > 0)
        m_dc.position.rx() += width / m_world.m11();
}

void Player::playText(const Record& r) {
    const qint64 length = r.u(0);
    const qint64 at = 1 + (length + 1) / 2; // y and x follow the string, padded to words
    if (!r.params.has(2, length) || !r.hasWords(at + 2))
        return;
    const QByteArray bytes(reinterpret_cast<const char*>(r.params.data() + 2), int(length));
    drawText(QPointF(r.s(at + 1), r.s(at)), bytes, {}, 0, QRect(), false);
}

void Player::playExtText(const Record& r) {
    if (!r.hasWords(4))
        return;
    const QPointF ref(r.s(1), r.s(0));
    const qint64 length = r.u(2);
    const quint16 options = r.u(3);
    qint64 at = 4;
    QRect rect;
    const bool hasRect = options & (kEtoOpaque | kEtoClipped);
    if (hasRect) { // left, top, right, bottom
        if (!r.hasWords(8))
            return;
        // Kept as the record's corners; deviceRect() takes right and bottom as exclusive.
        rect = QRect(QPoint(r.s(4), r.s(5)), QPoint(r.s(6), r.s(7)));
        at = 8;
    }
    const qint64 textBytes = qMin<qint64>(length, r.params.size() - at * 2);
    const QByteArray bytes(reinterpret_cast<const char*>(r.params.data() + at * 2),
                           int(qMax<qint64>(0, textBytes)));
    // The spacing array is optional; with ETO_PDY it holds x and y pairs.
    QVector<int> dx;
    const qint64 dxAt = at + (length + 1) / 2;
    const qint64 step = (options & kEtoPdy) ? 2 : 1;
    if (textBytes == length && r.hasWords(dxAt + length * step)) {
        dx.resize(int(length));
        for (qint64 i = 0; i < length; ++i)
            dx[int(i)] = r.s(dxAt + i * step);
    }
    drawText(ref, bytes, dx, options, rect, hasRect);
}

} // namespace bb::wmf
