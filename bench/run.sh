#!/usr/bin/env bash
# Builds a benchmark in the release preset and runs it: bench/run.sh NAME [benchmark flags].
# A bench/NAME/report.sh, when present, turns the JSON results into the benchmark's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: bench/run.sh NAME}
shift
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target "bench_${name}"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/release/bin/bench_${name} --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json "$@"
if [[ -x bench/${name}/report.sh ]]; then
  bench/${name}/report.sh "$out"
fi
