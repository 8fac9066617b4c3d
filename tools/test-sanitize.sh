#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests with -fsanitize=address,undefined in their own folder and runs them. Any
# report of either sanitizer fails the test it happens in (-fno-sanitize-recover, halt_on_error).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-sanitize}
jobs=${2:-$(nproc)}
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

start=$(date +%s)
# -O1 keeps the stacks readable and the run close to the release build's speed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Sanitize -DBB_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g $san" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$san" \
  -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="$san" \
  -DCMAKE_MODULE_LINKER_FLAGS_SANITIZE="$san" >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs"
echo "test-sanitize: $(( $(date +%s) - start )) s"
