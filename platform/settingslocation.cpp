// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settingslocation.h"

#include "platform/files/namebytes.h"
#include "platform/fileservice.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

namespace bb {

namespace {

const QString kSubfolder = QStringLiteral("bildbetrachter");
const QString kFileName = QStringLiteral("tolmara.ini");

} // namespace

QStringList settingsConfigFolders() {
    QStringList folders;
    for (const QString& base :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        folders << QDir(base).filePath(kSubfolder);
    // Installed under another prefix than /usr the sample file lies in <prefix>/etc/xdg, which
    // the XDG defaults do not name.
    const QString own = QDir(QStringLiteral(BB_SYSCONFDIR "/xdg")).filePath(kSubfolder);
    if (!folders.contains(own))
        folders << own;
    return folders;
}

QString findIrregularSettingsFile(const QString& programFolder, const QStringList& configFolders) {
    for (const QString& folder : QStringList{programFolder} + configFolders) {
        const QString path = joinPath(QDir::toNativeSeparators(folder), kFileName);
        struct stat st {};
        // stat() only: opening a FIFO would wait for a writer.
        if (::stat(nameToBytes(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return path;
    }
    return QString();
}

QString findSettingsFile(const QString& programFolder, const QStringList& configFolders) {
    // The same existence test as everywhere: letter case ignored, hidden files count as missing.
    for (const QString& folder : QStringList{programFolder} + configFolders) {
        const QString path = joinPath(QDir::toNativeSeparators(folder), kFileName);
        if (fileExists(path))
            return path;
    }
    return QString();
}

} // namespace bb
