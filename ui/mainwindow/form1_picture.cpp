// Showing the chosen picture: path line, extension, status line, viewer frame and preview.
#include "ui/mainwindow/form1.h"

#include "core/headerprobe.h"
#include "core/layout.h"
#include "core/nameparts.h"
#include "core/statusline.h"
#include "imaging/pictureloader.h"
#include "platform/filereaders.h"
#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>

namespace {

// The hourglass stands for the whole call, however it ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QString Form1::zeichenVon() const {
    return QStringLiteral("1");
}
QString Form1::zeichenBis() const {
    return QStringLiteral("50");
}

QString Form1::DateinamenTeil(QString& pfadtext, const QString& teilwahl) {
    return bb::dateinamenTeil(pfadtext, teilwahl, zeichenVon(), zeichenBis(),
                              bb::folderSeparator());
}

void Form1::BildgroesseLesen(const QString& dateipfad) {
    // Only the few header bytes are read, never the picture.
    const QString ext = bb::probeExtension(dateipfad, bb::folderSeparator());
    alignas(64) char buffer[bb::kMaxProbeBytes];
    const qsizetype got = bb::readFileStart(dateipfad, buffer, bb::probeReadSize(ext));
    const bb::ProbeResult r =
        got < 0 ? bb::probeUnreadable(ext) : bb::probeHeader(ext, QByteArrayView(buffer, got));
    m_viewer.dateityp = r.ext;
    if (r.sizeFound) {
        m_viewer.bildbreite = r.width;
        m_viewer.bildhoehe = r.height;
    }
    Infos->setText(Infos->text() + r.suffix);
}

void Form1::LoadPic() {
    WaitCursor hourglass;
    Image1->clearPicture();
    Image1->resize(225, 169);
    Open->clearPicture();
    m_viewer.bildbreite = 0;
    m_viewer.bildhoehe = 0;
    double aspect = 0;
    Fit->hide();
    Open->setStretch(false);

    if (File1->listIndex() < 0) {
        // Nothing chosen (the folder changed since): show nothing rather than the folder.
        Pfad->clear();
        Infos->clear();
        return;
    }
    Pfad->setText(bb::joinPath(File1->folder(), File1->fileName()));
    Pfad->refreshNow();
    const QString pfad = Pfad->text();

    const QString zeitstempel = bb::modificationTimeText(pfad);
    const qint64 size = bb::fileLength(pfad);
    if (zeitstempel.isEmpty() || size < 0) {
        Infos->setText(QStringLiteral("Datei nicht gefunden: ") + pfad);
        return;
    }

    QString copy = pfad;
    Erweiterung->setText(DateinamenTeil(copy, QStringLiteral(".Ext")).toLower());
    if (m_state.letztername.isEmpty()) {
        QString name = File1->fileName();
        m_state.letztername = DateinamenTeil(name, QStringLiteral("Name"));
    }
    Erweiterung->repaint();

    const QLocale locale = QLocale::system();
    m_viewer.datumtext = zeitstempel;
    Infos->setText(
        bb::statusHead(zeitstempel, size, File1->listIndex(), File1->listCount(), locale));
    m_viewer.datumtext = bb::datumtextFrom(zeitstempel);
    BildgroesseLesen(pfad);
    if (m_viewer.bildhoehe > 0)
        aspect = double(m_viewer.bildbreite) / double(m_viewer.bildhoehe);
    Infos->refreshNow();

    const int fw = outerWidth();
    const int fh = outerHeight();
    const bb::FrameSize frame = bb::viewerFrameSize(fw, fh, m_state.opentop);
    Open->resize(frame.width, frame.height);

    QImage decoded;
    bool undecodable = false;
    if (Check2->isChecked()) {
        bb::FitInput in;
        in.bildbreite = m_viewer.bildbreite;
        in.bildhoehe = m_viewer.bildhoehe;
        in.anzeigebreite = m_state.anzeigebreite;
        in.anzeigehoehe = m_state.anzeigehoehe;
        in.fw = fw;
        in.fh = fh;
        in.opentop = m_state.opentop;
        in.fitTicked = Fit->isChecked();
        if (in.bildbreite <= 0 || in.bildhoehe <= 0)
            in.decodedSize = bb::pictureSize(pfad);
        const bb::FitResult fit = bb::fitFrame(in);
        Fit->setVisible(fit.showFit);
        Open->setStretch(fit.stretch);
        if (fit.stretch) {
            Open->resize(fit.frameWidth, fit.frameHeight);
            decoded = bb::loadPicture(pfad, Open->size() - QSize(4, 4));
        } else {
            decoded = bb::loadPicture(pfad);
        }
        if (decoded.isNull()) {
            undecodable = true;
        } else {
            Open->setPicture(decoded);
            const int w = Open->width() - 4;
            const int h = Open->height() - 4;
            aspect = bb::shownAspect(aspect, w, h);
            Infos->setText(Infos->text() + bb::pixelPart(w, h, aspect, locale));
        }
        Infos->refreshNow();
    }

    if (aspect != 0) {
        const QSizeF preview = bb::previewSize(aspect);
        Image1->resize(qRound(preview.width()), qRound(preview.height()));
    }
    if (Check1->isChecked() && !undecodable) {
        // The preview comes from the picture already decoded; the file is read once.
        if (decoded.isNull())
            decoded = bb::loadPicture(pfad, Image1->size() - QSize(4, 4));
        if (decoded.isNull())
            undecodable = true;
        else
            Image1->setPicture(decoded);
    }
    if (undecodable)
        Infos->setText(Infos->text() + QStringLiteral("; Bild kann nicht angezeigt werden"));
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
