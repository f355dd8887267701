#!/usr/bin/env python3
"""Peak memory of the viewer showing one large picture, format by format,
over the size of the decoded picture (3 bytes a pixel): a JPEG, a PNG, a PNG
with a cHRM chunk (shown through the colour step), a TIFF stored upright and
one stored turned (orientation 6), a BMP, a WebP and a placeable WMF of the
same size.

Each file is opened alone in its folder (nothing is read ahead) by the
viewer at its own size, and bench_first_paint_probe takes the peak resident
set once the picture's top-left marker shows and the peak has stopped
growing. The floor is the viewer's peak with a 256 x 256 PNG; each line
gives the peak above that floor over the decoded picture, the figure the
goal of at most 1.3 speaks of.

  xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 \\
      bench/app_ui/viewer_memory_per_format.py BUILD_DIR [SIDE] [RUNS]

SIDE is the picture's width and height (6000 unless given); the WMF is
drawn at the screen's 96 dots per inch.
"""
import os
import shutil
import statistics
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import viewer_first_paint as first_paint  # noqa: E402

MARKER = first_paint.TOP_LEFT


def photo(side):
    from PIL import Image, ImageDraw  # Pillow of /usr/bin/python3
    corpus = os.environ.get("KORRIN_TESTDATA") or os.path.join(
        os.path.dirname(__file__), "..", "..", "..", "shared", "testdata")
    picture = Image.open(os.path.join(corpus, first_paint.CORPUS_PHOTO)).convert("RGB")
    picture = picture.resize((side, side), Image.BILINEAR)
    # At every corner: a picture stored turned shows one of them top left.
    draw = ImageDraw.Draw(picture)
    m = side // 8
    for x, y in ((0, 0), (side - 1 - m, 0), (0, side - 1 - m), (side - 1 - m, side - 1 - m)):
        draw.rectangle([x, y, x + m, y + m], fill=MARKER)
    return picture


def with_chrm(png_path):
    """The PNG with Adobe RGB's white point and primaries in a cHRM chunk."""
    data = open(png_path, "rb").read()
    values = [0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06]
    body = b"cHRM" + b"".join(struct.pack(">I", round(v * 100000)) for v in values)
    chunk = struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body))
    ihdr_end = 8 + 8 + 13 + 4
    open(png_path, "wb").write(data[:ihdr_end] + chunk + data[ihdr_end:])


def write_wmf(path, side):
    """A placeable metafile of side x side units at 96 a inch: the marker
    square at the top left over a grey rectangle that fills it."""
    def record(function, *params):
        return struct.pack("<IH", 3 + len(params), function) + b"".join(
            struct.pack("<h" if p < 0x8000 else "<H", p) for p in params)

    def brush(colour):  # BS_SOLID, COLORREF as two words, no hatch
        return record(0x02FC, 0, colour & 0xFFFF, colour >> 16, 0)

    def rectangle(left, top, right, bottom):
        return record(0x041B, bottom, right, top, left)

    grey = 0x808080
    marker = MARKER[0] | (MARKER[1] << 8) | (MARKER[2] << 16)
    body = (brush(grey) + record(0x012D, 0) + rectangle(0, 0, side, side) +
            record(0x01F0, 0) + brush(marker) + record(0x012D, 0) +
            rectangle(0, 0, side // 8, side // 8) + record(0x0000))
    words = 9 + len(body) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, 7, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, side, side, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    open(path, "wb").write(placeable + struct.pack("<H", checksum) + header + body)


def make(folder, side):
    """The files, each in a folder of its own: (label, path)."""
    picture = photo(side)
    made = []

    def place(label, name):
        sub = os.path.join(folder, label.replace(" ", "_"))
        os.makedirs(sub)
        made.append((label, os.path.join(sub, name)))
        return made[-1][1]

    picture.save(place("JPEG", "p.jpg"), "JPEG", quality=90)
    picture.save(place("PNG", "p.png"), "PNG")
    chrm = place("PNG with cHRM", "p.png")
    picture.save(chrm, "PNG")
    with_chrm(chrm)
    picture.save(place("TIFF", "p.tif"), "TIFF")
    # Stored turned: the upright picture is the same size (a square).
    picture.save(place("TIFF orientation 6", "p.tif"), "TIFF", tiffinfo={274: 6})
    picture.save(place("BMP", "p.bmp"), "BMP")
    picture.save(place("WebP", "p.webp"), "WEBP", quality=90)
    write_wmf(place("WMF", "p.wmf"), side)
    return made


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 6000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    korrin = os.path.join(build, "app", "ui", "korrin")
    probe_tool = os.path.join(build, "bench", "app_ui", "bench_first_paint_probe")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run", file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix="korrin-memory-")
    env = first_paint.scratch_environment(scratch)
    try:
        small = os.path.join(scratch, "small.d")
        os.makedirs(small)
        small_path = os.path.join(small, "small.png")
        first_paint.make_picture(small_path, (256, 256), "PNG")

        def peak(path):
            result = first_paint.probe(probe_tool, [korrin, path], env, [MARKER])
            return result[1] / 1024 if result else None

        floor = statistics.median(p for p in (peak(small_path) for _ in range(runs)) if p)
        decoded = side * side * 3 / 2**20
        print(f"viewer at its own size; {side} x {side} pictures, decoded {decoded:.0f} MiB; "
              f"floor (256 x 256 PNG) {floor:.1f} MiB; {runs} runs each")
        for label, path in make(scratch, side):
            peaks = [p for p in (peak(path) for _ in range(runs)) if p]
            if not peaks:
                continue
            above = [(p - floor) / decoded for p in peaks]
            print(f"  {label:20s} peak {statistics.median(peaks):7.1f} MiB; above the floor "
                  f"{statistics.median(above):.2f} x decoded ({min(above):.2f}-{max(above):.2f})")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
