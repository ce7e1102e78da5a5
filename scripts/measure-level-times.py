#!/usr/bin/env python3
"""Measures every level with the autopilot and rewrites the level times and reward bands.

Each level's countdown becomes the autopilot's time for it times a margin that shrinks as
the levels rise (curbside computes it: app/autopilot/level_times.h), rounded to whole
seconds; its reward bands follow from the same figures. Where the levels come from the level
table (scripts/world/levels.py), the table's times are rewritten and the scenes regenerated;
otherwise the gameplay scenes' level records are rewritten in place.

Usage: scripts/measure-level-times.py [--curbside PATH] [--seed N] [--dry-run]
Levels the autopilot does not win keep their times and are listed; the exit status is then 1.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "scripts", "world", "levels.py")
GENERATOR = os.path.join(ROOT, "scripts", "world", "gen_scenes.py")
SCENES = {False: "GamePlay", True: "GamePlayNight"}
TABLE_LISTS = {False: ("DAY_CITY", "DAY_LOT"), True: ("NIGHT_CITY", "NIGHT_LOT")}


def measure(curbside, night, seed):
    with tempfile.TemporaryDirectory() as work:
        results = os.path.join(work, "results.json")
        command = [curbside, "--headless", "--autoplay", "--seed", str(seed), "--results", results]
        if night:
            command.append("--night")
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        sys.stdout.write(run.stdout)
        with open(results) as f:
            return json.load(f)


def minutes_seconds(total):
    return f"{total // 60}:{total % 60:02d}"


def rewrite_table(text, night, countdowns):
    """Sets time="m:ss" of each measured level in the table's two lists of this set."""
    level = 0
    for name in TABLE_LISTS[night]:
        match = re.search(r"^%s = \[\n(.*?)^\]" % name, text, re.S | re.M)
        if not match:
            raise SystemExit(f"{TABLE}: no list {name}")
        body = match.group(1)
        entries = [m.start() for m in re.finditer(r"^    dict\(", body, re.M)] + [len(body)]
        pieces = []
        for start, end in zip(entries, entries[1:]):
            level += 1
            entry = body[start:end]
            if level in countdowns:
                entry, count = re.subn(r'time="[0-9:]+"', f'time="{minutes_seconds(countdowns[level])}"', entry, 1)
                if count == 0:
                    entry = entry.replace("dict(", f'dict(time="{minutes_seconds(countdowns[level])}", ', 1)
            pieces.append(entry)
        text = text[: match.start(1)] + body[: entries[0]] + "".join(pieces) + text[match.end(1):]
    return text


def rewrite_scene(night, rows):
    path = os.path.join(ROOT, "assets", "scenes", SCENES[night] + ".json")
    with open(path) as f:
        scene = json.load(f)
    for obj in scene["objects"]:
        for component in obj.get("components", []):
            if component.get("type") != "KRT_GameController":
                continue
            for row in rows:
                entry = component["Levels"][row["level"] - 1]
                entry["Minutes"], entry["Seconds"] = divmod(row["measuredCountdown"], 60)
                entry["RewardLevels"] = [
                    {"MinTime": b["MinTime"], "MaxTime": b["MaxTime"],
                     "RewardInfo": [{"RewardType": "Coins", "RewardAmount": b["Coins"]}]}
                    for b in row["rewardBands"]]
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--curbside", default=os.path.join(ROOT, "build", "release", "curbside"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dry-run", action="store_true", help="measure and report, change nothing")
    args = parser.parse_args()
    failed = []
    table = open(TABLE).read() if os.path.exists(TABLE) else None
    for night in (False, True):
        rows = measure(args.curbside, night, args.seed)
        won = [r for r in rows if r["result"] == "won" and r["countdown"] > 0]
        failed += [f"{'night' if night else 'day'} {r['level']}: {r['result']}" for r in rows if r["result"] != "won"]
        for r in won:
            print(f"{'night' if night else 'day'} {r['level']}: {r['playSeconds']:.1f} s measured, "
                  f"countdown {r['countdown']} s -> {r['measuredCountdown']} s")
        if args.dry_run:
            continue
        if table is not None:
            table = rewrite_table(table, night, {r["level"]: r["measuredCountdown"] for r in won})
        else:
            rewrite_scene(night, won)
    if table is not None and not args.dry_run:
        with open(TABLE, "w") as f:
            f.write(table)
        subprocess.run([sys.executable, GENERATOR], check=True)
    if failed:
        print("not won, times kept: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
