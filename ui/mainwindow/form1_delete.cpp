// Deleting the shown file for good.
#include "ui/mainwindow/form1.h"

#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/sizelimits.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>

void Form1::delete_Click() {
    const QString pfad = Pfad->text();
    if (pfad.isEmpty())
        return;
    if (Delconfirm->isChecked() &&
        m_services.prompts->messageBox(QStringLiteral("Wollen Sie die Datei: ") + pfad +
                                           QStringLiteral(" wirklich löschen?"),
                                       QStringLiteral("Löschen bestätigen"),
                                       bb::PromptButtons::OkCancel) != bb::PromptAnswer::Ok)
        return;

    const bb::FileResult result = m_services.fileOps->removeFile(pfad);
    if (!result.ok) {
        // Nothing changed on disk, so the window goes on showing the file.
        m_services.prompts->messageBox(
            QStringLiteral("Die Datei: ") + pfad + QStringLiteral(" kann nicht gelöscht werden. ") +
                result.reason,
            QStringLiteral("Löschen nicht möglich"), bb::PromptButtons::Ok);
        return;
    }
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
