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
// the user cannot write to (an installed program); then the user's pictures, else home.
QString defaultStartFolder(const QString& programFolder);

} // namespace bb
