// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace bb {

AppVersion buildVersion() {
    return {BB_VERSION_MAJOR, BB_VERSION_MINOR, BB_VERSION_PATCH};
}

QString programFolder() {
    // From the system where it tells, so that it can be asked before the toolkit starts.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(exe).path());
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString defaultStartFolder(const QString& programFolder, const QString& installedBinFolder) {
    const QFileInfo folder(programFolder);
    const bool installed =
        folder.canonicalFilePath() == QFileInfo(installedBinFolder).canonicalFilePath();
    if (folder.isWritable() && !installed)
        return programFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QDir::toNativeSeparators(pictures);
    return QDir::toNativeSeparators(QDir::homePath());
}

QString defaultStartFolder(const QString& programFolder) {
    return defaultStartFolder(programFolder, QStringLiteral(BB_BINDIR));
}

} // namespace bb
