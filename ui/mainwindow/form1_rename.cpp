// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming the shown file, numbered when the name is taken, and undoing the last rename.
#include "ui/mainwindow/form1.h"

#include "core/freename.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "ui/trash/trashundo.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kRenameTitle = QStringLiteral("Umbenennen nicht möglich");

// Another program may take name after name while we try; this many tries is plenty for a person.
constexpr int kRaceRetries = 1000;

} // namespace

void Form1::OK_Click() {
    const QString pfad = Pfad->text();
    if (Neuername->text().isEmpty() || pfad.isEmpty() || !bb::fileExists(pfad))
        return;

    const int remembered = File1->listIndex();
    const QString folder = bb::joinPath(Dir1->path(), QString());
    const QString name = Neuername->text();
    const QString ext = Erweiterung->text();

    // The name is typed or comes from the settings file: it must stay a name in this folder.
    bb::FileResult valid = bb::checkFileName(name);
    if (valid.ok)
        valid = bb::checkFileName(name + ext);
    if (valid.ok && name.startsWith(QLatin1Char('.'))) {
        // A leading dot hides the file here: it would vanish from every list.
        valid.ok = false;
        valid.reason = QStringLiteral("Ein Name, der mit einem Punkt beginnt, macht die Datei "
                                      "unsichtbar.");
    }
    if (!valid.ok) {
        m_services.prompts->messageBox(QStringLiteral("Der Name \"") + name + ext +
                                           QStringLiteral("\" kann nicht verwendet werden: ") +
                                           valid.reason,
                                       kRenameTitle, bb::PromptButtons::Ok);
        return;
    }

    const auto taken = [&](const QString& candidate) { return bb::fileExists(folder + candidate); };
    const auto candidate = [&](qint64 k) { return bb::numberedName(name, ext, k); };
    qint64 n = bb::firstFreeNumber(name, ext, 0, taken);

    bb::FileResult result;
    for (int attempt = 0;; ++attempt) {
        const bb::FileResult check = bb::checkFileName(candidate(n));
        if (!check.ok) {
            result = check;
            break;
        }
        result = m_services.fileOps->renameNoReplace(pfad, folder + candidate(n));
        // A name taken a moment ago by another program: number on, never replace it.
        if (result.ok || !result.alreadyExists || attempt >= kRaceRetries)
            break;
        n = bb::firstFreeNumber(name, ext, n + 1, taken);
    }
    if (!result.ok) {
        m_services.prompts->messageBox(
            QStringLiteral("Die Datei: ") + pfad + QStringLiteral(" kann nicht in ") + folder +
                candidate(n) + QStringLiteral(" umbenannt werden. ") + result.reason,
            kRenameTitle, bb::PromptButtons::Ok);
        return;
    }

    m_state.letztername = name;
    // Undo is a single-rename undo again.
    m_batch->forgetUndo();
    m_trashUndo->forget();
    m_state.vorhername = pfad;
    m_state.nachhername = folder + candidate(n);

    m_picture->cancel();
    fileListAfterRename(pfad, m_state.nachhername);
    Pfad->clear();
    Infos->clear();
    Neuername->clear();
    // Shows the entry now standing at the old place; with nothing chosen before, nothing.
    File1->setListIndex(remembered);
}

void Form1::Undo_Click() {
    if (m_trashUndo->canUndo()) {
        m_trashUndo->undo();
        return;
    }
    if (m_batch->canUndo()) {
        m_batch->undo();
        return;
    }
    if (m_state.nachhername.isEmpty() || m_state.vorhername.isEmpty())
        return;
    const bb::PromptAnswer answer = m_services.prompts->messageBox(
        QStringLiteral("Wollen Sie die Datei: ") + m_state.nachhername +
            QStringLiteral(" wirklich wieder in ") + m_state.vorhername +
            QStringLiteral(" umbenennen?"),
        QStringLiteral("Wiederrufen bestätigen"), bb::PromptButtons::OkCancel);
    if (answer != bb::PromptAnswer::Ok)
        return;

    const QString title = QStringLiteral("Wiederrufen nicht möglich");
    // The same existence test as "OK": an ordinary file, letter case ignored; a folder that took
    // the name is no file to rename back.
    if (!bb::fileExists(m_state.nachhername)) {
        m_services.prompts->messageBox(QStringLiteral("Die Datei: ") + m_state.nachhername +
                                           QStringLiteral(" ist nicht mehr vorhanden."),
                                       title, bb::PromptButtons::Ok);
        return;
    }
    const bb::FileResult result =
        m_services.fileOps->renameNoReplace(m_state.nachhername, m_state.vorhername);
    if (!result.ok) {
        m_services.prompts->messageBox(QStringLiteral("Die Datei: ") + m_state.nachhername +
                                           QStringLiteral(" kann nicht wieder in ") +
                                           m_state.vorhername +
                                           QStringLiteral(" umbenannt werden. ") + result.reason,
                                       title, bb::PromptButtons::Ok);
        return;
    }
    fileListAfterRename(m_state.nachhername, m_state.vorhername);
}

QString Form1::nameInFileList(const QString& path) const {
    const QString folder = bb::joinPath(File1->folder(), QString());
    if (File1->folder().isEmpty() || !path.startsWith(folder))
        return QString();
    const QString name = path.mid(folder.size());
    return name.contains(bb::folderSeparator()) ? QString() : name;
}

void Form1::fileListAfterRename(const QString& from, const QString& to) {
    // A rename within the listed folder moves one row; the folder is not read again.
    const QString fromName = nameInFileList(from);
    const QString toName = nameInFileList(to);
    if (!fromName.isEmpty() && !toName.isEmpty())
        File1->renameEntry(fromName, toName);
    else
        File1->refresh();
}
