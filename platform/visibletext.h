// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace bb {

// A text as the user is shown it in message boxes, the file list and the path line, so that a
// name can hold nothing that hides, moves or breaks the text around it:
//   - C0 controls and DEL as their Unicode control pictures: NUL "␀", TAB "␉", LF "␊", DEL "␡";
//   - C1 controls and the bidirectional overrides and isolates (which could show "gpj.exe" as
//     "exe.jpg") as "\u" and four hex digits: "\u202E";
//   - a byte of a file name that was no valid UTF-8 as "\x" and two hex digits: "\xE4".
// Everything else stays as it is.
QString visibleText(const QString& text);

} // namespace bb
