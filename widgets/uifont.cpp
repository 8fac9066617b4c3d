// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/uifont.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>

namespace bb {

QFont uiFont(UiFont kind) {
    QFont f;
    // Arial shares Liberation Sans' widths, so a system that has it lays out the same.
    if (kind == UiFont::HelpLine)
        f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                       QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    else
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(kind != UiFont::Plain);
    return f;
}

namespace {

// The room a caption takes in its control, in pixels; 0 for a control without one.
int captionRoom(const QWidget* w, const QString& text, int indicatorMetric, int spacingMetric) {
    const QStyle* style = w->style();
    const int textWidth = QFontMetrics(w->font()).horizontalAdvance(text);
    return style->pixelMetric(QStyle::PixelMetric(indicatorMetric), nullptr, w) +
           style->pixelMetric(QStyle::PixelMetric(spacingMetric), nullptr, w) + textWidth;
}

int neededWidth(const QWidget* w) {
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return c->text().isEmpty()
                   ? 0
                   : captionRoom(w, QString(c->text()).remove(QLatin1Char('&')),
                                 QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing);
    if (auto* r = qobject_cast<const QRadioButton*>(w))
        return r->text().isEmpty() ? 0
                                   : captionRoom(w, QString(r->text()).remove(QLatin1Char('&')),
                                                 QStyle::PM_ExclusiveIndicatorWidth,
                                                 QStyle::PM_RadioButtonLabelSpacing);
    if (auto* b = qobject_cast<const QPushButton*>(w))
        // A button's frame and margin take two pixels a side.
        return b->text().isEmpty() ? 0
                                   : QFontMetrics(b->font()).horizontalAdvance(
                                         QString(b->text()).remove(QLatin1Char('&'))) +
                                         4;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return 0;
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) + 2 * l->margin() +
               2 * l->frameWidth() + qMax(0, l->indent());
    }
    return 0;
}

} // namespace

bool captionIsCut(const QWidget* control) {
    return neededWidth(control) > control->width();
}

void narrowCutCaptions(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!captionIsCut(w))
            continue;
        QFont narrow = w->font();
        narrow.setFamilies(
            {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
        w->setFont(narrow);
    }
}

} // namespace bb
