// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/wmf/wmfplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace bb;
using namespace bb::wmf;

namespace {

// Record functions the tests write.
enum : quint16 {
    kSetBkColor = 0x0201,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetTextColor = 0x0209,
    kSetTextAlign = 0x012E,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kCreatePalette = 0x00F7,
    kSelectPalette = 0x0234,
    kDibCreatePatternBrush = 0x0142,
    kMoveTo = 0x0214,
    kLineTo = 0x0213,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kRectangle = 0x041B,
    kRoundRect = 0x061C,
    kEllipse = 0x0418,
    kPie = 0x081A,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kPatBlt = 0x061D,
    kStretchDib = 0x0F43,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
};

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

QByteArray le16(int v) {
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    return b;
}

QByteArray le32(qint64 v) {
    return le16(int(v & 0xFFFF)) + le16(int((quint64(v) >> 16) & 0xFFFF));
}

// Writes metafiles record by record, the way a drawing program would.
class Wmf {
public:
    Wmf& raw(quint16 function, const QByteArray& params) {
        QByteArray p = params;
        if (p.size() % 2)
            p.append('\0');
        const qint64 words = 3 + p.size() / 2;
        m_records += le32(words) + le16(function) + p;
        m_maxRecord = qMax(m_maxRecord, words);
        return *this;
    }
    Wmf& rec(quint16 function, std::initializer_list<int> words) {
        QByteArray p;
        for (int w : words)
            p += le16(w);
        return raw(function, p);
    }
    // A record head with any size field, for damaged files.
    Wmf& head(quint32 words, quint16 function) {
        m_records += le32(words) + le16(function);
        return *this;
    }

    static QByteArray color(QRgb c) {
        return QByteArray() + char(qRed(c)) + char(qGreen(c)) + char(qBlue(c)) + char(0);
    }
    Wmf& brush(QRgb c, int style = 0, int hatch = 0) {
        return raw(kCreateBrush, le16(style) + color(c) + le16(hatch));
    }
    Wmf& pen(QRgb c, int width = 0, int style = 0) {
        return raw(kCreatePen, le16(style) + le16(width) + le16(0) + color(c));
    }
    Wmf& font(int height, const QByteArray& face = "DejaVu Sans", int escapement = 0) {
        QByteArray f = le16(height) + le16(0) + le16(escapement) + le16(escapement) + le16(400);
        f += QByteArray(8, '\0'); // italic, underline, strike-out, charset, precisions, quality
        return raw(kCreateFont, f + face.leftJustified(32, '\0', true));
    }
    // A font record as office programs write it: face, character set, pitch and family.
    Wmf& font(int height, const QByteArray& face, int charset, int pitchAndFamily) {
        QByteArray f = le16(height) + le16(0) + le16(0) + le16(0) + le16(400);
        f += QByteArray(3, '\0') + char(charset) + QByteArray(3, '\0') + char(pitchAndFamily);
        return raw(kCreateFont, f + face.leftJustified(32, '\0', true));
    }
    Wmf& select(int index) { return rec(kSelectObject, {index}); }
    Wmf& rect(int l, int t, int r, int b) { return rec(kRectangle, {b, r, t, l}); }
    Wmf& ellipse(int l, int t, int r, int b) { return rec(kEllipse, {b, r, t, l}); }
    Wmf& poly(quint16 function, const QVector<QPoint>& points) {
        QByteArray p = le16(int(points.size()));
        for (const QPoint& pt : points)
            p += le16(pt.x()) + le16(pt.y());
        return raw(function, p);
    }
    Wmf& text(int x, int y, const QByteArray& s) {
        QByteArray p = le16(int(s.size())) + s;
        if (p.size() % 2)
            p.append('\0');
        return raw(kTextOut, p + le16(y) + le16(x));
    }
    Wmf& stretchDib(const QByteArray& dib, QRect dest, QSize source, quint32 rop = 0x00CC0020) {
        QByteArray p = le32(rop) + le16(0) + le16(source.height()) + le16(source.width()) +
                       le16(0) + le16(0) + le16(dest.height()) + le16(dest.width()) +
                       le16(dest.y()) + le16(dest.x());
        return raw(kStretchDib, p + dib);
    }
    Wmf& eof() { return rec(0, {}); }

    QByteArray records() const { return m_records; }

    QByteArray plain(int objects = 16) const {
        const qint64 words = 9 + m_records.size() / 2;
        return le16(1) + le16(9) + le16(0x0300) + le32(words) + le16(objects) + le32(m_maxRecord) +
               le16(0) + m_records;
    }
    QByteArray placeable(QRect box, int unitsPerInch, int objects = 16,
                         bool goodChecksum = true) const {
        QByteArray head = le32(0x9AC6CDD7) + le16(0) + le16(box.left()) + le16(box.top()) +
                          le16(box.left() + box.width()) + le16(box.top() + box.height()) +
                          le16(unitsPerInch) + le32(0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= quint16(uchar(head[2 * i]) | (uchar(head[2 * i + 1]) << 8));
        return head + le16(goodChecksum ? sum : sum ^ 0x5555) + plain(objects);
    }
    // The usual test picture: 100 by 100 units at 96 an inch, so 100 by 100 pixels.
    QByteArray picture(int objects = 16) const {
        return placeable(QRect(0, 0, 100, 100), 96, objects);
    }

private:
    QByteArray m_records;
    qint64 m_maxRecord = 3;
};

// A bottom-up DIB with an info header; `rows` top row first, each pixel an index or an RGB.
QByteArray dib(int bpp, const QVector<QVector<quint32>>& rows, const QVector<QRgb>& table = {},
               quint32 compression = 0, const QByteArray& masks = {}) {
    const int width = int(rows.first().size());
    const int height = int(rows.size());
    QByteArray b = le32(40) + le32(width) + le32(height) + le16(1) + le16(bpp) + le32(compression) +
                   le32(0) + le32(0) + le32(0) + le32(table.size()) + le32(0) + masks;
    for (QRgb c : table)
        b += QByteArray() + char(qBlue(c)) + char(qGreen(c)) + char(qRed(c)) + char(0);
    const int stride = (width * bpp + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 v = rows[y][x];
            switch (bpp) {
            case 1:
                line[x / 8] = char(line[x / 8] | (v << (7 - x % 8)));
                break;
            case 4:
                line[x / 2] = char(line[x / 2] | (v << (x % 2 ? 0 : 4)));
                break;
            case 8:
                line[x] = char(v);
                break;
            case 16:
                line.replace(2 * x, 2, le16(int(v)));
                break;
            case 24:
                line[3 * x] = char(qBlue(v));
                line[3 * x + 1] = char(qGreen(v));
                line[3 * x + 2] = char(qRed(v));
                break;
            case 32:
                line.replace(4 * x, 4, le32(v));
                break;
            }
        }
        b += line;
    }
    return b;
}

QString at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y)).name();
}

QString name(QRgb c) {
    return QColor(c).name();
}

// Pixels of `image` that are not white, counted in `area`.
int inked(const QImage& image, QRect area) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

int countOf(const QImage& image, QRgb c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == c;
    return n;
}

QRect inkBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                r |= QRect(x, y, 1, 1);
    return r;
}

// A red rectangle, then whatever `rest` adds; used by the damage cases.
Wmf redSquare() {
    Wmf w;
    w.brush(kRed).select(0).rect(10, 10, 40, 40);
    return w;
}

