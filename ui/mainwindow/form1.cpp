// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/form1.h"

#include "core/settingsreader.h"
#include "platform/fileservice.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/drivelistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/icons.h"
#include "widgets/picturebox.h"
#include "widgets/uifont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height,
         const QString& tooltip = QString()) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    // The tooltip is also what a screen reader gives as the description (the lists do not take
    // it by themselves); the accessible name stays Qt's default, the caption or text a sighted
    // user reads.
    if (!tooltip.isEmpty()) {
        widget->setToolTip(tooltip);
        widget->setAccessibleDescription(tooltip);
    }
    // A control's mouse moves are its own; only free window area says "Bereit".
    widget->setAttribute(Qt::WA_NoMousePropagation);
    return widget;
}

} // namespace

void Form1::listStartFolderAhead(const QString& folder, bool weitereFormate) {
    // As Dir1 and File1 will ask for them: Dir1_Change hands File1 the path Dir1 made current.
    const QString path = bb::DirListBox::cleanedPath(folder);
    bb::listAhead({{bb::DirListBox::subfolderPattern(path), bb::ListFlag::Folders},
                   {bb::FileListBox::listingPattern(path, filePattern(weitereFormate)),
                    bb::ListFlag::Files}});
}

Form1::Form1(const bb::Services& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Bildbetrachter"));
    setWindowIcon(bb::programIcon());
    setFont(bb::uiFont(bb::UiFont::Caption));
    setMouseTracking(true);
    // The designed client area: 1013 x 709 pixels, 4 pixels from the left and 23 from the top.
    setGeometry(4, 23, 1013, 709);
    createControls();
    setTabOrderChain();
    createRuns();
    loadUserSettings();
    setUpDesktop();

    m_picture = std::make_unique<bb::PictureViewer>(
        m_viewer,
        bb::PictureViewer::Controls{Pfad, Infos, Erweiterung, Open, Image1, File1, Fit, Check1,
                                    Check2},
        [this] { return pictureRoom(); });
    connect(m_picture.get(), &bb::PictureViewer::nameShown, this, &Form1::takeFirstName);
    connect(m_picture.get(), &bb::PictureViewer::pictureShown, this, &Form1::pictureShown);
}

Form1::~Form1() {
    bb::forgetListedAhead(); // a start folder still being read no longer fills this window
}

