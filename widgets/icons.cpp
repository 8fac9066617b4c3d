// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace bb {

namespace {

template <typename Draw> QImage drawnImage(int size, Draw draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0); // every picture is drawn on a 32 x 32 grid
    draw(p);
    return image;
}

template <typename Draw> QPixmap drawn(int size, Draw draw) {
    return QPixmap::fromImage(drawnImage(size, draw));
}

void drawFolder(QPainter& p, bool open) {
    const QColor edge(150, 110, 20);
    p.setPen(QPen(edge, 2));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(3, 9, 26, 19));
    p.drawRect(QRectF(3, 6, 11, 4));
    if (open) {
        QPolygonF front;
        front << QPointF(7, 14) << QPointF(31, 14) << QPointF(27, 28) << QPointF(3, 28);
        p.setBrush(QColor(252, 226, 130));
        p.drawPolygon(front);
    }
}

void drawWasteBin(QPainter& p) {
    const QColor edge(70, 70, 70);
    p.setPen(QPen(edge, 2));
    p.setBrush(QColor(170, 170, 170));
    QPolygonF body;
    body << QPointF(8, 9) << QPointF(24, 9) << QPointF(22, 30) << QPointF(10, 30);
    p.drawPolygon(body);
    p.drawRect(QRectF(5, 5, 22, 4));
    p.drawRect(QRectF(13, 2, 6, 3));
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 13), QPointF(x, 26));
}

void drawLandscape(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(120, 180, 235));
    p.drawRect(QRectF(2, 5, 28, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(22, 12), 3, 3);
    QPolygonF hills;
    hills << QPointF(3, 26) << QPointF(3, 20) << QPointF(11, 14) << QPointF(18, 21)
          << QPointF(24, 17) << QPointF(29, 21) << QPointF(29, 26);
    p.setBrush(QColor(60, 140, 70));
    p.drawPolygon(hills);
}

} // namespace

QIcon folderIcon(bool open) {
    QIcon icon;
    icon.addPixmap(drawn(16, [open](QPainter& p) { drawFolder(p, open); }));
    return icon;
}

QIcon wasteBinIcon() {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(drawn(size, drawWasteBin));
    return icon;
}

QImage programIconImage(int size) {
    return drawnImage(size, drawLandscape);
}

void paintProgramIcon(QPainter& painter) {
    drawLandscape(painter);
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(drawn(size, drawLandscape));
    return icon;
}

} // namespace bb
