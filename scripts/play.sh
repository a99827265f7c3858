#!/usr/bin/env bash
# Opens the game in a window at its launch scene (splash, then the menus);
# without a display, says so and lets the built-in driver play level 0
# headless, printing its summary.
set -euo pipefail
exe=${1:?path to the vantage executable}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make play: no display found; the autoplay driver plays level 0 headless instead"
  exec "$exe" --headless --autoplay --level 0 "$@"
fi
exec "$exe" "$@"
