#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary folder as a package would (DESTDIR), compares the files
# with the expected list and runs the desktop's validators over them; builds the Debian package,
# checks its files, dependencies and version, and runs lintian over it as a distribution would.
set -euo pipefail
build=$1
prefix=$2     # the configured install prefix, e.g. /usr/local
sysconf=$3    # the configured full sysconfdir, e.g. /usr/local/etc
id=$4
root=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
doc="$prefix/share/doc/bildbetrachter"
expected=("$prefix/bin/bildbetrachter"
  "$prefix/lib/bildbetrachter/codecs/libbildbetrachter-photos.so"
  "$prefix/share/applications/$id.desktop"
  "$prefix/share/metainfo/$id.metainfo.xml"
  "$prefix/share/man/man1/bildbetrachter.1.gz"
  "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
  "$doc/copyright"
  "$doc/changelog.Debian.gz"
  "$prefix/share/lintian/overrides/bildbetrachter"
  "$sysconf/xdg/bildbetrachter/tolmara.ini")
for size in "${sizes[@]}"; do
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
# Pedantic notes fail the check too, except the one that is meant: the id's last part is the
# program's name in capitals, as the desktop's own programs spell theirs (org.gnome.Nautilus).
metainfo="$stage$prefix/share/metainfo/$id.metainfo.xml"
appstream=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$appstream"; exit 1; }
echo "$appstream"
notes=$(grep -E '^[EWIP]: ' <<<"$appstream" | grep -v "^P: $id:[0-9]*: cid-contains-uppercase-letter" || true)
[ -z "$notes" ] || { echo "appstreamcli has notes beyond the expected one:"; echo "$notes"; exit 1; }
# The software centre offers the program for the types the menu entry opens.
mimetypes=";$(sed -n 's/^MimeType=//p' "$stage$prefix/share/applications/$id.desktop")"
for t in $(grep -o '<mediatype>[^<]*' "$metainfo" | cut -d'>' -f2); do
  [[ "$mimetypes" == *";$t;"* ]] || { echo "the metainfo provides $t, the desktop entry does not open it"; exit 1; }
done
# groff's warnings go to stderr; any of them fails the check.
warnings=$(zcat "$stage$prefix/share/man/man1/bildbetrachter.1.gz" | groff -man -ww -z -K utf8 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
# The icons are the sizes their folders promise; the scalable one is drawn on the same grid.
for size in "${sizes[@]}"; do
  # A PNG's width and height stand at byte 16, big-endian.
  dims=$(od -An -j16 -N8 --endian=big -tu4 "$stage$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | xargs)
  [ "$dims" = "$size $size" ] || { echo "icon ${size}x${size} is $dims"; exit 1; }
done
grep -q 'viewBox="0 0 32 32"' "$stage$prefix/share/icons/hicolor/scalable/apps/$id.svg" ||
  { echo "the scalable icon has no 32 x 32 view box"; exit 1; }

version=$("$stage$prefix/bin/bildbetrachter" --version)
[[ "$version" == "Bildbetrachter "* ]] || { echo "--version gave: $version"; exit 1; }
version=${version#Bildbetrachter }
# The program's version is the newest release of the metainfo and of the changelog.
newest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$newest" = "$version" ] || { echo "metainfo's newest release is $newest, the program is $version"; exit 1; }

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
# Each line of the list names a package first, a version may follow.
while read -r p _; do
  [[ "$depends" =~ ,\ $p[\ ,] ]] || { echo "the package does not depend on $p:$depends"; exit 1; }
done < <(cat "$build/data/package-depends.txt"; printf '%s\n' libqt6widgets6 libheif1 libraw20)
conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)
[ "$conffiles" = "$sysconf/xdg/bildbetrachter/tolmara.ini" ] || { echo "conffiles: $conffiles"; exit 1; }
debversion=$(dpkg-deb -f "$deb" Version)
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$doc/changelog.Debian.gz" | zcat |
  dpkg-parsechangelog -l - -S Version)
[ "$debversion" = "$changelog" ] && [[ "$debversion" == "$version-"* ]] ||
  { echo "package $debversion, changelog $changelog, program $version"; exit 1; }

# lintian: no error and no warning, on the package as a distribution has it, under /usr. A build
# for another prefix is packaged once more under /usr for it; only the sample settings file stays
# in that prefix's sysconfdir (its path is fixed at configure time), so what lintian says about
# that one place is left out.
command -v lintian >/dev/null || "$root/tools/install-deps.sh" >/dev/null
lintdeb=$deb
aside='^$'
if [ "$prefix" != /usr ]; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
    -B "$stage/lint" >/dev/null 2>&1
  lintdeb=$(echo "$stage"/lint/*.deb)
  aside=" \[?${sysconf#/}/"
  echo "lintian: the package again under /usr; what it says of $sysconf/ is left out"
fi
report=$(lintian --pedantic --display-info "$lintdeb" 2>&1 |
  grep -v '^running with root privileges' | grep -Ev "$aside" || true)
echo "lintian:"
echo "${report:-(nothing)}"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "lintian reports errors or warnings"
  exit 1
fi
echo "install check passed: ${#expected[@]} files"
