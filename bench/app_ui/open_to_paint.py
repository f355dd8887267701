#!/usr/bin/env python3
"""Times opening a 24-megapixel JPEG in the viewer until it is painted, beside
the bare decode of the same file by djpeg, and measures the peak memory of both.

Makes the JPEG (6000 x 4000) by scaling a photograph of the test corpus with
Pillow, unless one is given. Runs `korrin FILE` with KORRIN_STARTUP_TRACE=1,
whose trace lines mark the steps of the open ("open start", "image read",
"display bitmap made", "first image paint"), alternately with
`djpeg -outfile /dev/null FILE`, several times each, on the display in $DISPLAY
(run it under `xvfb-run -a`), and prints medians and ratios. Peak memory is
the maximum resident set that /usr/bin/time -v reports.

  xvfb-run -a /usr/bin/python3 bench/app_ui/open_to_paint.py BUILD_DIR [RUNS] [--image FILE]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

STEPS = ["open start", "image read", "display bitmap made", "first image paint"]
CORPUS_PHOTO = "jpeg/pillow-junk_jpeg_header.jpg"


def make_photo(path):
    from PIL import Image  # Pillow of /usr/bin/python3
    corpus = os.environ.get("KORRIN_TESTDATA") or os.path.join(
        os.path.dirname(__file__), "..", "..", "..", "shared", "testdata")
    source = Image.open(os.path.join(corpus, CORPUS_PHOTO)).convert("RGB")
    source.resize((6000, 4000), Image.LANCZOS).save(path, "JPEG", quality=90)


def korrin_steps(command, env):
    """Seconds from process start to each trace step."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    seen = {}
    try:
        for line in proc.stderr:
            for step in STEPS:
                if line.strip() == f"korrin: {step}" and step not in seen:
                    seen[step] = time.perf_counter() - start
            if "first image paint" in seen:
                return seen
        raise RuntimeError(f"korrin ended before painting the image (exit {proc.wait()})")
    finally:
        proc.kill()
        proc.wait()


def seconds(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def peak_rss_kib(command, env, until_line=None):
    """Maximum resident set of `command` by /usr/bin/time -v; a program that
    keeps running is ended once it wrote `until_line`."""
    proc = subprocess.Popen(["/usr/bin/time", "-v"] + command, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    report = []
    for line in proc.stderr:
        report.append(line)
        if until_line and line.strip() == until_line:
            # End the program itself; time then reports on it.
            with open(f"/proc/{proc.pid}/task/{proc.pid}/children") as children:
                for child in children.read().split():
                    os.kill(int(child), 15)
    proc.wait()
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", "".join(report))
    if not match:
        raise RuntimeError("no memory report from /usr/bin/time")
    return int(match.group(1))


def main():
    args = sys.argv[1:]
    image = None
    if "--image" in args:
        image = args[args.index("--image") + 1]
        del args[args.index("--image"):args.index("--image") + 2]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    build = args[0]
    runs = int(args[1]) if len(args) > 1 else 7
    korrin = os.path.join(build, "app", "ui", "korrin")
    sample = os.path.join(os.path.dirname(__file__), "..", "..", "app", "ui", "samples",
                          "sample.png")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run -a", file=sys.stderr)
        return 2
    if not shutil.which("djpeg"):
        print("djpeg (libjpeg-turbo-progs) is not installed", file=sys.stderr)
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
    try:
        if image is None:
            image = os.path.join(scratch, "photo-24mp.jpg")
            make_photo(image)
        djpeg = ["djpeg", "-outfile", os.devnull, image]
        # Warm the file cache and write the file type entries.
        korrin_steps([korrin, image], env)
        seconds(djpeg)
        ours, peer = [], []
        for _ in range(runs):
            ours.append(korrin_steps([korrin, image], env))
            peer.append(seconds(djpeg))
        ours_rss = peak_rss_kib([korrin, image], env, "korrin: first image paint")
        sample_rss = peak_rss_kib([korrin, sample], env, "korrin: first image paint")
        djpeg_rss = peak_rss_kib(djpeg, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    def med(step_from, step_to):
        return statistics.median(r[step_to] - r[step_from] for r in ours) * 1000

    open_to_paint = med("open start", "first image paint")
    decode = statistics.median(peer) * 1000
    print(f"image: {image} (6000 x 4000 unless given), runs: {runs} each, alternating")
    print(f"korrin open to paint: median {open_to_paint:.0f} ms")
    print(f"  read (decode into the image object): {med('open start', 'image read'):.0f} ms")
    print(f"  display bitmap: {med('image read', 'display bitmap made'):.0f} ms")
    print(f"  window shown and painted: "
          f"{med('display bitmap made', 'first image paint'):.0f} ms")
    print(f"djpeg decode to /dev/null: median {decode:.0f} ms")
    print(f"ratio open-to-paint / djpeg decode: {open_to_paint / decode:.2f}")
    print(f"ratio read / djpeg decode: {med('open start', 'image read') / decode:.2f}")
    print(f"peak memory: korrin with the photo {ours_rss / 1024:.0f} MiB, "
          f"korrin with the sample picture {sample_rss / 1024:.0f} MiB, "
          f"djpeg {djpeg_rss / 1024:.0f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
