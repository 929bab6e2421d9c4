#!/usr/bin/env bash
# Prints the median time of one route search on each board from a Google Benchmark JSON file.
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
medians = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medians[b["run_name"]] = (b["real_time"], b["time_unit"], b.get("cells", 0))
parts = []
for name, label in (("BM_FindPathOpenBoard", "open board"), ("BM_FindPathMaze", "maze")):
    if name in medians:
        t, unit, cells = medians[name]
        parts.append(f"{label} {t:.2f} {unit} ({int(cells)} cells)")
print("path: median findPath " + ", ".join(parts))
PY
