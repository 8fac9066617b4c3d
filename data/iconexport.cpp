// Writes the program's icon in the sizes of the desktop's icon theme, for installing:
// iconexport <folder> <name> gives <folder>/hicolor/<n>x<n>/apps/<name>.png.
#include "widgets/icons.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: iconexport ORDNER NAME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString sub = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        if (!QDir(folder).mkpath(sub))
            return 1;
        const QString path = QDir(folder).filePath(sub + QLatin1Char('/') + name + ".png");
        if (!bb::programIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: nicht geschrieben\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
