// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the chosen picture: the handlers of the file list and the check boxes, handing the work
// to the picture viewer (pictureviewer.h).
#include "ui/mainwindow/form1.h"

#include "core/nameparts.h"
#include "platform/fileservice.h"
#include "ui/batch/frmbatchrename.h"
#include "widgets/borderedlabel.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QLineEdit>

#include <utility>

// The character range of a name part is the batch dialog's; reading it makes the dialog.
// A dialog not made yet holds its design values: the first file shown at start-up does not make
// the hidden dialog for them.
QString Form1::zeichenVon() {
    return m_batchDialog ? m_batchDialog->ZeichenVon->text() : frmBatchrename::designZeichenVon();
}
QString Form1::zeichenBis() {
    return m_batchDialog ? m_batchDialog->Zeichenbis->text() : frmBatchrename::designZeichenbis();
}

QString Form1::DateinamenTeil(QString& pfadtext, const QString& teilwahl) {
    // Only the name part is cut to the dialog's range; the other parts leave the dialog alone.
    static const QStringList whole{QStringLiteral("Drive"),    QStringLiteral("Drive:"),
                                   QStringLiteral("Drive:\\"), QStringLiteral("Path"),
                                   QStringLiteral("Ext"),      QStringLiteral(".Ext"),
                                   QStringLiteral("Date"),     QStringLiteral("Nr")};
    if (pfadtext.isEmpty() || whole.contains(teilwahl))
        return bb::dateinamenTeil(pfadtext, teilwahl, bb::folderSeparator());
    return bb::dateinamenTeil(pfadtext, teilwahl, zeichenVon(), zeichenBis(),
                              bb::folderSeparator());
}

void Form1::BildgroesseLesen(const QString& dateipfad) {
    m_picture->readHeaderSize(dateipfad);
}

void Form1::LoadPic() {
    m_picture->load();
}

bb::FitInput Form1::pictureRoom() const {
    bb::FitInput in;
    in.anzeigebreite = m_state.anzeigebreite;
    in.anzeigehoehe = m_state.anzeigehoehe;
    in.fw = outerWidth();
    in.fh = outerHeight();
    in.opentop = m_state.opentop;
    return in;
}

void Form1::takeFirstName(QString fileName) {
    if (m_state.letztername.isEmpty())
        m_state.letztername = DateinamenTeil(fileName, QStringLiteral("Name"));
}

bool Form1::waitForPicture(int timeoutMs) {
    return m_picture->waitForPicture(timeoutMs);
}

void Form1::setPictureDecode(bb::DecodeFunction decode) {
    m_picture->setDecodeFunction(std::move(decode));
}

const bb::PictureDecoder& Form1::pictureDecoder() const {
    return m_picture->decoder();
}

void Form1::File1_Click() {
    LoadPic();
}

void Form1::Fit_Click() {
    if (!Pfad->text().isEmpty())
        LoadPic();
}

void Form1::Check1_Click() {
    if (Check1->isChecked()) {
        if (!Pfad->text().isEmpty())
            LoadPic();
        Image1->show();
    } else {
        Image1->hide();
    }
    SpalteAnordnen();
}

void Form1::Check2_Click() {
    if (Check2->isChecked()) {
        if (!Pfad->text().isEmpty())
            LoadPic();
        Open->show();
    } else {
        Open->hide();
        Fit->hide();
    }
}
