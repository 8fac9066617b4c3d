// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own settings: read at start, shown in "Einstellungen", applied and written after
// its "OK".
#include "ui/mainwindow/form1.h"

#include "platform/prompts.h"
#include "ui/settings/settingsdialog.h"

void Form1::loadUserSettings() {
    m_settings = bb::UserSettings::load(m_services.userSettingsFile);
    showDeleteMode();
}

void Form1::openSettings() {
    if (m_settingsDialog) {
        m_settingsDialog->raise();
        m_settingsDialog->activateWindow();
        return;
    }
    auto* dialog = new bb::SettingsDialog(m_settings, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_settingsDialog = dialog;
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { takeUserSettings(dialog->settings()); });
    // Modal to the main window but not waited for: the window's own loop keeps running.
    dialog->open();
}

void Form1::takeUserSettings(const bb::UserSettings& chosen) {
    m_settings = chosen;
    applyUserSettings();
    const bb::FileResult saved = m_settings.save(m_services.userSettingsFile);
    if (!saved.ok)
        m_services.prompts->messageBox(
            QStringLiteral("Die Einstellungen können nicht in ") + m_services.userSettingsFile +
                QStringLiteral(" gespeichert werden. ") + saved.reason +
                QStringLiteral(" Sie gelten nur bis zum Ende des Programms."),
            QStringLiteral("Einstellungen nicht gespeichert"), bb::PromptButtons::Ok);
}

void Form1::applyUserSettings() {
    showDeleteMode();
    // The file list, the decoders and the shown picture (form1_display.cpp).
    applyDisplaySettings(m_settings);
}
