#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for FUZZ_SECONDS (default 600). FUZZ_TARGETS picks some of them ("wmf probe"); by default
# every fuzz/fuzz_<t>.cpp there is.
# To add a target <t>: write fuzz/fuzz_<t>.cpp and define its lists here (empty ones too):
# sources_<t> (sources compiled with it), seeds_<t> (folders of seed inputs besides
# fuzz/corpus/<t>) and qt_<t> (pkg-config modules). New inputs go to fuzz-build/corpus/<t>,
# crashes to fuzz-build/artifacts/<t>/.
#
# --smoke (make fuzz-smoke, CI): every target for 60 s on its seed corpus alone, with
# -rss_limit_mb=512 -timeout=2, up to FUZZ_JOBS at a time (default: the cores); fails when any
# target finds anything (crash, leak, timeout, memory), after all have run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/fuzz-build}
seconds=${FUZZ_SECONDS:-600}
cxx=${FUZZ_CXX:-clang++}

smoke=0
if [ "${1:-}" = --smoke ]; then
  smoke=1
  seconds=60
fi
jobs=${FUZZ_JOBS:-$(nproc)}

# Every target fuzz/ holds, so one added there is run without being named here again.
all_targets=()
for f in "$root"/fuzz/fuzz_*.cpp; do
  t=${f##*/fuzz_}
  all_targets+=("${t%.cpp}")
done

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

sources_settings=(core/settingsreader.cpp platform/files/paths.cpp platform/files/namebytes.cpp
                  platform/numbertext.cpp
                  platform/runtimeerror.cpp)
seeds_settings=()
qt_settings=(Qt6Core)

# The loader with its decode limits, every format through QImageReader and the metafile plugin.
# Its moc output is made by the script (moc_<t> lists headers to run moc on).
sources_loader=(imaging/pictureloader.cpp imaging/decodecost.cpp platform/filereaders.cpp
                platform/files/namebytes.cpp platform/files/paths.cpp platform/files/listing.cpp
                platform/files/existence.cpp platform/files/fileinfo.cpp platform/files/filefacts.cpp
                platform/files/rename.cpp platform/files/trash.cpp platform/files/reasons.cpp
                platform/runtimeerror.cpp
                "${sources_wmf[@]}" imaging/wmf/wmfimageplugin.cpp
                imaging/orientation.cpp imaging/photoformats.cpp
                imaging/heif/heifimageplugin.cpp imaging/raw/rawimageplugin.cpp
                imaging/photoplugins.cpp imaging/photocodecsmodule.cpp)
seeds_loader=()
qt_loader=(Qt6Gui libheif libraw_r libexif)
moc_loader=(imaging/wmf/wmfimageplugin.h imaging/heif/heifimageplugin.h imaging/raw/rawimageplugin.h)
# The HEIF and RAW decoders linked in, not loaded as the program's module (photocodecs.h).
defines_loader=(-DQT_STATICPLUGIN -DBB_PHOTO_CODECS_LINKED)
# The issue's limits: a decode the header rule lets through must fit in 512 MB and 2 s.
options_loader=(-rss_limit_mb=512 -timeout=2)

# The photo plugins on libheif and LibRaw, seeded with the shared corpus of real photos
# (PHOTO_CORPUS: its folder, relative to the project's root or absolute).
# Both plugins come in one table of the decoders (imaging/photocodecsmodule.cpp), so each target
# links both.
sources_photos=(imaging/heif/heifimageplugin.cpp imaging/raw/rawimageplugin.cpp
                imaging/photoplugins.cpp imaging/photocodecsmodule.cpp
                imaging/orientation.cpp platform/filereaders.cpp
                platform/files/namebytes.cpp platform/files/paths.cpp platform/files/listing.cpp
                platform/files/existence.cpp platform/files/fileinfo.cpp platform/files/filefacts.cpp
                platform/files/rename.cpp platform/files/trash.cpp platform/files/reasons.cpp
                platform/runtimeerror.cpp)
sources_heif=("${sources_photos[@]}")
seeds_heif=("${PHOTO_CORPUS:-../shared/corpus/photos}")
qt_heif=(Qt6Gui libheif libraw_r libexif)
moc_heif=(imaging/heif/heifimageplugin.h)
defines_heif=(-DQT_STATICPLUGIN -DBB_PHOTO_CODECS_LINKED)
options_heif=(-rss_limit_mb=512 -timeout=2)

sources_raw=("${sources_photos[@]}")
seeds_raw=("${PHOTO_CORPUS:-../shared/corpus/photos}")
qt_raw=(Qt6Gui libheif libraw_r libexif)
moc_raw=(imaging/raw/rawimageplugin.h)
defines_raw=(-DQT_STATICPLUGIN -DBB_PHOTO_CODECS_LINKED)
options_raw=(-rss_limit_mb=512 -timeout=2)

read -r -a targets <<< "${FUZZ_TARGETS:-${all_targets[*]}}"
for t in "${targets[@]}"; do
  if ! declare -p "sources_$t" >/dev/null 2>&1 || ! declare -p "qt_$t" >/dev/null 2>&1 ||
     ! declare -p "seeds_$t" >/dev/null 2>&1; then
    echo "fuzz/fuzz_$t.cpp: sources_$t, seeds_$t and qt_$t are to be defined in tools/fuzz.sh" >&2
    exit 1
  fi
done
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
  if [ "$smoke" = 1 ]; then
    # New inputs go to a folder of their own that starts empty: the seeds stay as committed.
    work="$out/smoke/$t"
    rm -rf "$work"
  fi
  mkdir -p "$work" "$artifacts" "$root/fuzz/corpus/$t"
  local dirs=("$work" "$root/fuzz/corpus/$t")
  for s in "${seeds[@]}"; do
    if [ -d "$root/$s" ]; then dirs+=("$root/$s"); elif [ -d "$s" ]; then dirs+=("$s"); fi
  done
  local options=(-timeout=20 -rss_limit_mb=2560)
  if [ "$smoke" = 1 ]; then
    options=(-rss_limit_mb=512 -timeout=2)
  elif declare -p "options_$t" >/dev/null 2>&1; then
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

# Runs every target, up to `jobs` at once, each with its output in a log of its own; reports
# each one's end and fails when one did.
run_all() {
  local logs="$out/logs" failed=() t
  rm -rf "$logs"
  mkdir -p "$logs"
  for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    (
      set +e
      run "$t" > "$logs/$t.log" 2>&1
      echo $? > "$logs/$t.status"
    ) &
  done
  wait
  for t in "${targets[@]}"; do
    if [ "$(cat "$logs/$t.status")" = 0 ]; then
      echo "fuzz_$t: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$logs/$t.log" | tail -n 1)"
    else
      failed+=("$t")
      echo "fuzz_$t FOUND SOMETHING (artifacts in $out/artifacts/$t/):"
      grep -E 'ERROR|SUMMARY|Test unit written' "$logs/$t.log" | head -n 5
    fi
  done
  if [ "${#failed[@]}" -gt 0 ]; then
    echo "Findings in: ${failed[*]} (logs in $logs/)" >&2
    return 1
  fi
}

# The targets are built side by side, up to `jobs` at once: each is one long compiler run.
mkdir -p "$out"
build_pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  build "$t" &
  build_pids+=($!)
done
for pid in "${build_pids[@]}"; do
  wait "$pid" # a failed build ends the script here
done
leak_suppressions
if [ "$smoke" = 1 ]; then
  run_all
else
  for t in "${targets[@]}"; do
    run "$t"
  done
fi
