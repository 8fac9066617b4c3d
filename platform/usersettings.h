// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fileservice.h"

#include <QString>
#include <QVariant>

namespace bb {

// The user's own settings, kept by the program in
// $XDG_CONFIG_HOME/bildbetrachter/bildbetrachter.conf (INI, through QSettings); tolmara.ini is
// never written. A missing, unreadable or broken file, and a value of the wrong kind, give the
// default without a word: the settings are a convenience, never a reason not to start.
//
// A new key is one entry in kUserSettingKeys (usersettings.cpp) and a pair of accessors here.
class UserSettings {
public:
    // The file's place: $XDG_CONFIG_HOME (else ~/.config) + "/bildbetrachter/bildbetrachter.conf".
    static QString defaultPath();

    // Every key at its default.
    UserSettings() = default;
    // The settings in `path`; defaults for what is missing or cannot be read.
    static UserSettings load(const QString& path);

    // Anzeige/ExifDrehen: pictures are turned upright by their EXIF orientation (default true).
    bool exifDrehen() const;
    void setExifDrehen(bool on);
    // Anzeige/WeitereFormate: PNG, TIFF, WebP, HEIF/AVIF and camera RAW are listed and shown
    // (default false).
    bool weitereFormate() const;
    void setWeitereFormate(bool on);
    // Loeschen/Papierkorb: "delete" moves the file into the Trash instead of removing it for good
    // (default false).
    bool papierkorb() const;
    void setPapierkorb(bool on);

    // Writes every key to `path` atomically (a temporary file moved into place), creating the
    // folder; keys of the file this program does not know stay as they were read. The failure
    // comes back as a German reason.
    FileResult save(const QString& path) const;

    // By key ("Anzeige/ExifDrehen"): the value read, else the key's default; an unknown key
    // gives an invalid QVariant.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& v);

private:
    QVariantMap m_values; // what the file held and what was set since, by key
};

} // namespace bb
