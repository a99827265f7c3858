#!/usr/bin/env bash
# make lint: clang-tidy (.clang-tidy) over the project's own sources, with the
# compile commands of a configured build folder. Any finding fails the run; a
# deliberate exception carries "NOLINT(check): reason" on its line.
#   lint.sh BUILD            every .cpp of src/, tests/ and bench/
#   lint.sh BUILD --changed [BASE]
#                            only the .cpp files changed since BASE (default main)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
jobs=${JOBS:-$(nproc)}
command -v clang-tidy >/dev/null || { echo "lint: clang-tidy not found (make deps)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "lint: no $build/compile_commands.json (make configure)" >&2; exit 1; }

if [ "${1:-}" = "--changed" ]; then
  base=${2:-main}
  mapfile -t files < <(git diff --name-only --diff-filter=d "$(git merge-base "$base" HEAD)" -- \
    'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
else
  mapfile -t files < <(find src tests bench -type f -name '*.cpp' | sort)
fi
[ ${#files[@]} -eq 0 ] && { echo "lint: no files"; exit 0; }
echo "lint: ${#files[@]} files"
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
