// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file beside the program and the debug panel.
#include "ui/mainwindow/form1.h"

#include "core/settingsreader.h"
#include "platform/filereaders.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/runtimeerror.h"
#include "platform/settingslocation.h"

#include <QPlainTextEdit>
#include <QPushButton>

void Form1::EinstellungenLesen() {
    const QString path = bb::findSettingsFile(m_services.programFolder, m_services.configFolders);
    if (path.isEmpty()) {
        // One that is there but no ordinary file is said to be so, and never opened.
        const QString irregular =
            bb::findIrregularSettingsFile(m_services.programFolder, m_services.configFolders);
        m_services.prompts->beep();
        if (irregular.isEmpty())
            m_services.prompts->messageBox(bb::missingSettingsPrompt(m_services.programFolder),
                                           bb::missingSettingsTitle(), bb::PromptButtons::Ok);
        else
            m_services.prompts->messageBox(bb::irregularSettingsPrompt(irregular),
                                           bb::irregularSettingsTitle(), bb::PromptButtons::Ok);
        return;
    }
    // The whole file is read and closed before anything is applied, so a repeated reading
    // never finds its own file still open.
    const bb::SettingsOutcome out =
        bb::parseSettingsFile(bb::readSmallFile(path, bb::kMaxSettingsFileBytes));
    for (const bb::KeyButtonSetting& k : out.keys) {
        QPushButton* key = Key[k.index];
        key->setProperty("tag", k.tag);
        key->setText(k.caption);
        key->setToolTip(k.tooltip);
    }
    if (!out.panelAppend.isEmpty()) {
        // One append for the whole reading: the panel lays the text out once.
        QTextCursor end(msgcountlbl->document());
        end.movePosition(QTextCursor::End);
        end.insertText(out.panelAppend);
    }
    if (out.debugShown)
        msgcountlbl->show();
    if (out.printerFontName)
        m_printerFont.name = *out.printerFontName;
    if (out.printerFontSize)
        m_printerFont.size = *out.printerFontSize;
    if (out.failed)
        throw bb::RuntimeError(out.errorNumber, out.errorDescription);
}

void Form1::msgcountlbl_DblClick() {
    msgcountlbl->setVisible(!msgcountlbl->isVisible());
}
