// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture formats linked into the program, registered as the program's main() does.
#include <QtPlugin>

Q_IMPORT_PLUGIN(WmfImagePlugin)
Q_IMPORT_PLUGIN(HeifImagePlugin)
Q_IMPORT_PLUGIN(RawImagePlugin)
