// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileservice.h"

#include "platform/files/namebytes.h"

#include <unistd.h>

namespace bb {

QChar folderSeparator() {
    return QLatin1Char('/');
}

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(folderSeparator()))
        return folder + name;
    return folder + folderSeparator() + name;
}

QString workingFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? nameFromBytes(buffer) : QString();
}

} // namespace bb