// `text` drawn by QPainter in `family` at `pixels` em, top-left at (x, y) like the player's
// default alignment, on a white image of `size`.
QImage drawnText(QSize size, const QString& family, double pixels, QPointF at,
                 const QString& text) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family);
    font.setPointSizeF(pixels * 72.0 / 96.0);
    font.setKerning(false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(at + QPointF(0, QFontMetricsF(font, &image).ascent()), text);
    return image;
}

// Pixels where two images of one size differ clearly.
int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) >
                 96;
        }
    return n;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestWmfPlayer : public QObject {
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
    void naturalSize_data();
    void naturalSize();
    void renderedSize();
    void shapes_data();
    void shapes();
    void mapping_data();
    void mapping();
    void text();
    void textAlignment_data();
    void textAlignment();
    void extTextOpaqueAndClipped();
    void faces_data();
    void faces();
    void signFonts_data();
    void signFonts();
    void frameOfPlainFiles();
    void touchingFills();
    void dibs_data();
    void dibs();
    void dibBlits();
    void stateAndObjects();
    void clipping();
    void regions_data();
    void regions();
    void rasterOps();
    void damage_data();
    void damage();
    void objectTable_data();
    void objectTable();
    void hostileDibs_data();
    void hostileDibs();
    void patternBrushBounds();
    void playbackBounds();
    void manyTinyRecords();
    void officeFiles_data();
    void officeFiles();
    void officeText();
    void regressions();
};

void TestWmfPlayer::probe_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("expected");
    QTest::newRow("placeable key") << QByteArray::fromHex("d7cdc69a") << true;
    QTest::newRow("memory metafile") << QByteArray::fromHex("010009000003") << true;
    QTest::newRow("disk metafile, version 1") << QByteArray::fromHex("020009000001") << true;
    QTest::newRow("wrong header size") << QByteArray::fromHex("010008000003") << false;
    QTest::newRow("bitmap") << QByteArray("BM\x36\0\0\0", 6) << false;
    QTest::newRow("too short") << QByteArray::fromHex("0100") << false;
}

void TestWmfPlayer::probe() {
    QFETCH(QByteArray, head);
    QFETCH(bool, expected);
    QCOMPARE(looksLikeWmf(head), expected);
}

void TestWmfPlayer::naturalSize_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("expected");
    Wmf draw;
    draw.rect(0, 0, 10, 10);
    QTest::newRow("placeable at 96 an inch") << draw.picture() << QSize(100, 100);
    QTest::newRow("placeable in twips")
        << draw.placeable(QRect(0, 0, 2880, 1440), 1440) << QSize(192, 96);
    QTest::newRow("placeable box inverted")
        << draw.placeable(QRect(100, 50, -100, -50), 96) << QSize(100, 50);
    QTest::newRow("placeable box above the side limit")
        << draw.placeable(QRect(0, 0, 32000, 1000), 96) << QSize(16384, 512);
    QTest::newRow("placeable box above the pixel limit")
        << draw.placeable(QRect(0, 0, 16000, 16000), 96) << QSize(8000, 8000);
    QTest::newRow("placeable without units an inch")
        << draw.placeable(QRect(0, 0, 1440, 720), 0) << QSize(96, 48);
    Wmf window;
    window.rec(kSetWindowOrg, {0, 0}).rec(kSetWindowExt, {300, 400}).rect(0, 0, 10, 10);
    QTest::newRow("window extent") << window.plain() << QSize(400, 300);
    QTest::newRow("empty placeable box falls back to the window")
        << window.placeable(QRect(0, 0, 0, 0), 96) << QSize(400, 300);
    Wmf viewport;
    viewport.rec(kSetWindowExt, {1000, 1000}).rec(kSetViewportExt, {50, 80});
    QTest::newRow("viewport extent in pixels") << viewport.plain() << QSize(80, 50);
    Wmf metric;
    metric.rec(kSetMapMode, {6}).rec(kSetWindowExt, {-720, 1440});
    QTest::newRow("window extent in twips") << metric.plain() << QSize(96, 48);
    Wmf bounds;
    bounds.rect(20, 10, 220, 60).ellipse(0, 0, 5, 5);
    QTest::newRow("no extent: what is drawn") << bounds.plain() << QSize(220, 60);
    QTest::newRow("no extent, nothing drawn") << Wmf().plain() << QSize(640, 480);
    QTest::newRow("no metafile") << QByteArray("GIF89a") << QSize();
}

void TestWmfPlayer::naturalSize() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, expected);
    QCOMPARE(wmf::naturalSize(data), expected);
}

void TestWmfPlayer::renderedSize() {
    Wmf w;
    w.brush(kRed).select(0).rect(0, 0, 50, 100);
    // The natural size, an asked size, and the same capped by the limits.
    QCOMPARE(render(w.picture()).size(), QSize(100, 100));
    const QImage wide = render(w.picture(), QSize(300, 150));
    QCOMPARE(wide.size(), QSize(300, 150));
    QCOMPARE(at(wide, 140, 75), name(kRed));
    QCOMPARE(at(wide, 160, 75), name(kWhite));
    Limits small;
    small.maxSide = 64;
    small.maxPixels = 2048;
    QCOMPARE(render(w.picture(), {}, small).size(), QSize(45, 45));
    QCOMPARE(render(w.picture(), QSize(640, 64), small).size(), QSize(64, 6));
    QCOMPARE(render(w.picture()).format(), QImage::Format_ARGB32);
    QVERIFY(render("not a metafile").isNull());
}

