#!/usr/bin/env python3
"""Draws what `ironhold-tool sim --campaign` printed: one PNG, stage on x, three panels sharing it:
hit points left at the first win, the stars and battles each stage took, and the gold the player had
after it. Several runs (seeds) are drawn over each other.

    ironhold-tool sim --campaign --seed 1 > seed1.jsonl
    scripts/plot-campaign.py seed1.jsonl [seed2.jsonl ...] -o docs/campaign.png

Needs gnuplot with its cairo terminals (the Debian package gnuplot-nox)."""

import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def stages_of(path):
    """Per stage, in campaign order: (name, hp left at the first win in percent or None, stars of the
    first win or 0, battles fought, gold after the stage's last battle)."""
    battles = []
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip():
            continue
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            sys.exit(f"{path}:{number}: not a JSON line: {error}")
        if "stage" in record:
            battles.append(record)
    if not battles:
        sys.exit(f"{path}: no battle lines; give the output of ironhold-tool sim --campaign")
    stages = {}
    for battle in battles:
        entry = stages.setdefault(battle["stage"], {"hp": None, "stars": 0, "tries": 0, "gold": 0})
        entry["tries"] = battle["try"]
        entry["gold"] = battle["goldAfter"]
        if battle["won"] and entry["hp"] is None:
            entry["hp"] = 100.0 * battle["hp"] / battle["maxHp"]
            entry["stars"] = battle["stars"]
    return battles[0]["seed"], list(stages.items())


def data_file(folder, seed, stages):
    path = Path(folder) / f"seed{seed}.dat"
    with path.open("w") as out:
        for index, (name, entry) in enumerate(stages, 1):
            hp = "NaN" if entry["hp"] is None else f"{entry['hp']:.1f}"
            out.write(f"{index} {name} {hp} {entry['stars']} {entry['tries']} {entry['gold']}\n")
    return path


def script(runs, output, names):
    scene_tics = ", ".join(f'"{name}" {index}' for index, name in enumerate(names, 1) if name.endswith("-1"))
    first = runs[0][1]
    lines = [
        "set terminal pngcairo size 1400,1000 font 'DejaVu Sans,11'",
        f"set output '{output}'",
        "set multiplot layout 3,1 title 'Campaign with the basic bot: one line per seed' font ',14'",
        f"set xrange [0.5:{len(names) + 0.5}]",
        f"set xtics ({scene_tics})",
        "set grid xtics ytics",
        "set key outside right top",
        "set lmargin 14",
        "set rmargin 16",
        "set ylabel \"hit points left\\nat the first win (%)\"",
        "set yrange [0:105]",
        "plot " + ", ".join(
            f"'{path}' using 1:3 with linespoints pt 7 ps 0.6 title 'seed {seed}'" for seed, path in runs),
        "set ylabel \"stars (points)\\nbattles (bars)\"",
        "set yrange [0:3.5]",
        "set ytics 1",
        f"plot '{first}' using 1:5 with boxes fill solid 0.25 lc rgb '#d08080' title 'battles, seed {runs[0][0]}', "
        + ", ".join(
            f"'{path}' using ($1+{(i - (len(runs) - 1) / 2) * 0.12:.2f}):4 with points pt 7 ps 0.9 title 'stars, seed {seed}'"
            for i, (seed, path) in enumerate(runs)),
        "set ylabel \"gold after\\nthe stage\"",
        "set autoscale y",
        "set ytics autofreq",
        "set format y '%.0s%c'",
        "set xlabel 'stage'",
        "plot " + ", ".join(f"'{path}' using 1:6 with lines lw 2 title 'seed {seed}'" for seed, path in runs),
        "unset multiplot",
    ]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("runs", nargs="+", help="output files of ironhold-tool sim --campaign")
    parser.add_argument("-o", "--output", required=True, help="the PNG to write")
    args = parser.parse_args()
    if not shutil.which("gnuplot"):
        sys.exit("gnuplot is not installed (Debian: apt-get install gnuplot-nox)")
    with tempfile.TemporaryDirectory() as folder:
        runs = []
        names = None
        for path in args.runs:
            seed, stages = stages_of(path)
            names = names or [name for name, _ in stages]
            runs.append((seed, data_file(folder, seed, stages)))
        plot = Path(folder) / "campaign.gp"
        plot.write_text(script(runs, Path(args.output).resolve(), names))
        result = subprocess.run(["gnuplot", str(plot)], capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"gnuplot failed:\n{result.stderr}")


if __name__ == "__main__":
    main()
