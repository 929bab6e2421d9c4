#!/usr/bin/env bash
# Prints the summary line of the render benchmark from its JSON results (medians, in milliseconds).
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def median_ms(name):
    b = runs[name + "_median"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
ours, sdl2 = median_ms("BM_BattleFrameOurs"), median_ms("BM_BattleFrameSdl2")
print(f"render: ours {ours:.2f} ms, sdl2 {sdl2:.2f} ms, ratio {ours / sdl2:.2f}")
PY
