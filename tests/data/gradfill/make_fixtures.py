#!/usr/bin/env python3
"""Expected pixels of the gradients, from the rules alone (no library code).

Writes bands.txt: for each case a header line "kind W H N first last" (colours as 6 hex
digits RRGGBB), then H lines of W colours. Writes shapes.txt for the elliptic and radial
kinds in the same layout, with "-" for a pixel whose centre lies within 1.5 pixels of an
ellipse or wedge edge (where the rasteriser's own rules decide). Run from this folder:
python3 make_fixtures.py
"""

import math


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

MARGIN = 1.5


def ellipses(w, h, n, first, last, fit):
    # Ellipse i (drawn from n - 1 down to 0, so the smallest holding a pixel is on top) has
    # the centre (w // 2, h // 2) of its box and the half axes a, b; a pixel's centre is
    # (x + 0.5, y + 0.5).
    cx, cy = w // 2, h // 2
    rx, ry = (cx, cy) if fit else (round(math.sqrt(2) * cx) + 1, round(math.sqrt(2) * cy) + 1)
    axes = [(muldiv(i, rx, n - 1), muldiv(i, ry, n - 1)) if n > 1 else (rx, ry) for i in range(n)]
    img = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5 - cx, y + 0.5 - cy
            colour, sure = (last if fit else None), True
            for i in range(n - 1, -1, -1):
                a, b = axes[i]
                if a <= 0 or b <= 0:
                    # An empty box may still leave a dot at the centre.
                    if math.hypot(px, py) < MARGIN:
                        sure = False
                    continue
                s = math.hypot(px / a, py / b)
                if abs(s - 1) * min(a, b) < MARGIN:
                    sure = False
                if s < 1:
                    colour = step(first, last, i, n)
            img[y][x] = colour if sure else "-"
    return img


def seg_dist(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside(p, tri):
    (px, py) = p
    sides = []
    for k in range(3):
        (ax, ay), (bx, by) = tri[k], tri[(k + 1) % 3]
        sides.append((bx - ax) * (py - ay) - (by - ay) * (px - ax))
    return all(s > 0 for s in sides) or all(s < 0 for s in sides)


def radial(w, h, n, first, last):
    if n == 1:
        return [[first] * w for _ in range(h)]
    cx, cy = w // 2, h // 2
    r = round(0.5 * math.sqrt(w * w + h * h))
    polys = []  # in drawing order: the wide wedges first, those of radius r on top
    for radius in (r / math.cos(math.pi / (2 * n)) + 1, r):
        for i in range(n):
            a, b = math.pi * i / n, math.pi * (i + 1) / n
            sa, ca = round(radius * math.sin(a)), round(radius * math.cos(a))
            sb, cb = round(radius * math.sin(b)), round(radius * math.cos(b))
            colour = step(first, last, i, n)
            polys.append(([(cx, cy), (cx + sa, cy + ca), (cx + sb, cy + cb)], colour))
            polys.append(([(cx, cy), (cx - sa, cy + ca), (cx - sb, cy + cb)], colour))
    img = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            p = (x + 0.5, y + 0.5)
            colour, sure = (0xFF, 0xFF, 0xFF), True
            for tri, c in polys:
                if min(seg_dist(p, tri[k], tri[(k + 1) % 3]) for k in range(3)) < MARGIN:
                    sure = False
                if inside(p, tri):
                    colour = c
            img[y][x] = colour if sure else "-"
    return img


SHAPES = [
    ("gtEllipticFull", 61, 45, 4, MAROON, YELLOW, lambda w, h, n, f, l: ellipses(w, h, n, f, l, False)),
    ("gtEllipticFull", 25, 19, 1, NAVY, LIME, lambda w, h, n, f, l: ellipses(w, h, n, f, l, False)),
    ("gtEllipticFit", 30, 24, 4, NAVY, LIME, lambda w, h, n, f, l: ellipses(w, h, n, f, l, True)),
    ("gtEllipticFit", 15, 15, 1, MAROON, YELLOW, lambda w, h, n, f, l: ellipses(w, h, n, f, l, True)),
    ("gtRadial", 40, 30, 6, MAROON, YELLOW, radial),
    ("gtRadial", 21, 21, 2, NAVY, LIME, radial),
    ("gtRadial", 15, 11, 1, MAROON, YELLOW, radial),
]


def hexc(c):
    return c if c == "-" else "%02X%02X%02X" % c


for name, cases in (("bands.txt", CASES), ("shapes.txt", SHAPES)):
    with open(name, "w") as out:
        for kind, w, h, n, first, last, fn in cases:
            out.write("%s %d %d %d %s %s\n" % (kind, w, h, n, hexc(first), hexc(last)))
            for row in fn(w, h, n, first, last):
                out.write(" ".join(hexc(c) for c in row) + "\n")
