#pragma once

#include <QFont>

namespace bb {

// The windows' fonts; every window takes them from here and from nowhere else.
enum class UiFont {
    Caption, // captions, buttons, lists: the window's font, bold
    Plain,   // the path and status lines: the same face and size, regular
    HelpLine // the help line beside the delete button, whose longest text fills its width
};

// The design's face is "MS Sans Serif" 8.25 pt, which Linux lacks; the captions are measured in
// Liberation Sans (Debian's fonts-liberation) at that size, and fit there. The help line's
// "Löscht die gewählte Datei" fits its 113 pixels only in Liberation Sans Narrow from the same
// package; longer texts wrap onto its second line.
QFont uiFont(UiFont kind);

} // namespace bb
