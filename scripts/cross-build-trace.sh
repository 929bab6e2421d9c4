#!/usr/bin/env bash
# Fights the same battles with the game of several builds and compares what they leave: the trace, and
# pictures of the board at several moments (effect positions show only there). A seed must replay the
# same battle, frame by frame, whichever compiler, optimisation or sanitizer built it.
#
# Usage: scripts/cross-build-trace.sh [--builds PRESET,...] [--built] [STAGE...]
#   --builds  the presets to compare (default release,fuzz: GCC against clang)
#   --built   builds nothing: compares those of the presets that are built and up to date, and exits
#             with 77 (skipped) when fewer than two are
#   STAGE     default 1-1 2-3 2-6; JOBS sets the build's -j
set -euo pipefail
cd "$(dirname "$0")/.."
presets=(release fuzz)
built=false
stages=()
while (($#)); do
  case $1 in
  --builds) IFS=, read -r -a presets <<<"${2:?--builds wants a list of presets}"; shift 2 ;;
  --built) built=true; shift ;;
  -*) echo "cross-build-trace: unknown option $1" >&2; exit 2 ;;
  *) stages+=("$1"); shift ;;
  esac
done
[[ ${#stages[@]} -gt 0 ]] || stages=(1-1 2-3 2-6)
seeds=(1 7)
bots=(basic none)
moments=(20 30 45 60)
jobs=${JOBS:-$(nproc)}

# A build counts when its tool is newer than every source and build file: an older build of other
# sources would differ for no fault of the compiler.
up_to_date() {
  local tool=build/$1/bin/ironhold-tool
  [[ -x $tool ]] && [[ -z $(find Classes engine hosts tools cmake CMakeLists.txt CMakePresets.json -type f -newer "$tool" -print -quit) ]]
}

if $built; then
  present=()
  for preset in "${presets[@]}"; do
    if up_to_date "$preset"; then present+=("$preset"); else echo "cross-build-trace: no up-to-date $preset build; left out"; fi
  done
  presets=("${present[@]}")
  if ((${#presets[@]} < 2)); then
    echo "cross-build-trace: fewer than two builds to compare; skipped"
    exit 77
  fi
else
  scripts/deps.sh
  for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target ironhold-tool package
  done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Every build reads the same package, so only the compiled game differs.
package=build/${presets[0]}/package
status=0
for stage in "${stages[@]}"; do
  for seed in "${seeds[@]}"; do
    for bot in "${bots[@]}"; do
      for preset in "${presets[@]}"; do
        mkdir -p "$out/$preset"
        shots=()
        for t in "${moments[@]}"; do shots+=(--screenshot "$t:$out/$preset/$t.png"); done
        ASAN_OPTIONS=detect_leaks=0 build/$preset/bin/ironhold-tool sim "$stage" --seed "$seed" --bot "$bot" \
          --package "$package" --trace "$out/$preset/trace.jsonl" "${shots[@]}" >"$out/$preset/result" 2>"$out/$preset/log" ||
          { echo "cross-build-trace: the $preset build failed on $stage seed $seed:"; tail -5 "$out/$preset/log"; exit 1; }
        (cd "$out/$preset" && sha256sum trace.jsonl "${moments[@]/%/.png}") >"$out/$preset.sums"
      done
      run="$stage seed $seed bot $bot"
      first=${presets[0]}
      differs=()
      for preset in "${presets[@]:1}"; do
        cmp -s "$out/$first.sums" "$out/$preset.sums" || differs+=("$preset")
      done
      if ((${#differs[@]} == 0)); then
        echo "$run: the same in ${presets[*]} ($(wc -l <"$out/$first/trace.jsonl") events, ${#moments[@]} pictures, trace $(cut -c1-12 <<<"$(head -1 "$out/$first.sums")"))"
      else
        for preset in "${differs[@]}"; do
          echo "$run: $first and $preset differ in $(diff "$out/$first.sums" "$out/$preset.sums" | awk '/^>/ {printf "%s ", $3}')"
          diff "$out/$first/trace.jsonl" "$out/$preset/trace.jsonl" | head -4 || true
        done
        status=1
      fi
    done
  done
done
exit $status
