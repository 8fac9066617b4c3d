// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <optional>

// The size of the X display's screen in pixels, asked of the X server on a connection of its own
// before the toolkit has made its own; empty without an X display. The toolkit's primary screen
// may be smaller (one monitor of several): a guess to begin with.
std::optional<QSize> xScreenSize();
