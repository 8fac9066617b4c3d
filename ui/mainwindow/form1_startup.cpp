// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, browsing drives and folders, and the end of the program.
#include "ui/mainwindow/form1.h"

#include "core/layout.h"
#include "imaging/aheaddecode.h"
#include "platform/fileservice.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/runtimeerror.h"
#include "ui/common/photoprobe.h"
#include "widgets/dirlistbox.h"
#include "widgets/drivelistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"
#include "widgets/screen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {
// Who made the program, in the caption after the version.
const QString kMakerNotice = QStringLiteral(" – © 2002 Bildbetrachter-Entwickler");
} // namespace

std::optional<bb::FitInput> Form1::startRoom(QSize screen) {
    // As Form_Load sizes the window while it has no frame yet, and Form_Resize then lays out
    // `Open` (its top stays at the design's 24 pixels; the preview is off).
    constexpr int kOpenTop = 24;
    const QSize size = bb::designedWindowSize(screen * bb::kTwipsPerPixel, kOpenTop);
    const int w = size.width();
    const int h = size.height();
    const bb::MainLayout l = bb::mainLayout({w, h, kOpenTop, false});
    if (!l.applied)
        return std::nullopt;
    bb::FitInput in;
    in.anzeigebreite = l.openWidth;
    in.anzeigehoehe = l.openHeight;
    in.fw = w;
    in.fh = h;
    in.opentop = kOpenTop;
    return in;
}

void Form1::showStartFileAhead(const QString& path, bool upright, QSize screen, qreal dpr) {
    static QString begunPath;
    static bool begunUpright = true;
    static QSize begunScreen;
    static qreal begunDpr = 0;
    if (path == begunPath && upright == begunUpright && screen == begunScreen && dpr == begunDpr)
        return;
    begunPath = path;
    begunUpright = upright;
    begunScreen = screen;
    begunDpr = dpr;
    const std::optional<bb::FitInput> room = startRoom(screen);
    if (!room)
        return;
    bb::PictureOptions options;
    options.upright = upright;
    // The plan is LoadPic's for a file shown with `Check2` and `Fit` ticked, on the header's
    // size as BildgroesseLesen finds it; a header without a size is left to the window.
    bb::startDecodeAhead(path, options, [path, options, in = *room, dpr]() -> std::optional<QSize> {
        const bb::PhotoProbe photo = bb::probePhoto(path, options);
        if (!photo.probe.sizeFound || photo.width() <= 0 || photo.height() <= 0)
            return std::nullopt;
        bb::FitInput fit = in;
        fit.bildbreite = photo.width();
        fit.bildhoehe = photo.height();
        return bb::PictureViewer::framePlan(fit, dpr).target;
    });
}

void Form1::Form_Load() {
    if (m_loaded)
        return;
    m_loaded = true;
    // The user's own settings first: they decide which pictures the file list holds.
    applyDisplaySettings(m_settings);
    const QString folder =
        m_services.startFolder.isEmpty() ? m_services.programFolder : m_services.startFolder;

    // A start folder still being read fills the lists once it is read: the window need not wait
    // for a folder of 100,000 photos to appear with its controls.
    const bool listsLater = bb::whenListedAhead(
        bb::DirListBox::subfolderPattern(bb::DirListBox::cleanedPath(folder)),
        bb::ListFlag::Folders, [this, folder] {
            QMetaObject::invokeMethod(
                this, [this, folder] { fillStartLists(folder); }, Qt::QueuedConnection);
        });
    if (!listsLater)
        listStartFolder(folder);
    runStartupStep([&] {
        const int widthPx = bb::designedWindowSize(bb::screenSizeTwips(), 0).width();
        resize(widthPx - (frameGeometry().width() - width()), height());
        if (!isVisible())
            Form_Resize();
    });
    runStartupStep([&] { m_state.opentop = Open->y(); });
    runStartupStep([&] {
        const bb::AppVersion v = m_services.version;
        setWindowTitle(QStringLiteral("Bildbetrachter V") + bb::countingText(qint64(v.major)) +
                       QLatin1Char('.') + QString::number(v.minor) + QLatin1Char('.') +
                       QString::number(v.revision) + kMakerNotice);
    });
    runStartupStep([&] {
        const int heightPx =
            bb::designedWindowSize(bb::screenSizeTwips(), m_state.opentop).height();
        resize(width(), heightPx - (frameGeometry().height() - height()));
        if (!isVisible())
            Form_Resize();
    });
    runStartupStep([&] { EinstellungenLesen(); });
    runStartupStep([&] { Info->setText(QStringLiteral("Bereit")); });
    if (listsLater) {
        Drive1->setFocus();
        return;
    }
    m_batch->resumeJournals();
    Drive1->setFocus();
    showStartFile();
}

