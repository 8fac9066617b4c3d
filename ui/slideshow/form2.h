// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace bb {
struct ViewerState;
}

// The slideshow's picture box: no border; stretch off gives it the picture's own size, stretch
// on scales the picture to the box. Its clicks are the window's.
class SlidePicture : public QWidget {
    Q_OBJECT
public:
    explicit SlidePicture(QWidget* parent = nullptr);

    void setPicture(QImage&& picture);
    void clearPicture();
    bool hasPicture() const { return !m_shown.isNull(); }
    QSize pictureSize() const { return m_shown.size(); } // device pixels
    // What the box shows, for tests and screenshots.
    QImage picture() const { return m_shown.toImage(); }

    void setStretch(bool on);
    bool stretch() const { return m_stretch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_shown; // only the converted picture is kept, so a show holds one copy per picture
    bool m_stretch = false;
};

// The full-screen slideshow window: black, borderless, not in the task bar. A click anywhere
// or Esc closes it; "p" flips the shared pause flag. Closing discards it: the owner creates a new
// one, hidden and with the design values, the next time it is touched.
class Form2 : public QWidget {
    Q_OBJECT
public:
    // `viewer` is the state the main window shares; it outlives this window.
    explicit Form2(bb::ViewerState& viewer, QWidget* parent = nullptr);

    // True once closed; the window is gone for its owner from then on.
    bool isClosed() const { return m_closed; }

    // Controls, named as the window's design names them; the order is the stacking order, from
    // the top.
    QLabel* textw = nullptr;
    QLabel* Text = nullptr;
    QLabel* textobenrechtsw = nullptr;
    QLabel* textobenlinksw = nullptr;
    QLabel* textobenlinks = nullptr;
    QLabel* textobenrechts = nullptr;
    SlidePicture* Bild = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bb::ViewerState& m_viewer;
    bool m_closed = false;
};
