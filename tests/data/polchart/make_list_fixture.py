#!/usr/bin/env python3
"""Writes every_kind.bin: the polar chart's display-list file for the list that
tests/charts/polchart_file_test.cpp builds, made from the record layout alone.

Record (80 bytes, little-endian): 0 next, 4 prev (item numbers, 0 for none), 8 rad,
16 phi (doubles), 24 colour, 28 pen style, 32 tag, 36 line width, 37 class, 40 kind,
41.. the kind's fields; every byte not named is 0."""
import pathlib
import struct

COLOR, PEN, WIDTH, CLASS, TAG, FILL = 0x00112233, 1, 2, 7, 0x01020304, 0x00C0FFEE


def record(n, kind, rad, phi, width=WIDTH, fields=()):
    r = bytearray(80)
    struct.pack_into("<II", r, 0, n + 1, n - 1)  # the last item's successor is the end marker
    struct.pack_into("<ddiB", r, 8, rad, phi, COLOR, PEN)
    struct.pack_into("<iBB", r, 32, TAG, width, CLASS)
    r[40] = kind
    for offset, fmt, value in fields:
        struct.pack_into("<" + fmt, r, offset, *value if isinstance(value, tuple) else (value,))
    return bytes(r)


items = [
    (1, 1.5, 30, WIDTH, [(41, "B", 17)]),                                  # MarkAt
    (6, 2.25, -45, WIDTH, [(41, "B3s", (3, b"abc")), (60, "i", 10)]),       # Text
    (7, 0.5, 90, WIDTH, []),                                               # MoveTo
    (3, 0.75, 180, WIDTH, []),                                             # DrawTo
    (11, -3, 4, WIDTH, []),                                                # MoveToRelPix
    (12, 5, -6, WIDTH, []),                                                # DrawToRelPix
    (2, 1, 10, WIDTH, [(48, "dd", (2, 20))]),                              # Line
    (4, 0.1, 0, WIDTH, [(48, "dd", (0.9, 350)), (64, "iB", (FILL, 1))]),  # Rectangle
    (5, 1, 5, 1, [(48, "dd", (3, 15)), (64, "iB", (FILL, 3)),
                  (72, "ii", (0x808080, 0xFFFFFF))]),                      # RectFrame
    (8, 0.25, 0, WIDTH, [(44, "iB", (FILL, 1))]),                          # PoleCircle
]
data = b"".join(record(n, kind, rad, phi, width, fields)
                for n, (kind, rad, phi, width, fields) in enumerate(items, start=1))
assert len(data) == 80 * len(items)
pathlib.Path(__file__).with_name("every_kind.bin").write_bytes(data)
