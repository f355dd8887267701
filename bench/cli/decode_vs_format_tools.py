#!/usr/bin/python3
"""krn convert of WebP, HEIF, AVIF and JPEG XL files beside Debian's decoder tools.

Makes a 12-megapixel picture (4000 x 3000: smooth gradients under a grain
of noise, as a photo's), encodes it with Debian's encoders (cwebp -q 90,
heif-enc -q 90, avifenc -s 8, cjxl -d 1), then times whole processes, in turn
on each round, on the same files:
  krn convert photo.EXT out.png  beside  dwebp / heif-convert / avifdec / djxl
  to PNG, and krn convert photo.webp out.bmp beside dwebp -bmp.
Printed per case: each command's median wall time and krn's time over the
tool's, taken round by round, as median (min, max); below 1.00 krn is faster.
Needs webp, libheif-examples, libavif-bin and libjxl-tools.

  /usr/bin/python3 bench/cli/decode_vs_format_tools.py [--krn build/cli/krn] [--rounds 5]
"""

import argparse
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
WIDTH, HEIGHT = 4000, 3000


def make_png(path):
    rng = random.Random(7)
    grain = bytes(rng.randrange(0, 24) for _ in range(WIDTH * 3 * 8))
    raw = bytearray()
    for y in range(HEIGHT):
        row = bytearray(WIDTH * 3)
        g = 40 + y * 160 // HEIGHT
        for x in range(0, WIDTH * 3, 3):
            row[x] = 30 + x * 180 // (WIDTH * 3)
            row[x + 1] = g
            row[x + 2] = 200 - x * 150 // (WIDTH * 3)
        noise = grain[(y % 8) * WIDTH * 3:(y % 8 + 1) * WIDTH * 3]
        raw += b"\0" + bytes(min(255, a + b) for a, b in zip(row, noise))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 1))
                + chunk(b"IEND", b""))


def run(command):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))


def wall(command):
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    krn = os.path.abspath(args.krn)
    work = tempfile.mkdtemp(prefix="krn-format-bench-")
    os.environ["KORRIN_HOME"] = os.path.join(work, "home")
    os.makedirs(os.environ["KORRIN_HOME"])
    try:
        source = os.path.join(work, "photo.png")
        make_png(source)

        def photo(ext):
            return os.path.join(work, "photo." + ext)

        def out(name):
            return os.path.join(work, name)
        run(["cwebp", "-quiet", "-q", "90", source, "-o", photo("webp")])
        run(["heif-enc", "-q", "90", source, "-o", photo("heic")])
        run(["avifenc", "-s", "8", source, photo("avif")])
        run(["cjxl", "-d", "1", source, photo("jxl")])
        krn_convert = [krn, "convert", "--force", "--quiet"]
        cases = [
            ("webp to png", krn_convert + [photo("webp"), out("k.png")],
             "dwebp", ["dwebp", "-quiet", photo("webp"), "-o", out("t.png")]),
            ("webp to bmp", krn_convert + [photo("webp"), out("k.bmp")],
             "dwebp -bmp", ["dwebp", "-quiet", "-bmp", photo("webp"), "-o", out("t.bmp")]),
            ("heic to png", krn_convert + [photo("heic"), out("k.png")],
             "heif-convert", ["heif-convert", photo("heic"), out("t.png")]),
            ("avif to png", krn_convert + [photo("avif"), out("k.png")],
             "avifdec", ["avifdec", photo("avif"), out("t.png")]),
            ("jxl to png", krn_convert + [photo("jxl"), out("k.png")],
             "djxl", ["djxl", photo("jxl"), out("t.png")]),
        ]
        print("%d x %d picture, whole processes, %d rounds, %d processors, ratio = krn / tool" %
              (WIDTH, HEIGHT, args.rounds, os.cpu_count()))
        for name, ours, tool, theirs in cases:
            wall(ours)
            wall(theirs)
            mine, peer = [], []
            for _ in range(args.rounds):
                mine.append(wall(ours))
                peer.append(wall(theirs))
            ratios = [a / b for a, b in zip(mine, peer)]
            print("  %-12s krn %.3f s  %s %.3f s  | %.2f (%.2f, %.2f)" % (
                name, statistics.median(mine), tool, statistics.median(peer),
                statistics.median(ratios), min(ratios), max(ratios)), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
