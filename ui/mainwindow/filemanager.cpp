// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/filemanager.h"

#include "platform/files/namebytes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace bb {

QByteArray fileUrl(const QString& path) {
    return QByteArrayLiteral("file://") + nameToBytes(path).toPercentEncoding("/");
}

void showInFileManager(const QString& file, const QString& folder) {
    const QUrl folderUrl = QUrl::fromEncoded(fileUrl(folder));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folderUrl);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"),
        file.isEmpty() ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    // A file manager that is not running yet is started by the bus: the user asked for one.
    call << QStringList{QString::fromLatin1(fileUrl(file.isEmpty() ? folder : file))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folderUrl](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (w->isError())
                             QDesktopServices::openUrl(folderUrl);
                     });
}

} // namespace bb
