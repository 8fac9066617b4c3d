// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout on every resize, and the lower left column.
#include "ui/mainwindow/form1.h"

#include "core/layout.h"
#include "core/windowplacement.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"
#include "widgets/picturebox.h"
#include "widgets/screen.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <utility>

int Form1::outerWidth() const {
    return bb::layoutOuterSize(frameGeometry().size(), size()).width();
}
int Form1::outerHeight() const {
    return bb::layoutOuterSize(frameGeometry().size(), size()).height();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Before the first showing the frame is not there yet, so start-up sized the inside to the
    // outer size. The window manager frames the window before it exposes it; then the frame is
    // known and the size is put right once.
    bb::whenFirstFramed(this, [this] {
        fitFrameToScreen();
        m_framed = true;
        if (m_listsDue)
            fillStartLists(*std::exchange(m_listsDue, std::nullopt));
    });
}

void Form1::fitFrameToScreen() {
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen || isMaximized() || isFullScreen())
        return;
    // A Wayland window can neither place itself nor learn where the desktop's panels are; the
    // window the design asks for fills the screen, and maximized the compositor fits it between
    // the panels.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QSize wanted = bb::designedWindowSize(bb::screenSizeTwips(), m_state.opentop);
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    // The design places the outer edge 4 pixels from the left and 23 from the top.
    const QRect designed(screen->geometry().topLeft() + QPoint(4, 23), frame.size());
    const bb::WindowPlacement p =
        bb::placeFramedWindow(designed, margins, wanted, screen->availableGeometry());
    if (p.clientSize != size())
        resize(p.clientSize);
    if (p.framePos != frame.topLeft())
        move(p.framePos);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    const QSize screen = bb::screenSizeTwips();
    m_viewer.bildbreite = screen.width();
    m_viewer.bildhoehe = screen.height();
    if (!Check1->isChecked())
        Image1->hide();

    const bb::MainLayout l =
        bb::mainLayout({outerWidth(), outerHeight(), m_state.opentop, Check1->isChecked()});
    if (!l.applied)
        return;
    Infos->resize(l.infosWidth, Infos->height());
    Infos->move(Infos->x(), l.infosTop);
    Pfad->resize(l.pfadWidth, Pfad->height());
    Pfad->move(Pfad->x(), l.pfadTop);
    Beenden->move(Beenden->x(), l.beendenTop);
    deleteButton->move(deleteButton->x(), l.deleteTop);
    Delconfirm->move(Delconfirm->x(), l.delconfirmTop);
    Info->move(Info->x(), l.infoTop);
    Open->resize(Open->width(), l.openHeight);
    m_state.anzeigehoehe = Open->height();
    Open->resize(l.openWidth, Open->height());
    m_state.anzeigebreite = Open->width();
    Image1->move(Image1->x(), l.image1Top);
    // The half pixel of an odd height goes up, as the classic twips rounding does.
    Dir1->resize(Dir1->width(), static_cast<int>(std::floor(l.dir1Height + 0.5)));
    File1->move(File1->x(), bb::fileListTop(Dir1->height()));

    m_picture->windowResized();
    SpalteAnordnen();
}

void Form1::SpalteAnordnen() {
    const bb::ColumnLayout c =
        bb::spalteAnordnen(outerHeight(), Check1->isChecked(), Dir1->height());
    Image1->setVisible(c.image1Visible);
    File1->resize(File1->width(), c.file1Height);
    Skaliert->move(Skaliert->x(), c.skaliertTop);
    Check1->move(Check1->x(), c.check1Top);
    Neuername->move(Neuername->x(), c.neuernameTop);
    Erweiterung->move(Erweiterung->x(), c.erweiterungTop);
    Datum->move(Datum->x(), c.datumTop);
    Aendern->move(Aendern->x(), c.aendernTop);
    Undo->move(Undo->x(), c.undoTop);
}
