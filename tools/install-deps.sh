#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and `make run` need; does nothing when all are there.
set -euo pipefail
pkgs=(cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev xvfb xauth dbus-daemon
      libxtst-dev                 # the window benchmarks click through XTest
      fonts-liberation fonts-dejavu-core  # metafile text: faces of the same widths
      pkg-config libexif-dev
      libxcb1-dev                 # the X screen's size before the toolkit starts
      libfontconfig-dev           # the font configuration, read ahead while the toolkit starts
      libheif-dev libraw-dev      # HEIF/AVIF and camera RAW, our own image plugins
      qt6-image-formats-plugins)  # TIFF and WebP through Qt's plugins
# fonts-liberation (above): the windows' captions are measured in Liberation Sans; qt6-wayland:
# the program on a Wayland desktop; desktop-file-utils, appstream, groff-base: the install check;
# dpkg-dev: the libraries the Debian package depends on (dpkg-shlibdeps).
pkgs+=(qt6-wayland desktop-file-utils appstream groff-base dpkg-dev)
# qt6-svg-dev: the scalable icon is written at build time; lintian: the install check's look at
# the Debian package as a distribution would take it.
pkgs+=(qt6-svg-dev lintian)
# The toolkit's own texts (text fields' context menu) in German, as the rest of the program.
pkgs+=(qt6-translations-l10n)
# make format-check
pkgs+=(clang-format git)
# The start-up benchmark's screen probe: the X server's root window through shared memory.
pkgs+=(libx11-dev libxext-dev)
[ "${1:-}" = "--fuzz" ] && pkgs+=(clang)
# exiftool: the listing and batch rename benchmarks' outside baseline;
# feh, qimgv: the start-up benchmark's outside baselines for a photo on screen; openbox: the
# window manager on the benchmark's own X server, so windows are mapped as on a desktop.
[ "${1:-}" = "--bench" ] && pkgs+=(libimage-exiftool-perl feh qimgv openbox)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
