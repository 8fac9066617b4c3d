// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/newname.h"
#include "ui/viewerstate.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bb {
class BorderedLabel;
}

// The options dialog of the batch rename: which parts make up the new names, which file types
// the run takes, and a live preview of one sample file's new name. It holds no data beyond its
// controls; the main window reads them. Sizes and places are designed in twips (15 a pixel).
//
// "OK" sets the go-ahead and hides the dialog with its settings; "Abbrechen" and the title bar's
// close button close it, and its settings are lost: the main window then makes a new one with
// the design values on the next touch.
class frmBatchrename : public QDialog {
    Q_OBJECT
public:
    // `neuerNameRechnen` composes the preview of a file name; "OK" sets the shared `paused`
    // flag, the run's go-ahead.
    frmBatchrename(std::function<QString(const QString&)> neuerNameRechnen, bb::ViewerState& viewer,
                   QWidget* parent);
    ~frmBatchrename() override;

    // The name range ("von", "bis") as the dialog is made: what a dialog not made yet holds.
    static QString designZeichenVon() { return QStringLiteral("1"); }
    static QString designZeichenbis() { return QStringLiteral("50"); }

    // The options as the controls stand.
    bb::BatchOptions options() const;
    // True once "Abbrechen" or the close button ended the dialog.
    bool isClosed() const { return m_closed; }

    // Controls, named as the dialog's design names them. The arrays keep the design's numbering:
    // Nameformat, Datumformat and Zeitformat from 1 (element 0 unused), Nummerformat from 0.
    QLabel* VoransichtLabel = nullptr;
    QLabel* VorherLabel = nullptr;
    bb::BorderedLabel* Vorher = nullptr;
    QLabel* NachherLabel = nullptr;
    bb::BorderedLabel* Nachher = nullptr;
    QLabel* geaendert = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AlleAnzeigen = nullptr;
    QLabel* Erklaerung = nullptr;
    QGroupBox* frname = nullptr;
    QCheckBox* Original = nullptr;
    std::array<QRadioButton*, 3> Nameformat{};
    QLabel* Textvon = nullptr;
    QLineEdit* ZeichenVon = nullptr;
    QLabel* Textbis = nullptr;
    QLineEdit* Zeichenbis = nullptr;
    QCheckBox* NameTrennzeichen = nullptr;
    QGroupBox* frDatum = nullptr;
    QCheckBox* Datum = nullptr;
    std::array<QRadioButton*, 4> Datumformat{};
    QGroupBox* FrZeit = nullptr;
    QCheckBox* Zeit = nullptr;
    std::array<QRadioButton*, 4> Zeitformat{};
    QGroupBox* FrNummer = nullptr;
    QCheckBox* Laufnummer = nullptr;
    std::array<QRadioButton*, 4> Nummerformat{};
    QCheckBox* NummerLeerschlag = nullptr;
    QGroupBox* FrameDateityp = nullptr;
    QCheckBox* typ_jpg = nullptr;
    QCheckBox* typ_mpg = nullptr;
    QCheckBox* Typ_mov = nullptr;
    QCheckBox* jpg_groesse = nullptr;
    QCheckBox* ExifDatum = nullptr;

    // The time `geaendert` shows for the sample named in `Vorher` under these options; the run
    // sets it. Without it the time stays as written.
    std::function<QString(const QString& name, const bb::BatchOptions& options)> zeitstempelText;

    // The designed client area, in twips.
    static constexpr int kWidthTwips = 6600;
    static constexpr int kHeightTwips = 4320;

signals:
    // "Alle anzeigen …": the user wants the list of every rename the options give.
    void planRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void centreOnScreen();
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setTabOrderChain();

    void VoransichtAktualisieren();
    void Original_Click();
    void Datum_Click();
    void Zeit_Click();
    void Laufnummer_Click();
    void typ_jpg_Click();
    void ExifDatum_Click();
    void ZeichenVon_LostFocus();
    void Zeichenbis_LostFocus();
    void OKButton_Click();
    void CancelButton_Click();
    void fieldLeft(QLineEdit* field);
    void leaveHeldField();

    std::function<QString(const QString&)> m_neuerNameRechnen;
    bb::ViewerState& m_viewer;
    bool m_closed = false;
    // "von" or "bis" while a context menu or another window holds the focus it had.
    QLineEdit* m_heldField = nullptr;
    QMetaObject::Connection m_focusWatch;
    std::array<QButtonGroup*, 4> m_groups{}; // Nameformat, Datumformat, Zeitformat, Nummerformat
};
