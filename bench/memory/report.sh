#!/usr/bin/env bash
# Prints the peak resident memory of each measured process (medians, MiB) from the JSON results.
set -euo pipefail
python3 - "$1" <<'PY'
import json, sys
medians = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
battle = medians["BM_PeakMemoryBattle26/iterations:1"]
menu = medians["BM_PeakMemoryMenuWithAllSheets/iterations:1"]
print(f"memory: peak resident, battle 2-6 (basic bot) {battle['peak_MiB']:.1f} MiB; menu with the 15 loading "
      f"sheets decoded {menu['peak_MiB']:.1f} MiB, of which the pictures {menu['decoded_pictures_MiB']:.1f} MiB")
PY
