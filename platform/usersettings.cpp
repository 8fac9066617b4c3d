// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usersettings.h"

#include "platform/filereaders.h"
#include "platform/files/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

namespace bb {

namespace {

struct KeyDefault {
    const char* key;
    QVariant value;
};

// Every key the program knows, with its default and so its kind.
const KeyDefault kUserSettingKeys[] = {
    {"Anzeige/ExifDrehen", true},
    {"Anzeige/WeitereFormate", false},
    {"Loeschen/Papierkorb", false},
};

const KeyDefault* known(const QString& key) {
    for (const KeyDefault& k : kUserSettingKeys)
        if (key == QLatin1String(k.key))
            return &k;
    return nullptr;
}

// A settings file larger than this is no file of ours.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

// The value as the key's kind, or invalid when it is none ("vielleicht" for a flag).
QVariant asKind(const QVariant& v, const QVariant& def) {
    if (def.typeId() == QMetaType::Bool) {
        if (v.typeId() == QMetaType::Bool)
            return v;
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        return {};
    }
    return v;
}

} // namespace

QString UserSettings::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/bildbetrachter/bildbetrachter.conf");
}

UserSettings UserSettings::load(const QString& path) {
    UserSettings s;
    // Read as bytes first: a FIFO or device under the name is never waited on, a huge file never
    // read; QSettings then parses a private copy.
    QFile file;
    if (!openOrdinaryFile(path, file) || file.size() > kMaxSettingsBytes)
        return s;
    const QByteArray bytes = file.read(kMaxSettingsBytes);
    file.close();
    QTemporaryDir dir;
    if (bytes.isEmpty() || !dir.isValid())
        return s;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    {
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return s;
    }
    QSettings ini(copy, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return s; // a broken file: every key at its default
    for (const QString& key : ini.allKeys())
        if (!key.isEmpty())
            s.m_values.insert(key, ini.value(key));
    return s;
}

QVariant UserSettings::value(const QString& key) const {
    const KeyDefault* k = known(key);
    if (!k)
        return m_values.value(key);
    const QVariant v = asKind(m_values.value(key), k->value);
    return v.isValid() ? v : k->value;
}

void UserSettings::setValue(const QString& key, const QVariant& v) {
    m_values.insert(key, v);
}

bool UserSettings::exifDrehen() const {
    return value(QStringLiteral("Anzeige/ExifDrehen")).toBool();
}

void UserSettings::setExifDrehen(bool on) {
    setValue(QStringLiteral("Anzeige/ExifDrehen"), on);
}

bool UserSettings::weitereFormate() const {
    return value(QStringLiteral("Anzeige/WeitereFormate")).toBool();
}

void UserSettings::setWeitereFormate(bool on) {
    setValue(QStringLiteral("Anzeige/WeitereFormate"), on);
}

bool UserSettings::papierkorb() const {
    return value(QStringLiteral("Loeschen/Papierkorb")).toBool();
}

void UserSettings::setPapierkorb(bool on) {
    setValue(QStringLiteral("Loeschen/Papierkorb"), on);
}

FileResult UserSettings::save(const QString& path) const {
    // QSettings writes the INI text into a private folder; AtomicFile puts it in place with
    // every step checked, so a full disk leaves the previous file whole.
    QTemporaryDir dir;
    if (!dir.isValid())
        return fileResultFromErrno(EACCES);
    const QString draft = dir.filePath(QStringLiteral("draft.conf"));
    {
        QSettings ini(draft, QSettings::IniFormat);
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            ini.setValue(it.key(), it.value());
        for (const KeyDefault& k : kUserSettingKeys)
            ini.setValue(QLatin1String(k.key), value(QLatin1String(k.key)));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return fileResultFromErrno(EIO);
    }
    QFile in(draft);
    if (!in.open(QIODevice::ReadOnly))
        return fileResultFromErrno(EIO);
    const QByteArray text = in.readAll();

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fileResultFromErrno(errno ? errno : EACCES);
    AtomicFile out(path);
    if (!out.open() || !out.write(text) || !out.commit())
        return out.failure();
    return FileResult::success();
}

} // namespace bb
