// SPDX-License-Identifier: GPL-3.0-or-later
// The user's display settings: upright photos and the added photo types.
#include "ui/mainwindow/form1.h"

#include "core/headerprobe.h"
#include "imaging/photoformats.h"
#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/usersettings.h"
#include "platform/visibletext.h"
#include "ui/slideshow/slideshowrun.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"

QString Form1::filePattern(bool weitereFormate) {
    const QString design = QStringLiteral("*.bmp;*.wmf;*.ico;*.jpg;*.jpeg;*.gif");
    return weitereFormate ? design + QLatin1Char(';') + bb::addedPicturePattern() : design;
}

void Form1::applyDisplaySettings(const bb::UserSettings& settings) {
    const bool uprightChanged = settings.exifDrehen() != m_exifDrehen;
    m_exifDrehen = settings.exifDrehen();
    m_weitereFormate = settings.weitereFormate();

    bb::PictureOptions options;
    options.upright = m_exifDrehen;
    m_picture->setPictureOptions(options);
    m_slideshow->setPictureOptions(options);
    m_slideshow->setAddedFormats(m_weitereFormate);

    const QString pattern = filePattern(m_weitereFormate);
    if (File1->pattern() != pattern) {
        // Read again with the new types; the shown file stays chosen while the list holds it.
        const QString shown = File1->listIndex() >= 0 ? File1->fileName() : QString();
        File1->setPattern(pattern);
        for (int i = 0; !shown.isEmpty() && i < File1->listCount(); ++i) {
            if (File1->item(i) == shown) {
                File1->setListIndex(i); // shows it as a click does
                return;
            }
        }
    }
    // The shown picture the other way round.
    if (uprightChanged && !Pfad->text().isEmpty() && File1->listIndex() >= 0)
        LoadPic();
}

bool Form1::explainSwitchedOffFormat(const QString& path) {
    const QString ext = bb::probeExtension(path, bb::folderSeparator());
    if (m_weitereFormate || !bb::isAddedPictureExtension(ext))
        return false;
    const QString name = path.mid(path.lastIndexOf(bb::folderSeparator()) + 1);
    m_services.prompts->messageBox(
        QStringLiteral("Die Datei \"") + bb::visibleText(name) +
            QStringLiteral("\" wird nicht angezeigt: das Bildformat ") + ext.toUpper() +
            QStringLiteral(" ist ausgeschaltet. Einschalten: unter \"Einstellungen\" das Feld "
                           "\"Weitere Bildformate anzeigen (PNG, TIFF, WebP, HEIC, AVIF, RAW)\" "
                           "ankreuzen, oder in der Datei ") +
            bb::visibleText(m_services.userSettingsFile) +
            QStringLiteral(" die Einstellung Anzeige/WeitereFormate=true setzen."),
        QStringLiteral("Bildformat ausgeschaltet"), bb::PromptButtons::Ok);
    return true;
}
