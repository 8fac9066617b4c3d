// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon for the desktop's icon theme, for installing:
// iconexport <folder> <name> gives <folder>/hicolor/<n>x<n>/apps/<name>.png in the theme's sizes
// and <folder>/hicolor/scalable/apps/<name>.svg, all from the one drawing the window uses.
#include "widgets/icons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

QString iconPath(const QString& folder, const QString& sub, const QString& file) {
    if (!QDir(folder).mkpath(sub))
        return QString();
    return QDir(folder).filePath(sub + QLatin1Char('/') + file);
}

bool writeSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Bildbetrachter"));
    svg.setDescription(QStringLiteral("Eine Landschaft im Bilderrahmen"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    bb::paintProgramIcon(p);
    return p.end();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: iconexport ORDNER NAME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path =
            iconPath(folder, QStringLiteral("hicolor/%1x%1/apps").arg(size), name + ".png");
        if (path.isEmpty() || !bb::programIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: nicht geschrieben\n", qPrintable(path));
            return 1;
        }
    }
    const QString svg = iconPath(folder, QStringLiteral("hicolor/scalable/apps"), name + ".svg");
    if (svg.isEmpty() || !writeSvg(svg)) {
        std::fprintf(stderr, "%s: nicht geschrieben\n", qPrintable(svg));
        return 1;
    }
    return 0;
}
