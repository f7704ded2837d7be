#!/usr/bin/env python3
"""Brute-force formula search by mass, written from the rule alone (no library code).

Every combination of counts between the low and high count of each part is visited, the
last part fastest, from all counts at their highest down to all at their lowest; a count
whose low bound is above its high bound stays at its high bound. A hit is a combination
whose nominal mass (mass number times count) equals the target rounded half to even, or
whose exact mass (monoisotopic mass of the element times count, summed part by part in
order) lies strictly within the tolerance of the target. With the plausibility rule a hit
also needs H + F + Cl + Br + I <= 2 C + N + 2, all parts of an element added up.

  formula_search.py > search_hits.txt       writes the fixture of the tests
  formula_search.py --time MASS TOL RANGES  times one exact search (for the benchmark),
                                            RANGES as C:0:50,H:0:100,...; prints the hit
                                            count and the seconds taken
"""
import itertools
import sys
import time

# Monoisotopic masses of the most abundant isotopes, rounded to six decimals (values of
# the common isotope-mass tables), and the mass numbers of those isotopes.
EXACT = {1: 1.007825, 6: 12.0, 7: 14.003074, 8: 15.994915}
SYMBOL = {'H': 1, 'C': 6, 'N': 7, 'O': 8}


def candidates(parts):
    ranges = []
    for (_z, _a, low, high) in parts:
        ranges.append(range(high, low - 1, -1) if low <= high else [high])
    return itertools.product(*ranges)


def plausible(parts, counts):
    tot = {}
    for (z, _a, _lo, _hi), c in zip(parts, counts):
        tot[z] = tot.get(z, 0) + c
    g = lambda z: tot.get(z, 0)
    return g(1) + g(9) + g(17) + g(35) + g(53) <= 2 * g(6) + g(7) + 2


def round_half_even(x):
    return round(x)  # Python's round() takes halves to the even neighbour


def search(parts, nominal, plaus, mass, tol):
    hits = []
    target = round_half_even(mass)
    for counts in candidates(parts):
        if nominal:
            hit = sum(c * a for (z, a, lo, hi), c in zip(parts, counts)) == target
        else:
            m = 0.0
            for (z, a, lo, hi), c in zip(parts, counts):
                m += c * EXACT[z]
            hit = abs(m - mass) < tol
        if hit and (not plaus or plausible(parts, counts)):
            hits.append(counts)
    return hits


# name, nominal?, plausibility?, mass, tolerance, parts (atomic number, mass number, low, high)
CASES = [
    ("methane", True, False, 16, 0.05, [(6, 12, 0, 1), (1, 1, 0, 4)]),
    ("chno28", True, False, 28, 0.05, [(6, 12, 0, 2), (1, 1, 0, 6), (7, 14, 0, 2), (8, 16, 0, 2)]),
    ("chno28plausible", True, True, 28, 0.05, [(6, 12, 0, 2), (1, 1, 0, 6), (7, 14, 0, 2), (8, 16, 0, 2)]),
    ("roundsdown", True, False, 28.5, 0.05, [(6, 12, 0, 2), (1, 1, 0, 6), (7, 14, 0, 2), (8, 16, 0, 2)]),
    ("roundsup", True, False, 29.5, 0.05, [(6, 12, 0, 2), (1, 1, 0, 6), (7, 14, 0, 2), (8, 16, 0, 2)]),
    ("mass18", True, False, 18, 0.05, [(6, 12, 0, 1), (1, 1, 0, 6), (8, 16, 0, 1)]),
    ("mass18plausible", True, True, 18, 0.05, [(6, 12, 0, 1), (1, 1, 0, 6), (8, 16, 0, 1)]),
    ("lasthit", True, False, 12, 0.05, [(6, 12, 1, 2), (1, 1, 0, 2)]),
    ("lowabovehigh", True, False, 14, 0.05, [(6, 12, 3, 1), (1, 1, 0, 4)]),
    ("lastheld", True, False, 26, 0.05, [(6, 12, 0, 3), (1, 1, 5, 2)]),
    ("widewindow", False, False, 30.0, 3.0, [(6, 12, 0, 2), (1, 1, 0, 8), (8, 16, 0, 1)]),
    ("widewindowplausible", False, True, 30.0, 3.0, [(6, 12, 0, 2), (1, 1, 0, 8), (8, 16, 0, 1)]),
    ("nowindow", False, False, 30.0, -1.0, [(6, 12, 0, 2), (1, 1, 0, 8)]),
    ("twocarbons", True, True, 31, 0.05, [(6, 12, 0, 1), (6, 13, 0, 1), (1, 1, 0, 6)]),
    ("exact44", False, False, 44.0, 0.05, [(6, 12, 0, 4), (1, 1, 0, 10), (7, 14, 0, 2), (8, 16, 0, 3)]),
    ("exact13c", False, False, 26.016, 0.01, [(6, 13, 0, 2), (1, 1, 0, 6)]),
    ("exact13cnominal", True, False, 26.016, 0.01, [(6, 13, 0, 2), (1, 1, 0, 6)]),
    ("glucose", False, True, 180.0634, 0.005, [(6, 12, 0, 20), (1, 1, 0, 40), (7, 14, 0, 4), (8, 16, 0, 8)]),
    ("peak250", False, True, 250.1, 0.02, [(6, 12, 5, 25), (1, 1, 0, 50), (7, 14, 0, 5), (8, 16, 0, 10)]),
]


def write_fixture(out):
    out.write("# made by formula_search.py: case lines, then the hits in search order\n")
    for name, nominal, plaus, mass, tol, parts in CASES:
        spec = " ".join("%d:%d:%d:%d" % p for p in parts)
        out.write("case %s %s %d %r %r %s\n" % (name, "nominal" if nominal else "exact", plaus, mass, tol, spec))
        for counts in search(parts, nominal, plaus, mass, tol):
            out.write("hit %s\n" % " ".join(str(c) for c in counts))
        out.write("end\n")


def time_one(mass, tol, ranges):
    parts = []
    for r in ranges.split(","):
        sym, lo, hi = r.split(":")
        z = SYMBOL[sym]
        parts.append((z, round(EXACT[z]), int(lo), int(hi)))
    t0 = time.perf_counter()
    hits = search(parts, False, False, mass, tol)
    print(len(hits), time.perf_counter() - t0)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--time":
        time_one(float(sys.argv[2]), float(sys.argv[3]), sys.argv[4])
    else:
        write_fixture(sys.stdout)
