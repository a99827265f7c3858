#!/usr/bin/env bash
# make format / make format-check: the project's own C++ (src/, tests/, bench/)
# against .clang-format. "fix" rewrites the files in place; "check" changes
# nothing, names every file that differs and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
jobs=${JOBS:-$(nproc)}
command -v clang-format >/dev/null || { echo "format: clang-format not found (make deps)" >&2; exit 1; }
files() { find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z; }
case "$mode" in
  fix)
    files | xargs -0 -r -n 16 -P "$jobs" clang-format -i --style=file
    ;;
  check)
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    if ! files | xargs -0 -r -n 16 -P "$jobs" clang-format --dry-run --Werror --style=file 2>"$report"; then
      grep -o '^[^:]*\.\(cpp\|h\)' "$report" | sort -u | sed 's/^/format: differs from .clang-format: /' >&2
      echo "format: run 'make format' to fix" >&2
      exit 1
    fi
    ;;
  *) echo "usage: format.sh fix|check" >&2; exit 2 ;;
esac
