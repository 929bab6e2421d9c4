#!/usr/bin/env bash
# Prints battle seconds simulated per wall second (median) for stage 2-6 with the basic bot.
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median" and b["run_name"] == "BM_SimStage26Basic":
        print(f"sim: stage 2-6, basic bot: {b['battlePerWallSecond']:.0f} battle seconds per wall second "
              f"({b['battleSeconds']:.1f} s battle in {b['real_time']:.1f} {b['time_unit']})")
PY
