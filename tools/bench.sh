#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark of a build; each prints its measured cases beside their baselines.
# A benchmark that fails is reported and the others still run; the exit status says whether all
# of them finished.
set -uo pipefail
build=${1:-build}
shift || true
failed=()
for b in "$build"/bench/bench_*; do
  # The build folder also holds the *_autogen folders of the same names.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  if ! QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.5 "$@"; then
    echo "!! $(basename "$b") failed" >&2
    failed+=("$(basename "$b")")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