void Form1::createControls() {
    // Labels and picture boxes first, so they lie beneath every other control.
    Label2 = place(new QLabel(QStringLiteral("Originalgrösse"), this), QStringLiteral("Label2"),
                   240, 7, 3000, 17);
    Dateiauswahl = place(new QLabel(QStringLiteral("Dateiauswahl"), this),
                         QStringLiteral("Dateiauswahl"), 8, 6, 225, 17);
    Erweiterung = place(new QLabel(this), QStringLiteral("Erweiterung"), 184, 456, 49, 17,
                        QStringLiteral("Zeigt die Dateierweiterung an"));
    Skaliert = place(new QLabel(QStringLiteral("Skalierte Voransicht"), this),
                     QStringLiteral("Skaliert"), 8, 480, 225, 17);
    Info = place(new QLabel(this), QStringLiteral("Info"), 120, 672, 113, 33,
                 QStringLiteral("Zeigt Hilfetexte an"));
    Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Info->setFont(bb::uiFont(bb::UiFont::HelpLine));
    Info->setWordWrap(true);
    Pfad = place(new bb::BorderedLabel(this), QStringLiteral("Pfad"), 240, 672, 769, 17,
                 QStringLiteral("Der Pfad der gewählten Datei"));
    Infos = place(new bb::BorderedLabel(this), QStringLiteral("Infos"), 240, 688, 769, 17,
                  QStringLiteral("Grösse, Änderungsdatum etc."));
    Pfad->setFont(bb::uiFont(bb::UiFont::Plain));
    Infos->setFont(bb::uiFont(bb::UiFont::Plain));
    Image1 = place(new bb::PictureBox(this), QStringLiteral("Image1"), 8, 496,
                   bb::kPreviewDesignSize.width(), bb::kPreviewDesignSize.height());
    Image1->setStretch(true);
    Image1->setAccessibleName(QStringLiteral("Voransicht"));
    Open = place(new bb::PictureBox(this), QStringLiteral("Open"), 240, 24, 769, 641);
    Open->setAccessibleName(QStringLiteral("Bild"));

    Refresh =
        place(new QPushButton(QStringLiteral("Aktualisieren"), this), QStringLiteral("Refresh"),
              112, 7, 121, 17, QStringLiteral("Dateianzeige aktualisieren"));
    Check2 = place(new QCheckBox(this), QStringLiteral("Check2"), 328, 6, 17, 17,
                   QStringLiteral("Das links gewählte Bild wird in diesem Fenster angezeigt"));
    // The box has no caption of its own: the screen shows "Originalgrösse" beside it.
    Check2->setAccessibleName(Label2->text());
    Check2->setChecked(true);
    Fit = place(new QCheckBox(QStringLiteral("Fit"), this), QStringLiteral("Fit"), 344, 6, 17, 17,
                QStringLiteral("Das Bild wird wenn nötig auf die maximale Grösse reduziert"));
    Fit->setChecked(true);
    Fit->hide();
    slideshow =
        place(new QPushButton(QStringLiteral("Diaschau"), this), QStringLiteral("slideshow"), 360,
              7, 73, 17, QStringLiteral("Zeigt alle Bilder für einige Sekunden an"));
    dateiliste = place(new QPushButton(QStringLiteral("Dateiliste"), this),
                       QStringLiteral("dateiliste"), 440, 7, 73, 17,
                       QStringLiteral("Erstellt eine Liste aller Dateien im aktuellen Verzeichnis "
                                      "und eine Ebene Tiefer (bis max. 200 Verzeichnisse)"));
    Batchrename = place(
        new QPushButton(
            QStringLiteral("Alle im aktuellen Verzeichnis Umbenennen mit Datum und Laufnummer"),
            this),
        QStringLiteral("Batchrename"), 520, 7, 425, 17,
        QStringLiteral("Benennt alle Dateien mit dem Änderungsdatum und einer Laufnummer"));
    Drive1 = place(new bb::DriveListBox(m_services.volumes, this), QStringLiteral("Drive1"), 8, 24,
                   225, 21, QStringLiteral("Das Laufwerk wählen"));
    Drive1->setAccessibleName(QStringLiteral("Laufwerke"));
    Dir1 = place(new bb::DirListBox(m_services.volumes, this), QStringLiteral("Dir1"), 8, 48, 169,
                 126, QStringLiteral("Das Verzeichnis wählen"));
    Dir1->setAccessibleName(QStringLiteral("Verzeichnisse"));
    File1 = place(new bb::FileListBox(this), QStringLiteral("File1"), 8, 176, 169, 253,
                  QStringLiteral("Die gewünschte Datei wählen"));
    File1->setAccessibleName(QStringLiteral("Dateien"));
    File1->setPattern(filePattern(false));
    Spezial = place(new QPushButton(QStringLiteral("_"), this), QStringLiteral("Spezial"), 180, 48,
                    54, 17, QStringLiteral("Stellt einen Unterstrich voran"));
    for (int i = 0; i < 12; ++i) {
        Key[i] = place(new QPushButton(QStringLiteral("Key%1").arg(i + 1), this),
                       QStringLiteral("Key(%1)").arg(i), 180, 64 + 16 * i, 54, 17);
        Key[i]->setProperty("tag", QString());
    }
    Letzter = place(new QPushButton(QStringLiteral("letzter"), this), QStringLiteral("Letzter"),
                    180, 272, 54, 17, QStringLiteral("Lädt den letzten Namen"));
    OK = place(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OK"), 180, 288, 54, 17,
               QStringLiteral("Benennt die gewählte Datei um; ev. ergänzt um eine fortlaufende "
                              "Nummerierung"));
    OK->setDefault(true);
    Datum = place(new QPushButton(QStringLiteral("Datum"), this), QStringLiteral("Datum"), 8, 432,
                  57, 17, QStringLiteral("Generiert einen Namen anhand des Änderungsdatums"));
    Aendern =
        place(new QPushButton(QStringLiteral("Ändern"), this), QStringLiteral("Aendern"), 72, 432,
              57, 17, QStringLiteral("Lädt den aktuellen Dateinamen in das Editierfeld"));
    Undo = place(new QPushButton(QStringLiteral("Undo"), this), QStringLiteral("Undo"), 136, 432,
                 41, 17, QStringLiteral("Widerruft die letzte Umbenennung"));
    Neuername = place(new QLineEdit(this), QStringLiteral("Neuername"), 8, 456, 169, 19,
                      QStringLiteral("Hier kann der Dateiname eingegeben werden"));
    Neuername->setAccessibleName(QStringLiteral("Neuer Dateiname"));
    Check1 = place(new QCheckBox(this), QStringLiteral("Check1"), 128, 478, 17, 17,
                   QStringLiteral("Das Bild wird im untenstehenden Feld angezeigt"));
    // Captioned by the label beside it, "Skalierte Voransicht".
    Check1->setAccessibleName(Skaliert->text());
    Beenden = place(new QPushButton(QStringLiteral("&Beenden"), this), QStringLiteral("Beenden"), 8,
                    672, 65, 33, QStringLiteral("Programm beenden"));
    deleteButton = place(new QPushButton(this), QStringLiteral("delete"), 80, 672, 33, 33,
                         QStringLiteral("Die gewählte Datei wird unwiderruflich gelöscht!"));
    deleteButton->setIcon(bb::wasteBinIcon());
    deleteButton->setAccessibleName(QStringLiteral("Löschen"));
    deleteButton->setIconSize(QSize(32, 32));
    deleteButton->setMouseTracking(true);
    deleteButton->installEventFilter(this);
    Delconfirm =
        place(new QCheckBox(QStringLiteral("Abfrage"), this), QStringLiteral("Delconfirm"), 120,
              692, 73, 13, QStringLiteral("Aktiviert die Sicherheitsabfrage vor dem Löschen"));
    Delconfirm->setChecked(true);
    msgcountlbl = place(new QPlainTextEdit(this), QStringLiteral("msgcountlbl"), 240, 24, 513, 625);
    msgcountlbl->setAccessibleName(QStringLiteral("Debuginformationen"));
    msgcountlbl->setFrameStyle(QFrame::NoFrame);
    // The background of the application workspace: the grey behind documents.
    QPalette workspace = msgcountlbl->palette();
    workspace.setColor(QPalette::Base, workspace.color(QPalette::Dark));
    msgcountlbl->setPalette(workspace);
    msgcountlbl->viewport()->setCursor(Qt::CrossCursor);
    msgcountlbl->setPlainText(bb::debugPanelInitialText());
    msgcountlbl->viewport()->installEventFilter(this);
    msgcountlbl->hide();
    msgcountlbl->raise();

    connect(Drive1, &bb::DriveListBox::changed, this, &Form1::Drive1_Change);
    connect(Dir1, &bb::DirListBox::changed, this, &Form1::Dir1_Change);
    connect(File1, &bb::FileListBox::clicked, this, &Form1::File1_Click);
    connect(Refresh, &QPushButton::clicked, this, &Form1::Refresh_Click);
    connect(Beenden, &QPushButton::clicked, this, &Form1::Beenden_Click);
    // A check box's handler follows its value, however it changes: a click, the space key, a
    // screen reader's toggle, or the program itself.
    connect(Fit, &QCheckBox::toggled, this, &Form1::Fit_Click);
    connect(Check1, &QCheckBox::toggled, this, &Form1::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &Form1::Check2_Click);
    connect(Aendern, &QPushButton::clicked, this, &Form1::Aendern_Click);
    connect(Datum, &QPushButton::clicked, this, &Form1::Datum_Click);
    connect(Spezial, &QPushButton::clicked, this, &Form1::Spezial_Click);
    for (int i = 0; i < 12; ++i)
        connect(Key[i], &QPushButton::clicked, this, [this, i] { Key_Click(i); });
    connect(Letzter, &QPushButton::clicked, this, &Form1::Letzter_Click);
    connect(OK, &QPushButton::clicked, this, &Form1::OK_Click);
    connect(Undo, &QPushButton::clicked, this, &Form1::Undo_Click);
    connect(deleteButton, &QPushButton::clicked, this, &Form1::delete_Click);
    connect(slideshow, &QPushButton::clicked, this, &Form1::slideshow_Click);
    connect(dateiliste, &QPushButton::clicked, this, &Form1::dateiliste_Click);
    connect(Batchrename, &QPushButton::clicked, this, &Form1::Batchrename_Click);
}

