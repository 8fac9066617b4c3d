// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trash/trashundo.h"

#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/runtimeerror.h"
#include "platform/services.h"
#include "widgets/filelistbox.h"

namespace bb {

namespace {

// True when `path` names a file right in `folder` (not in a subfolder of it).
bool liesIn(const QString& path, const QString& folder) {
    const QString prefix = joinPath(folder, QString());
    return !folder.isEmpty() && path.startsWith(prefix) &&
           !path.mid(prefix.size()).contains(folderSeparator());
}

} // namespace

TrashUndo::TrashUndo(const Services& services, FileListBox* files)
    : m_services(services), m_files(files) {}

void TrashUndo::undo() {
    if (!m_record)
        return;
    const QString pfad = m_record->originalPath;
    if (m_services.prompts->messageBox(QStringLiteral("Wollen Sie das Löschen von ") + pfad +
                                           QStringLiteral(" rückgängig machen?"),
                                       QStringLiteral("Wiederrufen bestätigen"),
                                       PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    const FileResult result = m_services.fileOps->restoreFromTrash(*m_record);
    if (!result.ok) {
        // A taken name is left to the user to free; a file gone from the Trash cannot come back,
        // and Undo turns to what was done before it.
        if (result.errorNumber == RuntimeError::FileNotFound)
            m_record.reset();
        m_services.prompts->messageBox(QStringLiteral("Die Datei: ") + pfad +
                                           QStringLiteral(" kann nicht aus dem Papierkorb "
                                                          "zurückgeholt werden. ") +
                                           result.reason,
                                       QStringLiteral("Wiederrufen nicht möglich"),
                                       PromptButtons::Ok);
        return;
    }
    m_record.reset();
    if (liesIn(pfad, m_files->folder()))
        m_files->refresh();
}

} // namespace bb