void TestWmfPlayer::shapes_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QRgb>("ink");
    QTest::addColumn<QPoint>("outside");

    Wmf red;
    red.brush(kRed).select(0).pen(kRed, 0, 5).select(1).rect(10, 10, 60, 40);
    QTest::newRow("red filled rectangle")
        << red.picture() << QPoint(30, 20) << kRed << QPoint(70, 20);
    Wmf blue;
    blue.brush(kBlue).select(0).ellipse(0, 0, 100, 50);
    QTest::newRow("blue ellipse") << blue.picture() << QPoint(50, 25) << kBlue << QPoint(3, 3);
    Wmf line;
    line.pen(kGreen, 6).select(0).poly(kPolyline, {{10, 50}, {90, 50}, {90, 90}});
    QTest::newRow("polyline") << line.picture() << QPoint(50, 50) << kGreen << QPoint(50, 60);
    QTest::newRow("polyline corner")
        << line.picture() << QPoint(90, 70) << kGreen << QPoint(80, 70);
    Wmf triangle;
    triangle.brush(kBlue).select(0).poly(kPolygon, {{0, 0}, {100, 0}, {0, 100}});
    QTest::newRow("polygon") << triangle.picture() << QPoint(20, 20) << kBlue << QPoint(80, 80);
    // Two nested squares: the even-odd rule leaves the inner one empty, winding fills it.
    Wmf nested;
    QByteArray pp = le16(2) + le16(4) + le16(4);
    for (QPoint p : {QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100), QPoint(25, 25),
                     QPoint(75, 25), QPoint(75, 75), QPoint(25, 75)})
        pp += le16(p.x()) + le16(p.y());
    nested.brush(kRed).select(0).raw(kPolyPolygon, pp);
    QTest::newRow("poly-polygon, alternate")
        << nested.picture() << QPoint(10, 50) << kRed << QPoint(50, 50);
    Wmf winding = nested;
    winding.rec(kSetPolyFillMode, {2}).raw(kPolyPolygon, pp);
    QTest::newRow("poly-polygon, winding")
        << winding.picture() << QPoint(50, 50) << kRed << QPoint(50, 50 + 100);
    Wmf hollow;
    hollow.pen(kBlue, 4).select(0).rec(kCreateBrush, {1, 0, 0, 0}).select(1).rect(10, 10, 90, 90);
    QTest::newRow("null brush") << hollow.picture() << QPoint(10, 50) << kBlue << QPoint(50, 50);
    Wmf rounded;
    rounded.brush(kGreen).select(0).rec(kRoundRect, {40, 40, 90, 90, 10, 10});
    QTest::newRow("rounded rectangle")
        << rounded.picture() << QPoint(50, 50) << kGreen << QPoint(12, 12);
    // A pie from 3 o'clock counter-clockwise to 12 o'clock: the upper right quarter.
    Wmf pie;
    pie.brush(kRed).select(0).rec(kPie, {0, 50, 50, 100, 100, 100, 0, 0});
    QTest::newRow("pie") << pie.picture() << QPoint(70, 30) << kRed << QPoint(30, 70);
    Wmf lines;
    lines.pen(kBlue, 3).select(0).rec(kMoveTo, {20, 10}).rec(kLineTo, {20, 90});
    QTest::newRow("move-to and line-to")
        << lines.picture() << QPoint(50, 20) << kBlue << QPoint(50, 30);
    Wmf pixel;
    pixel.raw(kSetPixel, Wmf::color(kRed) + le16(7) + le16(5));
    QTest::newRow("set pixel") << pixel.picture() << QPoint(5, 7) << kRed << QPoint(6, 7);
    Wmf hatch;
    hatch.rec(kSetBkColor, {0x00FF, 0}).brush(kBlue, 2, 0).select(0).rect(0, 0, 100, 100);
    QTest::newRow("hatched brush, background opaque")
        << hatch.picture() << QPoint(50, 50) << kRed << QPoint(200, 200);
}

void TestWmfPlayer::shapes() {
    QFETCH(QByteArray, data);
    QFETCH(QPoint, inside);
    QFETCH(QRgb, ink);
    QFETCH(QPoint, outside);
    const QImage image = render(data);
    QCOMPARE(image.size(), QSize(100, 100));
    if (QTest::currentDataTag() == QByteArray("hatched brush, background opaque")) {
        // Lines of the brush colour on the background colour, and nothing else.
        QSet<QRgb> seen;
        for (int y = 20; y < 40; ++y)
            seen.insert(image.pixel(50, y) & 0xFFFFFF);
        QVERIFY2(seen.contains(kBlue & 0xFFFFFF) && seen.contains(kRed & 0xFFFFFF),
                 "hatch lines and background");
        return;
    }
    QCOMPARE(at(image, inside.x(), inside.y()), name(ink));
    if (image.rect().contains(outside))
        QCOMPARE(at(image, outside.x(), outside.y()), name(kWhite));
}

void TestWmfPlayer::mapping_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");

    Wmf window;
    window.rec(kSetWindowOrg, {1000, 1000}).rec(kSetWindowExt, {2000, 2000});
    window.brush(kRed).select(0).rect(1000, 1000, 2000, 2000);
    QTest::newRow("window maps onto the placeable box")
        << window.picture() << QSize(100, 100) << QPoint(25, 25) << QPoint(75, 75);
    // Without a placeable header the window counts twips, as in office documents.
    QTest::newRow("window of a plain metafile")
        << window.plain() << QSize(133, 133) << QPoint(33, 33) << QPoint(100, 100);
    // A window with its y axis pointing up: logical (0, 0) is the lower-left corner.
    Wmf up;
    up.rec(kSetWindowOrg, {100, 0}).rec(kSetWindowExt, {-100, 100});
    up.brush(kRed).select(0).rect(0, 0, 50, 50);
    QTest::newRow("y axis up") << up.picture() << QSize(100, 100) << QPoint(25, 75)
                               << QPoint(25, 25);
    Wmf viewport;
    viewport.rec(kSetWindowExt, {10, 10})
        .rec(kSetViewportOrg, {0, 50})
        .rec(kSetViewportExt, {50, 50});
    viewport.rec(kSetViewportExt, {50, 50}).brush(kRed).select(0).rect(0, 0, 10, 10);
    QTest::newRow("viewport origin and extent")
        << viewport.picture() << QSize(100, 100) << QPoint(75, 25) << QPoint(25, 25);
    Wmf iso;
    iso.rec(kSetMapMode, {7}).rec(kSetWindowExt, {100, 200}).rec(kSetViewportExt, {100, 100});
    iso.brush(kRed).select(0).rect(0, 0, 200, 100);
    QTest::newRow("isotropic keeps the aspect")
        << iso.picture() << QSize(100, 100) << QPoint(25, 25) << QPoint(75, 75);
    // A drawing that fits its placeable box but lies partly beside it is moved in whole, as
    // Windows shows it; one larger than the box stays cut.
    Wmf beside;
    beside.brush(kRed).select(0).pen(kRed, 0, 5).select(1).ellipse(30, 30, 120, 120);
    QTest::newRow("drawing beside its box moves in")
        << beside.picture() << QSize(100, 100) << QPoint(8, 50) << QPoint(97, 50);
    Wmf larger;
    larger.brush(kRed).select(0).rect(-50, -50, 60, 150);
    QTest::newRow("drawing larger than its box stays cut")
        << larger.picture() << QSize(100, 100) << QPoint(10, 10) << QPoint(80, 50);
    Wmf twips;
    twips.rec(kSetMapMode, {6}).brush(kRed).select(0).rect(0, 0, 720, -720);
    QTest::newRow("twips, y up") << twips.placeable(QRect(0, 0, 1440, 1440), 1440) << QSize(96, 96)
                                 << QPoint(20, 20) << QPoint(70, 70);
}

void TestWmfPlayer::mapping() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    const QImage image = render(data);
    QCOMPARE(image.size(), size);
    QCOMPARE(at(image, inside.x(), inside.y()), name(kRed));
    QCOMPARE(at(image, outside.x(), outside.y()), name(kWhite));
}

