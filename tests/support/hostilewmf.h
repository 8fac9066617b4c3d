// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Metafiles made to cost: huge frames, pens as wide as a record can say, records by the hundred
// thousand, long records. Each fits in 1 MB, as a file from a mail or a web page might. The
// loader test checks what each one gives; bench_wmflimits measures its time and memory.

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QVector>

#include <vector>

namespace hostilewmf {

inline QByteArray le16(int v) {
    return QByteArray() + char(v & 0xFF) + char((v >> 8) & 0xFF);
}
inline QByteArray le32(quint32 v) {
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

class Writer {
public:
    Writer& raw(quint16 function, QByteArray params) {
        if (params.size() % 2)
            params.append('\0');
        const quint32 words = quint32(3 + params.size() / 2);
        m_records += le32(words) + le16(function) + params;
        m_maxRecord = qMax(m_maxRecord, words);
        return *this;
    }
    Writer& rec(quint16 function, const QVector<int>& words) {
        QByteArray p;
        for (int w : words)
            p += le16(w);
        return raw(function, p);
    }
    Writer& pen(int width, QRgb c = qRgb(200, 30, 30)) {
        return raw(0x02FA, le16(0) + le16(width) + le16(0) + color(c));
    }
    Writer& brush(QRgb c) { return raw(0x02FC, le16(0) + color(c) + le16(0)); }
    Writer& select(int index) { return rec(0x012D, {index}); }
    Writer& points(quint16 function, const QVector<QPoint>& pts) {
        QByteArray p = le16(int(pts.size()));
        for (const QPoint& pt : pts)
            p += le16(pt.x()) + le16(pt.y());
        return raw(function, p);
    }
    // A one-bit bottom-up DIB of `width` by `height`, stripes.
    static QByteArray monoDib(int width, int height) {
        const int stride = (width + 31) / 32 * 4;
        QByteArray b = le32(40) + le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(1) +
                       le32(0) + le32(0) + le32(0) + le32(0) + le32(2) + le32(0);
        b += le32(0x00000000) + le32(0x00FFFFFF);
        b += QByteArray(qsizetype(stride) * height, char(0x0F));
        return b;
    }
    // Draws `dib` into the destination rectangle; a negative width mirrors it.
    Writer& stretchDib(const QByteArray& dib, int width, int height, int x, int y, int w, int h) {
        return raw(0x0F43, le32(0x00CC0020) + le16(0) + le16(height) + le16(width) + le16(0) +
                               le16(0) + le16(h) + le16(w) + le16(y) + le16(x) + dib);
    }
    Writer& patternBrush(const QByteArray& dib) { return raw(0x0142, le16(5) + le16(0) + dib); }
    Writer& font(int height) {
        return raw(0x02FB, le16(height) + le16(0) + le16(0) + le16(0) + le16(400) +
                               QByteArray(8, '\0') +
                               QByteArray("DejaVu Sans").leftJustified(32, '\0', true));
    }
    Writer& text(int x, int y, const QByteArray& s) {
        QByteArray p = le16(int(s.size())) + s;
        if (p.size() % 2)
            p.append('\0');
        return raw(0x0521, p + le16(y) + le16(x));
    }
    Writer& eof() { return rec(0, {}); }
    qsizetype size() const { return m_records.size(); }

    QByteArray plain(int objects = 16) const {
        const quint32 words = quint32(9 + m_records.size() / 2);
        return le16(1) + le16(9) + le16(0x0300) + le32(words) + le16(objects) + le32(m_maxRecord) +
               le16(0) + m_records;
    }
    // The box in units of `unitsPerInch`.
    QByteArray placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        QByteArray head = le32(0x9AC6CDD7) + le16(0) + le16(left) + le16(top) + le16(right) +
                          le16(bottom) + le16(unitsPerInch) + le32(0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= quint16(uchar(head[2 * i]) | (uchar(head[2 * i + 1]) << 8));
        return head + le16(sum) + plain();
    }
    // The usual frame: 1000 by 800 pixels.
    QByteArray picture() const { return placeable(0, 0, 1000, 800, 96); }
    // The largest frame the player draws at: 8000 by 8000 pixels, 64 megapixels.
    QByteArray giant() const { return placeable(0, 0, 1000, 1000, 12); }

private:
    static QByteArray color(QRgb c) {
        return QByteArray() + char(qRed(c)) + char(qGreen(c)) + char(qBlue(c)) + char(0);
    }
    QByteArray m_records;
    quint32 m_maxRecord = 3;
};

constexpr qsizetype kMostBytes = 1024 * 1024;
constexpr int kWidest = 32767; // the widest pen a record can give

// A pen as wide as a record can say, selected, and a brush.
inline Writer widePen() {
    Writer w;
    w.pen(kWidest).select(0).brush(qRgb(30, 120, 200)).select(1);
    return w;
}

// `record` as often as fits in 1 MB.
template <typename Add> QByteArray repeated(Writer w, Add add, bool giant = false) {
    Writer one;
    add(one);
    const qsizetype each = qMax<qsizetype>(6, one.size());
    while (w.size() + each + 64 < kMostBytes)
        add(w);
    w.eof();
    return giant ? w.giant() : w.picture();
}

struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;         // the picture's size at full size
    bool draws = true;  // leaves ink on the paper
    bool quick = false; // plays to its end at once: costs memory, not time
};

inline QVector<QPoint> zigzag(int count, int step = 97) {
    QVector<QPoint> pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i)
        pts << QPoint((i * step) % 1000, (i % 2) ? 800 : 0);
    return pts;
}

