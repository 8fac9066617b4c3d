// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace bb {

struct AppVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version of this build (from the project's one version number).
AppVersion buildVersion();
// The folder the program file lies in.
QString programFolder();
// Where the program opens without a command line: its own folder, unless that is a system folder
// (one the user cannot write to, or the folder programs are installed to, which root can write
// to); then the user's pictures, else home.
QString defaultStartFolder(const QString& programFolder, const QString& installedBinFolder);
QString defaultStartFolder(const QString& programFolder); // with this build's install folder

} // namespace bb
