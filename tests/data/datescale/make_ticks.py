#!/usr/bin/env python3
"""Writes ticks.txt: date-time scale ticks worked out with Python's datetime.

Axis values are days from 1899-12-30 00:00, linear also before that day. Each tick is
found by its calendar definition (the multiples of the step that fall in the range), not
by walking as the library does. Run: python3 make_ticks.py > ticks.txt
"""
import datetime as dt
from fractions import Fraction

ORIGIN = dt.datetime(1899, 12, 30)
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
TOL = Fraction(1, 10**8)  # a tick up to 1e-8 days past the high end still counts
REL = Fraction(1, 10**9)  # steps at a table boundary are taken


def value(moment):
    d = moment - ORIGIN
    return Fraction(d.days) + Fraction(d.seconds, 86400) + Fraction(d.microseconds, 86400 * 10**6)


def moment(v):
    return ORIGIN + dt.timedelta(microseconds=round(v * 86400 * 10**6))


def largest(entries, r):
    fit = [e for e in entries if e <= r * (1 + REL)]
    return fit[-1] if fit else entries[0]


def one_two_five(r):
    best = 1
    for k in range(0, 6):
        for m in (1, 2, 5):
            if m * 10**k <= r * (1 + REL):
                best = m * 10**k
    return best


def date_text(m, month_name, year_length, order, sep, keep_year_sep):
    """Day, month and year of m. keep_year_sep: a missing year keeps its separator."""
    day = "%02d" % m.day
    month = MONTHS[m.month - 1] if month_name else "%02d" % m.month
    year = {"ylNone": "", "ylYY": "%02d" % (m.year % 100), "ylYYYY": "%04d" % m.year}[year_length]
    parts = {"doMMDDYY": [month, day, year], "doDDMMYY": [day, month, year], "doYYMMDD": [year, month, day]}[order]
    if year_length == "ylNone" and not keep_year_sep:
        parts = [p for p in parts if p != ""]
        if order == "doYYMMDD":
            parts = [month, day]
    return sep.join(parts)


def month_text(m, month_name, year_length, order, sep):
    month = MONTHS[m.month - 1] if month_name else "%02d" % m.month
    year = {"ylNone": "", "ylYY": "%02d" % (m.year % 100), "ylYYYY": "%04d" % m.year}[year_length]
    return year + sep + month if order == "doYYMMDD" else month + sep + year


def time_text(m, unit, time_format):
    h12 = m.hour % 12 or 12
    ampm = "am" if m.hour < 12 else "pm"
    if time_format == "tfHHMMSS":
        return {"h": "%02d:%02d" % (m.hour, m.minute), "n": "%02d:%02d" % (m.hour, m.minute),
                "s": "%02d:%02d:%02d" % (m.hour, m.minute, m.second)}[unit]
    if time_format == "tfHHhMM":
        return {"h": "%dh" % m.hour, "n": "%dh%02d" % (m.hour, m.minute),
                "s": "%dh%02d:%02d" % (m.hour, m.minute, m.second)}[unit]
    return {"h": "%d%s" % (h12, ampm), "n": "%d:%02d%s" % (h12, m.minute, ampm),
            "s": "%d:%02d.%02d%s" % (h12, m.minute, m.second, ampm)}[unit]


def year_ticks(low, high, mintick, f):
    step = one_two_five(max((high - low) / Fraction("365.25") / mintick, 1))
    low_date = moment(low).date()
    ticks = []
    for y in range(step, 10000, step):
        t = value(dt.datetime(y, 1, 1))
        if dt.date(y, 1, 1) >= low_date and t - high < TOL:
            label = {"ylNone": "", "ylYY": "%02d" % (y % 100), "ylYYYY": str(y)}[f["yl"]]
            ticks.append((t, label, None))
    return ticks


