// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

#include <ctime>

namespace bb {

// The lines and progress texts of the listing file "Dateiliste.TXT": one tab-separated line per
// file, one per subfolder, every line ended by CR LF, no TAB after the last field.

// The listing file's name; it is written into the working folder.
QString listingFileName();
// True for the one spelling the run leaves out of its file lines, "Dateiliste.txt" exactly.
bool isSkippedListingName(const QString& name);

// A local time as Zeitstempeltext, "DD.MM.YYYY hh:mm:ss": two-digit day, month, hours, minutes
// and seconds, four-digit year (years beyond 9999 keep all their digits).
QString zeitstempeltext(const std::tm& local);
// The same appended to `out`.
void appendZeitstempeltext(QString& out, const std::tm& local);

// One file of the listing as its line shows it.
struct ListedFile {
    QString type;      // `dateityp` of the probe
    QString name;      // "IMG_0042.JPG", or "Urlaub/DSC01234.JPG" for a file of a subfolder
    QString created;   // Zeitstempeltext
    QString modified;  // Zeitstempeltext
    qint64 length = 0; // bytes
    qint64 width = 0;  // `bildbreite`, pixels
    qint64 height = 0; // `bildhoehe`, pixels
};

// "jpg\tIMG_0042.JPG\t28.08.2002 14:12:40\t28.08.2002 14:30:05\t 1234567\t 1600\t 1200\r\n"
QString listingFileLine(const ListedFile& file);
// The same appended to `line`, which a long run reuses so that its capacity stays.
void appendListingFileLine(QString& line, const ListedFile& file);
// "<DIR>\tUrlaub\r\n"
QString listingFolderLine(const QString& folderName);
// Field 2 of a subfolder's file: folder, "/", file, whatever the system's separator.
QString listingSubfolderName(const QString& folderName, const QString& fileName);
// The same in place of what `field` held, keeping its room.
void setListingSubfolderName(QString& field, const QString& folderName, const QString& fileName);

// A text as a field, as visibleText() shows it: a TAB, CR or LF in a name would split the line,
// so controls are written as their visible symbols (TAB as U+2409, LF as U+240A); a byte that
// was no valid text as "\xE4", so the line stays valid text and the byte can be read off it.
QString listingField(const QString& text);

// Progress in the status line.
// "Datei: " + name
QString listingRootFileProgress(const QString& fileName);
// "Verzeichnis: " + name + number, no blank between them; `number` is the folder count + 1.
QString listingFolderProgress(const QString& entryName, int number);
// "Verzeichnis Nr. 2 von 4, Datei: Urlaub/DSC01234.JPG" with `separator` between folder and
// file; `number` runs from 2, `total` is the folder count + 1.
QString listingSubfolderProgress(int number, int total, const QString& folderName,
                                 const QString& fileName, QChar separator);
// The closing text, "Dateiliste wurde erstellt."
QString listingDoneText();

} // namespace bb
