#!/usr/bin/python3
# Writes golden.xml: the Kohonen-map file of the map that the test builds (RandSeed 12345,
# one draw by the constructor, then a 2 x 3 map of 2 components filled by SetWeigtsToRandom;
# training data columns [1 2 3 4] and [5 5 5 5] standardised; comment with markup; cyclic),
# written here from the file layout: house layout lines with CR LF, integers in decimal,
# reals in the 23-character exponent form (15 digits, four exponent digits).
import statistics

seed = 12345

def rand():
    global seed
    seed = (seed * 1664525 + 1013904223) % 2**32
    return seed / 4294967296.0

def real(x):
    mant, exp = ("%.14E" % x).split("E")
    text = "%sE%s%04d" % (mant, "-" if int(exp) < 0 else "+", abs(int(exp)))
    return text.rjust(23)

rand()  # the constructor's weight
sx, sy, ns = 2, 3, 2
cols = [[1.0, 2.0, 3.0, 4.0], [5.0, 5.0, 5.0, 5.0]]
stats = [(statistics.mean(c), statistics.stdev(c)) for c in cols]
weights = {}
for x in range(1, sx + 1):
    for y in range(1, sy + 1):
        for s in range(1, ns + 1):
            weights[(x, y, s)] = (rand() - 0.5) * 0.2

lines = ['<?xml version="1.0"?>', "", "<!-- TKohonen / Orvikon -->",
         '<kohonen sig="OrvikonPk" vers="6.0" id="Map 1">',
         "<comment>Cells &amp; &lt;grid&gt;</comment>",
         "<sizex>%d</sizex>" % sx, "<sizey>%d</sizey>" % sy, "<nrinsens>%d</nrinsens>" % ns,
         "<maxneighb>3</maxneighb>", "<maxsteps>50</maxsteps>",
         "<maxalpha>%s</maxalpha>" % real(0.75), "<currentstep>0</currentstep>",
         "<cyclic>TRUE</cyclic>"]
for s, (m, sd) in enumerate(stats, 1):
    lines.append('<meanstddev ix="%d">%s %s</meanstddev>' % (s, real(m), real(sd)))
for (x, y, s), w in weights.items():
    lines.append('<cell ix="%d" iy="%d" is="%d">%s</cell>' % (x, y, s, real(w)))
lines.append("</kohonen>")
with open("golden.xml", "wb") as out:
    out.write("".join(l + "\r\n" for l in lines).encode("ascii"))
