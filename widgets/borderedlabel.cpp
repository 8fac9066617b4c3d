#include "widgets/borderedlabel.h"

namespace bb {

BorderedLabel::BorderedLabel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void BorderedLabel::refreshNow() {
    repaint();
}

} // namespace bb
