#!/usr/bin/env python3
"""Times the viewer from process start to the first paint of its window.

Runs `korrin` (with KORRIN_STARTUP_TRACE=1, which makes the first paint write
one line to standard error) and a bare Qt window program that reports its
first paint the same way, alternately, several times each, on the display in
$DISPLAY (run it under `xvfb-run -a`), and prints the medians and their ratio.
Without KORRIN_ARGS it also times the viewer started on the sample picture
until the picture is painted ("first image paint").

  xvfb-run -a bench/app_ui/startup_first_paint.py BUILD_DIR [RUNS] [-- KORRIN_ARGS...]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_paint_seconds(command, env, marker="korrin: first paint"):
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        for line in proc.stderr:
            if line.strip() == marker:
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
    sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "ui",
                          "samples", "sample.png")
    sample_cmd = None if extra else [korrin, sample]
    try:
        # One run each to warm the file cache and write the file type entries.
        first_paint_seconds(korrin_cmd, env)
        first_paint_seconds([bare], env)
        if sample_cmd:
            first_paint_seconds(sample_cmd, env, "korrin: first image paint")
        ours, floor, pictured = [], [], []
        for _ in range(runs):
            ours.append(first_paint_seconds(korrin_cmd, env))
            floor.append(first_paint_seconds([bare], env))
            if sample_cmd:
                pictured.append(
                    first_paint_seconds(sample_cmd, env, "korrin: first image paint"))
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
    if pictured:
        m_pic = statistics.median(pictured) * 1000
        print(f"korrin sample.png: median {m_pic:.1f} ms to the picture's first paint "
              f"(min {min(pictured) * 1000:.1f}, max {max(pictured) * 1000:.1f})")
        print(f"ratio korrin with the sample picture / bare Qt window: {m_pic / m_floor:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
