#!/usr/bin/python3
"""Many tiny files at one job: krn's batch against ImageMagick's mogrify.

Makes --count (2,000) JPEG files of 16 x 16 pixels, encrypts them once, then
times with farm-bench, A and B in turn in one call (medians, min and max of
the ratios pair by pair):
  krn encrypt -j 1 (JPEG to KRN) against mogrify -format png (JPEG to PNG,
  one thread), and krn decrypt -j 1 --format png (KRN to PNG) against the
  same mogrify.
Every run writes into a new empty folder (made and removed inside the timed
command for both sides). krn puts every file on disk before its name, and
mogrify does not: the figures say what that costs. Needs Pillow for
/usr/bin/python3, ImageMagick and farm-bench.

  /usr/bin/python3 bench/cli/krn_tiny_files.py [--krn build/cli/krn] [--count 2000] [-n 5]
"""

import argparse
import os
import subprocess
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
MOGRIFY = "/usr/bin/mogrify-im6.q16"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("-n", type=int, default=5)
    args = parser.parse_args()
    krn = os.path.abspath(args.krn)
    with tempfile.TemporaryDirectory(prefix="krn-tiny-", dir=os.path.expanduser("~")) as work:
        sources = os.path.join(work, "jpeg")
        os.makedirs(sources)
        for i in range(args.count):
            Image.new("RGB", (16, 16), ((i * 7) % 256, (i * 13) % 256, (i * 29) % 256)).save(
                os.path.join(sources, "tiny%04d.jpg" % i), quality=90)
        password = os.path.join(work, "pw")
        with open(password, "w") as f:
            f.write("tiny files\n")
        os.chmod(password, 0o600)
        env = dict(os.environ, KORRIN_HOME=os.path.join(work, "home"))
        krns = os.path.join(work, "krn")
        names = sorted(os.listdir(sources))
        subprocess.run([krn, "encrypt", "-q", "-j", "1", "--password-file", password, "-o", krns]
                       + [os.path.join(sources, name) for name in names], check=True, env=env)
        out = os.path.join(work, "out")
        fresh = "rm -rf %s && mkdir %s && " % (out, out)
        mogrify = "sh -c '%sexec %s -limit thread 1 -path %s -format png %s/*.jpg'" % (
            fresh, MOGRIFY, out, sources)
        pairs = [
            ("krn encrypt -j 1 (JPEG to KRN)",
             "%sexec %s encrypt -q -j 1 --password-file %s -o %s %s/*.jpg" % (fresh, krn, password,
                                                                            out, sources)),
            ("krn decrypt -j 1 --format png (KRN to PNG)",
             "%sexec %s decrypt -q -j 1 --format png --password-file %s -o %s %s/*.krn" % (
                 fresh, krn, password, out, krns)),
        ]
        for label, command in pairs:
            print("== %s, %d files, against mogrify -format png (JPEG to PNG, 1 thread)" % (
                label, args.count), flush=True)
            subprocess.run(["farm-bench", "-n", str(args.n), "--timeout", "600", "--vs", mogrify,
                            "--", "sh", "-c", command], check=False, env=env)


if __name__ == "__main__":
    main()
