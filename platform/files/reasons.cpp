// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/entries.h"

#include <cstring>

namespace bb {

using namespace files;

FileResult fileResultFromErrno(int e) {
    switch (e) {
    case EEXIST:
    case ENOTEMPTY:
        return failure(QStringLiteral("Eine Datei mit diesem Namen ist bereits vorhanden."),
                       RuntimeError::FileAlreadyExists, true);
    case EACCES:
    case EPERM:
        return failure(QStringLiteral("Keine Berechtigung."), RuntimeError::PermissionDenied);
    case EROFS:
        return failure(QStringLiteral("Der Datenträger ist schreibgeschützt."),
                       RuntimeError::PathFileAccessError);
    case ENAMETOOLONG:
        return failure(QStringLiteral("Der Name ist zu lang."), RuntimeError::PathFileAccessError);
    case ENOENT:
        return failure(QStringLiteral("Die Datei wurde nicht gefunden."),
                       RuntimeError::FileNotFound);
    case ENOTDIR:
        return failure(QStringLiteral("Der Ordner wurde nicht gefunden."),
                       RuntimeError::PathNotFound);
    case EBUSY:
    case ETXTBSY:
        return failure(QStringLiteral("Die Datei wird gerade verwendet."),
                       RuntimeError::PathFileAccessError);
    case ENOSPC:
    case EDQUOT:
        return failure(QStringLiteral("Der Datenträger ist voll."), RuntimeError::DiskFull);
    case EXDEV:
        return failure(
            QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden."),
            RuntimeError::RenameAcrossDisks);
    case EIO:
        return failure(QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger."),
                       RuntimeError::DeviceIoError);
    case EISDIR:
        return failure(QStringLiteral("Das ist ein Ordner, keine Datei."),
                       RuntimeError::PathFileAccessError);
    case ELOOP:
        return failure(QStringLiteral("Der Pfad enthält zu viele Verknüpfungen."),
                       RuntimeError::PathFileAccessError);
    case EOPNOTSUPP:
    case ENOSYS:
        return failure(QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht."),
                       RuntimeError::PathFileAccessError);
    default:
        return failure(QStringLiteral("Systemfehler: ") + QString::fromLocal8Bit(std::strerror(e)),
                       RuntimeError::PathFileAccessError);
    }
}

} // namespace bb
