#!/usr/bin/env bash
# Opens the game in a window; without a display, says so and plays headless.
set -euo pipefail
exe=${1:?path to the vantage executable}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make play: no display found; running the game headless instead"
  exec "$exe" --headless --frames 600 "$@"
fi
exec "$exe" "$@"
