// Showing the chosen picture: path line, extension, status line, viewer frame and preview.
#include "ui/mainwindow/form1.h"

#include "core/headerprobe.h"
#include "core/layout.h"
#include "core/nameparts.h"
#include "core/sizeclamp.h"
#include "core/statusline.h"
#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/common/probefile.h"
#include "widgets/borderedlabel.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <utility>

// The character range of a name part is the batch dialog's; reading it makes the dialog.
QString Form1::zeichenVon() {
    return batchDialog()->ZeichenVon->text();
}
QString Form1::zeichenBis() {
    return batchDialog()->Zeichenbis->text();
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
    const bb::ProbeResult r = bb::probeFile(dateipfad);
    m_viewer.dateityp = r.ext;
    if (r.sizeFound) {
        m_viewer.bildbreite = r.width;
        m_viewer.bildhoehe = r.height;
    }
    Infos->setText(Infos->text() + r.suffix);
}

void Form1::setHourglass(bool on) {
    if (on && !m_hourglass)
        m_hourglass.emplace();
    else if (!on)
        m_hourglass.reset();
}

Form1::DecodePlan Form1::decodePlan(const QString& pfad, qint64 breite, qint64 hoehe) const {
    DecodePlan plan;
    if (Check2->isChecked()) {
        bb::FitInput in;
        in.bildbreite = breite;
        in.bildhoehe = hoehe;
        in.anzeigebreite = m_state.anzeigebreite;
        in.anzeigehoehe = m_state.anzeigehoehe;
        in.fw = outerWidth();
        in.fh = outerHeight();
        in.opentop = m_state.opentop;
        in.fitTicked = Fit->isChecked();
        if (in.bildbreite <= 0 || in.bildhoehe <= 0)
            in.decodedSize = bb::pictureSize(pfad);
        plan.fit = bb::fitFrame(in);
        plan.forFrame = true;
        plan.decode = true;
        // A stretched frame shows the picture at its inner size: decoded straight to it.
        if (plan.fit.stretch)
            plan.target = QSize(plan.fit.frameWidth, plan.fit.frameHeight) - QSize(4, 4);
    } else if (Check1->isChecked()) {
        const double aspect = hoehe > 0 ? double(breite) / double(hoehe) : 0;
        const QSize preview = aspect != 0 ? bb::previewBox(aspect) : QSize(225, 169);
        plan.decode = true;
        plan.target = preview - QSize(4, 4);
    }
    return plan;
}

void Form1::cancelPicture() {
    m_decoder->dropRequest();
    m_shownPending = false;
    m_resizeTimer->stop();
    setHourglass(false);
}

