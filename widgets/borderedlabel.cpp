// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/borderedlabel.h"

#include "platform/visibletext.h"

namespace bb {

BorderedLabel::BorderedLabel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void BorderedLabel::setText(const QString& text) {
    m_text = text;
    QLabel::setText(visibleText(text));
}

void BorderedLabel::refreshNow() {
    repaint();
}

} // namespace bb
