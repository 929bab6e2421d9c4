#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer, and the browser build, and runs
# every test. With --tsan, builds everything under ThreadSanitizer and runs every test there instead,
# but for two that are the ASan run's alone: the browser page's (it checks no native code) and the JVM
# bridge's (the JVM is not instrumented, and TSan reads its threads' own locking as races; the game's
# side of the host thread is the channel's, whose tests run under TSan). (The tsan test preset
# has Mesa's software renderer draw on the window's own thread: its helper threads are not
# instrumented and their locking reads as races.)
# Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
preset=asan
if [[ ${1:-} == --tsan ]]; then
  preset=tsan
  shift
fi
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [[ $preset == tsan ]]; then
  ctest --preset tsan -j "$(nproc)" -LE "web|jvm" "$@"
  exit
fi
# The browser build, with the package just built; the tests below load its page in Chromium.
cmake --preset web -DIRONHOLD_WEB_PACKAGE="$PWD/build/asan/package" >/dev/null
cmake --build --preset web
ctest --preset asan -j "$(nproc)" "$@"
