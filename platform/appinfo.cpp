#include "platform/appinfo.h"

#include <QCoreApplication>
#include <QDir>

namespace bb {

AppVersion buildVersion() {
    return {BB_VERSION_MAJOR, BB_VERSION_MINOR, BB_VERSION_PATCH};
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace bb
