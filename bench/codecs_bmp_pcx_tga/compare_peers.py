#!/usr/bin/python3
"""BMP, PCX and TGA speed beside ImageMagick and Pillow, in one run.

Runs bench_codecs_bmp_pcx_tga (which writes the 12-megapixel sample files with
our writers and times our readers and writers), then times Pillow and
ImageMagick's `convert` decoding and encoding the same files, and prints
megapixels per second as medians of five runs with the ratio ours / peer.

  /usr/bin/python3 bench/codecs_bmp_pcx_tga/compare_peers.py [BENCH_BINARY]

Pillow must be importable (Debian's python3-pil for /usr/bin/python3). Its
decoding includes the conversion of palette images to red, green, blue, which
our readers do.
ImageMagick is timed as a program: its start-up is measured on a 1 x 1 image
and taken off decoding times, and encoding is timed as reading our PPM copy
of the picture and writing the format, minus reading the PPM alone.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

REPEATS = 5
MEGAPIXELS = 4000 * 3000 / 1e6
FORMATS = {"bmp": "BMP", "pcx": "PCX", "tga": "TGA"}
# Options that make ImageMagick write what our writers write: uncompressed
# BMP and TGA (PCX is always run-length encoded).
IM_OPTIONS = {"bmp": ["-compress", "None"], "pcx": [], "tga": ["-compress", "None"]}


def median_seconds(action):
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ours(binary, samples):
    env = dict(os.environ, KORRIN_BENCH_SAMPLES=samples)
    out = subprocess.run(
        [binary, "--benchmark_repetitions=%d" % REPEATS, "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, env=env, stdout=subprocess.PIPE).stdout
    rates = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        # BM_Read/bmp24/real_time -> ("read", "bmp24")
        kind, case = b["run_name"].split("/")[:2]
        op = {"BM_Read": "read", "BM_Write24": "write", "BM_Write8": "write"}[kind]
        rates[(op, case)] = b["MP/s"]
    return rates


def pillow(samples, scratch):
    rates = {}
    for ext, name in FORMATS.items():
        for depth in ("24", "8"):
            path = os.path.join(samples, "sample%s.%s" % (depth, ext))

            # Our readers hand back red, green, blue; Pillow keeps palette
            # images as indices unless asked for the colours.
            def decode():
                with Image.open(path) as im:
                    im.load()
                    if im.mode != "RGB":
                        im.convert("RGB")

            rates[("read", ext + depth)] = MEGAPIXELS / median_seconds(decode)
            with Image.open(path) as im:
                im.load()
                picture = im.copy()
            out = os.path.join(scratch, "pillow." + ext)
            rates[("write", ext + depth)] = MEGAPIXELS / median_seconds(
                lambda: picture.save(out, format=name))
    return rates


def imagemagick(samples, scratch):
    tiny = os.path.join(scratch, "tiny.ppm")
    with open(tiny, "wb") as f:
        f.write(b"P6\n1 1\n255\n\0\0\0")
    startup = median_seconds(lambda: run(["convert", tiny, "null:"]))
    rates = {}
    for ext in FORMATS:
        for depth in ("24", "8"):
            path = os.path.join(samples, "sample%s.%s" % (depth, ext))
            decode = median_seconds(lambda: run(["convert", path, "null:"])) - startup
            rates[("read", ext + depth)] = MEGAPIXELS / decode
            # The 24-bit picture comes from the PPM; the 8-bit one from our BMP.
            source = os.path.join(samples, "sample24.ppm") if depth == "24" else \
                os.path.join(samples, "sample8.bmp")
            out = os.path.join(scratch, "im%s.%s" % (depth, ext))
            read_only = median_seconds(lambda: run(["convert", source, "null:"]))
            both = median_seconds(lambda: run(["convert", source] + IM_OPTIONS[ext] + [out]))
            rates[("write", ext + depth)] = MEGAPIXELS / max(both - read_only, 1e-6)
    return rates


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "build", "bench", "codecs_bmp_pcx_tga",
        "bench_codecs_bmp_pcx_tga")
    with tempfile.TemporaryDirectory(prefix="korrin-bench-bpt-") as samples, \
            tempfile.TemporaryDirectory(prefix="korrin-bench-peers-") as scratch:
        our = ours(binary, samples)
        pil = pillow(samples, scratch)
        im = imagemagick(samples, scratch)
    print("12-megapixel picture (4000 x 3000), MP/s, medians of %d runs" % REPEATS)
    print("%-6s %-6s %9s %9s %9s %11s %11s" % ("op", "file", "ours", "Pillow", "convert",
                                               "ours/Pillow", "ours/convert"))
    for op in ("read", "write"):
        for ext in FORMATS:
            for depth in ("24", "8"):
                key = (op, ext + depth)
                print("%-6s %-6s %9.1f %9.1f %9.1f %11.2f %11.2f" % (
                    op, ext + depth, our[key], pil[key], im[key], our[key] / pil[key],
                    our[key] / im[key]))


if __name__ == "__main__":
    main()