void Form1::LoadPic() {
    // Whatever was asked for before is not wanted any more.
    cancelPicture();
    setHourglass(true);
    Image1->clearPicture();
    Image1->resize(225, 169);
    Open->clearPicture();
    m_viewer.bildbreite = 0;
    m_viewer.bildhoehe = 0;
    double aspect = 0;
    Fit->hide();
    Open->setStretch(false);

    const int index = File1->listIndex();
    m_step = index - std::exchange(m_loadedIndex, index);
    if (index < 0) {
        // Nothing chosen (the folder changed since): show nothing rather than the folder.
        Pfad->clear();
        Infos->clear();
        finishPicture();
        return;
    }
    Pfad->setText(bb::joinPath(File1->folder(), File1->fileName()));
    Pfad->refreshNow();
    const QString pfad = Pfad->text();

    const QString zeitstempel = bb::modificationTimeText(pfad);
    const qint64 size = bb::fileLength(pfad);
    if (zeitstempel.isEmpty() || size < 0) {
        // Still there but a folder, a FIFO or a device since the listing: say so, not "gone".
        Infos->setText((bb::fileAttributes(pfad) >= 0 ? QStringLiteral("Keine normale Datei: ")
                                                      : QStringLiteral("Datei nicht gefunden: ")) +
                       pfad);
        finishPicture();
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

    const bb::FrameSize frame = bb::viewerFrameSize(outerWidth(), outerHeight(), m_state.opentop);
    Open->resize(frame.width, frame.height);

    const DecodePlan plan = decodePlan(pfad, m_viewer.bildbreite, m_viewer.bildhoehe);
    QSize target = plan.target;
    if (plan.forFrame) {
        Fit->setVisible(plan.fit.showFit);
        Open->setStretch(plan.fit.stretch);
        if (plan.fit.stretch) {
            Open->resize(plan.fit.frameWidth, plan.fit.frameHeight);
            target = Open->size() - QSize(4, 4);
        }
    } else if (aspect != 0) {
        Image1->resize(bb::previewBox(aspect));
    }

    m_shown = {pfad, aspect, plan.forFrame};
    if (!plan.decode) {
        showPicture(QImage());
        return;
    }
    // A picture decoded before (a neighbour, the same file at this or a larger size) shows at
    // once; any other comes from the decoder while the window goes on.
    const QImage ready = m_decoder->cached(pfad, target);
    if (!ready.isNull()) {
        showPicture(ready);
        return;
    }
    m_shownPending = true;
    m_pictureTicket = m_decoder->request(pfad, target);
    // A key held down: the entry ahead decodes beside this one, so the next step finds its
    // decode begun or done, and the decoder is quiet soon after the last key.
    if (m_step == 1 || m_step == -1)
        prefetchEntry(index + m_step);
}

void Form1::pictureDecoded(quint64 ticket, const QImage& image) {
    if (!m_shownPending || ticket != m_pictureTicket)
        return; // overtaken by a newer LoadPic
    m_shownPending = false;
    showPicture(image);
}

void Form1::showPicture(const QImage& decoded) {
    double aspect = m_shown.aspect;
    bool undecodable = false;
    if (m_shown.forFrame) {
        if (decoded.isNull()) {
            undecodable = true;
        } else {
            Open->setPicture(decoded);
            const int w = Open->width() - 4;
            const int h = Open->height() - 4;
            aspect = bb::shownAspect(aspect, w, h);
            Infos->setText(Infos->text() + bb::pixelPart(w, h, aspect, QLocale::system()));
        }
        Infos->refreshNow();
        if (aspect != 0)
            Image1->resize(bb::previewBox(aspect));
    }
    if (Check1->isChecked() && !undecodable) {
        // The preview shows the picture already decoded; the file is read once.
        if (decoded.isNull())
            undecodable = true;
        else
            Image1->setPicture(decoded);
    }
    if (undecodable)
        Infos->setText(Infos->text() + QStringLiteral("; Bild kann nicht angezeigt werden"));
    finishPicture();
    prefetchNeighbours();
}

void Form1::finishPicture() {
    setHourglass(false);
    emit pictureShown();
}

void Form1::prefetchNeighbours() {
    // The next entry first: stepping down is what people do most. After a step the entry left
    // behind was shown (and kept) or skipped in a burst of keys: only the one ahead is decoded.
    const int index = File1->listIndex();
    if (index < 0)
        return;
    if (m_step == 1 || m_step == -1) {
        prefetchEntry(index + m_step);
        return;
    }
    prefetchEntry(index + 1);
    prefetchEntry(index - 1);
}

void Form1::prefetchEntry(int index) {
    if (index < 0 || index >= File1->listCount())
        return;
    const QString path = bb::joinPath(File1->folder(), File1->item(index));
    const bb::ProbeResult probe = bb::probeFile(path);
    const DecodePlan plan =
        decodePlan(path, probe.sizeFound ? probe.width : 0, probe.sizeFound ? probe.height : 0);
    if (plan.decode)
        m_decoder->prefetch(path, plan.target);
}

bool Form1::pictureBusy() const {
    return m_shownPending || m_resizeTimer->isActive();
}

bool Form1::waitForPicture(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (pictureBusy()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        connect(this, &Form1::pictureShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Form1::setPictureDecode(bb::DecodeFunction decode) {
    m_decoder->setDecodeFunction(std::move(decode));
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
