#!/usr/bin/python3
"""Writes the 12-megapixel samples of compare_peers.sh into a folder: the
corpus photograph enlarged to 4000 x 3000 as a 32-bit bit-field BMP (masks
8-8-8 inside a 108-byte header, no alpha mask, the unused byte 0) and as a JPEG whose EXIF
orientation asks for a quarter turn clockwise (so the file stores it 3000 x
4000). Needs python3-pil.
  /usr/bin/python3 bench/codecs_layouts/make_samples.py FOLDER [PHOTO]
"""
import os
import struct
import sys

from PIL import Image

WIDTH, HEIGHT = 4000, 3000


def main():
    folder = sys.argv[1]
    photo = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "..", "..", "shared", "testdata", "jpeg",
        "pillow-flower.jpg")
    picture = Image.open(photo).convert("RGB").resize((WIDTH, HEIGHT), Image.BILINEAR)

    pixels = picture.transpose(Image.FLIP_TOP_BOTTOM).tobytes("raw", "BGRX")
    info = struct.pack("<IiiHHIIiiII", 108, WIDTH, HEIGHT, 1, 32, 3, len(pixels), 0, 0, 0, 0)
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0)
    info += b"BGRs" + bytes(36 + 12)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(folder, "bitfields32.bmp"), "wb") as f:
        f.write(header + info + pixels)

    exif = Image.Exif()
    exif[0x0112] = 6
    picture.transpose(Image.ROTATE_90).save(os.path.join(folder, "oriented6.jpg"), quality=90,
                                            exif=exif)
    # The same stored pixels without the orientation, for the cost of the turn.
    picture.transpose(Image.ROTATE_90).save(os.path.join(folder, "stored.jpg"), quality=90)


if __name__ == "__main__":
    main()
