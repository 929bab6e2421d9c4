#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer, and the browser build, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
# The browser build, with the package just built; the tests below load its page in Chromium.
cmake --preset web -DIRONHOLD_WEB_PACKAGE="$PWD/build/asan/package" >/dev/null
cmake --build --preset web
ctest --preset asan -j "$(nproc)" "$@"
