#include "platform/fileservice.h"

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

} // namespace bb
