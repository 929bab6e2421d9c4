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
two, one = median_ms("BM_BattleFrameOurs/threads:2/real_time"), median_ms("BM_BattleFrameOurs/threads:1/real_time")
sdl2 = median_ms("BM_BattleFrameSdl2/real_time")
differing = runs["BM_BattleFrameSdl2/real_time_median"].get("differing_pixels_percent", float("nan"))
print(f"render: ours {two:.2f} ms on 2 threads, {one:.2f} ms on 1; sdl2 {sdl2:.2f} ms; "
      f"ratio {two / sdl2:.2f} (1 thread {one / sdl2:.2f}); edge pixels differing from sdl2 {differing:.2f} %")
PY
