// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the shown file: for good, or into the Trash when the user's settings say so (the
// latter's Undo is ui/trash/trashundo.h).
#include "ui/mainwindow/form1.h"

#include "platform/files/trash.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/sizelimits.h"
#include "ui/trash/trashundo.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const QString kDeleteTitle = QStringLiteral("Löschen bestätigen");
const QString kRefusedTitle = QStringLiteral("Löschen nicht möglich");

} // namespace

void Form1::delete_Click() {
    deleteShownFile(!m_settings.papierkorb(), Delconfirm->isChecked());
}

void Form1::deleteShownFile(bool forGood, bool ask) {
    const QString pfad = Pfad->text();
    if (pfad.isEmpty())
        return;
    const QString question = forGood ? QStringLiteral(" wirklich löschen?")
                                     : QStringLiteral(" in den Papierkorb verschieben?");
    if (ask && m_services.prompts->messageBox(
                   QStringLiteral("Wollen Sie die Datei: ") + pfad + question, kDeleteTitle,
                   bb::PromptButtons::OkCancel) != bb::PromptAnswer::Ok)
        return;
    if (forGood) {
        if (removeForGood(pfad))
            afterDeletion(pfad);
        return;
    }

    const bb::TrashResult moved = m_services.fileOps->moveToTrash(pfad);
    if (moved.result.ok) {
        m_trashUndo->trashed(moved.trashed);
        afterDeletion(pfad);
        return;
    }
    const QString failed = QStringLiteral("Die Datei: ") + pfad +
                           QStringLiteral(" kann nicht in den Papierkorb verschoben werden. ");
    if (!moved.noTrash) {
        // The file itself could not be moved, so removing it would fail just the same.
        m_services.prompts->messageBox(failed + moved.result.reason, kRefusedTitle,
                                       bb::PromptButtons::Ok);
        return;
    }
    // The volume has no Trash that takes it (a read-only card, no right to make one): the user
    // decides whether it goes for good.
    if (m_services.prompts->messageBox(
            failed +
                QStringLiteral("Auf ihrem Datenträger gibt es keinen Papierkorb, der sie "
                               "aufnehmen kann: ") +
                moved.result.reason + QStringLiteral(" Wollen Sie die Datei endgültig löschen?"),
            QStringLiteral("Kein Papierkorb"), bb::PromptButtons::OkCancel) != bb::PromptAnswer::Ok)
        return;
    if (removeForGood(pfad))
        afterDeletion(pfad);
}

bool Form1::removeForGood(const QString& pfad) {
    const bb::FileResult result = m_services.fileOps->removeFile(pfad);
    if (!result.ok)
        // Nothing changed on disk, so the window goes on showing the file.
        m_services.prompts->messageBox(QStringLiteral("Die Datei: ") + pfad +
                                           QStringLiteral(" kann nicht gelöscht werden. ") +
                                           result.reason,
                                       kRefusedTitle, bb::PromptButtons::Ok);
    return result.ok;
}

void Form1::afterDeletion(const QString& pfad) {
    m_picture->cancel();
    m_picture->forget(pfad);
    // Only our own file went: its row goes, and the folder is not read again.
    const QString name = nameInFileList(pfad);
    if (File1->folder() == Dir1->path() && !name.isEmpty())
        File1->removeEntry(name);
    else
        File1->setFolder(Dir1->path());
    Pfad->clear();
    Infos->clear();
    Image1->clearPicture();
    Open->clearPicture();
    // The empty frame keeps the deleted picture's size, as the header gave it, within what a
    // window can show: a hostile header's 2^31 would overflow the window's geometry.
    Open->resize(bb::clampedSize(m_viewer.bildbreite, m_viewer.bildhoehe));
}

void Form1::showDeleteMode() {
    deleteButton->setToolTip(m_settings.papierkorb()
                                 ? QStringLiteral("Die gewählte Datei wird in den Papierkorb "
                                                  "verschoben.")
                                 : QStringLiteral("Die gewählte Datei wird unwiderruflich "
                                                  "gelöscht!"));
}
