#!/usr/bin/python3
"""krn convert as a whole process beside the tools people would use instead.

Makes a 12-megapixel photograph (a real photo of the test corpus scaled to
4000 x 3000 with grain added) in every format, then times whole processes, in
turn on each round, on the same files:
  decoding: krn convert photo.EXT out.bmp beside netpbm (xxxtopnm | ppmtobmp),
    Pillow, ImageMagick, and djpeg -bmp for JPEG;
  encoding: krn convert photo.bmp out.EXT beside netpbm (bmptoppm | ppmtoxxx),
    Pillow, ImageMagick, cjpeg for JPEG, libtiff's ppm2tiff -c none for TIFF
    (uncompressed, as krn writes it) and giflib's gif2rgb -s for GIF (its
    colour reduction and LZW writer); these two read the same pixels as a PPM
    and as raw RGB, which takes them no more than a BMP;
  KRN: krn convert photo.bmp out.krn and out.krn back to BMP, with no peer.
Every peer reads and writes the same files. Printed per case: each command's
median wall time, and krn's time over the fastest peer's, taken round by
round, as median (min, max). Below 1.00 krn is faster. Each encode case also
prints the size of every command's file. Needs Pillow for
/usr/bin/python3, netpbm, ImageMagick and libjpeg-turbo-progs
giflib-tools and libtiff-tools (scripts/install-deps.sh --bench).

  /usr/bin/python3 bench/cli/convert_vs_peers.py [--krn build/cli/krn] [--rounds 5]
      [--only jpg,png]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
MAGICK = "/usr/bin/convert-im6.q16"
PILLOW = "/usr/bin/python3"
FORMATS = ["jpg", "png", "tif", "gif", "pcx", "tga", "bmp"]
# netpbm's reader and writer of each format.
NETPBM_READ = {"jpg": "jpegtopnm", "png": "pngtopnm", "tif": "tifftopnm", "gif": "giftopnm",
               "pcx": "pcxtoppm", "tga": "tgatoppm", "bmp": "bmptoppm"}
# netpbm's colour reduction to 256 colours (pnmquant) takes minutes on this
# photo, so it is no peer for GIF.
NETPBM_WRITE = {"jpg": "pnmtojpeg --quality=75", "png": "pnmtopng", "tif": "pnmtotiff",
                "gif": None, "pcx": "ppmtopcx", "tga": "ppmtotga", "bmp": "ppmtobmp"}


def make_photo(corpus, folder):
    photo = Image.open(os.path.join(corpus, "jpeg", "pillow-flower.jpg")).convert("RGB")
    photo = photo.resize((4000, 3000), Image.LANCZOS)
    grain = Image.effect_noise((4000, 3000), 12).convert("RGB")
    photo = ImageChops.add(photo, grain, 1.0, -128)
    for ext in FORMATS:
        path = os.path.join(folder, "photo." + ext)
        if ext == "gif":
            photo.quantize(256).save(path)
        elif ext == "bmp":
            photo.save(path)
            photo.save(os.path.join(folder, "photo.ppm"))
            with open(os.path.join(folder, "photo.rgb"), "wb") as raw:
                raw.write(photo.tobytes())
        elif ext == "jpg":
            photo.save(path, quality=90)
        else:
            photo.save(path)


def pillow(source, target):
    script = "from PIL import Image; Image.open(%r).convert('RGB').save(%r)" % (source, target)
    if target.endswith(".gif"):
        script = "from PIL import Image; Image.open(%r).quantize(256).save(%r)" % (source, target)
    return [PILLOW, "-c", script]


def cases(krn, work):
    def photo(ext):
        return os.path.join(work, "photo." + ext)

    def out(name):
        return os.path.join(work, "out", name)

    def sh(line):
        return ["sh", "-c", line]

    krn_convert = [krn, "convert", "--force", "--quiet", "--password-file",
                   os.path.join(work, "pw")]
    for ext in FORMATS:
        target = out("peer.bmp")
        peers = {
            "netpbm": sh("%s %s | ppmtobmp > %s" % (NETPBM_READ[ext], photo(ext), target)),
            "Pillow": pillow(photo(ext), target),
            "ImageMagick": [MAGICK, photo(ext), "-compress", "None", "BMP3:" + target],
        }
        if ext == "jpg":
            peers["djpeg"] = sh("djpeg -bmp %s > %s" % (photo(ext), target))
        yield "decode " + ext, krn_convert + [photo(ext), out("krn.bmp")], peers, {}
    for ext in FORMATS:
        def target(peer):
            return out("peer-%s.%s" % (peer, ext))
        peers = {
            "Pillow": pillow(photo("bmp"), target("Pillow")),
            "ImageMagick": [MAGICK, photo("bmp")] + (["-quality", "75"] if ext == "jpg" else []) +
                           [target("ImageMagick")],
        }
        if NETPBM_WRITE[ext] is not None:
            peers["netpbm"] = sh("bmptoppm %s | %s > %s" % (photo("bmp"), NETPBM_WRITE[ext],
                                                             target("netpbm")))
        if ext == "jpg":
            peers["cjpeg"] = sh("cjpeg -quality 75 %s > %s" % (photo("bmp"), target("cjpeg")))
        if ext == "tif":
            peers["ppm2tiff"] = ["ppm2tiff", "-c", "none", photo("ppm"), target("ppm2tiff")]
        if ext == "gif":
            peers["gif2rgb"] = sh("gif2rgb -1 -s 4000 3000 %s > %s" % (photo("rgb"),
                                                                       target("gif2rgb")))
        outputs = {"krn": out("krn." + ext)}
        outputs.update({peer: target(peer) for peer in peers})
        yield "encode " + ext, krn_convert + [photo("bmp"), out("krn." + ext)], peers, outputs
    yield "encode krn", krn_convert + [photo("bmp"), out("photo.krn")], {}, {}
    yield "decode krn", krn_convert + [out("photo.krn"), out("krn.bmp")], {}, {}


def wall(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--corpus", default=os.environ.get(
        "KORRIN_TESTDATA", os.path.join(TOP, "..", "shared", "testdata")))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default="", help="comma-separated case names or formats")
    args = parser.parse_args()
    krn = os.path.abspath(args.krn)
    only = [w for w in args.only.split(",") if w]

    work = tempfile.mkdtemp(prefix="krn-convert-bench-")
    os.environ["KORRIN_HOME"] = os.path.join(work, "home")
    os.makedirs(os.environ["KORRIN_HOME"])
    os.makedirs(os.path.join(work, "out"))
    try:
        make_photo(args.corpus, work)
        with open(os.path.join(work, "pw"), "w") as f:
            f.write("benchmark password\n")
        print("4000 x 3000 photo, whole processes, %d rounds, ratio = krn / fastest peer" %
              args.rounds)
        for name, ours, peers, outputs in cases(krn, work):
            if only and not any(w == name or name.endswith(" " + w) for w in only):
                continue
            times = {"krn": []}
            times.update({peer: [] for peer in peers})
            # One unmeasured round for the file cache.
            wall(ours)
            for command in peers.values():
                wall(command)
            for _ in range(args.rounds):
                times["krn"].append(wall(ours))
                for peer, command in peers.items():
                    times[peer].append(wall(command))
            medians = {k: statistics.median(v) for k, v in times.items()}
            line = "  %-11s" % name + "".join(
                "  %s %.3f s" % (k, m) for k, m in medians.items())
            if peers:
                fastest = min(peers, key=lambda p: medians[p])
                ratios = [a / b for a, b in zip(times["krn"], times[fastest])]
                line += "  | vs %s: %.2f (%.2f, %.2f)" % (
                    fastest, statistics.median(ratios), min(ratios), max(ratios))
            print(line, flush=True)
            if outputs:
                print("  %-11s" % "" + "".join("  %s %.2f MB" % (k, os.path.getsize(f) / 1e6)
                                               for k, f in outputs.items()), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
