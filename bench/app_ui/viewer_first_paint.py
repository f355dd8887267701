#!/usr/bin/env python3
"""The whole picture on screen, fitted, and peak memory, of the viewer beside
feh, nsxiv and qimgv opening the same files: a 24-megapixel JPEG, a
12-megapixel PNG and a 48-megapixel TIFF.

Every viewer shows the picture fitted into its window (Korrin with Fit to
Window on, feh with --scale-down, nsxiv with -s d, qimgv as it starts) and is
timed the same way: bench_first_paint_probe starts it and grabs the X screen
every few milliseconds until both marker squares show, one at the picture's
top-left corner and one, of another colour, at its bottom-right: the whole
picture is on the screen. Korrin at its own size (1:1), which paints the top
rows of a large picture while the rest is read, is timed apart to its
top-left marker. Peak memory is the largest resident set of the viewer's
process until it has read the whole picture (the probe waits after the paint
until the peak stops growing). Runs alternate between the viewers; medians
(with min and max) are printed with the ratio of each viewer to the fastest
peer, and peak memory beside the decoded picture (3 bytes a pixel), both
whole and above the viewer's floor (its peak with a 256 x 256 picture).

  xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 \\
      bench/app_ui/viewer_first_paint.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

TOP_LEFT = (250, 20, 200)
BOTTOM_RIGHT = (10, 250, 250)
CORPUS_PHOTO = "jpeg/pillow-junk_jpeg_header.jpg"
FILES = [  # name, size, Pillow format
    ("photo-24mp.jpg", (6000, 4000), "JPEG"),
    ("photo-12mp.png", (4240, 2832), "PNG"),
    ("photo-48mp.tif", (8000, 6000), "TIFF"),
]
PEERS = ["feh", "nsxiv", "qimgv"]
# How long the peak must stay the same after the paint.
SETTLE_MS = "1000"


def make_picture(path, size, kind):
    from PIL import Image, ImageDraw  # Pillow of /usr/bin/python3
    corpus = os.environ.get("KORRIN_TESTDATA") or os.path.join(
        os.path.dirname(__file__), "..", "..", "..", "shared", "testdata")
    photo = Image.open(os.path.join(corpus, CORPUS_PHOTO)).convert("RGB")
    picture = photo.resize(size, Image.BILINEAR)
    # Large enough to be seen at any viewer's fitted scale.
    side = size[0] // 8
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, 0, side, side], fill=TOP_LEFT)
    draw.rectangle([size[0] - 1 - side, size[1] - 1 - side, size[0] - 1, size[1] - 1],
                   fill=BOTTOM_RIGHT)
    options = {"quality": 90} if kind == "JPEG" else {}
    picture.save(path, kind, **options)


def command(viewer, korrin, path):
    if viewer.startswith("korrin"):
        return [korrin, path]
    if viewer == "feh":
        return ["feh", "--scale-down", path]
    if viewer == "nsxiv":
        return ["nsxiv", "-s", "d", path]
    return ["qimgv", path]


def colours(markers):
    return ",".join("%02X%02X%02X" % m for m in markers)


def probe(probe_tool, cmd, env, markers):
    out = subprocess.run([probe_tool, colours(markers), "200", "30000", SETTLE_MS, "--"] + cmd,
                         env=env, capture_output=True, text=True)
    if out.returncode != 0:
        # Not every peer reads every file (a 48-megapixel TIFF, say).
        print(f"  {cmd[0]}: {(out.stderr.strip().splitlines() or ['failed'])[-1]}")
        return None
    ms, kib = out.stdout.split()
    return int(ms), int(kib)


def scratch_environment(scratch):
    """The environment of a viewer run whose settings, caches and store all
     live in `scratch`, so no run sees another's or the user's."""
    env = dict(os.environ)
    env.update({
        "HOME": scratch,
        "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
        "XDG_DATA_HOME": os.path.join(scratch, "data"),
        "XDG_CACHE_HOME": os.path.join(scratch, "cache"),
        "KORRIN_HOME": os.path.join(scratch, "korrin"),
    })
    return env


def spread(values):
    return f"{statistics.median(values):6.0f} ms ({min(values)}-{max(values)})"


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    korrin = os.path.join(build, "app", "ui", "korrin")
    probe_tool = os.path.join(build, "bench", "app_ui", "bench_first_paint_probe")
    fit_settings = os.path.join(build, "bench", "app_ui", "bench_fit_settings")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run", file=sys.stderr)
        return 2
    viewers = ["korrin"] + [p for p in PEERS if shutil.which(p)]
    missing = [p for p in PEERS if not shutil.which(p)]
    if missing:
        print(f"not installed (scripts/install-deps.sh --bench): {' '.join(missing)}")
    usable = len(os.sched_getaffinity(0))
    print(f"{usable} processors usable of {os.cpu_count()}; load average "
          f"{os.getloadavg()[0]:.1f} at the start")

    scratch = tempfile.mkdtemp(prefix="korrin-viewers-")
    env = scratch_environment(scratch)
    # Korrin at its own size keeps its settings apart from the fitted one's.
    actual = os.path.join(scratch, "actual")
    os.makedirs(actual)
    env_actual = scratch_environment(actual)
    envs = {"korrin 1:1": env_actual}
    try:
        subprocess.run([fit_settings], env=env, check=True)
        # What each program needs without a large picture: its floor.
        small = os.path.join(scratch, "small.d")
        os.makedirs(small)
        small_path = os.path.join(small, "small.png")
        make_picture(small_path, (256, 256), "PNG")
        floor = {}
        for viewer in viewers:
            peaks = []
            for _ in range(runs):
                result = probe(probe_tool, command(viewer, korrin, small_path), env,
                               [TOP_LEFT, BOTTOM_RIGHT])
                if result:
                    peaks.append(result[1] / 1024)
            if peaks:
                floor[viewer] = statistics.median(peaks)
        print("peak memory with a 256 x 256 picture (the floor), median: " +
              ", ".join(f"{v} {m:.1f} MiB" for v, m in floor.items()))
        for name, size, kind in FILES:
            # Each picture alone in its folder: nothing is read ahead.
            folder = os.path.join(scratch, name + ".d")
            os.makedirs(folder)
            path = os.path.join(folder, name)
            make_picture(path, size, kind)
            timed = viewers + ["korrin 1:1"]
            markers = {v: [TOP_LEFT] if v == "korrin 1:1" else [TOP_LEFT, BOTTOM_RIGHT]
                       for v in timed}

            def run(viewer):
                return probe(probe_tool, command(viewer, korrin, path), envs.get(viewer, env),
                             markers[viewer])

            # Warm the file cache and first-run files; a viewer that cannot
            # show the file sits this one out.
            shown = [v for v in timed if run(v)]
            times = {v: [] for v in shown}
            peaks = {v: [] for v in shown}
            for _ in range(runs):
                for viewer in shown:
                    result = run(viewer)
                    if result:
                        times[viewer].append(result[0])
                        peaks[viewer].append(result[1])
            shown = [v for v in shown if times[v]]
            decoded_mib = size[0] * size[1] * 3 / 2**20
            med = {v: statistics.median(times[v]) for v in shown}
            peers = [v for v in shown if v in PEERS]
            fastest = min(peers, key=lambda v: med[v]) if peers else None
            print(f"{name} ({size[0]} x {size[1]}, decoded {decoded_mib:.0f} MiB), "
                  f"{runs} runs each, alternating; load average {os.getloadavg()[0]:.1f}")
            for viewer in shown:
                peak = statistics.median(peaks[viewer]) / 1024
                what = "top-left corner" if viewer == "korrin 1:1" else "whole picture fitted"
                ratio = ""
                if fastest and viewer != "korrin 1:1":
                    ratios = [t / med[fastest] for t in times[viewer]]
                    ratio = (f", {med[viewer] / med[fastest]:.2f} x {fastest} "
                             f"({min(ratios):.2f}-{max(ratios):.2f})")
                above = ""
                base = floor.get(viewer.split()[0])
                if base is not None:
                    above = f", {(peak - base) / decoded_mib:.2f} x above its floor"
                print(f"  {viewer:10s} {what}: {spread(times[viewer])}{ratio}; "
                      f"peak memory {peak:5.1f} MiB = {peak / decoded_mib:.2f} x decoded{above}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
