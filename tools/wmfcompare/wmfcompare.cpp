// SPDX-License-Identifier: GPL-3.0-or-later
// Renders metafiles and compares each with the picture another renderer made of it
// (NAME.ref.png beside NAME.wmf, or NAME_wmf_ref.png). Both are brought to the reference's size; a
// pixel is ink when it stands clearly off white. "Missing" is the share of the reference's ink with
// no ink of ours within one pixel, "extra" the share of our ink with no reference ink within one
// pixel (both in per cent of the reference's ink), so a shift by a pixel is no fault.
//
//   wmfcompare [--out DIR] FILE.wmf|FOLDER ...
//
// With --out every file also gets DIR/NAME.png: ours, the reference, and the difference
// (red: missing, blue: extra); a file without a reference gets its picture alone.

#include "imaging/wmf/wmfplayer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <tuple>
#include <vector>

namespace {

constexpr int kInkThreshold = 64; // how far below white a channel must be

std::vector<bool> inkOf(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> ink(size_t(img.width()) * size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const int off = 255 - qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
            ink[size_t(y) * img.width() + x] = off > kInkThreshold;
        }
    }
    return ink;
}

// Ink within one pixel (a 3 x 3 neighbourhood).
std::vector<bool> grown(const std::vector<bool>& ink, int w, int h) {
    std::vector<bool> out(ink.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    any = xx >= 0 && yy >= 0 && xx < w && yy < h && ink[size_t(yy) * w + xx];
                }
            out[size_t(y) * w + x] = any;
        }
    return out;
}

struct Score {
    QSize ours, ref;
    double missing = 0, extra = 0;               // the pictures as they are
    double alignedMissing = 0, alignedExtra = 0; // their ink boxes laid onto each other
};

QRect inkBox(const QImage& image) {
    const std::vector<bool> ink = inkOf(image);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink[size_t(y) * image.width() + x])
                box |= QRect(x, y, 1, 1);
    return box;
}

// Missing and extra ink of `ours` against `ref` (one size), in per cent of the reference's ink;
// `diff` gets the picture of it.
std::pair<double, double> measure(const QImage& ours, const QImage& ref, QImage* diff) {
    const int w = ref.width(), h = ref.height();
    const std::vector<bool> a = inkOf(ours), b = inkOf(ref);
    const std::vector<bool> ga = grown(a, w, h), gb = grown(b, w, h);
    qint64 refInk = 0, missing = 0, extra = 0;
    if (diff) {
        *diff = QImage(ref.size(), QImage::Format_RGB32);
        diff->fill(Qt::white);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            refInk += b[i];
            QRgb c = 0;
            if (b[i] && !ga[i]) {
                ++missing;
                c = qRgb(220, 0, 0);
            } else if (a[i] && !gb[i]) {
                ++extra;
                c = qRgb(0, 0, 220);
            } else if (a[i] || b[i]) {
                c = qRgb(200, 200, 200);
            }
            if (diff && c)
                diff->setPixel(x, y, c);
        }
    const double base = double(qMax<qint64>(1, refInk));
    return {100.0 * missing / base, 100.0 * extra / base};
}

Score compare(const QString& wmfPath, const QString& refPath, const QString& outDir) {
    Score s;
    QFile f(wmfPath);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QImage ours = bb::wmf::render(f.readAll()).convertToFormat(QImage::Format_RGB32);
    const QImage ref = QImage(refPath).convertToFormat(QImage::Format_RGB32);
    s.ours = ours.size();
    s.ref = ref.size();
    if (ours.isNull() || ref.isNull())
        return s;
    const QImage scaled = ours.scaled(ref.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage diff;
    std::tie(s.missing, s.extra) = measure(scaled, ref, &diff);

    // Renderers differ in where they put the picture within its frame (one fits the drawn
    // box to the picture); laid box on box, what remains is what each draws.
    const QRect mine = inkBox(ours), theirs = inkBox(ref);
    if (!mine.isEmpty() && !theirs.isEmpty()) {
        QImage laid(ref.size(), QImage::Format_RGB32);
        laid.fill(Qt::white);
        QPainter p(&laid);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(theirs), ours, QRectF(mine));
        p.end();
        std::tie(s.alignedMissing, s.alignedExtra) = measure(laid, ref, nullptr);
    }
    if (!outDir.isEmpty()) {
        const int w = ref.width(), h = ref.height();
        QImage sheet(3 * w + 20, h, QImage::Format_RGB32);
        sheet.fill(qRgb(128, 128, 128));
        QPainter p(&sheet);
        p.drawImage(0, 0, scaled);
        p.drawImage(w + 10, 0, ref);
        p.drawImage(2 * w + 20, 0, diff);
        p.end();
        sheet.save(QDir(outDir).filePath(QFileInfo(wmfPath).completeBaseName() + ".png"));
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString outDir;
    if (args.size() >= 2 && args.first() == QLatin1String("--out")) {
        outDir = args.at(1);
        args = args.mid(2);
        QDir().mkpath(outDir);
    }
    QStringList files;
    for (const QString& a : args) {
        if (QFileInfo(a).isDir()) {
            QDirIterator it(a, {QStringLiteral("*.wmf")}, QDir::Files,
                            QDirIterator::Subdirectories);
            QStringList found;
            while (it.hasNext())
                found << it.next();
            found.sort(Qt::CaseInsensitive);
            files += found;
        } else {
            files << a;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: wmfcompare [--out DIR] FILE.wmf|FOLDER ...\n");
        return 2;
    }
    QTextStream out(stdout);
    out << "| file | our size | ref size | missing % | extra % | aligned missing % | aligned extra "
           "% "
           "|\n";
    out << "|---|---|---|---|---|---|---|\n";
    for (const QString& file : files) {
        const QFileInfo info(file);
        // NAME.ref.png, and NAME_wmf_ref.png where Windows drew one (as Pillow keeps them).
        const QString base = info.completeBaseName();
        if (!QFileInfo::exists(info.dir().filePath(base + ".ref.png")) &&
            !QFileInfo::exists(info.dir().filePath(base + "_wmf_ref.png"))) {
            // No second opinion: the picture alone, to be looked at.
            QFile f(file);
            const QImage ours =
                f.open(QIODevice::ReadOnly) ? bb::wmf::render(f.readAll()) : QImage();
            if (!outDir.isEmpty())
                ours.save(QDir(outDir).filePath(base + ".png"));
            out << "| " << info.fileName() << " | " << ours.width() << "x" << ours.height()
                << " | - | - | - | - | - |\n";
            continue;
        }
        for (const QString& suffix : {QStringLiteral(".ref.png"), QStringLiteral("_wmf_ref.png")}) {
            const QString ref = info.dir().filePath(base + suffix);
            if (!QFileInfo::exists(ref))
                continue;
            const bool windows = suffix.startsWith(QLatin1Char('_'));
            const Score s = compare(file, ref, windows ? QString() : outDir);
            out << "| " << info.fileName() << (windows ? " (Windows)" : "") << " | "
                << s.ours.width() << "x" << s.ours.height() << " | " << s.ref.width() << "x"
                << s.ref.height() << " | " << QString::number(s.missing, 'f', 1) << " | "
                << QString::number(s.extra, 'f', 1) << " | "
                << QString::number(s.alignedMissing, 'f', 1) << " | "
                << QString::number(s.alignedExtra, 'f', 1) << " |\n";
        }
    }
    return 0;
}
