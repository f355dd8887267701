#!/usr/bin/python3
"""Colour reduction and resampling against the peers a user would reach for.

Makes a 12-megapixel picture from a real photo of the test corpus (scaled up
with Lanczos, with a light grain so it is not unnaturally smooth), then in the
same run times our reducer and resampler (process_bench, median of 5), ImageMagick's
`convert IN -dither FloydSteinberg -colors 256 OUT` (median of 5 runs; a plain
`convert IN OUT` is timed too, so its reading and writing can be set apart)
and Pillow's Image.quantize(256), and reports megapixels per second and each
result's mean squared error against the picture.

  bench/process/compare_peers.py BUILD_DIR [PHOTO]

Needs Pillow for this interpreter and ImageMagick; neither is needed by the tests.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

RUNS = 5
WIDTH, HEIGHT = 4000, 3000


def mse(a, b):
    """Mean squared error over all channels of two RGB images of one size."""
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    hist = diff.histogram()
    squared = sum(count * (i % 256) ** 2 for i, count in enumerate(hist))
    return squared / (a.width * a.height * 3)


def make_picture(photo, path):
    img = Image.open(photo).convert("RGB").resize((WIDTH, HEIGHT), Image.LANCZOS)
    grain = Image.merge("RGB", [Image.effect_noise((WIDTH, HEIGHT), 4) for _ in range(3)])
    img = ImageChops.add(img, grain, 1.0, -128)
    img.save(path)
    return img


def median_seconds(fn):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.environ.get("KORRIN_TESTDATA",
                            os.path.join(here, "..", "..", "..", "shared", "testdata"))
    photo = sys.argv[2] if len(sys.argv) > 2 else os.path.join(corpus, "jpeg", "pillow-iptc.jpg")
    convert = shutil.which("convert-im6.q16", path="/usr/bin") or "/usr/bin/convert"
    mp = WIDTH * HEIGHT / 1e6

    with tempfile.TemporaryDirectory(prefix="korrin-bench-") as tmp:
        src = os.path.join(tmp, "photo.ppm")
        picture = make_picture(photo, src)

        bench = os.path.join(build, "bench", "process", "process_bench")
        out = subprocess.run(
            [bench, "--benchmark_repetitions=%d" % RUNS, "--benchmark_report_aggregates_only=true",
             "--benchmark_format=json", "--benchmark_filter=ReduceColors|ResampleInto"],
            env=dict(os.environ, KORRIN_BENCH_IMAGE=src), check=True, capture_output=True,
            text=True).stdout
        ours = {b["run_name"]: b for b in json.loads(out)["benchmarks"]
                if b.get("aggregate_name") == "median"}
        reduce = ours["BM_ReduceColors256/real_time"]
        ours_s = reduce["real_time"] / 1e3  # milliseconds

        im_out = os.path.join(tmp, "im.ppm")
        im_s = median_seconds(lambda: subprocess.run(
            [convert, src, "-dither", "FloydSteinberg", "-colors", "256", im_out], check=True))
        io_s = median_seconds(lambda: subprocess.run(
            [convert, src, os.path.join(tmp, "copy.ppm")], check=True))
        im_mse = mse(picture, Image.open(im_out))

        quantized = None

        def pillow():
            nonlocal quantized
            quantized = picture.quantize(256)
        pil_s = median_seconds(pillow)
        pil_mse = mse(picture, quantized)

    print("picture: %s scaled to %dx%d (%.1f MP), grain sigma 4" % (os.path.basename(photo),
                                                                   WIDTH, HEIGHT, mp))
    print("\nReduce to 256 colours, median of %d" % RUNS)
    print("%-44s %9s %9s %8s %s" % ("", "seconds", "MP/s", "MSE", "ours is faster by"))
    rows = [("ours: ReduceColors", ours_s, reduce["mse"]),
            ("ImageMagick convert -dither FS -colors 256", im_s, im_mse),
            ("  (same, less a plain convert's I/O)", max(im_s - io_s, 1e-9), im_mse),
            ("Pillow Image.quantize(256)", pil_s, pil_mse)]
    for name, s, err in rows:
        print("%-44s %9.3f %9.1f %8.2f %.1fx" % (name, s, mp / s, err, s / ours_s))
    print("\nResampleInto, median of %d" % RUNS)
    for arg, what in (("0", "into a 200x200 box"), ("1", "to twice the size")):
        b = ours["BM_ResampleInto/%s/real_time" % arg]
        print("%-20s %-10s %8.2f ms  %8.1f source MP/s  %8.1f destination MP/s" % (
            what, b.get("label", ""), b["real_time"], b["src MP/s"],
            b["dst MP/s"]))


if __name__ == "__main__":
    main()
