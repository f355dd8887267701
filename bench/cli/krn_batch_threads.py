#!/usr/bin/python3
"""Where the threads of a parallel krn batch spend their time.

Runs krn encrypt (JPEG to KRN) and krn decrypt (KRN to --format) once each with
-j N (default: the processor count) under `perf sched record`, on the same 200
photographs as krn_batch_bench.py, and prints for each kind of thread (the
calling thread, the batch workers, the flushing threads) how long it ran, slept
(waiting for the disk, a lock or work) and waited for a processor, as totals
and as a share of the run. The workers should be running nearly all the run:
what they sleep is what the batch leaves on the table.

Needs perf (linux-perf), Pillow and the rights perf sched needs (root, or
kernel.perf_event_paranoid <= 1).

  /usr/bin/python3 bench/cli/krn_batch_threads.py [--krn build/cli/krn] [-j 15]
      [--format bmp]
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import krn_batch_bench as batch  # noqa: E402

# time, processor, "name[tid/pid]" (the name may hold spaces), wait, delay, run
ROW = re.compile(r"^\s*(\d+\.\d+)\s+\[\d+\]\s+(.*?)\[(\d+)(?:/(\d+))?\]\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)")


def profile(command, env, data):
    subprocess.run(["perf", "sched", "record", "-q", "-o", data, "--"] + command, env=env,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rows = subprocess.run(["perf", "sched", "timehist", "-i", data], check=True,
                          capture_output=True, text=True).stdout.splitlines()
    threads = {}
    for row in rows:
        match = ROW.match(row)
        if not match:
            continue
        when, name, tid, pid, slept, delayed, ran = match.groups()
        entry = threads.setdefault(tid, {"pid": pid or tid, "name": name.strip(), "first": float(when),
                                         "last": 0.0, "slept": 0.0, "delayed": 0.0, "ran": 0.0})
        entry["last"] = float(when)
        entry["slept"] += float(slept)
        entry["delayed"] += float(delayed)
        entry["ran"] += float(ran)
    # The batch's process: the one whose threads are named "batch worker".
    pids = {t["pid"] for t in threads.values() if t["name"] == "batch worker"}
    if not pids:
        sys.exit("no batch worker threads were seen")
    mine = [t for t in threads.values() if t["pid"] in pids]
    span = (max(t["last"] for t in mine) - min(t["first"] for t in mine)) * 1000
    kinds = collections.OrderedDict()
    for t in sorted(mine, key=lambda t: t["first"]):
        kind = t["name"] if t["name"].startswith("batch") else "calling thread"
        kinds.setdefault(kind, []).append(t)
    return span, kinds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--krn", default=os.path.join(batch.TOP, "build", "cli", "krn"))
    parser.add_argument("--corpus", default=os.environ.get(
        "KORRIN_TESTDATA", os.path.join(batch.TOP, "..", "shared", "testdata")))
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--format", default="bmp", help="what decrypt writes")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="krn-threads-")
    try:
        photos = batch.fresh(os.path.join(work, "photos"))
        batch.make_photos(args.corpus, photos, args.count)
        jpegs = sorted(os.path.join(photos, n) for n in os.listdir(photos))
        with open(os.path.join(work, "pw"), "w") as f:
            f.write("benchmark password\n")
        env = dict(os.environ, KORRIN_HOME=batch.fresh(os.path.join(work, "home")))
        pw = ["--password-file", os.path.join(work, "pw"), "--quiet", "-j", str(args.jobs)]
        krn = batch.fresh(os.path.join(work, "krn"))
        back = batch.fresh(os.path.join(work, "back"))
        steps = [
            ("encrypt", lambda: [args.krn, "encrypt", "-o", krn] + pw + jpegs),
            ("decrypt to " + args.format, lambda: [args.krn, "decrypt", "-o", back, "--format",
                                                    args.format] + pw +
             sorted(os.path.join(krn, n) for n in os.listdir(krn))),
        ]
        print("%d photos, -j %d, load average (1 min) %.1f" %
              (args.count, args.jobs, os.getloadavg()[0]))
        for label, command in steps:
            span, kinds = profile(command(), env, os.path.join(work, "sched.data"))
            print("%s: %.0f ms from the first thread's start to the last one's end" % (label, span))
            for kind, threads in kinds.items():
                n = len(threads)
                ran = sum(t["ran"] for t in threads) / n
                slept = sum(t["slept"] for t in threads) / n
                delayed = sum(t["delayed"] for t in threads) / n
                print("  %-15s x%-3d each ran %6.1f ms (%3.0f%%), slept %6.1f ms, "
                      "waited for a processor %5.1f ms" %
                      (kind, n, ran, 100 * ran / span, slept, delayed))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
