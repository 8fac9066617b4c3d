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

} // namespace bb
