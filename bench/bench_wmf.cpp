// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a metafile of 100,000 records (polygons and text) into its image, beside the same
// drawing done straight with QPainter: the player's own cost is the difference.

#include "imaging/wmf/wmfplayer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSide = 1000; // pixels, and units of the placeable box at 96 an inch
constexpr int kShapes = 45'000;
constexpr int kColours = 8;
constexpr int kFontPixels = 12;

struct Shape {
    QPolygonF polygon;
    int colour;
    QPointF textAt;
    QByteArray text;
};

QRgb colourOf(int i) {
    return qRgb(40 * i % 256, 255 - 30 * i % 256, 90 * i % 256);
}

// The same pseudo-random scene for both cases.
std::vector<Shape> scene() {
    std::vector<Shape> shapes;
    shapes.reserve(kShapes);
    quint32 seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(range));
    };
    for (int i = 0; i < kShapes; ++i) {
        Shape s;
        const int x = next(kSide - 40), y = next(kSide - 40);
        for (int k = 0; k < 6; ++k)
            s.polygon << QPointF(x + next(40), y + next(40));
        s.colour = next(kColours);
        s.textAt = QPointF(next(kSide - 60), next(kSide - 20));
        s.text = "Wert " + QByteArray::number(next(1000));
        shapes.push_back(std::move(s));
    }
    return shapes;
}

class Writer {
public:
    void rec(quint16 function, const QByteArray& params) {
        QByteArray p = params;
        if (p.size() % 2)
            p.append('\0');
        put32(3 + p.size() / 2);
        put16(function);
        m_body += p;
        ++m_count;
    }
    static QByteArray w16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
    static QByteArray colour(QRgb c) {
        return QByteArray(1, char(qRed(c))) + char(qGreen(c)) + char(qBlue(c)) + char(0);
    }
    int count() const { return m_count; }
    QByteArray file(int objects) const {
        QByteArray head =
            w32(0x9AC6CDD7) + w16(0) + w16(0) + w16(0) + w16(kSide) + w16(kSide) + w16(96) + w32(0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= quint16(uchar(head[2 * i]) | (uchar(head[2 * i + 1]) << 8));
        head += w16(sum);
        head += w16(1) + w16(9) + w16(0x300) + w32(9 + m_body.size() / 2) + w16(objects) + w32(64) +
                w16(0);
        return head + m_body;
    }

private:
    static QByteArray w32(quint32 v) { return w16(int(v & 0xFFFF)) + w16(int(v >> 16)); }
    void put16(int v) { m_body += w16(v); }
    void put32(quint32 v) { m_body += w32(v); }
    QByteArray m_body;
    int m_count = 0;
};

QByteArray metafile(const std::vector<Shape>& shapes) {
    Writer w;
    for (int c = 0; c < kColours; ++c) // brushes 0..7
        w.rec(0x02FC, Writer::w16(0) + Writer::colour(colourOf(c)) + Writer::w16(0));
    w.rec(0x02FA, Writer::w16(5) + Writer::w16(0) + Writer::w16(0) + Writer::colour(0)); // no pen
    w.rec(0x012D, Writer::w16(kColours));
    QByteArray font = Writer::w16(-kFontPixels) + QByteArray(6, '\0') + Writer::w16(400) +
                      QByteArray(8, '\0') + QByteArray("DejaVu Sans").leftJustified(32, '\0');
    w.rec(0x02FB, font);
    w.rec(0x012D, Writer::w16(kColours + 1));
    w.rec(0x0102, Writer::w16(1)); // transparent text background
    int current = -1;
    for (const Shape& s : shapes) {
        if (s.colour != current && w.count() < 100'000 - 2) {
            w.rec(0x012D, Writer::w16(s.colour));
            current = s.colour;
        }
        QByteArray p = Writer::w16(int(s.polygon.size()));
        for (const QPointF& pt : s.polygon)
            p += Writer::w16(int(pt.x())) + Writer::w16(int(pt.y()));
        w.rec(0x0324, p);
        if (w.count() >= 100'000 - 1)
            break;
        QByteArray t = Writer::w16(int(s.text.size())) + s.text;
        if (t.size() % 2)
            t.append('\0');
        w.rec(0x0521, t + Writer::w16(int(s.textAt.y())) + Writer::w16(int(s.textAt.x())));
        if (w.count() >= 100'000 - 1)
            break;
    }
    w.rec(0x0000, {});
    return w.file(kColours + 2);
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> s = scene();
    return s;
}

const QByteArray& file() {
    static const QByteArray f = metafile(shapes());
    return f;
}

// The drawing limit: the same calls a hand-written painter would make, with the same hints.
void BM_DirectQPainter(benchmark::State& state) {
    const std::vector<Shape>& list = shapes();
    const QByteArray& f = file(); // which shapes the metafile holds
    (void)f;
    for (auto _ : state) {
        QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        // Fills unsmoothed as the player (and GDI) draws them, so touching shapes close.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::NoPen);
        QFont font("DejaVu Sans");
        font.setPointSizeF(kFontPixels * 72.0 / 96.0);
        p.setFont(font);
        const double ascent = QFontMetricsF(font, &image).ascent();
        int current = -1;
        int records = 12;
        for (const Shape& s : list) {
            if (s.colour != current) {
                p.setBrush(QColor(colourOf(s.colour)));
                current = s.colour;
                ++records;
            }
            p.drawPolygon(s.polygon, Qt::OddEvenFill);
            if (++records >= 100'000 - 1)
                break;
            p.setPen(QColor(Qt::black));
            p.drawText(s.textAt + QPointF(0, ascent), QString::fromLatin1(s.text));
            p.setPen(Qt::NoPen);
            if (++records >= 100'000 - 1)
                break;
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DirectQPainter)->Unit(benchmark::kMillisecond);

void BM_PlayMetafile(benchmark::State& state) {
    const QByteArray& f = file();
    qint64 records = 0;
    for (auto _ : state) {
        const bb::wmf::PlayResult r = bb::wmf::play(f);
        records = r.records;
        benchmark::DoNotOptimize(r.image.constBits());
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_PlayMetafile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
