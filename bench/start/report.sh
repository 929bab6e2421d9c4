#!/usr/bin/env bash
# Prints the median cold start to a usable main menu from the JSON results.
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median" and b["run_name"].startswith("BM_ColdStartToMainMenu"):
        print(f"start: launch to a usable main menu {b['real_time']:.1f} {b['time_unit']} headless "
              f"(the whole run {b['process_ms']:.1f} ms, peak {b['peak_MiB']:.1f} MiB)")
PY
