#!/usr/bin/env python3
"""Writes every_kind.bin: the 2D chart's display-list file for the list that
tests/charts/rchart_file_test.cpp builds, made from the record layout alone.

Record (80 bytes, little-endian): 0 next, 4 prev (item numbers, 0 for none), 8 x1,
16 y1 (doubles), 24 colour, 28 pen style, 32 tag, 36 line width, 37 class, 40 kind;
41.. by kind: mark type (41); text length and 15 characters (41), text size (60);
x2, y2 (48, 56); fill colour (64); transparent or frame type (68), frame colours (72, 76);
bar depth (68) and angle (72); arrow head size (68) and its transparent flag (72).
Every byte not named is 0."""
import pathlib
import struct

COLOR, PEN, WIDTH, CLASS, TAG, FILL = 0x00112233, 1, 2, 7, 0x01020304, 0x00C0FFEE


def record(n, kind, x1, y1, width=WIDTH, fields=()):
    r = bytearray(80)
    # The last item's successor is the end marker, which has a number too.
    struct.pack_into("<II", r, 0, n + 1, n - 1)
    struct.pack_into("<ddiB", r, 8, x1, y1, COLOR, PEN)
    struct.pack_into("<iBB", r, 32, TAG, width, CLASS)
    r[40] = kind
    for offset, fmt, value in fields:
        struct.pack_into("<" + fmt, r, offset, *value if isinstance(value, tuple) else (value,))
    return bytes(r)


items = [
    (1, 1.5, -2, WIDTH, [(41, "B", 17)]),                                      # MarkAt
    (7, 2.25, 3, WIDTH, [(41, "B3s", (3, b"abc")), (60, "i", 10)]),             # Text
    (8, 0.5, 1, WIDTH, []),                                                    # MoveTo
    (3, 0.75, 2, WIDTH, []),                                                   # DrawTo
    (12, -3, 4, WIDTH, []),                                                    # MoveToRelPix
    (13, 5, -6, WIDTH, []),                                                    # DrawToRelPix
    (2, 1, 10, WIDTH, [(48, "dd", (2, 20))]),                                  # Line
    (4, 0.1, 0, WIDTH, [(48, "dd", (0.9, 350)), (64, "iB", (FILL, 1))]),      # Rectangle
    (5, 1, 5, 1, [(48, "dd", (3, 15)), (64, "iB", (FILL, 3)),
                  (72, "ii", (0x808080, 0xFFFFFF))]),                          # RectFrame
    (6, 1, 2, WIDTH, [(48, "dd", (3, 4)), (64, "iii", (FILL, 12, 45))]),       # Bar3D
    (9, 5, 6, WIDTH, [(48, "dd", (1.5, 2.5)), (64, "iB", (FILL, 0))]),        # Ellipse
    (14, 0, 0, WIDTH, [(48, "dd", (-1, 8)), (64, "iiB", (FILL, 9, 1))]),      # Arrow
]
data = b"".join(record(n, kind, x1, y1, width, fields)
                for n, (kind, x1, y1, width, fields) in enumerate(items, start=1))
assert len(data) == 80 * len(items)
pathlib.Path(__file__).with_name("every_kind.bin").write_bytes(data)
