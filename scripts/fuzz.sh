#!/usr/bin/env bash
# Runs one libFuzzer target for a while, gently (nice 19, bounded memory and input size), from its
# corpus in fuzz/corpus/<target>, then folds what the run found into that corpus: only inputs that
# reach new code are added (libFuzzer's -merge=1), so the corpus stays small.
# Usage: scripts/fuzz.sh TARGET SECONDS [WORKDIR]   (TARGET as in fuzz/<target>.cpp; JOBS sets the
# build's -j). Crashes, leaks and timeouts are left in WORKDIR/artifacts; the exit code is libFuzzer's.
set -euo pipefail
# Bash reads a script while running it: the body is one function, read whole before it starts, so the
# script may be edited or checked out again during an hour's run without the run doing anything else.
main() {
  cd "$(dirname "$0")/.."
  target=${1:?usage: scripts/fuzz.sh TARGET SECONDS [WORKDIR]}
  seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS [WORKDIR]}
  [[ -f fuzz/$target.cpp ]] || { echo "fuzz.sh: no fuzz target fuzz/$target.cpp" >&2; exit 2; }
  work=${3:-$(mktemp -d)}
  # The largest input worth trying: a little above the biggest real file of the kind.
  timeout=10
  case $target in
    # A few hundred bytes may declare the largest picture the engine takes (16 million pixels), which
    # this build decodes in seconds, more on a busy machine: only a far longer wait is a hang.
    image) max_len=65536 timeout=30 ;;
    plist | profile | layout) max_len=16384 ;;
    *) max_len=8192 ;;
  esac

  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${JOBS:-3}" --target "fuzz_$target"
  corpus=fuzz/corpus/$target
  mkdir -p "$corpus" "$work/corpus" "$work/artifacts"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len="$max_len" -timeout="$timeout"
           -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  [[ -f fuzz/$target.dict ]] && options+=(-dict="fuzz/$target.dict")
  # Undefined behaviour stops the run like a crash, with its input kept.
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1
  status=0
  start=$(date +%s)
  # New inputs go to the work folder; the kept corpus is only read until the merge.
  nice -n 19 "build/fuzz/bin/fuzz_$target" "${options[@]}" "$work/corpus" "$corpus" >"$work/log" 2>&1 || status=$?
  ran=$(($(date +%s) - start))
  grep -v -e "^#[0-9]" -e "^INFO" "$work/log" | tail -40
  # A run that stopped on a finding leaves the corpus as it was: the fix comes first. Only new edges
  # count, not how often an edge ran, which keeps the corpus small.
  if ((status == 0)); then
    nice -n 19 "build/fuzz/bin/fuzz_$target" -merge=1 -use_counters=0 -rss_limit_mb=2048 -max_len="$max_len" "$corpus" "$work/corpus" >"$work/merge.log" 2>&1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  echo "fuzz.sh: $target ran ${ran}s, ${executions:-?} executions, exit $status; corpus $corpus: $(ls "$corpus" | wc -l) files, $(du -sb "$corpus" | cut -f1) bytes"
  exit "$status"
}
main "$@"
exit
