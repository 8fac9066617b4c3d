// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settingsdialog.h"

#include "widgets/uifont.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace bb {

namespace {

QCheckBox* flag(const QString& caption, const QString& name, bool on, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

} // namespace

SettingsDialog::SettingsDialog(const UserSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("Einstellungen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(uiFont(UiFont::Caption));

    ExifDrehen = flag(QStringLiteral("Fotos nach der Kamera-Ausrichtung drehen"),
                      QStringLiteral("ExifDrehen"), settings.exifDrehen(), this);
    WeitereFormate =
        flag(QStringLiteral("Weitere Bildformate anzeigen (PNG, TIFF, WebP, HEIC, AVIF, RAW)"),
             QStringLiteral("WeitereFormate"), settings.weitereFormate(), this);
    Papierkorb = flag(QStringLiteral("Gelöschte Dateien in den Papierkorb verschieben"),
                      QStringLiteral("Papierkorb"), settings.papierkorb(), this);

    auto* buttons = new QDialogButtonBox(this);
    OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbrechen = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ExifDrehen);
    layout->addWidget(WeitereFormate);
    layout->addWidget(Papierkorb);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

UserSettings SettingsDialog::settings() const {
    UserSettings s = m_settings;
    s.setExifDrehen(ExifDrehen->isChecked());
    s.setWeitereFormate(WeitereFormate->isChecked());
    s.setPapierkorb(Papierkorb->isChecked());
    return s;
}

} // namespace bb