void Form1::setTabOrderChain() {
    QList<QWidget*> order = {Drive1, Dir1,   File1,  Beenden, deleteButton,
                             Key[0], Key[1], Key[2], Spezial};
    for (int i = 3; i <= 10; ++i)
        order << Key[i];
    order << Neuername << OK << Check1 << Check2 << Letzter << Refresh << Datum << Aendern << Undo
          << Key[11] << Batchrename << slideshow << Delconfirm << dateiliste << Fit << msgcountlbl;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Labels and picture boxes take no focus.
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Open)})
        w->setFocusPolicy(Qt::NoFocus);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Ending is at once: the other windows go without their own handlers, and any loop that
    // lets events run sees m_ending and stops.
    m_ending = true;
    emit ending();
    event->accept();
    if (m_services.endProgram)
        m_services.endProgram();
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    Info->setText(QStringLiteral("Bereit"));
    QWidget::mouseMoveEvent(event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // OK is the default button: Enter presses it wherever no other button has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!qobject_cast<QPushButton*>(focusWidget()) && focusWidget() != msgcountlbl) {
            OK->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (desktopEvent(watched, event))
        return true;
    if (watched == deleteButton && event->type() == QEvent::MouseMove)
        Info->setText(QStringLiteral("Löscht die gewählte Datei"));
    if (watched == msgcountlbl->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        msgcountlbl_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
