// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/frmbatchrename.h"

#include "platform/numbertext.h"
#include "widgets/borderedlabel.h"
#include "widgets/screen.h"
#include "widgets/uifont.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

int px(int twips) {
    return qRound(bb::twipsToPixels(twips));
}

// Places a control by its designed twips, relative to its parent (the dialog or a frame).
template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(px(left), px(top), px(width), px(height));
    return widget;
}

QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

frmBatchrename::frmBatchrename(std::function<QString(const QString&)> neuerNameRechnen,
                               bb::ViewerState& viewer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_neuerNameRechnen(std::move(neuerNameRechnen)), m_viewer(viewer) {
    setObjectName(QStringLiteral("frmBatchrename"));
    setWindowTitle(QStringLiteral("Optionen für Automatische Umbenennung eines Verzeichnisses"));
    setModal(true);
    setSizeGripEnabled(false);
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    if (parent) {
        QFont f = parent->font();
        f.setBold(false);
        setFont(f);
    }
    createControls();
    bb::narrowCutCaptions(this);
    setTabOrderChain();
}

frmBatchrename::~frmBatchrename() {
    // The controls' deletion moves the focus; by then this is no dialog any more.
    disconnect(m_focusWatch);
}

void frmBatchrename::createControls() {
    // Frames first: the check boxes and the number buttons that lie over a frame's area without
    // belonging to it are made later, so they stay on top, visible and usable.
    frname = place(new QGroupBox(QStringLiteral("Dateiname"), this), QStringLiteral("frname"), 120,
                   1800, 1695, 2415);
    frDatum = place(new QGroupBox(QStringLiteral("Datum"), this), QStringLiteral("frDatum"), 1920,
                    1800, 1575, 1455);
    FrZeit = place(new QGroupBox(QStringLiteral("Zeit"), this), QStringLiteral("FrZeit"), 3600,
                   1800, 1335, 1455);
    FrNummer = place(new QGroupBox(QStringLiteral("Nummer"), this), QStringLiteral("FrNummer"),
                     5040, 1800, 1455, 2415);
    FrameDateityp = place(new QGroupBox(QStringLiteral("Umbenennen folgender Dateitypen"), this),
                          QStringLiteral("FrameDateityp"), 1920, 3360, 3015, 855);

    VoransichtLabel = place(new QLabel(QStringLiteral("Voransicht:"), this),
                            QStringLiteral("VoransichtLabel"), 120, 120, 855, 255);
    VorherLabel = place(new QLabel(QStringLiteral("Vorher:"), this), QStringLiteral("VorherLabel"),
                        120, 480, 735, 255);
    Vorher = place(new bb::BorderedLabel(this), QStringLiteral("Vorher"), 960, 480, 3495, 255);
    NachherLabel = place(new QLabel(QStringLiteral("Nachher:"), this),
                         QStringLiteral("NachherLabel"), 120, 720, 735, 255);
    Nachher = place(new bb::BorderedLabel(this), QStringLiteral("Nachher"), 960, 720, 3495, 255);
    // Narrower than the preview's names: its right half holds "Aufnahmedatum (EXIF)".
    geaendert = place(new QLabel(this), QStringLiteral("geaendert"), 960, 1080, 1800, 255);
    OKButton = place(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OKButton"), 5280,
                     120, 1215, 375);
    CancelButton = place(new QPushButton(QStringLiteral("Abbrechen"), this),
                         QStringLiteral("CancelButton"), 5280, 600, 1215, 375);
    // In the free area right of the modification time.
    AlleAnzeigen = place(new QPushButton(QStringLiteral("Alle anzeigen …"), this),
                         QStringLiteral("AlleAnzeigen"), 5280, 1080, 1215, 375);
    AlleAnzeigen->setToolTip(
        QStringLiteral("Zeigt für jede Datei den neuen Namen, bevor etwas umbenannt wird"));
    // Unticked at first, so the dialog composes from the modification time as designed.
    ExifDatum = place(new QCheckBox(QStringLiteral("Aufnahmedatum (EXIF)"), this),
                      QStringLiteral("ExifDatum"), 2880, 1080, 2280, 255);
    ExifDatum->setToolTip(QStringLiteral("Datum und Zeit der neuen Namen kommen aus dem "
                                         "Aufnahmedatum der Fotos; ohne eines aus dem "
                                         "Änderungsdatum"));
    // Neither button answers Enter: a pressed Enter in "von" must not start the run.
    for (QPushButton* b : {OKButton, CancelButton, AlleAnzeigen}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Erklaerung = place(
        new QLabel(QStringLiteral("Diese Daten sollen in den neuen Dateinamen übernommen werden:"),
                   this),
        QStringLiteral("Erklaerung"), 120, 1560, 4935, 255);

    Original = place(new QCheckBox(QStringLiteral("Originalname"), this),
                     QStringLiteral("Original"), 240, 2040, 1215, 195);
    Nameformat[1] = place(new QRadioButton(QStringLiteral("Anfang"), frname),
                          indexed("Nameformat", 1), 120, 600, 1335, 315);
    Nameformat[2] = place(new QRadioButton(QStringLiteral("Ende"), frname),
                          indexed("Nameformat", 2), 120, 960, 1455, 195);
    Textvon = place(new QLabel(QStringLiteral("von"), frname), QStringLiteral("Textvon"), 120, 1370,
                    375, 255);
    ZeichenVon = place(new QLineEdit(designZeichenVon(), frname), QStringLiteral("ZeichenVon"), 480,
                       1320, 375, 285);
    Textbis = place(new QLabel(QStringLiteral("bis"), frname), QStringLiteral("Textbis"), 960, 1370,
                    375, 255);
    Zeichenbis = place(new QLineEdit(designZeichenbis(), frname), QStringLiteral("Zeichenbis"),
                       1200, 1320, 375, 285);
    NameTrennzeichen = place(new QCheckBox(QStringLiteral("Leerschlag"), frname),
                             QStringLiteral("NameTrennzeichen"), 120, 1680, 1455, 255);
    Textvon->setBuddy(ZeichenVon);
    Textbis->setBuddy(Zeichenbis);

    Datum = place(new QCheckBox(QStringLiteral("Datum"), this), QStringLiteral("Datum"), 2040, 2040,
                  855, 255);
    Datumformat[1] = place(new QRadioButton(QStringLiteral("JJJJMMDD"), frDatum),
                           indexed("Datumformat", 1), 120, 600, 1335, 255);
    Datumformat[2] = place(new QRadioButton(QStringLiteral("MMDD"), frDatum),
                           indexed("Datumformat", 2), 120, 840, 1335, 255);
    Datumformat[3] = place(new QRadioButton(QStringLiteral("DDMM"), frDatum),
                           indexed("Datumformat", 3), 120, 1080, 1335, 195);

    Zeit = place(new QCheckBox(QStringLiteral("Zeit"), this), QStringLiteral("Zeit"), 3720, 2040,
                 735, 255);
    Zeitformat[1] = place(new QRadioButton(QStringLiteral("hhmmss"), FrZeit),
                          indexed("Zeitformat", 1), 120, 600, 975, 255);
    Zeitformat[2] = place(new QRadioButton(QStringLiteral("hhmm"), FrZeit),
                          indexed("Zeitformat", 2), 120, 840, 975, 255);
    Zeitformat[3] = place(new QRadioButton(QStringLiteral("hh_mm"), FrZeit),
                          indexed("Zeitformat", 3), 120, 1080, 975, 195);

    Laufnummer = place(new QCheckBox(QStringLiteral("Laufnummer"), this),
                       QStringLiteral("Laufnummer"), 5160, 2040, 1215, 255);
    // The number buttons lie on the dialog over frame "Nummer", not in it.
    Nummerformat[0] = place(new QRadioButton(QStringLiteral("0"), this), indexed("Nummerformat", 0),
                            5160, 2400, 855, 255);
    Nummerformat[1] = place(new QRadioButton(QStringLiteral("00"), this),
                            indexed("Nummerformat", 1), 5160, 2640, 975, 255);
    Nummerformat[2] = place(new QRadioButton(QStringLiteral("000"), this),
                            indexed("Nummerformat", 2), 5160, 2880, 855, 195);
    Nummerformat[3] = place(new QRadioButton(QStringLiteral("falls nötig"), this),
                            indexed("Nummerformat", 3), 5160, 3120, 1215, 195);
    NummerLeerschlag = place(new QCheckBox(QStringLiteral("Leerschlag"), FrNummer),
                             QStringLiteral("NummerLeerschlag"), 120, 1560, 1215, 255);

    typ_jpg = place(new QCheckBox(QStringLiteral(".jpg"), this), QStringLiteral("typ_jpg"), 2040,
                    3600, 735, 255);
    typ_mpg = place(new QCheckBox(QStringLiteral(".mpg"), this), QStringLiteral("typ_mpg"), 3000,
                    3600, 855, 255);
    Typ_mov = place(new QCheckBox(QStringLiteral(".mov"), FrameDateityp), QStringLiteral("Typ_mov"),
                    2160, 240, 735, 255);
    jpg_groesse = place(new QCheckBox(QStringLiteral("Grösse integrieren"), FrameDateityp),
                        QStringLiteral("jpg_groesse"), 240, 530, 1695, 195);
    jpg_groesse->setToolTip(
        QStringLiteral("Die Grössenangaben werden in den Dateinamen übernommen"));

    // One group per container, as the design has them; the number buttons are the only ones on
    // the dialog itself, so they form a group of their own.
    const auto group = [this](int at, std::initializer_list<QRadioButton*> members) {
        m_groups[at] = new QButtonGroup(this);
        for (QRadioButton* b : members)
            m_groups[at]->addButton(b);
    };
    group(0, {Nameformat[1], Nameformat[2]});
    group(1, {Datumformat[1], Datumformat[2], Datumformat[3]});
    group(2, {Zeitformat[1], Zeitformat[2], Zeitformat[3]});
    group(3, {Nummerformat[0], Nummerformat[1], Nummerformat[2], Nummerformat[3]});

    // Design values.
    Nameformat[1]->setChecked(true);
    NameTrennzeichen->setChecked(true);
    Datum->setChecked(true);
    Datumformat[2]->setChecked(true);
    Zeit->setChecked(true);
    Zeitformat[2]->setChecked(true);
    Laufnummer->setChecked(true);
    Nummerformat[3]->setChecked(true);
    NummerLeerschlag->setChecked(true);
    typ_jpg->setChecked(true);

    // A handler follows its control's value, however it changes: a click, the space key or a
    // screen reader's toggle, which ticks a box without clicking it.
    for (QButtonGroup* g : m_groups)
        connect(g, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
            if (on)
                VoransichtAktualisieren();
        });
    connect(NameTrennzeichen, &QCheckBox::toggled, this, &frmBatchrename::VoransichtAktualisieren);
    connect(NummerLeerschlag, &QCheckBox::toggled, this, &frmBatchrename::VoransichtAktualisieren);
    connect(Original, &QCheckBox::toggled, this, &frmBatchrename::Original_Click);
    connect(Datum, &QCheckBox::toggled, this, &frmBatchrename::Datum_Click);
    connect(Zeit, &QCheckBox::toggled, this, &frmBatchrename::Zeit_Click);
    connect(Laufnummer, &QCheckBox::toggled, this, &frmBatchrename::Laufnummer_Click);
    connect(typ_jpg, &QCheckBox::toggled, this, &frmBatchrename::typ_jpg_Click);
    connect(ExifDatum, &QCheckBox::toggled, this, &frmBatchrename::ExifDatum_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmBatchrename::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmBatchrename::CancelButton_Click);
    connect(AlleAnzeigen, &QPushButton::clicked, this, [this] {
        leaveHeldField();
        emit planRequested();
    });
    // The focus that comes back to the dialog after another window lands elsewhere than in the
    // field the user was in: that field is left.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_heldField && now && now != m_heldField && isAncestorOf(now))
            leaveHeldField();
    });
    ZeichenVon->installEventFilter(this);
    Zeichenbis->installEventFilter(this);
}

