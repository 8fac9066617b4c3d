// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/slideshow/form2.h"

#include "ui/viewerstate.h"
#include "widgets/uifont.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A white copy over a black one reads on any picture; the window frame colour behind is black.
const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

// The classic icon pointer: a small square within a square, hot spot in the middle.
QCursor iconCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(7, 7, 16, 16);
    p.drawRect(12, 12, 6, 6);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(8, 8, 14, 14);
    p.drawRect(13, 13, 4, 4);
    p.end();
    return QCursor(pm, 15, 15);
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QColor& colour,
              Qt::Alignment alignment, const QRect& geometry) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // a name like "<b>x.jpg" is shown as it is, not as markup
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignTop);
    l->setAutoFillBackground(false);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on the text is the window's
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace

SlidePicture::SlidePicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SlidePicture::setPicture(QImage&& picture) {
    m_shown = QPixmap::fromImage(std::move(picture));
    if (!m_stretch && !m_shown.isNull())
        resize(m_shown.deviceIndependentSize().toSize());
    update();
}

void SlidePicture::clearPicture() {
    m_shown = QPixmap();
    update();
}

void SlidePicture::setStretch(bool on) {
    m_stretch = on;
    update();
}

void SlidePicture::paintEvent(QPaintEvent*) {
    if (m_shown.isNull())
        return;
    QPainter p(this);
    if (m_stretch && m_shown.deviceIndependentSize() != QSizeF(size())) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_shown);
    } else {
        p.drawPixmap(0, 0, m_shown);
    }
}

Form2::Form2(bb::ViewerState& viewer, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_viewer(viewer) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Slideshow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(bb::uiFont(bb::UiFont::Plain));
    setCursor(iconCursor());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlack);
    setPalette(pal);
    setAutoFillBackground(true);
    setGeometry(0, 0, 460, 290);

    // Created bottom first: a later sibling is drawn over an earlier one.
    Bild = new SlidePicture(this);
    Bild->setObjectName(QStringLiteral("Bild"));
    Bild->setAccessibleName(QStringLiteral("Bild"));
    Bild->setGeometry(0, 0, 153, 129);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    textobenrechts = label(this, QStringLiteral("textobenrechts"), QStringLiteral("x"), kBlack,
                           right, QRect(201, 1, 257, 25));
    textobenlinks = label(this, QStringLiteral("textobenlinks"), QStringLiteral("P für Pause"),
                          kBlack, left, QRect(1, 1, 329, 17));
    textobenlinksw = label(this, QStringLiteral("textobenlinksw"), QStringLiteral("P für Pause"),
                           kWhite, left, QRect(0, 0, 329, 17));
    textobenrechtsw = label(this, QStringLiteral("textobenrechtsw"), QStringLiteral("x"), kWhite,
                            right, QRect(200, 0, 257, 25));
    Text = label(this, QStringLiteral("Text"), QStringLiteral("..."), kBlack, centre,
                 QRect(8, 272, 441, 17));
    textw = label(this, QStringLiteral("textw"), QStringLiteral("..."), kWhite, centre,
                  QRect(8, 272, 441, 17));
}

void Form2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Esc ends the show as a click does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Exactly the lower-case letter: "P" with shift or caps lock does nothing.
    if (event->text() == QLatin1String("p"))
        m_viewer.paused = m_viewer.paused ? 0 : -1;
}

void Form2::closeEvent(QCloseEvent* event) {
    m_closed = true;
    Bild->clearPicture();
    QWidget::closeEvent(event);
}
