#include "widgets/uifont.h"

#include <QStringList>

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

} // namespace bb