void TestWmfPlayer::text() {
    Wmf w;
    w.rec(kSetBkMode, {1}).rec(kSetTextColor, {0, 0x00FF}).font(-20).select(0);
    w.text(10, 10, "MMMM");
    const QImage image = render(w.picture());
    const QRect ink = inkBounds(image);
    // Top-left alignment: the glyphs start at the reference point and stand 20 pixels high.
    QVERIFY2(ink.left() >= 10 && ink.left() <= 13, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.top() >= 10 && ink.top() <= 16, qPrintable(QString::number(ink.top())));
    QVERIFY2(ink.bottom() <= 31, qPrintable(QString::number(ink.bottom())));
    QVERIFY2(ink.width() > 40, qPrintable(QString::number(ink.width())));
    QVERIFY(countOf(image, kBlue) > 40); // the strokes' insides, beside their smoothed edges

    // The background mode is opaque unless the file says otherwise: the cell is painted.
    Wmf opaque;
    opaque.rec(kSetBkColor, {0x00FF, 0}).font(-20).select(0).text(10, 10, "i");
    const QImage boxed = render(opaque.picture());
    QCOMPARE(at(boxed, 11, 12), name(kRed));

    // A shape drawn with an opaque background, then text the file wants transparent: the
    // painter's mode left by the shape must not box the letters.
    Wmf after;
    after.rec(kSetBkColor, {0x00FF, 0}).brush(kBlue, 2, 0).select(0).rect(0, 60, 100, 100);
    after.rec(kSetBkMode, {1}).font(-20).select(1).text(10, 10, "i");
    const QImage clear = render(after.picture());
    QCOMPARE(at(clear, 70, 80), name(kRed)); // the hatch's gaps take the background colour
    QCOMPARE(at(clear, 11, 12), name(kWhite));
    QCOMPARE(countOf(clear.copy(0, 0, 100, 50), kRed), 0);

    // Escapement of 90 degrees turns the line upwards.
    Wmf turned;
    turned.rec(kSetBkMode, {1}).font(-12, "DejaVu Sans", 900).select(0).text(50, 90, "MMMMMM");
    const QRect up = inkBounds(render(turned.picture()));
    QVERIFY2(up.height() > 2 * up.width(), "rotated text runs upwards");
    QVERIFY2(up.bottom() <= 91 && up.top() < 60, "rotated text runs upwards from the point");
}

void TestWmfPlayer::textAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("left");  // where the ink may start, at most 3 pixels later
    QTest::addColumn<int>("right"); // where it may end, at most 3 pixels earlier
    QTest::newRow("left") << 0 << 50 << -1;
    QTest::newRow("right") << 2 << -1 << 50;
    QTest::newRow("center") << 6 << -1 << -1;
}

void TestWmfPlayer::textAlignment() {
    QFETCH(int, align);
    QFETCH(int, left);
    QFETCH(int, right);
    Wmf w;
    w.rec(kSetBkMode, {1}).rec(kSetTextAlign, {align}).font(-16).select(0).text(50, 40, "HHH");
    const QRect ink = inkBounds(render(w.picture()));
    QVERIFY(!ink.isEmpty());
    if (left >= 0)
        QVERIFY2(ink.left() >= left && ink.left() <= left + 3,
                 qPrintable(QString::number(ink.left())));
    if (right >= 0)
        QVERIFY2(ink.right() <= right && ink.right() >= right - 4,
                 qPrintable(QString::number(ink.right())));
    if (left < 0 && right < 0)
        QVERIFY2(qAbs(ink.center().x() - 50) <= 2, qPrintable(QString::number(ink.center().x())));
}

void TestWmfPlayer::extTextOpaqueAndClipped() {
    // An opaque rectangle without text is how many programs paint a background.
    Wmf w;
    w.rec(kSetBkColor, {0x00FF, 0});
    w.raw(kExtTextOut,
          le16(0) + le16(0) + le16(0) + le16(0x0002) + le16(20) + le16(20) + le16(60) + le16(40));
    // Clipped text: big letters cut at the rectangle's right edge at x = 70.
    w.rec(kSetBkMode, {1}).font(-40).select(0);
    QByteArray p = le16(10) + le16(50) + le16(6) + le16(0x0004) + le16(50) + le16(10) + le16(70) +
                   le16(90) + "WWWWWW";
    w.raw(kExtTextOut, p);
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 30, 30), name(kRed));
    QCOMPARE(at(image, 30, 45), name(kWhite));
    QVERIFY(inked(image, QRect(50, 10, 20, 80)) > 50);
    QCOMPARE(inked(image, QRect(70, 0, 30, 100)), 0);

    // Spacing from the file: three letters 30 units apart.
    Wmf spaced;
    spaced.rec(kSetBkMode, {1}).font(-10).select(0);
    spaced.raw(kExtTextOut, le16(10) + le16(0) + le16(3) + le16(0) + "iii" + QByteArray(1, 0) +
                                le16(30) + le16(30) + le16(30));
    const QImage wide = render(spaced.picture());
    QVERIFY(inked(wide, QRect(0, 0, 10, 30)) > 0);
    QVERIFY(inked(wide, QRect(30, 0, 10, 30)) > 0);
    QVERIFY(inked(wide, QRect(60, 0, 10, 30)) > 0);
    QCOMPARE(inked(wide, QRect(12, 0, 16, 30)), 0);
}

void TestWmfPlayer::faces_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<QString>("family"); // the installed font of the same widths
    // Pitch and family as Word and Excel write them; they must not pull the text away to
    // another font.
    QTest::newRow("Arial") << QByteArray("Arial") << 0x22 << "Liberation Sans";
    QTest::newRow("Helvetica") << QByteArray("Helvetica") << 0 << "Liberation Sans";
    QTest::newRow("Arial CE") << QByteArray("Arial CE") << 0x22 << "Liberation Sans";
    QTest::newRow("Times New Roman") << QByteArray("Times New Roman") << 0x12 << "Liberation Serif";
    QTest::newRow("Courier New, fixed pitch")
        << QByteArray("Courier New") << 0x31 << "Liberation Mono";
    QTest::newRow("unknown roman face")
        << QByteArray("Frutiger Roman Pro") << 0x12 << "Liberation Serif";
}

void TestWmfPlayer::faces() {
    QFETCH(QByteArray, face);
    QFETCH(int, pitchAndFamily);
    QFETCH(QString, family);
    const QString line = QStringLiteral("Metafile Companion Test Chart");
    Wmf w;
    w.rec(kSetBkMode, {1}).font(-30, face, 0, pitchAndFamily).select(0);
    w.text(5, 5, line.toLatin1());
    const QImage image = render(w.placeable(QRect(0, 0, 500, 50), 96));
    const QImage expected = drawnText(image.size(), family, 30, QPointF(5, 5), line);
    const QRect ours = inkBounds(image), theirs = inkBounds(expected);
    QVERIFY2(qAbs(ours.width() - theirs.width()) <= 1,
             qPrintable(QStringLiteral("%1 against %2").arg(ours.width()).arg(theirs.width())));
    QVERIFY2(differing(image, expected) < inked(expected, expected.rect()) / 20,
             "the same letters as the font of the same widths");
}

void TestWmfPlayer::signFonts_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    // Formula editors write Greek and signs in the Symbol font's own encoding.
    QTest::newRow("Symbol: Greek") << QByteArray("Symbol") << 2 << QByteArray("abgDpSWq")
                                   << "Liberation Serif" << QString::fromUtf8("αβγΔπΣΩθ");
    QTest::newRow("Symbol: signs")
        << QByteArray("Symbol") << 2 << QByteArray("\xB1\xB4\xA3\xB3\xB9\xA5-\xAE", 8)
        << "Liberation Serif" << QString::fromUtf8("±×≤≥≠∞−→");
    QTest::newRow("Symbol, character set not given")
        << QByteArray("Symbol") << 0 << QByteArray("mpr") << "Liberation Serif"
        << QString::fromUtf8("μπρ");
    QTest::newRow("Wingdings: bullets and ticks")
        << QByteArray("Wingdings") << 2 << QByteArray("\x6C\x6E\xFC\xD8", 4) << "DejaVu Sans"
        << QString::fromUtf8("●■✔➢");
    // MathType's own faces: ellipses and arrows of "MT Extra", the Symbol layout of Euclid's.
    QTest::newRow("MT Extra: ellipses") << QByteArray("MT Extra") << 2 << QByteArray("LMNOK")
                                        << "DejaVu Sans" << QString::fromUtf8("⋯⋮⋰⋱…");
    QTest::newRow("MT Extra: arrows and h-bar") << QByteArray("MT Extra") << 2
                                                << QByteArray("a\x5A\x5D"
                                                              "bh",
                                                              5)
                                                << "DejaVu Sans" << QString::fromUtf8("↦↗↘↕ℏ");
    QTest::newRow("MT Extra: vector arrow over a space")
        << QByteArray("MT Extra") << 2 << QByteArray("rrr") << "DejaVu Sans"
        << QString::fromUtf8("\u00A0\u20D7\u00A0\u20D7\u00A0\u20D7");
    QTest::newRow("Euclid Symbol: not equal, Greek")
        << QByteArray("Euclid Symbol") << 2
        << QByteArray("\xB9\xB3"
                      "ab",
                      4)
        << "Liberation Serif" << QString::fromUtf8("≠≥αβ");
    QTest::newRow("Euclid Math One: letters stay, signs decoded")
        << QByteArray("Euclid Math One") << 2 << QByteArray("x\xB9y", 3) << "Liberation Serif"
        << QString::fromUtf8("x≠y");
}

