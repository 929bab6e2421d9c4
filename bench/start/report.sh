#!/usr/bin/env bash
# Prints the median cold start from the JSON results.
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median" and b["run_name"].startswith("BM_ColdStartHeadless"):
        print(f"start: headless launch to its first frame {b['real_time']:.1f} {b['time_unit']} "
              f"(peak {b['peak_MiB']:.1f} MiB)")
PY
