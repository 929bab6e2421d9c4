#!/usr/bin/env bash
# The long reliability runs, under AddressSanitizer + UndefinedBehaviorSanitizer:
#   scripts/soak.sh [N]   plays N soak battles (10000 by default) on up to 4 cores, then kills a process
#                         saving the profile 1000 times.
# SOAK_FROM sets the first battle's seed (1); SOAK_JOBS the processes (4 at most).
# Faulty battles' traces are kept in build/asan/soak/faults; a battle replays alone with
#   build/asan/bin/ironhold-soak 1 --from SEED
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
from=${SOAK_FROM:-1}
jobs=${SOAK_JOBS:-4}
cores=$(nproc)
((jobs > 4)) && jobs=4
((jobs > cores)) && jobs=$cores

cmake --preset asan >/dev/null
cmake --build --preset asan -j 3 --target ironhold-soak game_profile_tests

out=build/asan/soak
rm -rf "$out"
mkdir -p "$out"
per=$(((count + jobs - 1) / jobs))
pids=()
started=$(date +%s)
for ((j = 0; j < jobs; ++j)); do
  n=$((count - j * per))
  ((n > per)) && n=$per
  ((n <= 0)) && break
  nice build/asan/bin/ironhold-soak "$n" --from $((from + j * per)) --keep "$out/faults" \
    >"$out/part-$j.jsonl" 2>"$out/part-$j.log" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
wall=$(($(date +%s) - started))

# The parts' battle lines, summed; every faulty battle is listed.
python3 - "$out" "$wall" <<'PY'
import collections, glob, json, sys
out, wall = sys.argv[1], int(sys.argv[2])
battles, outcomes, faulty, restarts, joined = 0, collections.Counter(), [], 0, 0
for name in sorted(glob.glob(out + "/part-*.jsonl")):
    for line in open(name):
        record = json.loads(line)
        if "seed" not in record:
            continue
        battles += 1
        outcomes[record["outcome"]] += 1
        restarts += record["restarts"]
        joined += record["botJoined"]
        if record["faults"]:
            faulty.append(record)
print(json.dumps({"battles": battles, "outcomes": dict(outcomes), "restarts": restarts,
                  "botJoined": joined, "faulty": len(faulty), "wallS": wall}))
for record in faulty:
    print(json.dumps(record))
PY

# A process saving the profile, killed at random moments; the profile stays whole every time.
IRONHOLD_KILLED_SAVES=1000 nice build/asan/bin/game_profile_tests --gtest_filter='KilledSave*' || status=1
exit $status
