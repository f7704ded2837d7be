#!/usr/bin/env python3
"""Conversions of a curved map calibration, from the rules alone, with NumPy's polyfit.

Writes curved.txt: the calibration points ("point kind value x y"), the fit of each line
("fit row k0 k1 k2"), pixel to latitude and longitude ("pixel x y lat long") and the pixel
search ("geo lat long x y ok"). Run from this folder: python3 make_fixtures.py
"""
import numpy as np

# Slightly curved parallels (y over x) and meridians (x over y), 4 to 6 points each.
LINES = [
    ("parallel", 52.0, [(0, 103), (200, 96), (400, 92), (600, 95), (800, 104)]),
    ("parallel", 50.0, [(0, 305), (300, 297), (500, 296), (800, 306)]),
    ("parallel", 48.0, [(0, 511), (150, 503), (450, 499), (650, 502), (800, 512), (700, 507)]),
    ("meridian", 6.0, [(104, 0), (98, 250), (97, 400), (103, 600)]),
    ("meridian", 8.0, [(402, 0), (398, 200), (396, 350), (399, 600), (401, 520)]),
    ("meridian", 10.0, [(707, 0), (700, 300), (703, 600), (701, 450)]),
]


def fit(kind, points):
    xs = np.array([p[0] for p in points], dtype=float)
    ys = np.array([p[1] for p in points], dtype=float)
    if kind == "parallel":
        k2, k1, k0 = np.polyfit(xs, ys, 2)
    else:
        k2, k1, k0 = np.polyfit(ys, xs, 2)
    return k0, k1, k2


FITS = [(kind, value) + fit(kind, pts) for kind, value, pts in LINES]


def nearest_two(rows, dist):
    best1 = best2 = 1e20
    r1 = r2 = None
    for r in rows:
        d = dist(r)
        if d < best1:
            best2, r2, best1, r1 = best1, r1, d, r
        elif d < best2:
            best2, r2 = d, r
    return r1, r2


def curve(f, v):
    return f[2] + f[3] * v + f[4] * v * v


def latitude(x, y):
    rows = [f for f in FITS if f[0] == "parallel"]
    r1, r2 = nearest_two(rows, lambda f: abs(y - curve(f, x)))
    y1, y2 = curve(r1, x), curve(r2, x)
    return r2[1] + (r1[1] - r2[1]) * (y - y2) / (y1 - y2)


def longitude(x, y):
    rows = [f for f in FITS if f[0] == "meridian"]
    r1, r2 = nearest_two(rows, lambda f: abs(x - curve(f, y)))
    x1, x2 = curve(r1, y), curve(r2, y)
    return r2[1] + (r1[1] - r2[1]) * (x - x2) / (x1 - x2)


def pixel(lat, lon):
    p1, p2 = nearest_two([f for f in FITS if f[0] == "parallel"], lambda f: abs(lat - f[1]))
    m1, m2 = nearest_two([f for f in FITS if f[0] == "meridian"], lambda f: abs(lon - f[1]))
    P = [p2[2 + k] + (p1[2 + k] - p2[2 + k]) * (lat - p2[1]) / (p1[1] - p2[1]) for k in range(3)]
    Q = [m2[2 + k] + (m1[2 + k] - m2[2 + k]) * (lon - m2[1]) / (m1[1] - m2[1]) for k in range(3)]
    x, y, ok = 500.0, 0.0, True
    for _ in range(5):
        y = P[0] + P[1] * x + P[2] * x * x
        x = Q[0] + Q[1] * y + Q[2] * y * y
        if abs(x) > 50000 and abs(y) > 50000:
            ok = False
            break
    return round(x), round(y), ok  # Python rounds halves to even


with open("curved.txt", "w") as out:
    for kind, value, pts in LINES:
        for x, y in pts:
            out.write("point %s %r %d %d\n" % (kind, value, x, y))
    for row, f in enumerate(FITS, start=1):
        out.write("fit %d %.17g %.17g %.17g\n" % (row, f[2], f[3], f[4]))
    for x, y in [(0, 0), (250, 200), (555, 444), (800, 600), (123, 321), (400, 300), (-50, 700), (900, -20)]:
        out.write("pixel %d %d %.17g %.17g\n" % (x, y, latitude(x, y), longitude(x, y)))
    for lat, lon in [(50.0, 8.0), (51.3, 6.7), (48.2, 9.9), (49.5, 7.25), (53.0, 11.0), (47.0, 5.0)]:
        x, y, ok = pixel(lat, lon)
        out.write("geo %r %r %d %d %d\n" % (lat, lon, x, y, 1 if ok else 0))
