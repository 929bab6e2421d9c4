#!/usr/bin/env bash
# Builds Ironhold (the game and its package, not the tests) and opens its window. Extra arguments go to
# the game (e.g. --stage 1-1, or --headless).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target ironhold package
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running the game headless"
  exec build/default/bin/ironhold --headless "$@"
fi
exec build/default/bin/ironhold "$@"