void TestWmfPlayer::signFonts() {
    QFETCH(QByteArray, face);
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, family);
    QFETCH(QString, expected);
    Wmf w;
    w.rec(kSetBkMode, {1}).font(-30, face, charset, 0x02).select(0).text(5, 5, bytes);
    const QImage image = render(w.placeable(QRect(0, 0, 300, 50), 96));
    const QImage signs = drawnText(image.size(), family, 30, QPointF(5, 5), expected);
    const QImage latin =
        drawnText(image.size(), family, 30, QPointF(5, 5), QString::fromLatin1(bytes));
    const int ink = inked(signs, signs.rect());
    QVERIFY(ink > 100);
    QVERIFY2(differing(image, signs) < ink / 20,
             qPrintable(QString::number(differing(image, signs))));
    QVERIFY(differing(image, latin) > ink / 5);
}

void TestWmfPlayer::frameOfPlainFiles() {
    // No placeable header, no window: the picture is as large as what it draws, and a line
    // of text reaches beyond the shapes.
    Wmf w;
    w.brush(kRed).select(0).rect(0, 0, 40, 40);
    w.rec(kSetBkMode, {1}).font(-20).select(1).text(20, 50, "WWWWWWWW");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(20 * 72.0 / 96.0);
    font.setKerning(false);
    QImage probe(1, 1, QImage::Format_ARGB32);
    const QFontMetricsF m(font, &probe);
    const QSize size = wmf::naturalSize(w.plain());
    QVERIFY2(qAbs(size.width() - (20 + m.horizontalAdvance(QStringLiteral("WWWWWWWW")))) <= 1,
             qPrintable(QString::number(size.width())));
    QVERIFY2(qAbs(size.height() - (50 + m.ascent() + m.descent())) <= 1,
             qPrintable(QString::number(size.height())));
    const QImage image = render(w.plain());
    QCOMPARE(image.size(), size);
    QVERIFY(inked(image, QRect(size.width() - 25, 50, 25, 25)) > 20); // the last W is there
    QCOMPARE(at(image, 20, 20), name(kRed));

    // Text turned upwards from the lowest point: the frame reaches up to its end.
    Wmf turned;
    turned.rec(kSetBkMode, {1}).font(-20, "DejaVu Sans", 900).select(0);
    turned.rect(0, 0, 30, 300).text(5, 300, "WWWWWWWWWWWWWWWW");
    const QSize tall = wmf::naturalSize(turned.plain());
    QVERIFY2(tall.height() >= 300 && tall.width() < 40, qPrintable(QString::number(tall.width())));
    const double rise = m.horizontalAdvance(QStringLiteral("WWWWWWWWWWWWWWWW"));
    Wmf up;
    up.rec(kSetBkMode, {1}).font(-20, "DejaVu Sans", 900).select(0);
    up.rect(0, 250, 30, 300).text(5, 300, "WWWWWWWWWWWWWWWW");
    QVERIFY2(qAbs(wmf::naturalSize(up.plain()).height() - rise) <= 2,
             qPrintable(QString::number(wmf::naturalSize(up.plain()).height())));

    // A formula from a document: the window extent counts twips, the size lived in the
    // document; so does a window without a mapping mode.
    Wmf formula;
    formula.rec(kSetWindowOrg, {0, 0}).rec(kSetWindowExt, {1792, 4800});
    formula.font(-384, "Times New Roman", 0, 0x12).select(0).text(100, 100, "x = 2");
    QCOMPARE(wmf::naturalSize(formula.plain()), QSize(320, 119));
    QCOMPARE(render(formula.plain()).size(), QSize(320, 119));
}

void TestWmfPlayer::touchingFills() {
    // Two triangles without outline share a diagonal: no light seam where they meet.
    Wmf w;
    w.pen(kBlack, 0, 5).select(0).brush(kBlue).select(1);
    w.poly(kPolygon, {{0, 0}, {100, 0}, {0, 100}}).poly(kPolygon, {{100, 0}, {100, 100}, {0, 100}});
    const QImage image = render(w.picture());
    QCOMPARE(countOf(image, kBlue), 100 * 100);

    // Outlines stay smooth: a round edge has shades between pen and paper.
    Wmf ring;
    ring.pen(kBlack, 3).select(0).ellipse(10, 10, 90, 90);
    const QImage round = render(ring.picture());
    int shades = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int g = qGray(round.pixel(x, y));
            shades += g > 40 && g < 215;
        }
    QVERIFY2(shades > 50, qPrintable(QString::number(shades)));
}

void TestWmfPlayer::dibs_data() {
    QTest::addColumn<QByteArray>("bitmap");
    const QVector<QRgb> table{kRed, kGreen, kBlue, kWhite};
    QTest::newRow("24 bits") << dib(24, {{kRed, kGreen}, {kBlue, kWhite}});
    QTest::newRow("32 bits") << dib(32, {{kRed, kGreen}, {kBlue, kWhite}});
    QTest::newRow("8 bits") << dib(8, {{0, 1}, {2, 3}}, table);
    QTest::newRow("4 bits") << dib(4, {{0, 1}, {2, 3}}, table);
    QTest::newRow("16 bits, 5-5-5") << dib(16, {{0x7C00, 0x03E0}, {0x001F, 0x7FFF}});
    QTest::newRow("16 bits, 5-6-5 fields") << dib(16, {{0xF800, 0x07E0}, {0x001F, 0xFFFF}}, {}, 3,
                                                  le32(0xF800) + le32(0x07E0) + le32(0x001F));
    QByteArray topDown = dib(24, {{kBlue, kWhite}, {kRed, kGreen}});
    topDown.replace(8, 4, le32(-2));
    QTest::newRow("24 bits, top down") << topDown;
}

void TestWmfPlayer::dibs() {
    QFETCH(QByteArray, bitmap);
    Wmf w;
    w.stretchDib(bitmap, QRect(0, 0, 100, 100), QSize(2, 2));
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 25, 25), name(kRed));
    QCOMPARE(at(image, 75, 25), name(kGreen));
    QCOMPARE(at(image, 25, 75), name(kBlue));
    QCOMPARE(at(image, 75, 75), name(kWhite));
}

