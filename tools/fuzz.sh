#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for FUZZ_SECONDS (default 600). FUZZ_TARGETS picks some of them ("wmf probe").
# To add a target <t>: write fuzz/fuzz_<t>.cpp, add <t> to all_targets and define its three
# lists (empty ones too): sources_<t> (sources compiled with it), seeds_<t> (folders of seed
# inputs besides fuzz/corpus/<t>) and qt_<t> (pkg-config modules). New inputs go to
# fuzz-build/corpus/<t>, crashes to fuzz-build/artifacts/<t>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/fuzz-build}
seconds=${FUZZ_SECONDS:-600}
cxx=${FUZZ_CXX:-clang++}

all_targets=(wmf probe settings loader heif raw)

sources_wmf=(
  imaging/wmf/wmfplayer.cpp
  imaging/wmf/wmfplayback.cpp
  imaging/wmf/wmfbounds.cpp
  imaging/wmf/wmfobjects.cpp
  imaging/wmf/wmftext.cpp
  imaging/wmf/wmfbitmap.cpp
  imaging/wmf/wmfdib.cpp
)
seeds_wmf=(tests/data/wmf tests/data/wmf/regress)
qt_wmf=(Qt6Gui)

sources_probe=(core/headerprobe.cpp core/nameparts.cpp platform/numbertext.cpp platform/runtimeerror.cpp)
seeds_probe=()
qt_probe=(Qt6Core)

sources_settings=(core/settingsreader.cpp platform/files/paths.cpp
                  platform/numbertext.cpp
                  platform/runtimeerror.cpp)
seeds_settings=()
qt_settings=(Qt6Core)

# The loader with its decode limits, every format through QImageReader and the metafile plugin.
# Its moc output is made by the script (moc_<t> lists headers to run moc on).
sources_loader=(imaging/pictureloader.cpp imaging/decodecost.cpp platform/filereaders.cpp
                platform/files/namebytes.cpp platform/files/paths.cpp platform/files/listing.cpp
                platform/files/existence.cpp platform/files/fileinfo.cpp platform/files/filefacts.cpp
                platform/files/rename.cpp platform/files/reasons.cpp platform/runtimeerror.cpp
                "${sources_wmf[@]}" imaging/wmf/wmfimageplugin.cpp
                imaging/orientation.cpp imaging/photoformats.cpp
                imaging/heif/heifimageplugin.cpp imaging/raw/rawimageplugin.cpp)
seeds_loader=()
qt_loader=(Qt6Gui libheif libraw_r libexif)
moc_loader=(imaging/wmf/wmfimageplugin.h imaging/heif/heifimageplugin.h imaging/raw/rawimageplugin.h)
defines_loader=(-DQT_STATICPLUGIN)
# The issue's limits: a decode the header rule lets through must fit in 512 MB and 2 s.
options_loader=(-rss_limit_mb=512 -timeout=2)

# The photo plugins on libheif and LibRaw, seeded with the shared corpus of real photos
# (PHOTO_CORPUS: its folder, relative to the project's root or absolute).
sources_heif=(imaging/heif/heifimageplugin.cpp)
seeds_heif=("${PHOTO_CORPUS:-../shared/corpus/photos}")
qt_heif=(Qt6Gui libheif)
moc_heif=(imaging/heif/heifimageplugin.h)
defines_heif=(-DQT_STATICPLUGIN)
options_heif=(-rss_limit_mb=512 -timeout=2)

sources_raw=(imaging/raw/rawimageplugin.cpp imaging/orientation.cpp platform/filereaders.cpp
             platform/files/namebytes.cpp platform/files/paths.cpp platform/files/listing.cpp
             platform/files/existence.cpp platform/files/fileinfo.cpp platform/files/filefacts.cpp
             platform/files/rename.cpp platform/files/reasons.cpp platform/runtimeerror.cpp)
seeds_raw=("${PHOTO_CORPUS:-../shared/corpus/photos}")
qt_raw=(Qt6Gui libraw_r libexif)
moc_raw=(imaging/raw/rawimageplugin.h)
defines_raw=(-DQT_STATICPLUGIN)
options_raw=(-rss_limit_mb=512 -timeout=2)

read -r -a targets <<< "${FUZZ_TARGETS:-${all_targets[*]}}"
flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fPIC
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

build() {
  local t=$1
  local -n srcs="sources_$t"
  local -n qt="qt_$t"
  local extra=() defines=()
  mkdir -p "$out"
  echo "Building fuzz_$t"
  if declare -p "moc_$t" >/dev/null 2>&1; then
    local -n mocs="moc_$t"
    local moc
    moc="$(pkg-config --variable=libexecdir Qt6Core)/moc"
    for h in "${mocs[@]}"; do
      # shellcheck disable=SC2046
      "$moc" -I"$root" $(pkg-config --cflags-only-I "${qt[@]}") "$root/$h" -o "$out/moc_${t}_$(basename "$h" .h).cpp"
      extra+=("$out/moc_${t}_$(basename "$h" .h).cpp")
    done
  fi
  if declare -p "defines_$t" >/dev/null 2>&1; then
    local -n defs="defines_$t"
    defines=("${defs[@]}")
  fi
  # shellcheck disable=SC2046
  "$cxx" "${flags[@]}" "${defines[@]}" -I"$root" -I"$root/imaging/wmf" \
    $(pkg-config --cflags "${qt[@]}") \
    "$root/fuzz/fuzz_$t.cpp" "${srcs[@]/#/$root/}" "${extra[@]}" \
    $(pkg-config --libs "${qt[@]}") -o "$out/fuzz_$t"
}

# Font lookups keep fontconfig patterns, and the event dispatcher glib's sources, for the life of
# the process; dav1d (under libheif) drops 40 bytes on some broken AV1 streams. Not ours to free.
leak_suppressions() {
  printf 'leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdav1d.so\n' > "$out/lsan.supp"
}

run() {
  local t=$1
  local -n seeds="seeds_$t"
  local work="$out/corpus/$t" artifacts="$out/artifacts/$t/"
  mkdir -p "$work" "$artifacts" "$root/fuzz/corpus/$t"
  local dirs=("$work" "$root/fuzz/corpus/$t")
  for s in "${seeds[@]}"; do
    if [ -d "$root/$s" ]; then dirs+=("$root/$s"); elif [ -d "$s" ]; then dirs+=("$s"); fi
  done
  local options=(-timeout=20 -rss_limit_mb=2560)
  if declare -p "options_$t" >/dev/null 2>&1; then
    local -n opts="options_$t"
    options=("${opts[@]}")
  fi
  echo "Fuzzing $t for $seconds s"
  # A smaller quarantine of freed memory keeps AddressSanitizer's own share of the RSS limit low.
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} \
  LSAN_OPTIONS="suppressions=$out/lsan.supp:print_suppressions=0" QT_QPA_PLATFORM=offscreen \
    "$out/fuzz_$t" -max_total_time="$seconds" "${options[@]}" \
    -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dirs[@]}"
}

for t in "${targets[@]}"; do
  build "$t"
done
leak_suppressions
for t in "${targets[@]}"; do
  run "$t"
done
