#!/usr/bin/env bash
# Fights the same battles with the game built by GCC (release preset) and by clang (fuzz preset) and
# compares what they leave: the trace, and pictures of the board at several moments (effect positions
# show only there). A seed must replay the same battle, frame by frame, whichever compiler built it.
# Usage: scripts/cross-build-trace.sh [STAGE...]   (default 1-1 2-3 2-6; JOBS sets the build's -j)
set -euo pipefail
cd "$(dirname "$0")/.."
stages=("$@")
[[ ${#stages[@]} -gt 0 ]] || stages=(1-1 2-3 2-6)
seeds=(1 7)
bots=(basic none)
moments=(20 30 45 60)
jobs=${JOBS:-$(nproc)}

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target ironhold-tool package
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target ironhold-tool

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Both builds read the same package, so only the compiled game differs.
package=build/release/package
status=0
for stage in "${stages[@]}"; do
  for seed in "${seeds[@]}"; do
    for bot in "${bots[@]}"; do
      for preset in release fuzz; do
        mkdir -p "$out/$preset"
        shots=()
        for t in "${moments[@]}"; do shots+=(--screenshot "$t:$out/$preset/$t.png"); done
        ASAN_OPTIONS=detect_leaks=0 build/$preset/bin/ironhold-tool sim "$stage" --seed "$seed" --bot "$bot" \
          --package "$package" --trace "$out/$preset/trace.jsonl" "${shots[@]}" >"$out/$preset/result" 2>"$out/$preset/log" ||
          { echo "cross-build-trace: the $preset build failed on $stage seed $seed:"; tail -5 "$out/$preset/log"; exit 1; }
      done
      run="$stage seed $seed bot $bot"
      differs=()
      for file in trace.jsonl "${moments[@]/%/.png}"; do
        cmp -s "$out/release/$file" "$out/fuzz/$file" || differs+=("$file")
      done
      if ((${#differs[@]} == 0)); then
        echo "$run: the same ($(wc -l <"$out/release/trace.jsonl") events, ${#moments[@]} pictures)"
      else
        echo "$run: GCC and clang differ in ${differs[*]}"
        diff "$out/release/trace.jsonl" "$out/fuzz/trace.jsonl" | head -4 || true
        status=1
      fi
    done
  done
done
exit $status
