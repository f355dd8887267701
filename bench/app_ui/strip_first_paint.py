#!/usr/bin/env python3
"""The first paint of the picture the viewer opens, with the thumbnail strip
on against off, in a folder of 500 pictures: the strip's work must not delay
it (the strip asks for nothing before the picture has painted, and its
workers wait while the document reads).

The opened picture is a 24-megapixel JPEG in the middle of the folder (by
name), the 499 others 2-megapixel JPEGs. bench_first_paint_probe starts the
viewer and grabs the X screen until the picture's marker square shows, as
viewer_first_paint.py does. Runs alternate between the strip off and on,
each with its own settings folder; medians, the ratio on / off and the
processor count are printed.

  xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 \\
      bench/app_ui/strip_first_paint.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

MARKER = (250, 20, 200)
CORPUS_PHOTO = "jpeg/pillow-junk_jpeg_header.jpg"
FOLDER_SIZE = 500
OPENED = FOLDER_SIZE // 2


def corpus_photo():
    from PIL import Image  # Pillow of /usr/bin/python3
    corpus = os.environ.get("KORRIN_TESTDATA") or os.path.join(
        os.path.dirname(__file__), "..", "..", "..", "shared", "testdata")
    return Image.open(os.path.join(corpus, CORPUS_PHOTO)).convert("RGB")


def make_folder(folder):
    from PIL import ImageDraw
    photo = corpus_photo()
    others = os.path.join(folder, "img%03d.jpg" % 1)
    photo.resize((1600, 1200)).save(others, "JPEG", quality=90)
    for i in range(2, FOLDER_SIZE + 1):
        if i != OPENED:
            shutil.copyfile(others, os.path.join(folder, "img%03d.jpg" % i))
    size = (6000, 4000)
    picture = photo.resize(size)
    side = size[0] // 8
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, 0, side, side], fill=MARKER)
    cx, cy = size[0] // 2, size[1] // 2
    draw.rectangle([cx - side // 2, cy - side // 2, cx + side // 2, cy + side // 2], fill=MARKER)
    opened = os.path.join(folder, "img%03d.jpg" % OPENED)
    picture.save(opened, "JPEG", quality=90)
    return opened


def environment(scratch, name):
    env = dict(os.environ)
    home = os.path.join(scratch, name)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "KORRIN_HOME": os.path.join(home, "korrin"),
    })
    return env


def probe(probe_tool, korrin, path, env):
    colour = "%02X%02X%02X" % MARKER
    out = subprocess.run([probe_tool, colour, "200", "30000", "--", korrin, path], env=env,
                         capture_output=True, text=True)
    if out.returncode != 0:
        print("  " + (out.stderr.strip().splitlines() or ["probe failed"])[-1])
        return None
    return int(out.stdout.split()[0])


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    korrin = os.path.join(build, "app", "ui", "korrin")
    probe_tool = os.path.join(build, "bench", "app_ui", "bench_first_paint_probe")
    setting = os.path.join(build, "bench", "app_ui", "bench_strip_setting")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run", file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix="korrin-strip-")
    try:
        folder = os.path.join(scratch, "pictures")
        os.makedirs(folder)
        opened = make_folder(folder)
        envs = {}
        for name in ("off", "on"):
            envs[name] = environment(scratch, name)
            subprocess.run([setting, name], env=envs[name], check=True)
        # Warm the file cache and each settings folder's first run.
        for name in envs:
            probe(probe_tool, korrin, opened, envs[name])
        times = {name: [] for name in envs}
        for _ in range(runs):
            for name in envs:
                ms = probe(probe_tool, korrin, opened, envs[name])
                if ms is not None:
                    times[name].append(ms)
        if not times["off"] or not times["on"]:
            print("no first paint seen", file=sys.stderr)
            return 1
        med = {name: statistics.median(t) for name, t in times.items()}
        print(f"first paint of a 6000 x 4000 JPEG opened in a folder of {FOLDER_SIZE} pictures, "
              f"{len(times['off'])} runs each, {os.cpu_count()} processors "
              f"({len(os.sched_getaffinity(0))} usable), load {os.getloadavg()[0]:.1f}:")
        for name in ("off", "on"):
            print(f"  strip {name:3}: median {med[name]:.0f} ms "
                  f"(min {min(times[name])}, max {max(times[name])})")
        print(f"  ratio on / off: {med['on'] / med['off']:.2f}")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
