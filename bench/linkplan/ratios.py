#!/usr/bin/env python3
"""Runs linkplan_cycle_bench with its benchmarks interleaved and repeated,
and prints, for every node shape, the median time of the cycle and of its
two baselines, and the cycle's ratio to each: the plain safe writes (the
target) and the library's own file-system calls.

  python3 bench/linkplan/ratios.py BENCH [--repetitions N] [--node-dir DIR]
                                   [GOOGLE BENCHMARK ARG...]

BENCH is the linkplan_cycle_bench program; N is 5 unless told. DIR is where
the nodes are made (it becomes LINKPLAN_BENCH_DIR of the program): a tmpfs
such as /dev/shm, the default, where the text work weighs most, or a
directory on a disk, such as /var/tmp, where every flush costs what it costs
there."""
import json
import os
import re
import subprocess
import sys


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    bench, rest = argv[1], argv[2:]
    repetitions = "5"
    env = dict(os.environ)
    while rest[:1] in (["--repetitions"], ["--node-dir"]) and len(rest) >= 2:
        if rest[0] == "--repetitions":
            repetitions = rest[1]
        else:
            env["LINKPLAN_BENCH_DIR"] = rest[1]
        rest = rest[2:]
    out = subprocess.run(
        [bench, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true", *rest],
        check=True, stdout=subprocess.PIPE, text=True, env=env).stdout
    report = json.loads(out)
    context = report.get("context", {})
    print(f"nodes in {context.get('node_dir', '?')}"
          f" (tmpfs: {context.get('node_dir_tmpfs', '?')}), median of {repetitions}")
    medians = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        m = re.match(r"BM_(\w+)/interfaces:(\d+)/addresses:(\d+)", b["name"])
        if m:
            medians[(m[1], int(m[2]), int(m[3]))] = b["real_time"]
    shapes = sorted({(i, a) for (_, i, a) in medians})
    print(f"{'interfaces x addresses':>24} {'cycle us':>11} {'plain us':>11} {'calls us':>11}"
          f" {'cycle/plain':>12} {'target':>7} {'cycle/calls':>12}")
    for i, a in shapes:
        cycle = medians.get(("Cycle", i, a))
        plain = medians.get(("PlainSafeWrites", i, a))
        calls = medians.get(("FileCalls", i, a))
        if None in (cycle, plain, calls):
            continue
        # The node of the earlier figures, 1000 interfaces with 4 addresses,
        # is to beat the plain safe writes; every other shape to stay near.
        target = "1.0" if (i, a) == (1000, 4) else "1.3"
        print(f"{f'{i} x {a}':>24} {cycle:11.1f} {plain:11.1f} {calls:11.1f}"
              f" {cycle / plain:12.2f} {target:>7} {cycle / calls:12.2f}")


if __name__ == "__main__":
    main(sys.argv)
