// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtimeerror.h"

namespace bb {

RuntimeError RuntimeError::fromNumber(int number) {
    return RuntimeError(number, descriptionOf(number));
}

QString RuntimeError::descriptionOf(int number) {
    // The classic German run-time texts, so that start-up's error box reads as users know it.
    switch (number) {
    case 5:
        return QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument");
    case 6:
        return QStringLiteral("Überlauf");
    case 7:
        return QStringLiteral("Nicht genügend Speicher");
    case 9:
        return QStringLiteral("Index außerhalb des gültigen Bereichs");
    case 11:
        return QStringLiteral("Division durch Null");
    case TypeMismatch:
        return QStringLiteral("Typen unverträglich");
    case BadFileNameOrNumber:
        return QStringLiteral("Dateiname oder -nummer falsch");
    case FileNotFound:
        return QStringLiteral("Datei nicht gefunden");
    case FileAlreadyOpen:
        return QStringLiteral("Datei bereits geöffnet");
    case DeviceIoError:
        return QStringLiteral("Fehler beim Geräte-E/A");
    case FileAlreadyExists:
        return QStringLiteral("Datei existiert bereits");
    case DiskFull:
        return QStringLiteral("Datenträger voll");
    case 62:
        return QStringLiteral("Einlesen hinter Dateiende");
    case DeviceUnavailable:
        return QStringLiteral("Gerät nicht verfügbar");
    case PermissionDenied:
        return QStringLiteral("Zugriff verweigert");
    case 71:
        return QStringLiteral("Datenträger nicht bereit");
    case RenameAcrossDisks:
        return QStringLiteral("Umbenennen bei Angabe unterschiedlicher Laufwerke nicht möglich");
    case PathFileAccessError:
        return QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    case PathNotFound:
        return QStringLiteral("Pfad nicht gefunden");
    default:
        return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

} // namespace bb