void TestWmfPlayer::dibBlits() {
    // One bit per pixel through a DIB block transfer: 1 bits black, 0 bits white, 8 by 1.
    const QByteArray mono = dib(1, {{1, 0, 1, 0, 1, 0, 1, 0}}, {kWhite, kBlack});
    Wmf w;
    w.raw(kDibStretchBlt, le32(0x00CC0020) + le16(1) + le16(8) + le16(0) + le16(0) + le16(10) +
                              le16(80) + le16(0) + le16(10) + mono);
    // The same bits at their own size, inverted onto a red square with SRCINVERT.
    w.brush(kRed).select(0).rect(0, 50, 100, 100);
    w.raw(kDibBitBlt,
          le32(0x00660046) + le16(0) + le16(0) + le16(1) + le16(8) + le16(60) + le16(10) + mono);
    // A block transfer without a bitmap fills with the brush (PATCOPY).
    w.brush(kBlue).select(1);
    w.raw(kDibBitBlt, le32(0x00F00021) + le16(0) + le16(0) + le16(0) + le16(10) + le16(10) +
                          le16(80) + le16(80));
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 15, 5), name(kBlack));
    QCOMPARE(at(image, 25, 5), name(kWhite));
    QCOMPARE(at(image, 10, 60), name(kRed));              // red xor black
    QCOMPARE(at(image, 11, 60), name(qRgb(0, 255, 255))); // red xor white
    QCOMPARE(at(image, 85, 85), name(kBlue));
    QCOMPARE(at(image, 75, 85), name(kRed));

    // Colours from the selected palette.
    Wmf pal;
    pal.raw(kCreatePalette, le16(0x300) + le16(2) + Wmf::color(kGreen) + Wmf::color(kBlue));
    pal.rec(kSelectPalette, {0});
    pal.raw(kStretchDib, le32(0x00CC0020) + le16(1) + le16(1) + le16(2) + le16(0) + le16(0) +
                             le16(100) + le16(100) + le16(0) + le16(0) + le32(40) + le32(2) +
                             le32(1) + le16(1) + le16(8) + QByteArray(16, '\0') + le32(2) +
                             le32(0) + le16(1) + le16(0) + QByteArray("\x00\x01\x00\x00", 4));
    const QImage fromPalette = render(pal.picture());
    QCOMPARE(at(fromPalette, 25, 50), name(kBlue));
    QCOMPARE(at(fromPalette, 75, 50), name(kGreen));

    // A pattern brush from a 2 by 2 DIB repeats in image pixels.
    Wmf pattern;
    pattern.raw(kDibCreatePatternBrush,
                le16(5) + le16(0) + dib(24, {{kRed, kGreen}, {kGreen, kRed}}));
    pattern.select(0).rect(0, 0, 100, 100);
    const QImage tiled = render(pattern.picture(), QSize(50, 50));
    QCOMPARE(at(tiled, 10, 10), name(kRed));
    QCOMPARE(at(tiled, 11, 10), name(kGreen));
    QCOMPARE(at(tiled, 11, 11), name(kRed));
}

void TestWmfPlayer::stateAndObjects() {
    Wmf w;
    w.brush(kRed).brush(kBlue).select(0);
    w.rec(kSaveDc, {}).select(1).rect(0, 0, 50, 50).rec(kRestoreDc, {-1});
    w.rect(50, 0, 100, 50); // red again after the restore
    // Deleting frees the slot; the next object takes the lowest free one.
    w.rec(kDeleteObject, {0}).brush(kGreen).select(0).rect(0, 50, 50, 100);
    // A deleted slot selects nothing: the green brush stays.
    w.rec(kDeleteObject, {1}).select(1).rect(50, 50, 100, 100);
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 25, 25), name(kBlue));
    QCOMPARE(at(image, 75, 25), name(kRed));
    QCOMPARE(at(image, 25, 75), name(kGreen));
    QCOMPARE(at(image, 75, 75), name(kGreen));
}

void TestWmfPlayer::clipping() {
    Wmf w;
    w.rec(kIntersectClipRect, {90, 90, 10, 10}).rec(kExcludeClipRect, {60, 60, 40, 40});
    w.rec(kSaveDc, {}).rec(kIntersectClipRect, {20, 20, 0, 0}); // nothing left but 10..20
    w.brush(kRed).select(0).rect(0, 0, 100, 100).rec(kRestoreDc, {-1});
    w.brush(kBlue).select(1).rect(0, 50, 100, 100);
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 15, 15), name(kRed));
    QCOMPARE(at(image, 30, 30), name(kWhite)); // red was clipped to the saved region
    QCOMPARE(at(image, 5, 5), name(kWhite));
    QCOMPARE(at(image, 30, 70), name(kBlue));
    QCOMPARE(at(image, 50, 55), name(kWhite)); // excluded
    QCOMPARE(at(image, 95, 70), name(kWhite)); // outside the intersection
}

// A region record from scans of (top, bottom, left-right pairs).
QByteArray region(const QVector<QVector<int>>& scans) {
    QByteArray p = le16(0) + le16(6) + le32(0) + le16(0) + le16(int(scans.size())) + le16(0);
    p += le16(0) + le16(0) + le16(100) + le16(100);
    for (const QVector<int>& scan : scans) {
        const int xs = int(scan.size()) - 2;
        p += le16(xs);
        for (int v : scan)
            p += le16(v);
        p += le16(xs);
    }
    return p;
}

void TestWmfPlayer::regions_data() {
    QTest::addColumn<QByteArray>("scans");
    // Two bands: 0..50 with x 0..50, 50..100 with x 50..100 and nothing else.
    QTest::newRow("banded") << region({{0, 50, 0, 50}, {50, 100, 50, 100}});
    // The same area written as overlapping scans out of order.
    QTest::newRow("overlapping, out of order")
        << region({{50, 100, 50, 100}, {0, 50, 0, 30, 20, 50}, {10, 20, 0, 50}});
}

void TestWmfPlayer::regions() {
    QFETCH(QByteArray, scans);
    Wmf fill;
    fill.raw(0x06FF, scans).brush(kRed).raw(0x0228, le16(0) + le16(1)); // fill region 0, brush 1
    Wmf clip;
    clip.raw(0x06FF, scans).rec(0x012C, {0}).brush(kBlue).select(1).rect(0, 0, 100, 100);
    for (const auto& [data, colour] : {std::pair{fill.picture(), kRed}, {clip.picture(), kBlue}}) {
        const QImage image = render(data);
        QCOMPARE(at(image, 25, 25), name(colour));
        QCOMPARE(at(image, 75, 75), name(colour));
        QCOMPARE(at(image, 75, 25), name(kWhite));
        QCOMPARE(at(image, 25, 75), name(kWhite));
    }
}

void TestWmfPlayer::rasterOps() {
    Wmf w;
    w.brush(kRed).select(0).rect(0, 0, 100, 100);
    w.rec(kSetRop2, {7}).brush(kWhite).select(1).rect(0, 0, 50, 100);  // xor: cyan
    w.rec(kSetRop2, {11}).brush(kBlue).select(2).rect(50, 0, 100, 50); // no operation
    w.rec(kSetRop2, {6}).rect(50, 50, 100, 100);                       // invert: cyan
    w.rec(kSetRop2, {13})
        .raw(kPatBlt, le32(0x00000042) + le16(10) + le16(10) + le16(0) + le16(0)); // blackness
    const QImage image = render(w.picture());
    QCOMPARE(at(image, 25, 50), name(qRgb(0, 255, 255)));
    QCOMPARE(at(image, 75, 25), name(kRed));
    QCOMPARE(at(image, 75, 75), name(qRgb(0, 255, 255)));
    QCOMPARE(at(image, 5, 5), name(kBlack));
}

