// The settings file beside the program and the debug panel.
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"
#include "platform/prompts.h"

#include <QPlainTextEdit>

void Form1::EinstellungenLesen() {
    const QString path = bb::joinPath(m_services.programFolder, QStringLiteral("tolmara.ini"));
    if (!bb::fileExists(path)) {
        m_services.prompts->beep();
        m_services.prompts->messageBox(
            QStringLiteral("Keine Voreinstellungsdatei 'tolmara.ini' in Verzeichnis '") +
                m_services.programFolder + QStringLiteral("' gefunden"),
            QStringLiteral("Datei nicht gefunden"), bb::PromptButtons::Ok);
        return;
    }
}

void Form1::msgcountlbl_DblClick() {
    msgcountlbl->setVisible(!msgcountlbl->isVisible());
}
