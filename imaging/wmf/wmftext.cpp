// Fonts and the two text records of the WMF player.

#include "imaging/wmf/wmfplayback.h"

#include <QFontMetricsF>
#include <QStringDecoder>

#include <cmath>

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

QFont::StyleHint styleHint(quint8 pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::Monospace;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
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
    addObject(font);
}

QString Player::decode(const QByteArray& text) const {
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
    QFont font(f.face);
    font.setStyleHint(styleHint(f.pitchAndFamily));
    font.setFixedPitch((f.pitchAndFamily & 3) == 1);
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
        if (dc.bkOpaque)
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
        m_bkDirty = m_bkDirty || dc.bkOpaque;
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
