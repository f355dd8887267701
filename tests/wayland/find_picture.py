"""Exits 0 when a screenshot (PNG) holds a picture (PNG) at its own size, pixel
for pixel: the whole picture, or its top-left 200 x 150 when the window shows
less of it. Standard library only.
    find_picture.py SCREENSHOT PICTURE
"""
import struct
import sys
import zlib


def read_png(path):
    """Rows of (r, g, b) bytes of an 8-bit RGB or RGBA PNG without interlace."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG without interlace")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 255
        previous = line
        rgb = bytes(line) if channels == 3 else bytes(
            b for i in range(0, stride, 4) for b in line[i:i + 3])
        rows.append(rgb)
    return width, height, rows


def main():
    shot_w, shot_h, shot = read_png(sys.argv[1])
    pic_w, pic_h, pic = read_png(sys.argv[2])
    w, h = min(pic_w, 200), min(pic_h, 150)
    first = pic[0][:w * 3]
    for y in range(shot_h - h + 1):
        start = shot[y].find(first)
        while start != -1:
            if start % 3 == 0 and all(
                    shot[y + j][start:start + w * 3] == pic[j][:w * 3] for j in range(h)):
                print(f"found the picture at {start // 3},{y} of the screen")
                return 0
            start = shot[y].find(first, start + 1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
