#!/usr/bin/env bash
# Builds Ironhold (the game and its package, not the tests) and opens its window. Extra arguments go to
# the game (e.g. --stage 1-1, or --headless).
#   ./play.sh --web [--stage 1-1 ...]   builds the browser build and serves it on http://localhost:8000;
#                                       the game's options become the address's query.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
if [[ ${1:-} == --web ]]; then
  shift
  query=()
  while (($#)); do
    name=${1#--}
    if (($# > 1)) && [[ $2 != --* ]]; then
      query+=("$name=$2")
      shift 2
    else
      query+=("$name")
      shift
    fi
  done
  cmake --preset default >/dev/null
  cmake --build --preset default --target package
  cmake --preset web -DIRONHOLD_WEB_PACKAGE="$PWD/build/default/package" >/dev/null
  cmake --build --preset web
  address="http://localhost:8000/"
  if ((${#query[@]})); then
    address+="?$(IFS='&'; echo "${query[*]}")"
  fi
  echo "Ironhold in a browser: $address (Ctrl-C stops the server)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
fi
cmake --preset default >/dev/null
cmake --build --preset default --target ironhold package
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running the game headless"
  exec build/default/bin/ironhold --headless "$@"
fi
exec build/default/bin/ironhold "$@"
