// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/desktopkeys.h"
#include "imaging/picturedecoder.h"
#include "platform/services.h"
#include "platform/usersettings.h"
#include "ui/batch/batchsession.h"
#include "ui/mainwindow/pictureviewer.h"
#include "ui/trash/trashundo.h"
#include "ui/viewerstate.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Form2;
class frmBatchrename;

namespace bb {
class UserSettings;
class BorderedLabel;
class DirListBox;
class DriveListBox;
class FileListBox;
class FullScreenRun;
class PictureBox;
class SettingsDialog;
class SlideshowRun;
class WheelStepper;
} // namespace bb

// The main window: browses drives and folders, shows the chosen picture with its status line,
// renames and deletes it. It lives for the whole program; closing it ends the program.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const bb::Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // The load event: the start-up sequence. Runs once, before the window is first shown.
    void Form_Load();
    // Makes the start folder's two listings (its subfolders, its pictures) on a thread of their
    // own while the toolkit starts, for Form_Load to take. Called once, before the window is made.
    // `weitereFormate`: the file list's pattern with the added photo types (the user's settings).
    static void listStartFolderAhead(const QString& folder, bool weitereFormate = false);
    // Begins the decode of the start file `path` (the FILE argument) for the frame `Open` of the
    // window Form_Load will make on a primary screen of `screen` pixels at `dpr` device pixels a
    // pixel, on a thread of its own, for the window's first request to take
    // (imaging/aheaddecode.h). Called again with other values, it begins anew; with the same,
    // it does nothing. `upright`: Anzeige/ExifDrehen.
    static void showStartFileAhead(const QString& path, bool upright, QSize screen, qreal dpr);
    // The frame's room in the window Form_Load makes on a primary screen of `screen` pixels,
    // before it is first shown; empty when the layout leaves the frame at its design size.
    static std::optional<bb::FitInput> startRoom(QSize screen);

    // Shows the file chosen in the file list. The texts are written at once; the picture and the
    // status line's ", Pixel: ..." follow when decoded (at once when decoded before).
    void LoadPic();

    // Runs events until the picture asked for last is shown, at most `timeoutMs`; true when it
    // is (or none was asked for). For tests and tools: the window never needs to wait itself.
    bool waitForPicture(int timeoutMs = 30000);
    // Tests: the decode that runs off the window's thread (to make it slow, or count calls).
    void setPictureDecode(bb::DecodeFunction decode);
    const bb::PictureDecoder& pictureDecoder() const;
    // How long the window's size must stay still before the picture is fitted to it anew.
    static constexpr int kResizeSettleMs = bb::PictureViewer::kResizeSettleMs;

    // The batch options dialog; when there is none, one is made, hidden, with its design values.
    frmBatchrename* batchDialog();
    // The batch rename's new name for `altername`, a file of the current folder (name with its
    // extension, without folder), composed with the dialog's options; writes `datumtext`.
    QString NeuerNameRechnen(const QString& altername);

    // The renames of the last batch run, as full paths; Undo reverts them all.
    const QVector<bb::BatchSession::Renamed>& batchUndo() const { return m_batch->undoRecord(); }

    // "Einstellungen": the dialog over the user's own settings; its "OK" applies them at once and
    // writes them (form1_settingsdialog.cpp). Shown beside the window, not waited for.
    void openSettings();
    const bb::UserSettings& userSettings() const { return m_settings; }

    // True once the program is ending; loops that let events run stop on it.
    bool isEnding() const { return m_ending; }

    // The slideshow window: created on first touch, and again, hidden with its design values,
    // when touched after a click closed it.
    Form2* form2();
    // The slideshow's wait: lets events run for `seconds` of the services' clock (3 when below
    // 1), and ends at once when the program ends. Public so that tests can call it.
    void Warten(double seconds);

    // The state the windows share; the other windows get it by reference.
    bb::ViewerState& viewerState() { return m_viewer; }
    const bb::ViewerState& viewerState() const { return m_viewer; }

    // The state this window keeps for itself, readable for tests.
    struct State {
        QString letztername;
        int opentop = 0; // pixels
        QString vorhername;
        QString nachhername;
        qint32 anzeigebreite = 0; // pixels
        qint32 anzeigehoehe = 0;
    };
    const State& state() const { return m_state; }

    // The printer font the settings file chose; kept until printing uses it.
    struct PrinterFont {
        QString name;
        double size = 0; // points
    };
    const PrinterFont& printerFont() const { return m_printerFont; }

    // The user's display settings (bildbetrachter.conf): upright photos for the viewer's and the
    // slideshow's decoders, the added photo types for the file list and the slideshow. The file
    // list is read again when the types changed. Run at start-up, and after the settings change
    // (form1_display.cpp).
    void applyDisplaySettings(const bb::UserSettings& settings);
    // The file list's pattern: the design's, and the added photo types when they are on.
    static QString filePattern(bool weitereFormate);

    // Times a failing start-up step is run in all before it is skipped.
    static constexpr int kStartupAttempts = 3;