inline std::vector<Case> cases() {
    std::vector<Case> all;
    const auto shape = [](quint16 function, const QVector<int>& words) {
        return [=](Writer& w) { w.rec(function, words); };
    };
    // Frames as large as a header can claim, each with one record that covers it.
    {
        Writer w;
        w.brush(qRgb(10, 200, 10)).select(0).rec(0x041B, {32767, 32767, 0, 0}).eof();
        all.push_back({"placeable box of 32767 x 32767 at 1 unit an inch",
                       w.placeable(0, 0, 32767, 32767, 1), QSize(8000, 8000), true, true});
        all.push_back({"placeable box of 65534 x 65534 at 1 unit an inch",
                       w.placeable(-32767, -32767, 32767, 32767, 1), QSize(8000, 8000), true,
                       true});
    }
    {
        Writer w;
        w.rec(0x0103, {8}).rec(0x020E, {32767, 32767}).rec(0x020C, {100, 100});
        w.brush(qRgb(10, 200, 10)).select(0).rec(0x041B, {100, 100, 0, 0}).eof();
        all.push_back(
            {"viewport extent of 32767 x 32767", w.plain(), QSize(8000, 8000), true, true});
    }
    {
        // No extent at all: the frame is what the records draw, wide pens included.
        Writer w = widePen();
        w.rec(0x0214, {-32000, -32000}).rec(0x0213, {32000, 32000}).eof();
        all.push_back({"no extent, a line of the widest pen across everything", w.plain(),
                       QSize(8000, 8000), true, true});
    }
    // Every shape record with the widest pen, as often as fits in 1 MB.
    all.push_back({"wide pen, rectangles", repeated(widePen(), shape(0x041B, {700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, ellipses", repeated(widePen(), shape(0x0418, {700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, round rectangles",
                   repeated(widePen(), shape(0x061C, {300, 300, 700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, pies",
                   repeated(widePen(), shape(0x081A, {0, 0, 800, 1000, 700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, arcs",
                   repeated(widePen(), shape(0x0817, {0, 0, 800, 1000, 700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, chords",
                   repeated(widePen(), shape(0x0830, {0, 0, 800, 1000, 700, 900, 100, 100})),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, lines",
                   repeated(widePen(),
                            [](Writer& w) {
                                w.rec(0x0214, {100, 100}).rec(0x0213, {700, 900});
                            }),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, polygons of 5 points",
                   repeated(widePen(), [](Writer& w) { w.points(0x0324, zigzag(5)); }),
                   QSize(1000, 800), true, false});
    all.push_back({"wide pen, polylines of 60 points",
                   repeated(widePen(), [](Writer& w) { w.points(0x0325, zigzag(60)); }),
                   QSize(1000, 800), true, false});
    // Long records: one shape of as many points as 1 MB holds.
    {
        Writer w = widePen();
        w.points(0x0325, zigzag(130000)).eof();
        all.push_back({"wide pen, one polyline of 130000 points", w.picture(), QSize(1000, 800),
                       true, false});
    }
    {
        Writer w = widePen();
        w.points(0x0324, zigzag(130000)).eof();
        all.push_back(
            {"wide pen, one polygon of 130000 points", w.picture(), QSize(1000, 800), true, false});
    }
    {
        Writer w = widePen();
        QByteArray p = le16(43000);
        for (int i = 0; i < 43000; ++i)
            p += le16(3);
        for (int i = 0; i < 43000; ++i)
            p += le16(i % 1000) + le16(0) + le16(999 - i % 1000) + le16(800) + le16(500) +
                 le16(i % 800);
        w.raw(0x0538, p).eof();
        all.push_back({"wide pen, one poly-polygon of 43000 triangles", w.picture(),
                       QSize(1000, 800), true, false});
    }
    {
        Writer w = widePen();
        w.rec(0x0103, {8}).rec(0x020C, {1, 1}).rec(0x020E, {1000, 800});
        w.rec(0x0418, {1, 1, 0, 0}).eof();
        all.push_back({"a pen 32767 units wide in a window of one unit", w.plain(),
                       QSize(800, 1000), true, true});
    }
    // The same on the largest picture the player draws.
    all.push_back({"64 megapixels, wide pen, ellipses",
                   repeated(widePen(), shape(0x0418, {700, 900, 100, 100}), true),
                   QSize(8000, 8000), true, false});
    all.push_back({"64 megapixels, wide pen, polylines of 60 points",
                   repeated(
                       widePen(), [](Writer& w) { w.points(0x0325, zigzag(60)); }, true),
                   QSize(8000, 8000), true, false});
    {
        Writer w = widePen();
        w.points(0x0324, zigzag(130000)).eof();
        all.push_back({"64 megapixels, wide pen, one polygon of 130000 points", w.giant(),
                       QSize(8000, 8000), true, false});
    }
    // Images made while playing: bitmaps as large as 1 MB holds, mirrored, on the largest
    // picture; patterns as large as allowed.
    {
        Writer w;
        w.stretchDib(Writer::monoDib(2800, 2800), 2800, 2800, 1000, 0, -1000, 1000).eof();
        all.push_back({"64 megapixels, a bitmap of 7.8 megapixels drawn mirrored", w.giant(),
                       QSize(8000, 8000), true, true});
    }
    all.push_back({"patterns of a megapixel each, to 1 MB",
                   repeated(Writer(),
                            [](Writer& w) {
                                w.patternBrush(Writer::monoDib(1024, 1024)).select(0);
                                w.rec(0x041B, {800, 1000, 0, 0}).rec(0x01F0, {0});
                            }),
                   QSize(1000, 800), true, true});
    all.push_back({"64 megapixels, patterns of a megapixel each, kept, to 1 MB",
                   repeated(
                       Writer(),
                       [](Writer& w) {
                           w.patternBrush(Writer::monoDib(1024, 1024)).select(0);
                           w.rec(0x041B, {1000, 1000, 0, 0});
                       },
                       true),
                   QSize(8000, 8000), true, true});
    // Text in the largest font a record can ask for.
    all.push_back({"text 32767 units high, to 1 MB",
                   repeated(Writer().font(-32767).select(0),
                            [](Writer& w) { w.text(0, 0, QByteArray(200, 'W')); }),
                   QSize(1000, 800), true, false});
    // Records by the hundred thousand.
    all.push_back({"records that do nothing, to 1 MB",
                   repeated(Writer(), [](Writer& w) { w.rec(0x001E, {}); }), QSize(1000, 800),
                   false, true});
    all.push_back({"thin lines, to 1 MB",
                   repeated(Writer().pen(1).select(0),
                            [](Writer& w) {
                                w.rec(0x0213, {800, 1000}).rec(0x0213, {0, 0});
                            }),
                   QSize(1000, 800), true, false});
    all.push_back({"clip rectangles cut out, to 1 MB",
                   repeated(Writer(),
                            [i = 0](Writer& w) mutable {
                                ++i;
                                w.rec(0x0415, {(i * 7) % 800 + 1, (i * 13) % 1000 + 1,
                                               (i * 7) % 800, (i * 13) % 1000});
                            }),
                   QSize(1000, 800), false, false});
    return all;
}

} // namespace hostilewmf