void Form1::listStartFolder(const QString& folder) {
    // The folder list goes to the start folder before its drive is chosen: choosing the drive
    // then finds the list on that drive and does not read the drive's top folder on the way. A
    // start folder that cannot be entered takes the design's order, and its error.
    bool there = false;
    runStartupStep([&] { there = Dir1->setPath(folder); });
    runStartupStep([&] { Drive1->setDrive(folder); });
    if (there)
        return;
    runStartupStep([&] {
        if (!Dir1->setPath(folder))
            throw bb::RuntimeError::fromNumber(bb::RuntimeError::PathNotFound);
    });
}

void Form1::fillStartLists(const QString& folder) {
    if (m_ending)
        return;
    // Filling the lists of a big folder takes a while of its own: a window on its way to the
    // screen is painted first.
    if (isVisible() && !m_framed) {
        m_listsDue = folder;
        return;
    }
    listStartFolder(folder);
    m_batch->resumeJournals();
    showStartFile();
}

void Form1::showStartFile() {
    // A file named on the command line is shown as a click on it would show it; one the list
    // does not hold (not a picture, hidden) leaves its folder open with nothing chosen; a photo
    // type switched off says so.
    if (m_services.startFile.isEmpty())
        return;
    // By the names' text, which keeps bytes that are no valid UTF-8; QFileInfo would not.
    const QString wanted =
        bb::joinPath(QDir::cleanPath(m_services.startFolder), m_services.startFile);
    const QString folder = QDir::cleanPath(File1->folder());
    for (int i = 0; i < File1->listCount(); ++i) {
        if (bb::joinPath(folder, File1->item(i)) == wanted) {
            File1->setListIndex(i);
            File1->setFocus(); // the next key steps from there
            return;
        }
    }
    explainSwitchedOffFormat(wanted);
}

void Form1::runStartupStep(const std::function<void()>& step) {
    // A failing step is shown and run again; after kStartupAttempts failures it is skipped so
    // that start-up always finishes.
    for (int attempt = 1; attempt <= kStartupAttempts && !m_ending; ++attempt) {
        try {
            step();
            return;
        } catch (const bb::RuntimeError& e) {
            showStartupError(e.number(), e.description());
        }
    }
}

void Form1::showStartupError(int number, const QString& description) {
    QString suffix = QStringLiteral("!");
    if (number == bb::RuntimeError::FileAlreadyOpen)
        suffix = QStringLiteral(" (Datei bereits geöffnet) !");
    else if (number == bb::RuntimeError::FileNotFound)
        suffix = QStringLiteral(" (Datei nicht gefunden) !");
    m_services.prompts->messageBox(QStringLiteral("Fehler: ") + bb::countingText(qint64(number)) +
                                       QStringLiteral(": ") + description + suffix,
                                   QStringLiteral("Fehlermeldung!"), bb::PromptButtons::Ok);
}

void Form1::Drive1_Change() {
    if (Dir1->moveToDrive(Drive1->drive()))
        Info->setText(QStringLiteral("Bereit"));
    else
        Info->setText(QStringLiteral("Mediumfehler!"));
}

void Form1::Dir1_Change() {
    // A folder that vanished lists as empty; the list then shows nothing to act on.
    File1->setFolder(Dir1->path());
}

void Form1::Refresh_Click() {
    Drive1->refresh();
    File1->refresh();
    Dir1->refresh();
}

void Form1::Beenden_Click() {
    close();
}
