#!/usr/bin/env python3
"""The pace of play from kliv-replay traces: how long free, idle, contact and sliding passes
last in virtual time, and how fast the time bar shrinks in each.

    kliv-replay --trace T.csv LEVEL [LOG]; python3 bench/pass_pace.py T.csv ...

A pass is idle when the redraw step found nothing to do (time left rose by the 0.09 it gives
back), a contact pass when the scan met a wall after a pass without one, a sliding pass when it
met one in two passes running; every other pass is free flight.
"""
import csv
import statistics
import sys

# What a pass takes off the time bar: 0.1, less the 0.09 an idle pass gives back.
BAR_LOSS = {"free": 0.1, "contact": 0.1, "sliding": 0.1, "idle": 0.01}


def classify(rows):
    out = []
    for prev, row in zip(rows, rows[1:]):
        rise = float(row["timeLeft"]) - float(prev["timeLeft"])
        ms = (int(row["time"]) - int(prev["time"])) / 1e6
        if rise > 0.05 or -0.05 < rise < -0.005:
            kind = "idle"
        elif row["contact"] != "0":
            kind = "sliding" if prev["contact"] != "0" else "contact"
        else:
            kind = "free"
        out.append((kind, ms))
    return out


def main(paths):
    print(f"{'trace':28} {'kind':8} {'passes':>6} {'median ms':>10} {'max ms':>8} {'bar px/s':>9}")
    for path in paths:
        with open(path, newline="") as f:
            rows = list(csv.DictReader(f))
        passes = classify(rows)
        for kind in ("free", "idle", "contact", "sliding"):
            ms = [m for k, m in passes if k == kind]
            if not ms:
                continue
            median = statistics.median(ms)
            print(f"{path.split('/')[-1]:28} {kind:8} {len(ms):6d} {median:10.3f} {max(ms):8.3f} "
                  f"{BAR_LOSS[kind] / (median / 1000):9.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
