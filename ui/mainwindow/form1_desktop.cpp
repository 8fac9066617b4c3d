// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's ways in: the keys and the wheel that step through the pictures, the full-screen
// view, files dropped on the window and the context menu.
#include "ui/mainwindow/form1.h"

#include "platform/commandline.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "ui/desktop/wheelstepper.h"
#include "ui/fullscreen/fullscreenrun.h"
#include "ui/mainwindow/filemanager.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/drivelistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString kDropTitle = QStringLiteral("Ablegen nicht möglich");

} // namespace

void Form1::setUpDesktop() {
    // A key goes to the focused control first; the window looks at it before the control does.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->installEventFilter(this);
    // A click on a picture gives it the focus, so the keys step from there; Tab passes it by.
    Open->setFocusPolicy(Qt::ClickFocus);
    Image1->setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    m_wheel = new bb::WheelStepper(File1, this);

    m_fullScreen = new bb::FullScreenRun(File1, this, this);
    connect(m_fullScreen, &bb::FullScreenRun::finished, this, &Form1::fullScreenEnded);
    connect(this, &Form1::ending, m_fullScreen, &bb::FullScreenRun::end);
}

bool Form1::desktopEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return runKeyAction(
            bb::keyAction(key->key(), key->modifiers(), keyFocus(), key->isAutoRepeat()));
    }
    case QEvent::Wheel: {
        if (watched != Open && watched != Image1)
            return false;
        m_wheel->turn(static_cast<QWheelEvent*>(event)->angleDelta().y());
        event->accept();
        return true;
    }
    case QEvent::ContextMenu: {
        // The controls keep mouse events to themselves, a right click included: the pictures'
        // menu is taken here. From the keyboard it comes where the keys step pictures.
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const bb::KeyFocus focus = keyFocus();
        const bool fromKeys = menuEvent->reason() == QContextMenuEvent::Keyboard &&
                              watched == focusWidget() &&
                              (focus == bb::KeyFocus::FileList || focus == bb::KeyFocus::Button ||
                               focus == bb::KeyFocus::CheckBox);
        if (watched != Open && watched != Image1 && !fromKeys)
            return false;
        showContextMenu(menuEvent->globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Files dropped on the name field are the window's, not text for the field.
        if (watched == Neuername && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bb::KeyFocus Form1::keyFocus() const {
    const QWidget* f = focusWidget();
    if (!f || f == this || f == Open || f == Image1)
        return bb::KeyFocus::Picture;
    if (f == File1)
        return bb::KeyFocus::FileList;
    if (f == Dir1)
        return bb::KeyFocus::FolderList;
    if (f == Drive1)
        return bb::KeyFocus::DriveSelector;
    if (f == msgcountlbl)
        return bb::KeyFocus::DebugPanel;
    if (qobject_cast<const QCheckBox*>(f))
        return bb::KeyFocus::CheckBox;
    if (qobject_cast<const QAbstractButton*>(f))
        return bb::KeyFocus::Button;
    return bb::KeyFocus::TextField;
}

bool Form1::runKeyAction(bb::KeyAction action) {
    using A = bb::KeyAction;
    switch (action) {
    case A::Next:
    case A::Previous:
    case A::First:
    case A::Last:
        stepTo(bb::stepTarget(action, File1->listIndex(), File1->listCount()));
        return true;
    case A::Delete:
        deleteButton->click();
        return true;
    case A::DeleteForGood:
        deleteForGood();
        return true;
    case A::NameField:
        Neuername->setFocus(Qt::ShortcutFocusReason);
        Neuername->selectAll();
        return true;
    case A::Slideshow:
        slideshow->click();
        return true;
    case A::FullScreen:
        Vollbild_Click();
        return true;
    case A::Settings:
        openSettings();
        return true;
    case A::None:
    case A::Leave:
        break;
    }
    return false;
}

void Form1::stepTo(int index) {
    // Chosen as a click would choose it, so LoadPic shows it.
    if (index >= 0 && index != File1->listIndex())
        File1->setListIndex(index);
}

void Form1::Vollbild_Click() {
    if (Pfad->text().isEmpty() || File1->listIndex() < 0)
        return;
    bb::PictureOptions options;
    options.upright = m_settings.exifDrehen();
    m_fullScreen->setPictureOptions(options);
    m_fullScreen->start(File1->listIndex(), screen());
}

void Form1::fullScreenEnded(int index) {
    if (m_ending)
        return;
    // The main window shows the picture the view ended on.
    stepTo(index < File1->listCount() ? index : -1);
    activateWindow();
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    // Free window area (the pictures' menu is taken in desktopEvent).
    if (event->reason() == QContextMenuEvent::Mouse && childAt(event->pos())) {
        event->ignore();
        return;
    }
    showContextMenu(event->globalPos());
    event->accept();
}

void Form1::showContextMenu(const QPoint& globalPos) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("contextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry runs once the menu has closed, so a slideshow or a dialog does not run inside
    // the menu's own handling.
    const auto entry = [this, menu](const QString& text, const QString& name, QKeySequence keys,
                                    void (Form1::*handler)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, handler, Qt::QueuedConnection);
        return a;
    };
    entry(QStringLiteral("Im Dateimanager zeigen"), QStringLiteral("showInFileManager"), {},
          &Form1::showInFileManager);
    QAction* full = entry(QStringLiteral("Vollbild"), QStringLiteral("fullScreen"),
                          QKeySequence(Qt::Key_F11), &Form1::Vollbild_Click);
    full->setEnabled(!Pfad->text().isEmpty() && File1->listIndex() >= 0);
    entry(QStringLiteral("Diaschau"), QStringLiteral("slideshowEntry"), QKeySequence(Qt::Key_F5),
          &Form1::slideshow_Click);
    entry(QStringLiteral("Einstellungen …"), QStringLiteral("settings"),
          QKeySequence(Qt::CTRL | Qt::Key_Comma), &Form1::openSettings);
    menu->popup(globalPos);
}

void Form1::showInFileManager() {
    // The shown file, in the folder it was shown from; with none, the folder list's folder.
    const QString pfad = Pfad->text();
    if (pfad.isEmpty()) {
        bb::showInFileManager(QString(), Dir1->path());
        return;
    }
    const qsizetype cut = pfad.lastIndexOf(bb::folderSeparator());
    bb::showInFileManager(pfad, cut <= 0 ? QString(bb::folderSeparator()) : pfad.left(cut));
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The program that dragged waits until the drop is taken: it is taken at once, and looked
    // at (with any message) afterwards.
    const QByteArray uriList = event->mimeData()->data(QStringLiteral("text/uri-list"));
    QTimer::singleShot(0, this, [this, uriList] {
        if (!m_ending)
            openDropped(uriList);
    });
}

void Form1::openDropped(const QByteArray& uriList) {
    // Of several files the first counts.
    QString first;
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#')) {
            first = QString::fromUtf8(uri);
            break;
        }
    }
    if (first.isEmpty())
        return;
    const QString path = bb::pathOfFileUrl(first);
    const auto refuse = [this](const QString& prompt) {
        m_services.prompts->messageBox(prompt, kDropTitle, bb::PromptButtons::Ok);
    };
    if (!path.startsWith(bb::folderSeparator())) {
        refuse(QStringLiteral("Nur Dateien und Ordner dieses Rechners lassen sich öffnen."));
        return;
    }
    const int attributes = bb::fileAttributes(path);
    if (attributes < 0) {
        refuse(QStringLiteral("Die Datei: ") + path + QStringLiteral(" gibt es nicht."));
        return;
    }
    if (attributes & 16) {
        if (!openFolder(path))
            refuse(QStringLiteral("Der Ordner: ") + path +
                   QStringLiteral(" kann nicht geöffnet werden."));
        return;
    }
    const qsizetype cut = path.lastIndexOf(bb::folderSeparator());
    const QString folder = cut == 0 ? QString(bb::folderSeparator()) : path.left(cut);
    const QString name = path.mid(cut + 1);
    // Only what the file list would list: an ordinary file, not hidden, of a picture type.
    if (bb::fileLength(path) < 0 || (attributes & 2) ||
        !bb::listedByPattern(name, File1->pattern())) {
        if (explainSwitchedOffFormat(path))
            return;
        refuse(QStringLiteral("Die Datei: ") + path +
               QStringLiteral(" ist kein Bild, das der Bildbetrachter anzeigt."));
        return;
    }
    if (!openFolder(folder)) {
        refuse(QStringLiteral("Der Ordner: ") + folder +
               QStringLiteral(" kann nicht geöffnet werden."));
        return;
    }
    for (int i = 0; i < File1->listCount(); ++i) {
        if (File1->item(i) == name) {
            File1->setListIndex(i);
            break;
        }
    }
}

bool Form1::openFolder(const QString& folder) {
    // The folder list first: it then stands in that folder when the drive selector follows, so
    // the folder is read once.
    if (!Dir1->setPath(folder))
        return false;
    Drive1->setDrive(folder);
    File1->setFocus();
    return true;
}

void Form1::deleteForGood() {
    deleteShownFile(true, true);
}
