#!/usr/bin/env python3
"""Soak: many random headless runs of random levels of the game binary (the sanitized test build).

Each run picks a level from the scenes the binary lists (--list-scenes), a seed, a ramp height and
dismount times, plays until its run ends, and must: end by itself within the time limit, exit 0,
write statistics whose numbers are all finite, and leave no sanitizer report in its log.

  tools/soak.py --game build-test/stickman-hurtle --runs 1000 --jobs 2 --out out/soak

Prints a summary (also written to OUT/summary.json) and exits 1 if any run failed; the folders of
failed runs are kept in OUT, the others removed.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import shutil
import subprocess
import sys
import time

SANITIZER_MARKS = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")


def list_levels(game):
    out = subprocess.run([game, "--headless", "--list-scenes"], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit("soak: %s --list-scenes failed (%d): %s" % (game, out.returncode, out.stderr[-2000:]))
    scenes = []
    for line in out.stdout.splitlines():
        index, _, name = line.partition(" ")
        if index.isdigit() and int(index) >= 1:  # scene 0 is the menu; levels start at 1
            scenes.append((int(index), name))
    if not scenes:
        sys.exit("soak: the build has no level scenes")
    return scenes


def numbers(value, path="stats"):
    """Every number in a JSON value with where it is; None stands for a number JSON could not hold."""
    if isinstance(value, dict):
        for k, v in value.items():
            yield from numbers(v, path + "." + k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from numbers(v, "%s[%d]" % (path, i))
    elif value is None:
        yield path, None
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        yield path, value


def one_run(k, args, scenes):
    rng = random.Random(args.seed * 1000003 + k)
    scene, name = rng.choice(scenes)
    autoplay = "ramp=%.3f" % rng.random()
    if rng.random() < 0.75:
        press = rng.uniform(0.3, 6.0)
        autoplay += ",press=%.3f,release=%.3f" % (press, press + rng.uniform(0.0, 1.5))
    seed = rng.randrange(1, 2 ** 32)
    folder = os.path.join(args.out, "run-%05d" % k)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    stats_file = os.path.join(folder, "stats.json")
    command = [args.game, "--headless", "--scene", str(scene), "--seed", str(seed), "--autoplay", autoplay,
               "--max-seconds", str(args.max_seconds), "--data-dir", os.path.join(folder, "data"),
               "--stats-json", stats_file]
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    result = {"run": k, "scene": scene, "name": name, "seed": seed, "autoplay": autoplay, "failures": []}
    started = time.monotonic()
    with open(os.path.join(folder, "log.txt"), "wb") as log:
        try:
            code = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, env=env,
                                  timeout=args.timeout).returncode
        except subprocess.TimeoutExpired:
            code = None
    result["seconds"] = time.monotonic() - started
    with open(os.path.join(folder, "log.txt"), "r", errors="replace") as log:
        text = log.read()
    if code is None:
        result["failures"].append("did not end within %d s" % args.timeout)
    elif code != 0:
        result["failures"].append("exit code %d" % code)
    for mark in SANITIZER_MARKS:
        if mark in text:
            result["failures"].append("sanitizer report (%s)" % mark)
            break
    try:
        with open(stats_file) as f:
            stats = json.load(f)
        runs = stats.get("runs", [])
        if not runs:
            result["failures"].append("no run ended within %s s" % args.max_seconds)
        for where, v in numbers(stats):
            if v is None or not math.isfinite(v):
                result["failures"].append("%s is not a finite number" % where)
        if runs:
            result["stats"] = runs[0]
    except (OSError, ValueError) as e:
        result["failures"].append("statistics unreadable: %s" % e)
    result["command"] = " ".join(command)
    if not result["failures"] and not args.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return result


def summarize(results, wall):
    failed = [r for r in results if r["failures"]]
    summary = {"runs": len(results), "failed": len(failed), "wallSeconds": round(wall, 1),
               "meanRunSeconds": round(sum(r["seconds"] for r in results) / max(1, len(results)), 2),
               "longestRunSeconds": round(max((r["seconds"] for r in results), default=0), 2), "scenes": {}}
    for r in results:
        summary["scenes"][r["name"]] = summary["scenes"].get(r["name"], 0) + 1
    for field in ("airTime", "maxHeight", "maxDistance", "fracturesCount", "totalMoneyEarned"):
        values = [r["stats"][field] for r in results if "stats" in r and isinstance(r["stats"].get(field), (int, float))]
        if values:
            summary[field] = {"min": min(values), "mean": round(sum(values) / len(values), 3), "max": max(values)}
    summary["failures"] = [{"run": r["run"], "scene": r["name"], "why": r["failures"], "command": r["command"]}
                           for r in failed]
    return summary


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--out", default="out/soak")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-seconds", type=float, default=90)
    p.add_argument("--timeout", type=int, default=600)
    p.add_argument("--keep", action="store_true", help="keep the folders of passing runs too")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    scenes = list_levels(args.game)
    print("soak: %d runs over %d levels (%s), %d at a time" % (args.runs, len(scenes), ", ".join(n for _, n in scenes),
                                                              args.jobs), flush=True)
    started = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(one_run, k, args, scenes) for k in range(args.runs)]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            r = future.result()
            results.append(r)
            if r["failures"]:
                print("soak: run %d (%s, seed %d, %s) FAILED: %s" % (r["run"], r["name"], r["seed"], r["autoplay"],
                                                                   "; ".join(r["failures"])), flush=True)
            if done % 50 == 0 or done == args.runs:
                print("soak: %d/%d done, %d failed" % (done, args.runs, sum(1 for x in results if x["failures"])),
                      flush=True)
    results.sort(key=lambda r: r["run"])
    summary = summarize(results, time.monotonic() - started)
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(summary, f, indent=2)
    print(json.dumps({k: v for k, v in summary.items() if k != "failures"}, indent=2))
    return 1 if summary["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
