#!/usr/bin/env python3
"""Expected pixels of the band and grid gradients, from the rules alone (no library code).

Writes bands.txt: for each case a header line "kind W H N first last" (colours as 6 hex
digits RRGGBB), then H lines of W colours. Run from this folder: python3 make_fixtures.py
"""


def muldiv(a, b, c):
    # a * b / c rounded to the nearest integer, halves away from zero; None for c = 0.
    if c == 0:
        return None
    p = a * b
    neg = (p < 0) != (c < 0)
    q = (2 * abs(p) + abs(c)) // (2 * abs(c))
    return -q if neg else q


def step(first, last, i, n):
    if n == 0:
        return first
    return tuple((f + muldiv(i, l - f, n)) % 256 for f, l in zip(first, last))


def bands(w, h, n, vertical, colour_of):
    img = [[None] * w for _ in range(h)]
    extent = w if vertical else h
    for i in range(n):
        a, b = muldiv(i, extent, n), muldiv(i + 1, extent, n)
        for y in range(h):
            for x in range(w):
                if a <= (x if vertical else y) < b:
                    img[y][x] = colour_of(i)
    return img


def horiz(w, h, n, first, last, vertical=False):
    return bands(w, h, n, vertical, lambda i: first if n == 1 else step(first, last, i, n))


def midband(w, h, n, first, last, vertical=False):
    half = n // 2
    return bands(w, h, n, vertical,
                 lambda i: step(first, last, i, half) if i <= half else step(first, last, n - 1 - i, half))


def diaggrid(w, h, n, first, last):
    img = [[first if y < h // 2 else last for x in range(w)] for y in range(h)]

    def hline(y, colour):
        if 0 <= y < h:
            for x in range(w):
                img[y][x] = colour

    q = h // 4
    for i in range(q + 1):
        hline(2 * i, step(first, last, i, q))
    for i in range(q + 1):
        hline(2 * i + 2 * q - 1, step(first, last, i, q))
    p = w // 2
    for i in range(p + 1):
        x = 2 * i
        if 0 <= x < w:
            for y in range(h):
                img[y][x] = step(first, last, i, p)
    return img


MAROON, YELLOW = (0x80, 0, 0), (0xFF, 0xFF, 0)
NAVY, LIME = (0, 0, 0x80), (0, 0xFF, 0)
CASES = [
    ("gtHoriz", 121, 121, 16, MAROON, YELLOW, horiz),
    ("gtHoriz", 5, 7, 1, MAROON, YELLOW, horiz),
    ("gtVert", 13, 4, 3, NAVY, LIME, lambda w, h, n, f, l: horiz(w, h, n, f, l, True)),
    ("gtMidBandHoriz", 6, 19, 16, MAROON, YELLOW, midband),
    ("gtMidBandHoriz", 3, 10, 5, NAVY, LIME, midband),
    ("gtMidBandVert", 17, 3, 4, NAVY, LIME, lambda w, h, n, f, l: midband(w, h, n, f, l, True)),
    ("gtMidBandVert", 4, 2, 1, NAVY, LIME, lambda w, h, n, f, l: midband(w, h, n, f, l, True)),
    ("gtDiagGrid", 12, 9, 16, MAROON, YELLOW, diaggrid),
    ("gtDiagGrid", 7, 3, 16, NAVY, LIME, diaggrid),
]

with open("bands.txt", "w") as out:
    for kind, w, h, n, first, last, fn in CASES:
        hexc = lambda c: "%02X%02X%02X" % c
        out.write("%s %d %d %d %s %s\n" % (kind, w, h, n, hexc(first), hexc(last)))
        for row in fn(w, h, n, first, last):
            out.write(" ".join(hexc(c) for c in row) + "\n")
