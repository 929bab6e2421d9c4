#!/usr/bin/env bash
# Builds Ironhold and starts it. Extra arguments go to the game (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
# The desktop window comes later; until then the game runs headless on a fixed clock.
exec build/default/bin/ironhold --headless "$@"
