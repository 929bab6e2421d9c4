#!/usr/bin/env python3
"""Prints the balance goal's figures for each run of `ironhold-tool sim --campaign`: stages won, the
most battles a stage took, three stars on the first battle, the mean share of the wall left at the
first win scene by scene (and whether it falls), and the worst drop of a stage below the lowest of
the three after it.

    ironhold-tool sim --campaign --seed 1 > seed1.jsonl
    scripts/campaign-figures.py seed1.jsonl [seed2.jsonl ...] [--stages]

--stages also prints every stage's share (a lost stage counts 0)."""

import argparse
import json
import sys
from pathlib import Path


def read_run(path):
    """(seed, summary line, [(stage, share at the first win or None, battles, three stars first)])."""
    stages = {}
    summary = None
    seed = None
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip():
            continue
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            sys.exit(f"{path}:{number}: not a JSON line: {error}")
        if "stage" not in record:
            summary = record
            continue
        seed = record["seed"] if seed is None else seed
        entry = stages.setdefault(record["stage"], {"share": None, "battles": 0, "threeFirst": False})
        entry["battles"] = record["try"]
        if record["won"] and entry["share"] is None:
            entry["share"] = 100.0 * record["hp"] / record["maxHp"]
            entry["threeFirst"] = record["try"] == 1 and record["stars"] == 3
    if not stages:
        sys.exit(f"{path}: no battle lines; give the output of ironhold-tool sim --campaign")
    return seed, summary, [(name, e["share"], e["battles"], e["threeFirst"]) for name, e in stages.items()]


def worst_drop(shares):
    """(points, stage) of the stage furthest below the lowest of the (up to) three after it."""
    drops = [(min(s for _, s in shares[i + 1:i + 4]) - share, name)
             for i, (name, share) in enumerate(shares[:-1])]
    return max(drops) if drops else (0.0, "-")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("runs", nargs="+", help="output files of sim --campaign")
    parser.add_argument("--stages", action="store_true", help="print every stage's share too")
    args = parser.parse_args()
    for path in args.runs:
        seed, summary, stages = read_run(path)
        shares = [(name, share if share is not None else 0.0) for name, share, _, _ in stages]
        scenes = {}
        for name, share in shares:
            scenes.setdefault(name.split("-")[0], []).append(share)
        means = [sum(values) / len(values) for values in scenes.values()]
        falls = all(a > b for a, b in zip(means, means[1:]))
        won = sum(1 for _, share, _, _ in stages if share is not None)
        drop, at = worst_drop(shares)
        print(f"seed {seed}: won {won} of {len(stages)}, most battles {max(b for _, _, b, _ in stages)}, "
              f"three stars first {sum(1 for *_, t in stages if t)}")
        print("  wall by scene: " + " · ".join(f"{m:.1f}" for m in means)
              + ("  (falls)" if falls else "  (does NOT fall)"))
        print(f"  worst drop below the next three: {drop:.1f} points ({at})")
        if summary is None:
            print("  (no summary line: the run did not finish)")
        if args.stages:
            print("  " + " ".join(f"{name}:{share:.0f}" for name, share in shares))


if __name__ == "__main__":
    main()