void TestWmfPlayer::damage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("stop");
    Wmf good = redSquare();
    good.brush(kBlue).select(1).rect(60, 60, 90, 90);
    QTest::newRow("no end record") << good.picture() << int(Stop::Truncated);
    QTest::newRow("intact") << good.eof().picture() << int(Stop::End);
    for (quint32 size : {0u, 1u, 2u}) {
        Wmf w = redSquare();
        w.head(size, kRectangle).brush(kBlue).select(1).rect(60, 60, 90, 90);
        QTest::newRow(qPrintable(QString("record of %1 words").arg(size)))
            << w.picture() << int(Stop::Damaged);
    }
    Wmf past = redSquare();
    past.head(1000, kRectangle).rec(0, {}).rec(0, {});
    QTest::newRow("record past the end") << past.picture() << int(Stop::Damaged);
    Wmf huge = redSquare();
    huge.head(0xFFFFFFFF, kRectangle);
    QTest::newRow("record size of 2^32 - 1 words") << huge.picture() << int(Stop::Damaged);
    QByteArray odd = redSquare().picture();
    odd.append(char(0x55));
    QTest::newRow("odd byte at the end") << odd << int(Stop::Truncated);
    QTest::newRow("cut in a record head")
        << redSquare().picture() + le32(5) << int(Stop::Truncated);
    // Records too short for their parameters are skipped, the walk goes on.
    Wmf shortParams = redSquare();
    shortParams.rec(kPolygon, {1000, 1, 2}).rec(kTextOut, {500}).rec(kExtTextOut, {1, 2, 9, 6});
    shortParams.rec(kStretchDib, {1, 2}).rec(kCreateFont, {}).rec(kRectangle, {1});
    QTest::newRow("parameters missing") << shortParams.eof().picture() << int(Stop::End);
}

void TestWmfPlayer::damage() {
    QFETCH(QByteArray, data);
    QFETCH(int, stop);
    const PlayResult result = play(data);
    QCOMPARE(int(result.stop), stop);
    QCOMPARE(result.image.size(), QSize(100, 100));
    QCOMPARE(at(result.image, 25, 25), name(kRed)); // what was drawn before stays
    const bool intact = QTest::currentDataTag() == QByteArray("intact") ||
                        QTest::currentDataTag() == QByteArray("no end record");
    QCOMPARE(at(result.image, 75, 75), name(intact ? kBlue : kWhite));
}

void TestWmfPlayer::objectTable_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("maxObjects");
    QTest::addColumn<QRgb>("expected");
    Wmf w;
    w.brush(kRed).brush(kBlue).select(0).select(1).rect(0, 0, 100, 100);
    QTest::newRow("room for both") << w.picture(2) << 65535 << kBlue;
    QTest::newRow("larger than the header says") << w.picture(1) << 65535 << kRed;
    QTest::newRow("header says none") << w.picture(0) << 65535 << kWhite;
    QTest::newRow("larger than the limit") << w.picture(65535) << 1 << kRed;
    // A freed slot is reused even when the table is full.
    Wmf reuse;
    reuse.brush(kRed).rec(kDeleteObject, {0}).brush(kBlue).select(0).rect(0, 0, 100, 100);
    QTest::newRow("freed slot reused") << reuse.picture(1) << 65535 << kBlue;
}

void TestWmfPlayer::objectTable() {
    QFETCH(QByteArray, data);
    QFETCH(int, maxObjects);
    QFETCH(QRgb, expected);
    Limits limits;
    limits.maxObjects = maxObjects;
    QCOMPARE(at(render(data, {}, limits), 50, 50), name(expected));
}

void TestWmfPlayer::hostileDibs_data() {
    QTest::addColumn<QByteArray>("bitmap");
    const QByteArray good = dib(24, {{kRed, kGreen}, {kBlue, kWhite}});
    QTest::newRow("bits cut short") << good.left(good.size() - 1);
    QByteArray huge = good;
    huge.replace(4, 8, le32(100000) + le32(100000));
    QTest::newRow("100000 by 100000 in a few bytes") << huge;
    QByteArray wide = good;
    wide.replace(4, 8, le32(0x7FFFFFFF) + le32(-0x7FFFFFFF));
    QTest::newRow("largest width and height") << wide;
    QByteArray zero = good;
    zero.replace(4, 4, le32(0));
    QTest::newRow("zero width") << zero;
    QByteArray table = dib(8, {{0, 1}, {2, 3}}, {kRed, kGreen, kBlue, kWhite});
    table.replace(32, 4, le32(0x40000000));
    QTest::newRow("colour count beyond the bytes") << table;
    QByteArray header = good;
    header.replace(0, 4, le32(0x7FFFFFF0));
    QTest::newRow("header size beyond the bytes") << header;
    QByteArray bpp = good;
    bpp.replace(14, 2, le16(7));
    QTest::newRow("7 bits a pixel") << bpp;
    QByteArray rle = good;
    rle.replace(16, 4, le32(1));
    QTest::newRow("run-length compressed") << rle;
    QTest::newRow("no bitmap at all") << QByteArray();
}

void TestWmfPlayer::hostileDibs() {
    QFETCH(QByteArray, bitmap);
    Wmf w = redSquare();
    w.stretchDib(bitmap, QRect(0, 0, 100, 100), QSize(2, 2));
    w.brush(kBlue).select(1).rect(60, 60, 90, 90);
    const PlayResult result = play(w.eof().picture());
    QCOMPARE(result.stop, Stop::End);
    QCOMPARE(at(result.image, 25, 25), name(kRed));  // the bitmap draws nothing
    QCOMPARE(at(result.image, 75, 75), name(kBlue)); // and the records after it still play
}

void TestWmfPlayer::patternBrushBounds() {
    // A pattern is kept while its brush lives, so its size is bounded: a 1024 by 1024 pattern
    // is taken, a larger one paints nothing (its slot stays, so later indices hold).
    for (const auto& [side, expected] : {std::pair{1024, kRed}, {1025, kWhite}}) {
        QByteArray bits = le32(40) + le32(side) + le32(side) + le16(1) + le16(1) + le32(0) +
                          le32(0) + le32(0) + le32(0) + le32(2) + le32(0) +
                          QByteArray::fromHex("0000ff00"
                                              "ff000000"); // red, blue as BGR0
        bits += QByteArray((side + 31) / 32 * 4 * side, '\0');
        Wmf w;
        w.raw(kDibCreatePatternBrush, le16(5) + le16(0) + bits).brush(kBlue);
        w.select(0).rect(0, 0, 50, 100).select(1).rect(50, 0, 100, 100);
        const QImage image = render(w.picture());
        QCOMPARE(at(image, 25, 50), name(expected));
        QCOMPARE(at(image, 75, 50), name(kBlue));
    }
}

