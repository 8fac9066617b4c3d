#!/usr/bin/env bash
# Starts the viewer; without a display it says so in one line instead of a Qt abort.
set -u
exe=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Bildbetrachter: keine grafische Anzeige (DISPLAY) vorhanden – bitte in einer Desktop-Sitzung starten." >&2
  exit 1
fi
exec "$exe"
