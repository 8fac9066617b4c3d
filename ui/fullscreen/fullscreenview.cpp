// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fullscreen/fullscreenview.h"

#include "widgets/uifont.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace bb {

FullScreenView::FullScreenView(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FullScreenView"));
    setWindowTitle(QStringLiteral("Vollbild"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font = uiFont(UiFont::Plain);
    font.setPointSizeF(font.pointSizeF() * 2);
    setFont(font);
}

void FullScreenView::setPicture(const QImage& picture) {
    m_picture = picture;
    m_shown = QPixmap::fromImage(picture);
    update();
}

void FullScreenView::setMessage(const QString& text) {
    m_message = text;
    update();
}

QRect FullScreenView::pictureRect() const {
    if (m_shown.isNull())
        return {};
    const QSize own = m_shown.deviceIndependentSize().toSize();
    const QSize fitted = own.width() > width() || own.height() > height()
                             ? own.scaled(size(), Qt::KeepAspectRatio)
                             : own;
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_message.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        return;
    }
    if (m_shown.isNull())
        return;
    const QRect target = pictureRect();
    if (target.size() != m_shown.deviceIndependentSize().toSize())
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_shown);
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
    const KeyAction a =
        keyAction(event->key(), event->modifiers(), KeyFocus::FullScreen, event->isAutoRepeat());
    if (a == KeyAction::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit action(a);
}

void FullScreenView::wheelEvent(QWheelEvent* event) {
    const int notches = m_wheel.add(event->angleDelta().y());
    if (notches != 0)
        emit wheelTurned(notches);
    event->accept();
}

void FullScreenView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit action(KeyAction::Leave);
}

void FullScreenView::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace bb
