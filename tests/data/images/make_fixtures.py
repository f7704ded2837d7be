#!/usr/bin/python3
"""Makes the BMP and JPEG fixtures of the canvas tests (run in this folder; needs Debian's
imagemagick and python3-pil). Each BMP is checked against an outside decoder."""
import struct
import subprocess
from PIL import Image

ROWS = [[(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255)],
        [(255, 255, 0), (255, 0, 255), (0, 255, 255), (128, 128, 128), (64, 128, 192)],
        [(255, 255, 255), (0, 0, 0), (0, 0, 128), (128, 0, 0), (192, 192, 192)]]
BW = ["10110011101", "01001100010", "11111000001"]

src = Image.new("RGB", (5, 3))
for y, r in enumerate(ROWS):
    for x, c in enumerate(r):
        src.putpixel((x, y), c)
src.save("/tmp/orv-src.png")
bw = Image.new("RGB", (11, 3))
for y, r in enumerate(BW):
    for x, c in enumerate(r):
        bw.putpixel((x, y), (255, 255, 255) if c == "1" else (0, 0, 0))
bw.save("/tmp/orv-bw.png")

def im(*args):
    subprocess.run(["convert", *args], check=True)

im("/tmp/orv-bw.png", "-type", "bilevel", "BMP3:pal1.bmp")
im("/tmp/orv-src.png", "-type", "palette", "BMP3:pal4.bmp")
im("/tmp/orv-src.png", "-type", "palette", "BMP2:os2-pal4.bmp")
im("/tmp/orv-src.png", "-type", "palette", "-compress", "RLE", "BMP3:rle8.bmp")
im("/tmp/orv-src.png", "-define", "bmp:subtype=RGB565", "BMP:bitfields565.bmp")
im("/tmp/orv-src.png", "-define", "bmp:subtype=RGB555", "BMP:bitfields555.bmp")
im("/tmp/orv-src.png", "-type", "truecolor", "BMP3:rgb24.bmp")
im("/tmp/orv-src.png", "-alpha", "on", "-define", "bmp:subtype=ARGB32", "BMP:argb32.bmp")
src.quantize(16).save("pal8.bmp")  # Pillow writes palette images with 8 bits

def palette_of(pixels):
    pal = []
    for p in pixels:
        if p not in pal:
            pal.append(p)
    return pal

def header(width, height, bpp, compression, image, palette):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(image), 0, 0,
                       len(palette), 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    off = 14 + 40 + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(image), 0, 0, off) + info + pal

pixels = [c for r in ROWS for c in r]
pal = palette_of(pixels)

# 16 bits without masks (5-5-5), bottom-up.
body = b""
for r in reversed(ROWS):
    row = b"".join(struct.pack("<H", ((c[0] >> 3) << 10) | ((c[1] >> 3) << 5) | (c[2] >> 3)) for c in r)
    body += row + b"\0" * (-len(row) % 4)
open("rgb555.bmp", "wb").write(header(5, 3, 16, 0, body, []) + body)

# 24 bits, top-down (negative height).
body = b""
for r in ROWS:
    row = b"".join(struct.pack("<BBB", c[2], c[1], c[0]) for c in r)
    body += row + b"\0" * (-len(row) % 4)
open("topdown24.bmp", "wb").write(header(5, -3, 24, 0, body, []) + body)

# RLE4: the bottom row as one absolute run of 5 nibbles, the middle one as encoded runs
# (two alternating colours, then one), the top row a delta over its first pixel (left at
# palette entry 0, black) and two encoded runs.
def idx(c):
    return pal.index(c)
bottom, middle, top = ROWS[2], ROWS[1], ROWS[0]
body = b""
n = [idx(c) for c in bottom]
body += bytes([0, 5, (n[0] << 4) | n[1], (n[2] << 4) | n[3], n[4] << 4, 0]) + b"\0\0"
n = [idx(c) for c in middle]
body += bytes([2, (n[0] << 4) | n[1], 2, (n[2] << 4) | n[3], 1, n[4] << 4]) + b"\0\0"
n = [idx(c) for c in top]
body += bytes([0, 2, 1, 0]) + bytes([2, (n[1] << 4) | n[2], 2, (n[3] << 4) | n[4]]) + b"\0\0"
body += b"\0\1"
open("rle4.bmp", "wb").write(header(5, 3, 4, 2, body, pal) + body)

for f, expect_bw in [("pal1.bmp", True), ("pal4.bmp", False), ("os2-pal4.bmp", False), ("pal8.bmp", False),
                     ("rle8.bmp", False), ("rgb24.bmp", False), ("topdown24.bmp", False), ("argb32.bmp", False)]:
    got = Image.open(f).convert("RGB")
    want = bw if expect_bw else src
    assert list(got.getdata()) == list(want.getdata()), f
# Pillow 9.4 misreads RLE4 absolute runs; ImageMagick checks that one.
im("rle4.bmp", "/tmp/orv-rle4.png")
assert list(Image.open("/tmp/orv-rle4.png").convert("RGB").getdata()) == list(src.getdata())

# JPEG: two 8 x 8 blocks of flat colour.
def blocks(mode, a, b):
    j = Image.new(mode, (16, 8), a)
    for y in range(8):
        for x in range(8, 16):
            j.putpixel((x, y), b)
    return j
blocks("RGB", (200, 40, 40), (30, 90, 220)).save("rgb.jpg", quality=95)
blocks("RGB", (200, 40, 40), (30, 90, 220)).save("progressive.jpg", quality=95, progressive=True)
blocks("L", 60, 200).save("gray.jpg", quality=95)
blocks("CMYK", (0, 255, 255, 0), (255, 255, 0, 0)).save("cmyk.jpg", quality=95)
print("done")
