// The user's own settings: read at start, shown in "Einstellungen", applied and written after
// its "OK".
#include "ui/mainwindow/form1.h"

#include "imaging/photoformats.h"
#include "platform/prompts.h"
#include "ui/settings/settingsdialog.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

namespace {

// The design's file pattern; the added photo types follow it when the settings ask for them.
const QString kDesignPattern = QStringLiteral("*.bmp;*.wmf;*.ico;*.jpg;*.jpeg;*.gif");

} // namespace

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
    const bb::UserSettings before = m_settings;
    m_settings = chosen;
    applyUserSettings(before);
    const bb::FileResult saved = m_settings.save(m_services.userSettingsFile);
    if (!saved.ok)
        m_services.prompts->messageBox(
            QStringLiteral("Die Einstellungen können nicht in ") + m_services.userSettingsFile +
                QStringLiteral(" gespeichert werden. ") + saved.reason +
                QStringLiteral(" Sie gelten nur bis zum Ende des Programms."),
            QStringLiteral("Einstellungen nicht gespeichert"), bb::PromptButtons::Ok);
}

void Form1::applyUserSettings(const bb::UserSettings& before) {
    showDeleteMode();
    const bool formats = m_settings.weitereFormate() != before.weitereFormate();
    const bool upright = m_settings.exifDrehen() != before.exifDrehen();
    if (!formats && !upright)
        return;
    const QString shown = File1->fileName();
    if (formats) {
        File1->setPattern(m_settings.weitereFormate()
                              ? kDesignPattern + QLatin1Char(';') + bb::addedPicturePattern()
                              : kDesignPattern);
        File1->setFolder(Dir1->path());
    }
    if (upright) {
        bb::PictureOptions options;
        options.upright = m_settings.exifDrehen();
        m_picture->setPictureOptions(options);
    }
    // The file shown stays chosen, and is shown anew as the settings now say.
    for (int i = 0; i < File1->listCount() && !shown.isEmpty(); ++i) {
        if (File1->item(i) != shown)
            continue;
        if (File1->listIndex() == i)
            LoadPic(); // still chosen: choosing it again would raise no click
        else
            File1->setListIndex(i);
        break;
    }
}
