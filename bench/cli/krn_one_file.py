#!/usr/bin/python3
"""One large file through krn on every processor, against its floors.

Makes a 12-megapixel photograph (4000 x 3000, scaled up from a photo of the
test corpus) as BMP, and its KRN file, then times as whole processes, A and B
in turn so that a drifting machine touches both alike:
  krn decrypt --format png of the KRN file against krn convert of the same
  KRN file to PNG (the same work, one file as a batch and as a conversion);
  krn encrypt of the BMP against the one-thread zlib floor: deflating every
  row of the same pixels at zlib's default level, on one thread;
  krn decrypt --format bmp against the one-thread floor of inflating those
  rows again.
The floors are this script's own loops (interpreter start not counted), so
the ratios are against the bare zlib work; krn's times hold its start, the
reading of its input and the writing of its file, put on disk (fsync) before
it is renamed into place. Each line gives the median ratio
A/B with its min and max over --repeat pairs, the processors the process may
use and the load average. Needs Pillow for /usr/bin/python3.

  /usr/bin/python3 bench/cli/krn_one_file.py [--krn build/cli/krn] [--repeat 7]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
PHOTO = "pillow-flower.jpg"
WIDTH, HEIGHT = 4000, 3000


def run(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))
    return elapsed


def deflate_rows(rows):
    start = time.perf_counter()
    packed = [zlib.compress(row, 6) for row in rows]
    return time.perf_counter() - start, packed


def inflate_rows(packed):
    start = time.perf_counter()
    for stream in packed:
        zlib.decompress(stream)
    return time.perf_counter() - start


def pairs(label, a, b, repeat):
    a(), b()  # warm-up
    ratios, times_a, times_b = [], [], []
    for _ in range(repeat):
        ta, tb = a(), b()
        times_a.append(ta)
        times_b.append(tb)
        ratios.append(ta / tb)
    print("  %s: %.3f s against %.3f s (medians), ratio median %.2fx (min %.2f, max %.2f)" %
          (label, statistics.median(times_a), statistics.median(times_b),
           statistics.median(ratios), min(ratios), max(ratios)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--corpus", default=os.environ.get(
        "KORRIN_TESTDATA", os.path.join(TOP, "..", "shared", "testdata")))
    parser.add_argument("--repeat", type=int, default=7)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="krn-one-")
    try:
        bmp = os.path.join(work, "photo.bmp")
        picture = Image.open(os.path.join(args.corpus, "jpeg", PHOTO)).convert("RGB")
        picture = picture.resize((WIDTH, HEIGHT), Image.LANCZOS)
        picture.save(bmp)
        rows = [picture.tobytes()[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT)]
        with open(os.path.join(work, "pw"), "w") as f:
            f.write("benchmark password\n")
        env = dict(os.environ, KORRIN_HOME=os.path.join(work, "home"))
        os.makedirs(env["KORRIN_HOME"])
        pw = ["--password-file", os.path.join(work, "pw"), "--quiet"]
        krn_dir = os.path.join(work, "krn")
        os.makedirs(krn_dir)
        run([args.krn, "encrypt", "-o", krn_dir] + pw + [bmp], env)
        krn = os.path.join(krn_dir, "photo.krn")
        out = os.path.join(work, "out")
        again = os.path.join(work, "again")
        os.makedirs(out)
        os.makedirs(again)

        # Every run writes a new file, as a user's run would: the time of
        # releasing an older file's blocks is not counted.
        def emptied(folder):
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))
            return folder

        def encrypt():
            return run([args.krn, "encrypt", "-o", emptied(again)] + pw + [bmp], env)

        def decrypt(fmt):
            return lambda: run([args.krn, "decrypt", "-o", emptied(out), "--format", fmt] + pw +
                               [krn], env)

        def convert():
            return run([args.krn, "convert"] + pw + [krn, os.path.join(emptied(out), "c.png")],
                       env)

        packed = deflate_rows(rows)[1]
        print("one %dx%d photograph (%.1f MB of rows), %d processors usable, load average %.1f" %
              (WIDTH, HEIGHT, WIDTH * HEIGHT * 3 / 1e6, len(os.sched_getaffinity(0)),
               os.getloadavg()[0]))
        pairs("krn decrypt --format png against krn convert to PNG", decrypt("png"), convert,
              args.repeat)
        pairs("krn encrypt of the BMP against one thread deflating its rows", encrypt,
              lambda: deflate_rows(rows)[0], args.repeat)
        pairs("krn decrypt --format bmp against one thread inflating its rows", decrypt("bmp"),
              lambda: inflate_rows(packed), args.repeat)
        print("load average %.1f at the end" % os.getloadavg()[0])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
