// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/desktopkeys.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace bb {

// The full-screen view: a black, borderless window over one screen, the picture centred and
// fitted into it (never enlarged). Its keys, its wheel and a click are handed on to its owner as
// actions; closing it discards it.
class FullScreenView : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenView(QWidget* parent = nullptr);

    // The picture, with its device pixel ratio set; a null picture shows nothing.
    void setPicture(const QImage& picture);
    // A line shown in place of a picture that cannot be shown; "" for none.
    void setMessage(const QString& text);
    const QImage& picture() const { return m_picture; }
    QString message() const { return m_message; }
    // Where the picture is drawn, in the window's (logical) pixels.
    QRect pictureRect() const;

signals:
    // A key the view does not keep, as bb::keyAction gives it for the full-screen view.
    void action(bb::KeyAction action);
    // Whole wheel notches, positive towards the list's end.
    void wheelTurned(int notches);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage m_picture;
    QPixmap m_shown; // the picture as painted, converted once
    QString m_message;
    WheelNotches m_wheel;
};

} // namespace bb