void frmBatchrename::setTabOrderChain() {
    // The designed keyboard order; labels and frames take no focus and are left out.
    const QList<QWidget*> chain{OKButton,
                                CancelButton,
                                AlleAnzeigen,
                                ExifDatum,
                                Datum,
                                Zeit,
                                Laufnummer,
                                Original,
                                Nummerformat[0],
                                Nummerformat[1],
                                Nummerformat[2],
                                Zeitformat[3],
                                Zeitformat[2],
                                Zeitformat[1],
                                Datumformat[1],
                                Datumformat[2],
                                Datumformat[3],
                                Nameformat[1],
                                Nameformat[2],
                                ZeichenVon,
                                Zeichenbis,
                                NameTrennzeichen,
                                NummerLeerschlag,
                                typ_jpg,
                                typ_mpg,
                                Typ_mov,
                                Nummerformat[3],
                                jpg_groesse};
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

bb::BatchOptions frmBatchrename::options() const {
    bb::BatchOptions o;
    o.original = Original->isChecked();
    o.namePlace = Nameformat[2]->isChecked() ? bb::BatchOptions::NamePlace::Ende
                                             : bb::BatchOptions::NamePlace::Anfang;
    o.nameBlank = NameTrennzeichen->isChecked();
    o.von = ZeichenVon->text();
    o.bis = Zeichenbis->text();
    o.datum = Datum->isChecked();
    o.dateLayout = Datumformat[1]->isChecked()   ? bb::BatchOptions::DateLayout::JJJJMMDD
                   : Datumformat[3]->isChecked() ? bb::BatchOptions::DateLayout::DDMM
                                                 : bb::BatchOptions::DateLayout::MMDD;
    o.zeit = Zeit->isChecked();
    o.timeLayout = Zeitformat[1]->isChecked()   ? bb::BatchOptions::TimeLayout::hhmmss
                   : Zeitformat[3]->isChecked() ? bb::BatchOptions::TimeLayout::hh_mm
                                                : bb::BatchOptions::TimeLayout::hhmm;
    o.laufnummer = Laufnummer->isChecked();
    using N = bb::BatchOptions::NumberLayout;
    o.numberLayout = Nummerformat[0]->isChecked()   ? N::Digits
                     : Nummerformat[1]->isChecked() ? N::TwoDigits
                     : Nummerformat[2]->isChecked() ? N::ThreeDigits
                                                    : N::IfNeeded;
    o.numberBlank = NummerLeerschlag->isChecked();
    o.typJpg = typ_jpg->isChecked();
    o.typMpg = typ_mpg->isChecked();
    o.typMov = Typ_mov->isChecked();
    o.exifDatum = ExifDatum->isChecked();
    return o;
}

void frmBatchrename::centreOnScreen() {
    // Centred on the screen, not on the main window: the whole window, its frame included.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize outer = frameGeometry().size();
        move(screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

void frmBatchrename::showEvent(QShowEvent* event) {
    // The frame is known once the window manager has framed the window, after its first showing:
    // it is centred again then.
    centreOnScreen();
    bb::whenFirstFramed(this, [this] { centreOnScreen(); });
    QDialog::showEvent(event);
    OKButton->setFocus(Qt::OtherFocusReason);
}

void frmBatchrename::closeEvent(QCloseEvent* event) {
    // The title bar's close button: as "Abbrechen".
    m_closed = true;
    QDialog::closeEvent(event);
}

void frmBatchrename::keyPressEvent(QKeyEvent* event) {
    // No button is bound to Escape; the dialog ends only by its buttons or its close button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmBatchrename::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == ZeichenVon || field == Zeichenbis)) {
        if (event->type() == QEvent::FocusOut) {
            // A context menu or another window taking over keeps the field's focus: the user is
            // still in it, and a paste must not land after a "1" put in meanwhile. The bounds
            // wait until the focus goes elsewhere in the dialog.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                m_heldField = field;
            else
                fieldLeft(field);
        } else if (event->type() == QEvent::FocusIn && field == m_heldField) {
            m_heldField = nullptr; // back in the field
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBatchrename::fieldLeft(QLineEdit* field) {
    m_heldField = nullptr;
    if (field == ZeichenVon)
        ZeichenVon_LostFocus();
    else
        Zeichenbis_LostFocus();
}

void frmBatchrename::leaveHeldField() {
    // A click in the dialog while it was not active yet moves no focus events: the field the
    // user was in counts as left now, before the click does anything.
    if (m_heldField)
        fieldLeft(m_heldField);
}

void frmBatchrename::VoransichtAktualisieren() {
    // A click on an option of the dialog while it was not active yet moves no focus events
    // either: the field the user was in counts as left before the preview reads it.
    leaveHeldField();
    const QString sample = Vorher->text();
    Nachher->setText(sample.isEmpty() || !m_neuerNameRechnen ? QString()
                                                             : m_neuerNameRechnen(sample));
}

void frmBatchrename::Original_Click() {
    const bool on = Original->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Nameformat[1], Nameformat[2], ZeichenVon,
                                                      Zeichenbis, NameTrennzeichen})
        w->setEnabled(on);
    VoransichtAktualisieren();
}

void frmBatchrename::Datum_Click() {
    for (int i = 1; i <= 3; ++i)
        Datumformat[i]->setEnabled(Datum->isChecked());
    VoransichtAktualisieren();
}

void frmBatchrename::Zeit_Click() {
    for (int i = 1; i <= 3; ++i)
        Zeitformat[i]->setEnabled(Zeit->isChecked());
    VoransichtAktualisieren();
}

void frmBatchrename::Laufnummer_Click() {
    const bool on = Laufnummer->isChecked();
    for (QRadioButton* b : Nummerformat)
        b->setEnabled(on);
    NummerLeerschlag->setEnabled(on);
    VoransichtAktualisieren();
}

void frmBatchrename::typ_jpg_Click() {
    jpg_groesse->setEnabled(typ_jpg->isChecked());
}

void frmBatchrename::ExifDatum_Click() {
    const QString sample = Vorher->text();
    if (zeitstempelText && !sample.isEmpty())
        geaendert->setText(zeitstempelText(sample, options()));
    VoransichtAktualisieren();
}

void frmBatchrename::ZeichenVon_LostFocus() {
    if (ZeichenVon->text().isEmpty())
        ZeichenVon->setText(QStringLiteral("1"));
    if (bb::readNumber(ZeichenVon->text()) < 1)
        ZeichenVon->setText(QStringLiteral("1"));
    if (bb::readNumber(ZeichenVon->text()) > bb::readNumber(Zeichenbis->text()))
        ZeichenVon->setText(Zeichenbis->text());
    VoransichtAktualisieren();
}

void frmBatchrename::Zeichenbis_LostFocus() {
    if (Zeichenbis->text().isEmpty())
        Zeichenbis->setText(QStringLiteral("50"));
    if (bb::readNumber(Zeichenbis->text()) > 100)
        Zeichenbis->setText(QStringLiteral("100"));
    if (bb::readNumber(Zeichenbis->text()) < bb::readNumber(ZeichenVon->text()))
        Zeichenbis->setText(ZeichenVon->text());
    VoransichtAktualisieren();
}

void frmBatchrename::OKButton_Click() {
    leaveHeldField();
    m_viewer.paused = -1;
    hide();
}

void frmBatchrename::CancelButton_Click() {
    m_closed = true;
    hide();
}
