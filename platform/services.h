// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/appinfo.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace bb {

class Prompts;
class Volumes;
class Clock;
class FileOps;

// What the windows need from outside that a test replaces: questions to the user, the drives,
// time passing, file-system changes, and the end of the program.
struct Services {
    Prompts* prompts = nullptr;
    Volumes* volumes = nullptr;
    Clock* clock = nullptr;
    FileOps* fileOps = nullptr;
    QString programFolder;
    QString startFolder;       // the folder start-up opens; "" for the program's folder
    QString startFile;         // the name of a file in it to show at once; "" for none
    QStringList configFolders; // searched for the settings file after the program's folder
    QString userSettingsFile;  // the user's own settings, read at start and written by "OK"
    AppVersion version;
    std::function<void()> endProgram;
};

} // namespace bb
