// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/usersettings.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace bb {

// "Einstellungen": the user's own settings (platform/usersettings.h) as three check boxes. It
// only shows and gathers them; the main window applies and writes them after "OK". "Abbrechen",
// Esc and the close button change nothing.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(const UserSettings& settings, QWidget* parent = nullptr);

    // The settings the dialog was given, with the check boxes' states.
    UserSettings settings() const;

private:
    UserSettings m_settings;

    // Controls, named after their keys.
    QCheckBox* ExifDrehen = nullptr;
    QCheckBox* WeitereFormate = nullptr;
    QCheckBox* Papierkorb = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Abbrechen = nullptr;
};

} // namespace bb
