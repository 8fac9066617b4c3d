// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/filereaders.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace bb {

// What one "Key=" line gives button Key(index).
struct KeyButtonSetting {
    int index = 0;   // 0 … 11
    QString tag;     // the whole value (up to 30 characters): what a click appends
    QString caption; // the value, or its first five characters and "." from 7 characters on
    QString tooltip;
};

// Everything one reading of tolmara.ini does to the window, in the order the file says it.
// On a failure the fields hold what the lines before the failing one did; the window applies
// that, shows the error box and reads again.
struct SettingsOutcome {
    QVector<KeyButtonSetting> keys;
    bool debugShown = false; // a "Debug=1" line was read: the panel is shown
    QString panelAppend;     // all text appended to the panel, in order, CR LF line ends
    std::optional<QString> printerFontName;
    std::optional<double> printerFontSize; // in points, single precision

    bool failed = false;
    int errorNumber = 0;      // classic run-time error number
    QString errorDescription; // its German description
    int failedLine = 0;       // 1-based; 0 when the file itself could not be read
};

// Files beyond this size are refused rather than read (error 7): a settings file is a few lines.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;
// A line echoed to the panel is cut after this many characters ("…" marks the cut): the panel's
// text layout takes minutes over one very long line without blanks.
constexpr int kMaxEchoedLineChars = 4096;

QString settingsFileName();                                  // "tolmara.ini"
QString settingsFilePath(const QString& programFolder);      // folder + separator + file name
QString debugPanelInitialText();                             // "Debuginformationen" + CR LF
QString missingSettingsTitle();                              // "Datei nicht gefunden"
QString missingSettingsPrompt(const QString& programFolder); // names the program's folder
// A "tolmara.ini" that is no ordinary file (a folder, a FIFO), said as the status line says it
// of a picture.
QString irregularSettingsTitle();                     // "Keine normale Datei"
QString irregularSettingsPrompt(const QString& path); // "Keine normale Datei: " + path

// The outcome of a reading of the file (platform's readSmallFile with kMaxSettingsFileBytes): the
// reader's error with no line, or whatever parseSettings reports.
SettingsOutcome parseSettingsFile(const WholeFile& file);

// Decodes the file's bytes: by their byte order mark when they carry one, else UTF-8 when they
// are valid UTF-8, else Windows-1252 (files written on Windows with umlauts).
QString decodeSettingsText(const QByteArray& content);

// Runs the lines (ended by CR LF, LF or CR alone) through the key table.
SettingsOutcome parseSettings(const QByteArray& content);

} // namespace bb
