// SPDX-License-Identifier: GPL-3.0-or-later
// The classic controls on their own: the picture box's border and stretch, the bordered label's
// exact and shown texts, the wait cursor's nesting.
#include "widgets/borderedlabel.h"
#include "widgets/picturebox.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

#include <optional>

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void pictureBoxSize_data() {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("own size: the picture and 2 pixels a side")
            << false << QSize(160, 120) << QSize(164, 124);
        QTest::newRow("own size, one pixel") << false << QSize(1, 1) << QSize(5, 5);
        QTest::newRow("stretched: the box keeps its size")
            << true << QSize(160, 120) << QSize(225, 169);
    }
    void pictureBoxSize() {
        QFETCH(bool, stretch);
        QFETCH(QSize, picture);
        QFETCH(QSize, expected);
        bb::PictureBox box;
        box.resize(225, 169);
        box.setStretch(stretch);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        box.setPicture(image);
        QCOMPARE(box.size(), expected);
        QCOMPARE(box.picture().size(), picture);
    }

    void labelKeepsTheTextAndShowsItVisibly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("/fotos/Bild 1.jpg")
                               << QStringLiteral("/fotos/Bild 1.jpg");
        QTest::newRow("tab and line feed in a name")
            << QStringLiteral("/fotos/a\tb\nc.jpg") << QStringLiteral("/fotos/a␉b␊c.jpg");
        QTest::newRow("a byte that is no UTF-8")
            << (QStringLiteral("/fotos/M") + QChar(0xDC00 + 0xE4) + QStringLiteral("rz.jpg"))
            << QStringLiteral("/fotos/M\\xE4rz.jpg");
    }
    void labelKeepsTheTextAndShowsItVisibly() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        bb::BorderedLabel label;
        label.setText(text);
        QCOMPARE(label.text(), text);
        QCOMPARE(label.shownText(), shown);
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }

    void waitCursorsNest() {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            bb::WaitCursor outer;
            std::optional<bb::WaitCursor> inner(std::in_place);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            inner.reset();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
