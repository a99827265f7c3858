#!/usr/bin/env bash
# Runs every benchmark executable of a build folder and collects the headline
# figures (lines of the form "figure: NAME VALUE UNIT").
set -euo pipefail
build=${1:-build}
status=0
shopt -s nullglob
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" || status=1
done
exit $status
