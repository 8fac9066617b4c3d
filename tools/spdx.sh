#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked source names its licence in its first line (after a script's #! line).
# Without arguments it lists the files that lack the line and fails; --fix adds it.
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
fix=0
[ "${1:-}" = --fix ] && fix=1
missing=0
while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp | *.h | *.c) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  grep -qF "$tag" <(head -n 2 "$f") && continue
  if [ "$fix" = 1 ]; then
    if head -n 1 "$f" | grep -q '^#!'; then
      sed -i "1a $line" "$f"
    else
      sed -i "1i $line" "$f"
    fi
  else
    echo "$f: no licence line ($line)" >&2
    missing=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.c' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
  'Makefile' '.ci/run')
exit "$missing"
