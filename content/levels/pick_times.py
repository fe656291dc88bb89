#!/usr/bin/env python3
"""Picks the drafted levels' times (times.tsv) from balance runs made at several level times: each
run is a times file with the balance table measured on it. A level's draw depends only on its own
time, so each level may take the time of any run and its scores are what that run measured. In
each world the times are picked so that the casual player's lowest scores, which the goals
follow and which must rise, rise as steadily as they can: each step up counts up to RISE, each
step down counts against, and between equals the time nearer the current one wins.
    pick_times.py TIMES.tsv:BALANCE.tsv ...    rewrite times.tsv
    pick_times.py --scale F FROM.tsv           write times.tsv as FROM.tsv's times times F
                                               (rounded to 5 s, SHORTEST to LONGEST), to measure
"""
import math
import os
import sys

import generate

HERE = os.path.dirname(os.path.abspath(__file__))
RISE = 1.06
SHORTEST, LONGEST = 150, 600


def read_rows(path):
    rows = {}
    for line in open(path, encoding="utf-8"):
        values = line.rstrip("\n").split("\t")
        if values[0].isdigit():
            rows[(int(values[0]), int(values[1]))] = [int(v) for v in values]
    return rows


def write_times(times):
    with open(os.path.join(HERE, "times.tsv"), "w", encoding="utf-8") as out:
        for (world, n), seconds in sorted(times.items()):
            out.write("%d\t%d\t%d\n" % (world, n, seconds))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--scale":
        factor = float(sys.argv[2])
        write_times({key: min(max(int(round(row[2] * factor / 5.0)) * 5, SHORTEST), LONGEST)
                     for key, row in read_rows(sys.argv[3]).items()})
        return
    if len(sys.argv) < 2 or any(":" not in run for run in sys.argv[1:]):
        sys.exit(__doc__)
    current = generate.load_table("times.tsv")
    measured = {}  # (world, level) -> {seconds: casual lowest score}
    for run in sys.argv[1:]:
        times_path, balance_path = run.split(":", 1)
        times, balance = read_rows(times_path), read_rows(balance_path)
        for key, row in balance.items():
            if key in times and row[5] > 0:
                measured.setdefault(key, {})[times[key][2]] = row[5]
    picked = {}
    for world in (1, 2, 3):
        levels = [n for n in range(generate.HAND_WRITTEN.get(world, 0) + 1, generate.LEVELS + 1)
                  if (world, n) in measured]
        # Best (score, nearness, times) ending in each time of the level before.
        best = {None: (0.0, 0.0, [], None)}
        for n in levels:
            now = generate.level_time(world, n, current)
            following = {}
            for seconds, lowest in measured[(world, n)].items():
                nearness = -abs(math.log(seconds / now))
                options = []
                for score, near, chosen, last in best.values():
                    step = 0.0 if last is None else min(math.log(lowest / last), math.log(RISE))
                    options.append((score + step, near + nearness, chosen + [seconds], lowest))
                following[seconds] = max(options)
            best = following
        for n, seconds in zip(levels, max(best.values())[2]):
            picked[(world, n)] = seconds
    write_times(picked)


if __name__ == "__main__":
    main()
