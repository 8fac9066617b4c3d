// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures a test makes itself.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>

// A picture of one colour, encoded in `format` ("BMP", "JPG", "ICO", ...).
inline QByteArray encodedImage(int w, int h, const char* format, QColor colour = Qt::darkGreen) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// Writes a BMP of one colour to `path`, failing the test when it cannot.
inline void writePicture(const QString& path, QSize size, QColor colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY2(img.save(path, "BMP"), qPrintable(path));
}

// A JPEG's start with one baseline frame header, enough for the probe.
inline QByteArray jpegHeader(int w, int h) {
    QByteArray b = QByteArray::fromHex("ffd8ffc0001108");
    b += char(h >> 8);
    b += char(h & 0xff);
    b += char(w >> 8);
    b += char(w & 0xff);
    b += QByteArray::fromHex("03012200021101031101ffd9");
    return b;
}
