#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the viewer in its own folder, so that the listing file it writes lands there too.
# Without a display the program itself says so in one line.
set -u
cd "$(dirname "$1")" && exec "./$(basename "$1")"
