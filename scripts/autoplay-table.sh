#!/usr/bin/env bash
# Lets the built-in driver play every level headless with each seed given and
# prints one table row per run: level, seed, outcome, kills, shots, hits,
# follow shots and the countdown's seconds left. Ends non-zero when a level
# is lost, has no follow shot or is won with less than 30 s left.
#   scripts/autoplay-table.sh [build folder] [seeds...]   (default: build 1 2 3)
set -euo pipefail
build=${1:-build}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
exe="$build/src/app/vantage"
[ -x "$exe" ] || { echo "no $exe: build first (make build)" >&2; exit 2; }
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for seed in "${seeds[@]}"; do
  for level in $(seq 0 40); do echo "$seed $level"; done
done | xargs -P "$jobs" -n 2 sh -c '
  "$0" --headless --autoplay --level "$3" --seed "$2" --data-dir "$1/data-$2-$3" 2>/dev/null |
    grep "^autoplay:" > "$1/run-$2-$3" || true' "$exe" "$work"

printf "%5s %4s %-8s %5s %5s %5s %6s %6s\n" level seed outcome kills shots hits follow left
status=0
for seed in "${seeds[@]}"; do
  for level in $(seq 0 40); do
    line=$(cat "$work/run-$seed-$level" 2>/dev/null || true)
    if [ -z "$line" ]; then
      printf "%5s %4s %-8s\n" "$level" "$seed" "no-line"
      status=1
      continue
    fi
    # autoplay: level L OUTCOME kills K shots S hits H follow F coins C game seconds G left T
    set -- $line
    outcome=$4 kills=$6 shots=$8 hits=${10} follow=${12} left=${19}
    printf "%5s %4s %-8s %5s %5s %5s %6s %6s\n" "$level" "$seed" "$outcome" "$kills" "$shots" "$hits" "$follow" "$left"
    if [ "$outcome" != success ] || [ "$follow" -lt 1 ] || awk -v l="$left" 'BEGIN { exit !(l < 30) }'; then
      status=1
    fi
  done
done
exit $status
