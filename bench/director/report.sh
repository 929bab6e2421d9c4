#!/usr/bin/env bash
# Prints the median time of one director frame from Google Benchmark's JSON output.
set -euo pipefail
json=${1:?usage: report.sh RESULTS.json}
# Each aggregate is one object; keep the median's real time and unit.
awk '
  /"name":/            { name = $0 }
  /"aggregate_name":/  { agg = $0 }
  /"real_time":/       { gsub(/[^0-9.e+-]/, "", $2); time = $2 }
  /"time_unit":/       { gsub(/[",]/, "", $2); unit = $2
                         if (agg ~ /"median"/) {
                           sub(/.*"name": "/, "", name); sub(/_median".*/, "", name)
                           printf "median per frame (%s): %.1f %s\n", name, time, unit
                         }
                         agg = "" }
' "$json"
