#include "core/listinglines.h"

#include "platform/numbertext.h"

namespace bb {

namespace {

const QChar kTab(u'\t');
const QLatin1String kLineEnd("\r\n");

bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

QString listingFileName() {
    return QStringLiteral("Dateiliste.TXT");
}

bool isSkippedListingName(const QString& name) {
    return name == QLatin1String("Dateiliste.txt");
}

QString listingField(const QString& text) {
    if (!hasControl(text))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7f)
            c = QChar(char16_t(0x2421));
    }
    return out;
}

QString listingFileLine(const ListedFile& f) {
    QString line;
    line.reserve(f.type.size() + f.name.size() + 80);
    line += listingField(f.type);
    line += kTab;
    line += listingField(f.name);
    line += kTab;
    line += f.created;
    line += kTab;
    line += f.modified;
    line += kTab;
    line += countingText(f.length);
    line += kTab;
    line += countingText(f.width);
    line += kTab;
    line += countingText(f.height);
    line += kLineEnd;
    return line;
}

QString listingFolderLine(const QString& folderName) {
    return QLatin1String("<DIR>") + kTab + listingField(folderName) + kLineEnd;
}

QString listingSubfolderName(const QString& folderName, const QString& fileName) {
    return folderName + QLatin1Char('/') + fileName;
}

QString listingRootFileProgress(const QString& fileName) {
    return QLatin1String("Datei: ") + fileName;
}

QString listingFolderProgress(const QString& entryName, int number) {
    return QLatin1String("Verzeichnis: ") + entryName + QString::number(number);
}

QString listingSubfolderProgress(int number, int total, const QString& folderName,
                                 const QString& fileName, QChar separator) {
    return QLatin1String("Verzeichnis Nr. ") + QString::number(number) + QLatin1String(" von ") +
           QString::number(total) + QLatin1String(", Datei: ") + folderName + separator + fileName;
}

QString listingDoneText() {
    return QStringLiteral("Dateiliste wurde erstellt.");
}

} // namespace bb