def month_ticks(low, high, mintick, f):
    step = largest([1, 2, 3, 6, 8], (high - low) / Fraction("30.4375") / mintick)
    start = moment(low)
    index = start.year * 12 + start.month - 1  # months since year 0
    if step > 1:  # the first later month m with m mod step = 1, then every step months
        index += 1
        while (index % 12 + 1) % step != 1:
            index += 1
    ticks = []
    while index // 12 <= 9999:
        m = dt.datetime(index // 12, index % 12 + 1, 1)
        t = value(m)
        if t - high >= TOL:
            break
        if t >= low:
            ticks.append((t, month_text(m, f["mn"], f["yl"], f["do"], f["sep"]), None))
        index += step
    return ticks


def day_ticks(low, high, mintick, f):
    step = largest([1, 2, 3, 7, 14, 28], (high - low) / mintick)
    january = value(dt.datetime(moment(low).year, 1, 1))
    ticks = []
    k = 0
    while january + k * step - high < TOL:
        t = january + k * step
        if t >= low:
            ticks.append((t, date_text(moment(t), f["mn"], f["yl"], f["do"], f["sep"], True), None))
        k += 1
    return ticks


def time_ticks(low, high, mintick, f, unit):
    per_day, row = {"h": (24, [1, 2, 3, 6, 8, 12]), "n": (1440, [1, 2, 5, 10, 20, 30]),
                    "s": (86400, [1, 2, 5, 10, 20, 30])}[unit]
    step = largest(row, (high - low) / mintick * per_day)
    midnight = Fraction(low.numerator // low.denominator)
    k = 0
    while midnight + Fraction(k * step, per_day) < low - TOL:
        k += 1
    ticks = []
    seen = set()
    first = True
    while midnight + Fraction(k * step, per_day) - high < TOL:
        t = midnight + Fraction(k * step, per_day)
        m = moment(t)
        line = None
        dated = {"dtNone": False, "dtOnePerChart": first, "dtOnePerDay": m.date() not in seen,
                 "dtAllTicks": True}[f["dft"]]
        if dated:
            line = date_text(m, f["mn"], f["yl"], f["do"], f["sep"], False)
        seen.add(m.date())
        first = False
        ticks.append((t, time_text(m, unit, f["tf"]), line))
        k += 1
    return ticks


def unit_for(d):
    for bound, unit in ((Fraction("0.00069444"), "duSeconds"), (Fraction("0.041667"), "duMinutes"),
                        (Fraction(1), "duHours"), (Fraction(30), "duDays"), (Fraction(366), "duMonths")):
        if d <= bound:
            return unit
    return "duYears"


WALKS = {"duYears": year_ticks, "duMonths": month_ticks, "duDays": day_ticks,
         "duHours": lambda *a: time_ticks(*a, "h"), "duMinutes": lambda *a: time_ticks(*a, "n"),
         "duSeconds": lambda *a: time_ticks(*a, "s")}

DEFAULT = {"tf": "tfHHMMSS", "yl": "ylYYYY", "mn": True, "do": "doDDMMYY", "dft": "dtOnePerDay", "sep": "-"}


def case(name, low, high, mintick, **fmt):
    f = dict(DEFAULT, **fmt)
    low = Fraction(float(low))  # the test passes these doubles
    high = Fraction(float(high))
    unit = unit_for((high - low) / mintick)
    print("case\t%s\t%r\t%r\t%d\t%s\t%s\t%d\t%s\t%s\t%s" % (name, float(low), float(high), mintick, f["tf"], f["yl"],
          f["mn"], f["do"], f["dft"], f["sep"]))
    print("unit\t%s" % unit)
    for t, label, line in WALKS[unit](low, high, mintick, f):
        print("tick\t%r\t%s\t%s" % (float(t), label, "-" if line is None else line))
    print("end")


def at(*args):
    return value(dt.datetime(*args))


print("# Made by make_ticks.py; see its header.")
# Years
case("years from 1 March 2001, step 5", at(2001, 3, 1), at(2021, 3, 1), 3)
case("years from 1 January 2000 00:00", at(2000, 1, 1), at(2004, 6, 1), 3)
case("years from 1 January 2000 12:00", at(2000, 1, 1, 12), at(2004, 6, 1), 3)
case("years around 800, four digits", at(790, 5, 1), at(830, 1, 1), 4)
case("years around 800, two digits", at(790, 5, 1), at(830, 1, 1), 4, yl="ylYY")
case("years without year text", at(790, 5, 1), at(830, 1, 1), 4, yl="ylNone")
case("years end at the calendar's end", at(9000, 1, 1), 3000000, 3)
case("years before the origin", at(1850, 7, 1), at(1899, 12, 29, 6), 5)
# Months
case("months from 1 January 2004, step 3", at(2004, 1, 1), at(2005, 1, 1), 4)
case("months from 1 January 2004, step 1", at(2004, 1, 1), at(2004, 7, 1), 5)
case("months from 15 January 2004, step 1", at(2004, 1, 15), at(2004, 7, 15), 5)
case("months step 2", at(2004, 2, 10), at(2005, 2, 10), 6)
case("months step 6", at(2003, 8, 1), at(2007, 1, 1), 7)
case("months step 8 run 9, 5, 1", at(2003, 2, 15), at(2003, 2, 15) + 1200, 4)
case("months d = 366 is a month scale", 0, 732, 2)
case("months without year, numbers", at(2004, 1, 1), at(2004, 7, 1), 5, yl="ylNone", mn=False)
case("months without year, year first", at(2004, 1, 1), at(2004, 7, 1), 5, yl="ylNone", do="doYYMMDD")
case("months of the year 800 keep four digits", at(800, 1, 1), at(800, 7, 1), 5)
case("months two-digit year, month first", at(2004, 1, 1), at(2004, 7, 1), 5, yl="ylYY", do="doMMDDYY", sep="/")
case("months end at the calendar's end", at(9999, 3, 1), 2958465 + 200, 4)
case("months before the origin", at(1899, 1, 20, 12), at(1899, 12, 29, 18), 5)
# Days
case("days step 7 across the new year", at(2003, 12, 20), at(2004, 1, 19), 3)
case("days step 1 before the origin", -10.5, -1, 5)
case("days d = 30 is a day scale", 0, 90, 3)
case("days step 2", at(2004, 2, 25, 6), at(2004, 3, 9), 4)
case("days step 14, month first", at(2004, 1, 1), at(2004, 4, 1), 5, do="doMMDDYY", sep="/")
case("days without year keep both separators", at(2004, 3, 1), at(2004, 3, 8), 6, yl="ylNone")
case("days without year, year first", at(2004, 3, 1), at(2004, 3, 8), 6, yl="ylNone", do="doYYMMDD")
case("days of the year 800 keep four digits", at(800, 3, 1), at(800, 3, 8), 6)
# Hours
case("hours d = 1.0, step 12", 0, 3, 3)
case("hours from 10:17, step 3", at(2009, 7, 14, 10, 17), at(2009, 7, 14, 10, 17) + 0.45, 3)
case("hours from midnight before the origin", -1.0, -0.8, 4)
case("hours across days, one date per day", -2.3, -0.4, 4)
case("hours across days, one date per chart", at(2010, 5, 30, 20), at(2010, 6, 1, 4), 4, dft="dtOnePerChart")
case("hours across days, date at every tick", at(2010, 5, 30, 20), at(2010, 6, 1, 4), 4, dft="dtAllTicks",
     do="doYYMMDD", yl="ylYY", mn=False, sep=".")
case("hours without date", at(2010, 5, 30, 20), at(2010, 6, 1, 4), 4, dft="dtNone")
case("hours on the 12-hour clock", at(2010, 5, 30), at(2010, 5, 31, 6), 5, tf="tfAMPM")
case("hours with h", at(2010, 5, 30, 1), at(2010, 5, 30, 11), 4, tf="tfHHhMM")
case("hours step 1", 40000.2, 40000.4, 4)
case("hours step 2", 40000.2, 40000.6, 4)
case("hours step 6", 40000.2, 40001.6, 4)
# Minutes
case("minutes step 5", at(2010, 5, 30, 15, 3), at(2010, 5, 30, 15, 33), 5)
case("minutes with h", at(2010, 5, 30, 15, 3), at(2010, 5, 30, 15, 33), 5, tf="tfHHhMM")
case("minutes on the 12-hour clock", at(2010, 5, 30, 11, 40), at(2010, 5, 30, 12, 40), 5, tf="tfAMPM")
case("minutes step 30 across midnight", at(2010, 5, 30, 22), at(2010, 5, 31, 2), 5)
case("minutes step 1 before the origin", -0.75, -0.75 + 10 / 1440, 6)
# Seconds
case("seconds d = 1 s", at(2010, 5, 30, 15, 5, 30), at(2010, 5, 30, 15, 5, 33), 3)
case("seconds step 2", at(2010, 5, 30, 15, 5, 29), at(2010, 5, 30, 15, 5, 41), 4)
case("seconds step 5", at(2010, 5, 30, 15, 5, 29), at(2010, 5, 30, 15, 5, 59), 4)
case("seconds step 10 with h", at(2010, 5, 30, 15, 5, 29), at(2010, 5, 30, 15, 6, 29), 4, tf="tfHHhMM")
case("seconds step 20 on the 12-hour clock", at(2010, 5, 30, 23, 58), at(2010, 5, 31, 0, 1), 5, tf="tfAMPM")
case("seconds step 30", at(2010, 5, 30, 15, 4), at(2010, 5, 30, 15, 7, 30), 4)
