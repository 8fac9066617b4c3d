// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listinglines.h"

#include "platform/visibletext.h"

#include <algorithm>
#include <cstring>

namespace bb {

namespace {

const QChar kTab(u'\t');
const QLatin1String kLineEnd("\r\n");

// Anything visibleText() would change: controls, bidirectional marks and overrides, the
// stand-ins of bytes that were no valid text. Most names have none and are taken as they are.
bool needsVisible(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x061c || u == 0x200e || u == 0x200f ||
            (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
            (u >= 0xdc80 && u <= 0xdcff))
            return true;
    }
    return false;
}

// Counting text: one blank before a number that is not negative, "-" before one that is.
// Written at `out`, at most 21 characters; returns the end.
char* countingText(char* out, qint64 value) {
    char digits[24];
    int at = int(sizeof digits);
    const bool negative = value < 0;
    // Unsigned, so that the smallest qint64 turns positive without overflow.
    quint64 v = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    digits[--at] = negative ? '-' : ' ';
    const size_t n = sizeof digits - size_t(at);
    std::memcpy(out, digits + at, n);
    return out + n;
}

void appendCounting(QString& out, qint64 value) {
    char digits[24];
    out += QLatin1String(digits, countingText(digits, value) - digits);
}

char* twoDigits(char* at, int v) {
    at[0] = char('0' + v / 10 % 10);
    at[1] = char('0' + v % 10);
    return at + 2;
}

// At most this many characters, all ASCII: a Zeitstempeltext is.
constexpr qsizetype kShortAscii = 24;
bool shortAscii(const QString& text) {
    return text.size() <= kShortAscii &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

void appendField(QString& out, const QString& text) {
    if (needsVisible(text))
        out += visibleText(text);
    else
        out += text;
}

} // namespace

void appendZeitstempeltext(QString& out, const std::tm& t) {
    const int year = t.tm_year + 1900;
    if (year < 0 || year > 9999) {
        out += QStringLiteral("%1.%2.%3 %4:%5:%6")
                   .arg(t.tm_mday, 2, 10, QLatin1Char('0'))
                   .arg(t.tm_mon + 1, 2, 10, QLatin1Char('0'))
                   .arg(year, 4, 10, QLatin1Char('0'))
                   .arg(t.tm_hour, 2, 10, QLatin1Char('0'))
                   .arg(t.tm_min, 2, 10, QLatin1Char('0'))
                   .arg(t.tm_sec, 2, 10, QLatin1Char('0'));
        return;
    }
    char text[19];
    char* at = twoDigits(text, t.tm_mday);
    *at++ = '.';
    at = twoDigits(at, t.tm_mon + 1);
    *at++ = '.';
    at = twoDigits(twoDigits(at, year / 100), year % 100);
    *at++ = ' ';
    at = twoDigits(at, t.tm_hour);
    *at++ = ':';
    at = twoDigits(at, t.tm_min);
    *at++ = ':';
    twoDigits(at, t.tm_sec);
    out += QLatin1String(text, sizeof text);
}

QString zeitstempeltext(const std::tm& t) {
    QString text;
    appendZeitstempeltext(text, t);
    return text;
}

QString listingFileName() {
    return QStringLiteral("Dateiliste.TXT");
}

bool isSkippedListingName(const QString& name) {
    return name == QLatin1String("Dateiliste.txt");
}

QString listingField(const QString& text) {
    return needsVisible(text) ? visibleText(text) : text;
}

void appendListingFileLine(QString& line, const ListedFile& f) {
    // A rare name with controls goes the long way; the others are written in one piece, as a
    // listing of 100,000 files spends a good part of its own time here.
    if (needsVisible(f.type) || needsVisible(f.name)) {
        appendField(line, f.type);
        line += kTab;
        appendField(line, f.name);
    } else {
        const qsizetype at = line.size();
        line.resize(at + f.type.size() + 1 + f.name.size());
        QChar* out = line.data() + at;
        out = std::copy(f.type.cbegin(), f.type.cend(), out);
        *out++ = kTab;
        std::copy(f.name.cbegin(), f.name.cend(), out);
    }
    // The rest is ASCII (the times, the numbers, the separators) and goes in one piece; a time
    // text of another kind goes the long way.
    if (!shortAscii(f.created) || !shortAscii(f.modified)) {
        line += kTab;
        line += f.created;
        line += kTab;
        line += f.modified;
        for (const qint64 v : {f.length, f.width, f.height}) {
            line += kTab;
            appendCounting(line, v);
        }
        line += kLineEnd;
        return;
    }
    char rest[2 * kShortAscii + 3 * 21 + 7];
    char* at = rest;
    for (const QString* time : {&f.created, &f.modified}) {
        *at++ = '\t';
        at = std::copy(time->utf16(), time->utf16() + time->size(), at);
    }
    for (const qint64 v : {f.length, f.width, f.height}) {
        *at++ = '\t';
        at = countingText(at, v);
    }
    *at++ = '\r';
    *at++ = '\n';
    line += QLatin1String(rest, at - rest);
}

QString listingFileLine(const ListedFile& f) {
    QString line;
    line.reserve(f.type.size() + f.name.size() + 80);
    appendListingFileLine(line, f);
    return line;
}

QString listingFolderLine(const QString& folderName) {
    return QLatin1String("<DIR>") + kTab + listingField(folderName) + kLineEnd;
}

QString listingSubfolderName(const QString& folderName, const QString& fileName) {
    return folderName + QLatin1Char('/') + fileName;
}

void setListingSubfolderName(QString& field, const QString& folderName, const QString& fileName) {
    field.resize(0);
    field += folderName;
    field += QLatin1Char('/');
    field += fileName;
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
