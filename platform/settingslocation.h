// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace bb {

// The folders where the settings file is looked for after the program's own folder, in this
// order: $XDG_CONFIG_HOME, then each of $XDG_CONFIG_DIRS (~/.config and /etc/xdg when unset),
// then the configuration folder of this installation, each with "bildbetrachter" appended.
QStringList settingsConfigFolders();

// The settings file to read: "tolmara.ini" beside the program, else in the first of
// `configFolders` that holds one; "" when there is none.
QString findSettingsFile(const QString& programFolder, const QStringList& configFolders);

// Where no folder holds the settings file as an ordinary file: the first "tolmara.ini" that is
// something else (a folder, a FIFO, a device; links followed), which is not to be opened; ""
// when there is none either.
QString findIrregularSettingsFile(const QString& programFolder, const QStringList& configFolders);

} // namespace bb
