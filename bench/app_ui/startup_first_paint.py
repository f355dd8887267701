#!/usr/bin/env python3
"""Times the viewer from process start to the first paint of its window.

Runs `korrin` (with KORRIN_STARTUP_TRACE=1, which makes the first paint write
one line to standard error) and a bare Qt window program that reports its
first paint the same way, alternately, several times each, on the display in
$DISPLAY (run it under `xvfb-run -a`), and prints the medians and their ratio.

  xvfb-run -a bench/app_ui/startup_first_paint.py BUILD_DIR [RUNS] [-- KORRIN_ARGS...]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_paint_seconds(command, env):
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        for line in proc.stderr:
            if "first paint" in line:
                return time.perf_counter() - start
        raise RuntimeError(f"{command[0]} ended without painting (exit {proc.wait()})")
    finally:
        proc.kill()
        proc.wait()


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    build = args[0]
    runs = int(args[1]) if len(args) > 1 else 15
    korrin = os.path.join(build, "app", "ui", "korrin")
    bare = os.path.join(build, "bench", "app_ui", "bench_bare_qt_window")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run -a", file=sys.stderr)
        return 2

    scratch = tempfile.mkdtemp(prefix="korrin-bench-")
    env = dict(os.environ)
    env.update({
        "KORRIN_STARTUP_TRACE": "1",
        "HOME": scratch,
        "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
        "XDG_DATA_HOME": os.path.join(scratch, "data"),
        "KORRIN_HOME": os.path.join(scratch, "korrin"),
    })
    # "/dde" is an argument the viewer ignores: no splash, no file.
    korrin_cmd = [korrin] + (extra or ["/dde"])
    try:
        # One run each to warm the file cache and write the file type entries.
        first_paint_seconds(korrin_cmd, env)
        first_paint_seconds([bare], env)
        ours, floor = [], []
        for _ in range(runs):
            ours.append(first_paint_seconds(korrin_cmd, env))
            floor.append(first_paint_seconds([bare], env))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    m_ours = statistics.median(ours) * 1000
    m_floor = statistics.median(floor) * 1000
    print(f"runs: {runs} each, alternating")
    print(f"korrin {' '.join(korrin_cmd[1:])}: median {m_ours:.1f} ms to first paint "
          f"(min {min(ours) * 1000:.1f}, max {max(ours) * 1000:.1f})")
    print(f"bare Qt window: median {m_floor:.1f} ms (min {min(floor) * 1000:.1f}, "
          f"max {max(floor) * 1000:.1f})")
    print(f"ratio korrin / bare Qt window: {m_ours / m_floor:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