void TestWmfPlayer::playbackBounds() {
    Wmf w;
    w.brush(kRed).select(0).rect(0, 0, 50, 100).brush(kBlue).select(1).rect(50, 0, 100, 100);
    Limits records;
    records.maxRecords = 3;
    PlayResult result = play(w.picture(), {}, records);
    QCOMPARE(result.stop, Stop::RecordLimit);
    QCOMPARE(result.records, 3);
    QCOMPARE(at(result.image, 25, 50), name(kRed));
    QCOMPARE(at(result.image, 75, 50), name(kWhite));

    Limits time;
    time.maxMilliseconds = 0;
    result = play(w.picture(), {}, time);
    QCOMPARE(result.stop, Stop::TimeLimit);
    QCOMPARE(result.records, 0);
    QCOMPARE(inked(result.image, result.image.rect()), 0);

    // A wrong checksum is tolerated.
    result = play(w.placeable(QRect(0, 0, 100, 100), 96, 16, false));
    QVERIFY(!result.checksumOk);
    QCOMPARE(at(result.image, 75, 50), name(kBlue));
    QVERIFY(play(w.picture()).checksumOk);
}

void TestWmfPlayer::manyTinyRecords() {
    // Four million records that each draw a little: the playback stops at its time bound
    // instead of holding the window.
    Wmf w;
    w.brush(kRed).select(0);
    const QByteArray one = le32(7) + le16(kRectangle) + le16(50) + le16(50) + le16(0) + le16(0);
    QByteArray data = w.picture();
    data.reserve(data.size() + one.size() * 4'000'000);
    for (int i = 0; i < 4'000'000; ++i)
        data += one;
    Limits limits;
    limits.maxMilliseconds = 200;
    QElapsedTimer clock;
    clock.start();
    const PlayResult result = play(data, {}, limits);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(result.stop == Stop::TimeLimit || result.stop == Stop::RecordLimit);
    QCOMPARE(at(result.image, 25, 25), name(kRed));
    // With the default limits the record bound holds.
    QCOMPARE(play(data, {}, Limits{16384, 64000000, 1000, 60000, 65535}).records, 1000);
}

void TestWmfPlayer::officeFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    // Made with LibreOffice (soffice --convert-to wmf) from the SVG and FODG files beside them.
    const QSize shapes(187, 137), drawing(223, 163), hatch(302, 227);
    const QRgb yellow = qRgb(255, 255, 0), orange = qRgb(255, 128, 0);
    const QRgb paleYellow = qRgb(255, 255, 204), darkGreen = qRgb(0, 128, 0);
    QTest::newRow("shapes: red square") << "shapes.wmf" << shapes << QPoint(30, 30) << kRed;
    QTest::newRow("shapes: blue circle") << "shapes.wmf" << shapes << QPoint(145, 40) << kBlue;
    QTest::newRow("shapes: green band") << "shapes.wmf" << shapes << QPoint(93, 125) << kGreen;
    QTest::newRow("shapes: paper") << "shapes.wmf" << shapes << QPoint(90, 30) << kWhite;
    QTest::newRow("bitmap: red") << "drawing.wmf" << drawing << QPoint(30, 30) << kRed;
    QTest::newRow("bitmap: green") << "drawing.wmf" << drawing << QPoint(70, 30) << kGreen;
    QTest::newRow("bitmap: blue") << "drawing.wmf" << drawing << QPoint(30, 70) << kBlue;
    QTest::newRow("bitmap: yellow") << "drawing.wmf" << drawing << QPoint(70, 70) << yellow;
    QTest::newRow("star: arm") << "drawing.wmf" << drawing << QPoint(161, 20) << kBlue;
    QTest::newRow("star: even-odd centre") << "drawing.wmf" << drawing << QPoint(161, 45) << kWhite;
    QTest::newRow("thick polyline") << "drawing.wmf" << drawing << QPoint(22, 115) << orange;
    QTest::newRow("ellipse") << "drawing.wmf" << drawing << QPoint(180, 125) << yellow;
    QTest::newRow("hatch: border") << "hatch.wmf" << hatch << QPoint(18, 60) << kBlack;
    QTest::newRow("hatch: ground") << "hatch.wmf" << hatch << QPoint(24, 25) << paleYellow;
    QTest::newRow("gradient: top step") << "hatch.wmf" << hatch << QPoint(240, 25) << kBlue;
    QTest::newRow("gradient: last step") << "hatch.wmf" << hatch << QPoint(240, 108) << kWhite;
    QTest::newRow("dash") << "hatch.wmf" << hatch << QPoint(24, 150) << darkGreen;
    QTest::newRow("dash gap") << "hatch.wmf" << hatch << QPoint(33, 150) << kWhite;
}

void TestWmfPlayer::officeFiles() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    const QByteArray data = readFile(QStringLiteral(BB_TESTDATA "/wmf/") + file);
    QVERIFY2(!data.isEmpty(), qPrintable(file));
    QVERIFY(looksLikeWmf(data));
    const PlayResult result = play(data);
    QCOMPARE(result.stop, Stop::End);
    QCOMPARE(result.image.size(), size);
    QCOMPARE(at(result.image, point.x(), point.y()), name(expected));
}

void TestWmfPlayer::officeText() {
    // The text lines land where LibreOffice put them: "Hallo Welt" below the square, the
    // rotated word between star and ellipse, "Größe ändern" under the dashes.
    const QImage shapes = render(readFile(QStringLiteral(BB_TESTDATA "/wmf/shapes.wmf")));
    QVERIFY(inked(shapes, QRect(10, 75, 90, 25)) > 100);
    QCOMPARE(inked(shapes, QRect(100, 82, 87, 24)), 0); // between circle and band
    const QImage drawing = render(readFile(QStringLiteral(BB_TESTDATA "/wmf/drawing.wmf")));
    const QRect purple = [&] { // the word is purple, smoothed onto white
        QRect r;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x) {
                const QRgb c = drawing.pixel(x, y);
                if (qGreen(c) < 160 && qRed(c) > qGreen(c) + 40 && qBlue(c) > qGreen(c) + 40 &&
                    qAbs(qRed(c) - qBlue(c)) < 30)
                    r |= QRect(x, y, 1, 1);
            }
        return r;
    }();
    QVERIFY2(purple.left() > 100 && purple.right() < 190 && purple.top() > 55 &&
                 purple.bottom() < 110,
             "rotated word between star and ellipse");
    QVERIFY2(purple.height() > 25, "the word climbs at 30 degrees");
    const QImage hatch = render(readFile(QStringLiteral(BB_TESTDATA "/wmf/hatch.wmf")));
    QVERIFY(inked(hatch, QRect(20, 165, 200, 40)) > 300);
}

void TestWmfPlayer::regressions() {
    // Inputs that once crashed the player or held it far beyond its time bound. Each must play
    // to some end, and not run on far past its time bound (a loaded machine gets seconds of
    // grace: this catches a hang, it measures no speed).
    const QDir dir(QStringLiteral(BB_TESTDATA "/wmf/regress"));
    const QStringList files = dir.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    Limits limits;
    limits.maxMilliseconds = 1000;
    for (const QString& file : files) {
        const QByteArray data = readFile(dir.filePath(file));
        QElapsedTimer clock;
        clock.start();
        const PlayResult result = play(data, {}, limits);
        QVERIFY2(clock.elapsed() < limits.maxMilliseconds + 4000,
                 qPrintable(file + ": " + QString::number(clock.elapsed())));
        QVERIFY2(result.stop != Stop::NoMetafile, qPrintable(file));
        QVERIFY2(!result.image.isNull(), qPrintable(file));
    }
}

QTEST_MAIN(TestWmfPlayer)
#include "tst_wmfplayer.moc"
