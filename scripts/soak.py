#!/usr/bin/env python3
"""Kills the headless game at random moments, over and over, on one save, and prints the
figures: runs, failed opens, integrity failures, counters backwards, confirmed writes lost
(answered "ok" at least --grace ms before the kill), worst loss window (age at the kill of
the oldest confirmed write that was missing afterwards; 0 when none was).

  scripts/soak.py [--runs 1000] [--game build/zoomtail] [--seed 1] [--grace 100]
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def integrity(path):
    try:
        db = sqlite3.connect(path)
        row = db.execute("PRAGMA integrity_check").fetchone()
        db.close()
        return row[0]
    except sqlite3.Error as e:
        return str(e)


class Game:
    def __init__(self, exe, data, seed, err):
        self.p = subprocess.Popen([exe, "--headless", "--data-dir", data, "--seed", str(seed)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err,
                                  text=True, bufsize=1)

    def ask(self, line):
        try:
            self.p.stdin.write(line + "\n")
            self.p.stdin.flush()
            return self.p.stdout.readline().rstrip("\n")
        except (BrokenPipeError, OSError):
            return ""

    def kill(self):
        self.p.send_signal(signal.SIGKILL)
        self.p.wait()


def number(text):
    return 0 if text == "absent" else int(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "zoomtail"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--grace", type=int, default=100, help="ms an answered write may still be in flight")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="zt-soak-")
    save = os.path.join(data, "save.db")
    err = open(os.path.join(data, "stderr.log"), "a")
    figures = dict(runs=0, failed_opens=0, integrity_failures=0, counters_backwards=0,
                   confirmed_writes=0, confirmed_lost=0)
    worst_window_ms = 0.0
    safe = dict(gold=0, level=0)
    confirmed = []  # (probe value, answered at) of the last run
    kill_at = None
    probe = 0
    started = time.monotonic()
    for run in range(args.runs):
        figures["runs"] += 1
        if run > 0 and integrity(save) != "ok":
            figures["integrity_failures"] += 1
        g = Game(args.game, data, run + 1, err)
        answers = [g.ask("get int GoldCoin"), g.ask("get int Level"), g.ask("get int Probe")]
        try:
            gold, level, seen = (number(a) for a in answers)
        except ValueError:
            figures["failed_opens"] += 1
            print(f"run {run}: the game did not start: {answers}; see {err.name}", file=sys.stderr)
            g.kill()
            continue
        if gold < safe["gold"] or level < safe["level"]:
            figures["counters_backwards"] += 1
        for value, at in confirmed:
            if value > seen and (kill_at - at) * 1000 >= args.grace:
                figures["confirmed_lost"] += 1
            if value > seen:
                worst_window_ms = max(worst_window_ms, (kill_at - at) * 1000)
        probe = max(probe, seen)
        confirmed = []
        deadline = time.monotonic() + rng.uniform(0.05, 0.6)
        last = (gold, level)
        while time.monotonic() < deadline:
            probe += 1
            if g.ask(f"set int Probe {probe}") != "ok":
                break
            confirmed.append((probe, time.monotonic()))
            figures["confirmed_writes"] += 1
            g.ask("tap 2")
            g.ask("advance 0.5")
            a, b = g.ask("get int GoldCoin"), g.ask("get int Level")
            if not a or not b:
                break
            last = (number(a), number(b))
            seen_at = time.monotonic()
        kill_at = time.monotonic()
        g.kill()
        # Counters seen more than the grace period before the kill must not go back.
        if confirmed and (kill_at - seen_at) * 1000 >= args.grace:
            safe["gold"], safe["level"] = max(safe["gold"], last[0]), max(safe["level"], last[1])
    figures["integrity_failures"] += integrity(save) != "ok"
    elapsed = time.monotonic() - started
    print(f"runs {figures['runs']}, failed opens {figures['failed_opens']}, "
          f"integrity failures {figures['integrity_failures']}, counters backwards {figures['counters_backwards']}, "
          f"confirmed writes {figures['confirmed_writes']}, confirmed writes lost {figures['confirmed_lost']}, "
          f"worst loss window {worst_window_ms:.0f} ms, {elapsed:.0f} s")
    bad = figures["failed_opens"] + figures["integrity_failures"] + figures["counters_backwards"] + figures["confirmed_lost"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
