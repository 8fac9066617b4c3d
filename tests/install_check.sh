#!/usr/bin/env bash
# Installs the build into a temporary folder as a package would (DESTDIR), compares the files
# with the expected list and runs the desktop's validators over them; builds the Debian package
# and checks its files and dependencies.
set -euo pipefail
build=$1
prefix=$2     # the configured install prefix, e.g. /usr/local
sysconf=$3    # the configured full sysconfdir, e.g. /usr/local/etc
id=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null

expected=("$prefix/bin/bildbetrachter"
  "$prefix/share/applications/$id.desktop"
  "$prefix/share/metainfo/$id.metainfo.xml"
  "$prefix/share/man/man1/bildbetrachter.1"
  "$sysconf/xdg/bildbetrachter/tolmara.ini")
for size in 16 22 24 32 48 64 128 256; do
  expected+=("$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
actual=$(cd "$stage" && find . -type f | sed 's/^\.//' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "installed files differ from the expected list:"
  diff <(echo "$wanted") <(echo "$actual") || true
  exit 1
fi

desktop-file-validate "$stage$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$stage$prefix/share/metainfo/$id.metainfo.xml"
# groff's warnings go to stderr; any of them fails the check.
warnings=$(groff -man -ww -z -K utf8 "$stage$prefix/share/man/man1/bildbetrachter.1" 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
# The icons are the sizes their folders promise.
for size in 16 22 24 32 48 64 128 256; do
  # A PNG's width and height stand at byte 16, big-endian.
  dims=$(od -An -j16 -N8 --endian=big -tu4 "$stage$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | xargs)
  [ "$dims" = "$size $size" ] || { echo "icon ${size}x${size} is $dims"; exit 1; }
done
# The Debian package holds the same files and names what the program needs beside its libraries.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/package" >/dev/null
deb=$(echo "$stage"/package/*.deb)
packaged=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's/^\.//' | sort)
if [ "$packaged" != "$wanted" ]; then
  echo "packaged files differ from the expected list:"
  diff <(echo "$wanted") <(echo "$packaged") || true
  exit 1
fi
depends=", $(dpkg-deb -f "$deb" Depends),"
for p in fonts-liberation qt6-wayland qt6-translations-l10n libqt6widgets6; do
  [[ "$depends" =~ ,\ $p[\ ,] ]] || { echo "the package does not depend on $p:$depends"; exit 1; }
done
conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)
[ "$conffiles" = "$sysconf/xdg/bildbetrachter/tolmara.ini" ] || { echo "conffiles: $conffiles"; exit 1; }
version=$("$stage$prefix/bin/bildbetrachter" --version)
[[ "$version" == "Bildbetrachter "* ]] || { echo "--version gave: $version"; exit 1; }
echo "install check passed: ${#expected[@]} files"
