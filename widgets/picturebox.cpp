// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/picturebox.h"

#include "platform/sizelimits.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace bb {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture) {
    m_picture = picture;
    // A picture made for device pixels (its ratio set) takes its size in pixels of the window.
    if (!m_stretch && !m_picture.isNull()) {
        const QSize own = m_picture.deviceIndependentSize().toSize();
        resize(clampedSize(qint64(own.width()) + 2 * kBorder, qint64(own.height()) + 2 * kBorder));
    }
    updateShown();
    update();
}

void PictureBox::clearPicture() {
    m_picture = QImage();
    m_shown = QPixmap();
    update();
}

void PictureBox::setStretch(bool on) {
    if (m_stretch == on)
        return;
    m_stretch = on;
    updateShown();
    update();
}

void PictureBox::updateShown() {
    if (m_picture.isNull()) {
        m_shown = QPixmap();
        return;
    }
    const QSize inner = size() - QSize(2 * kBorder, 2 * kBorder);
    if (m_stretch && inner.isValid() && !inner.isEmpty()) {
        // Scaled to the screen's device pixels, so a scaled desktop shows it as sharp as 100 %.
        const qreal dpr = devicePixelRatioF();
        const QSize device = inner * dpr;
        m_shown = QPixmap::fromImage(
            device == m_picture.size()
                ? m_picture
                : m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_shown.setDevicePixelRatio(dpr);
    } else {
        m_shown = QPixmap::fromImage(m_picture);
    }
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (m_stretch)
        updateShown();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // A window moved to a screen of another density: scaled anew for its device pixels.
    if (m_stretch && !m_shown.isNull() && m_shown.devicePixelRatio() != devicePixelRatioF())
        updateShown();
    QPainter p(this);
    if (!m_shown.isNull()) {
        // A picture at its own size on a scaled screen is enlarged by the screen's ratio: at 200 %
        // each pixel becomes four, at 125 % smoothly, so that its pixels do not come out one and
        // two device pixels wide by turns.
        const qreal enlarged = devicePixelRatioF() / m_shown.devicePixelRatio();
        if (enlarged != std::floor(enlarged))
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_stretch)
            p.drawPixmap(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder), m_shown);
        else
            p.drawPixmap(kBorder, kBorder, m_shown);
    }
    // The classic single border: a 2-pixel sunken edge.
    const QRect r = rect();
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(pal.color(QPalette::Midlight));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace bb
