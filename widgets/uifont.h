// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QWidget;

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

// The captions of a window's design were measured in a narrower face than Liberation Sans, so a
// few are a pixel or four wider than their control. Such a control (label, button, check box,
// option button) takes the narrow face of the same size and weight, and keeps its designed size.
// For captions set once, when the window is built.
void narrowCutCaptions(QWidget* window);

// Whether the control's caption needs more room than the control has, in pixels.
bool captionIsCut(const QWidget* control);

} // namespace bb