signals:
    // Raised when the program ends, before the windows go.
    void ending();
    // LoadPic's work is complete: the picture (or the lack of one) is on screen.
    void pictureShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building the window (form1.cpp).
    void createControls();
    void setTabOrderChain();

    // Start-up and browsing (form1_startup.cpp).
    void runStartupStep(const std::function<void()>& step);
    void showStartFile();
    void listStartFolder(const QString& folder);
    void fillStartLists(const QString& folder);
    void showStartupError(int number, const QString& description);
    void Drive1_Change();
    void Dir1_Change();
    void Refresh_Click();
    void Beenden_Click();

    // Settings file and debug panel (form1_settings.cpp).
    void EinstellungenLesen();
    void msgcountlbl_DblClick();

    // Layout (form1_layout.cpp).
    void Form_Resize();
    void SpalteAnordnen();
    // Pixels, frame included; a frame thicker than the classic one counts as classic
    // (bb::layoutOuterSize), so the bottom row stays inside the window.
    int outerWidth() const;
    int outerHeight() const;
    void fitFrameToScreen();

    // Picture display (form1_picture.cpp).
    QString DateinamenTeil(QString& pfadtext, const QString& teilwahl);
    void BildgroesseLesen(const QString& dateipfad);
    void File1_Click();
    void Fit_Click();
    void Check1_Click();
    void Check2_Click();
    QString zeichenVon();
    QString zeichenBis();
    // The frame's room for the picture viewer, as the layout last left it.
    bb::FitInput pictureRoom() const;
    // The first file shown gives the name field's last name.
    void takeFirstName(QString fileName);

    // Display settings (form1_display.cpp).
    // A file given (FILE argument, a drop) that the list does not hold: when it is of a photo
    // type switched off, a message says so and where to switch it on; true when it was.
    bool explainSwitchedOffFormat(const QString& path);

    // Name field and its helper buttons (form1_namefield.cpp).
    void Aendern_Click();
    void Datum_Click();
    void Spezial_Click();
    void Key_Click(int index);
    void Letzter_Click();

    // Rename with numbering, and its undo (form1_rename.cpp).
    void OK_Click();
    void Undo_Click();
    // The name of `path` when it lies in the file list's folder, else "".
    QString nameInFileList(const QString& path) const;
    void fileListAfterRename(const QString& from, const QString& to);

    // Delete (form1_delete.cpp): for good, or into the Trash when the user's settings say so;
    // `ask` puts the question first.
    void delete_Click();
    void deleteShownFile(bool forGood, bool ask);
    bool removeForGood(const QString& pfad);
    void afterDeletion(const QString& pfad);
    void showDeleteMode();

    // The user's settings (form1_settingsdialog.cpp): read at start, applied after the dialog.
    void loadUserSettings();
    void takeUserSettings(const bb::UserSettings& chosen);
    void applyUserSettings();

    // The feature runs, each handed its click (form1_runs.cpp): the slideshow
    // (ui/slideshow/slideshowrun.h), the batch rename (ui/batch/batchsession.h), the listing
    // file (ui/listing/listingrun.h).
    void createRuns();
    void slideshow_Click();
    void Batchrename_Click();
    void dateiliste_Click();

    // The desktop's ways in (form1_desktop.cpp): the keys and the wheel that step pictures, the
    // full-screen view, drops, the context menu.
    void setUpDesktop();
    bool desktopEvent(QObject* watched, QEvent* event);
    bb::KeyFocus keyFocus() const;
    bool runKeyAction(bb::KeyAction action);
    void stepTo(int index);
    void Vollbild_Click();
    void fullScreenEnded(int index);
    void showContextMenu(const QPoint& globalPos);
    void showInFileManager();
    void openDropped(const QByteArray& uriList);
    bool openFolder(const QString& folder);
    // Deletes the shown file for good, even with the Trash switched on, always asking first.
    void deleteForGood();

    bb::Services m_services;
    bb::ViewerState m_viewer;
    State m_state;
    PrinterFont m_printerFont;
    bool m_ending = false;
    bool m_framed = false;             // the window's first frame is on the screen
    std::optional<QString> m_listsDue; // the start folder, read, waiting for that frame
    bool m_loaded = false;
    // The display settings last applied (bildbetrachter.conf).
    bool m_exifDrehen = true;
    bool m_weitereFormate = false;
    // The other windows, made on first touch; the feature runs this window owns.
    QPointer<Form2> m_form2;
    QPointer<frmBatchrename> m_batchDialog;
    bb::SlideshowRun* m_slideshow = nullptr;
    bb::BatchSession* m_batch = nullptr;
    bb::UserSettings m_settings;
    QPointer<bb::SettingsDialog> m_settingsDialog;
    // The last deletion into the Trash, while Undo may take it back (ui/trash/trashundo.h).
    std::unique_ptr<bb::TrashUndo> m_trashUndo;
    // The shown picture, its decodes and the hourglass (pictureviewer.h).
    std::unique_ptr<bb::PictureViewer> m_picture;
    bb::FullScreenRun* m_fullScreen = nullptr;
    // The wheel over the pictures, stepping the file list (ui/desktop/wheelstepper.h).
    bb::WheelStepper* m_wheel = nullptr;

    // Controls, named as the window's design names them.
    QLabel* Dateiauswahl = nullptr;
    QPushButton* Refresh = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Fit = nullptr;
    QPushButton* slideshow = nullptr;
    QPushButton* dateiliste = nullptr;
    QPushButton* Batchrename = nullptr;
    bb::DriveListBox* Drive1 = nullptr;
    bb::DirListBox* Dir1 = nullptr;
    bb::FileListBox* File1 = nullptr;
    QPushButton* Spezial = nullptr;
    std::array<QPushButton*, 12> Key{};
    QPushButton* Letzter = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Datum = nullptr;
    QPushButton* Aendern = nullptr;
    QPushButton* Undo = nullptr;
    QLineEdit* Neuername = nullptr;
    QLabel* Erweiterung = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Skaliert = nullptr;
    bb::PictureBox* Image1 = nullptr;
    QPushButton* Beenden = nullptr;
    QPushButton* deleteButton = nullptr; // objectName "delete"
    QLabel* Info = nullptr;
    QCheckBox* Delconfirm = nullptr;
    bb::BorderedLabel* Pfad = nullptr;
    bb::BorderedLabel* Infos = nullptr;
    bb::PictureBox* Open = nullptr;
    QPlainTextEdit* msgcountlbl = nullptr;
};
