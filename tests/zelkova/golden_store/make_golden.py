#!/usr/bin/env python3
"""Independent computation of the ten shipped indicators over bars.csv.

Written from the indicators' textbook definitions in plain double precision (no
numpy, nothing of the library), following the library's documented conventions
where they decide a value: where each average starts, how a window warms up,
comparisons with a 0.001 tolerance, and a bar without a value ("") wherever a
divisor is zero in a flat market.

    python3 make_golden.py --fixture   # rewrites bars.csv (deterministic)
    python3 make_golden.py             # rewrites <NAME>.csv for the ten indicators
"""
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NA = None
EPS = 0.001


def make_fixture():
    """240 bars of integer prices: a flat start, a walk, a flat stretch, a walk."""
    seed = 20261217

    def rnd(n):
        nonlocal seed
        seed = (seed * 1103515245 + 12345) % 2147483648
        return (seed >> 8) % n

    rows, price = [], 100
    for i in range(240):
        if i < 30 or 130 <= i < 150:
            o = h = l = c = price
            vol = 300 + rnd(200)
        else:
            o = price
            c = max(60, min(150, price + rnd(7) - 3))
            h = max(o, c) + rnd(3)
            l = min(o, c) - rnd(3)
            price = c
            vol = 500 + rnd(4500)
        amount = c * vol * 100
        day, minute = divmod(i, 240)
        time = 1217 * 10000 + 900 + (minute // 60) * 100 + minute % 60
        rows.append((time, o, h, l, c, vol, amount))
    with open(os.path.join(HERE, "bars.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["time", "open", "high", "low", "close", "volume", "amount"])
        w.writerows(rows)


def load_bars():
    with open(os.path.join(HERE, "bars.csv")) as f:
        r = list(csv.DictReader(f))
    col = lambda k: [float(x[k]) for x in r]
    return [x["time"] for x in r], col("open"), col("high"), col("low"), col("close"), col("volume")


def valid(x):
    return x is not NA


def first_valid(xs):
    for i, x in enumerate(xs):
        if valid(x):
            return i
    return len(xs)


# Element-wise helpers: a bar without a value in an operand has none in the result.
def zip_op(f, *series):
    return [f(*v) if all(valid(x) for x in v) else NA for v in zip(*series)]


def sma(xs, n, m):
    out = [NA] * len(xs)
    f = first_valid(xs)
    if f == len(xs) or n < 1 or m >= n:
        return out
    y = xs[f]
    out[f] = y
    for i in range(f + 1, len(xs)):
        y = (m * xs[i] + (n - m) * y) / n
        out[i] = y
    return out


def ema(xs, n):
    out = [NA] * len(xs)
    f = first_valid(xs)
    if n < 1 or f + n > len(xs):
        return out
    y = xs[f]
    out[f] = y
    for i in range(f + 1, len(xs)):
        y = (2 * xs[i] + (n - 1) * y) / (n + 1)
        out[i] = y
    return out


def ma(xs, n):
    out = [NA] * len(xs)
    f = first_valid(xs)
    if n < 1 or f + n > len(xs):
        return out
    for i in range(f + n - 1, len(xs)):
        out[i] = sum(xs[i - n + 1:i + 1]) / n
    return out


def window(xs, n, pick):
    """HHV/LLV: the extreme of the last n bars, from the n-th valid bar (never the first)."""
    out = [NA] * len(xs)
    f = first_valid(xs)
    for i in range(max(f + n - 1, f + 1), len(xs)):
        out[i] = pick(xs[i - n + 1:i + 1])
    return out


def ref(xs, k):
    return [NA] * k + xs[:len(xs) - k]


def total(xs, n):
    """SUM: partial sums while fewer than n valid bars exist."""
    out = [NA] * len(xs)
    f = first_valid(xs)
    for i in range(f, len(xs)):
        out[i] = sum(xs[max(f, i - n + 1):i + 1])
    return out


def count(flags, n):
    out = [NA] * len(flags)
    f = first_valid(flags)
    for i in range(f, len(flags)):
        out[i] = float(sum(1 for x in flags[max(f, i - n + 1):i + 1] if x != 0))
    return out


def avedev(xs, n):
    out = [NA] * len(xs)
    f = first_valid(xs)
    for i in range(f + n - 1, len(xs)):
        w = xs[i - n + 1:i + 1]
        m = sum(w) / n
        out[i] = sum(abs(x - m) for x in w) / n
    return out


def std(xs, n):
    """Population deviation (divisor n), as the library's STD."""
    out = [NA] * len(xs)
    f = first_valid(xs)
    for i in range(f + n - 1, len(xs)):
        w = xs[i - n + 1:i + 1]
        m = sum(w) / n
        out[i] = math.sqrt(sum((x - m) ** 2 for x in w) / n)
    return out


def greater(a, b):
    """The library's comparison: true only beyond 0.001; a bar without a value is false."""
    return [1.0 if valid(x) and valid(y) and x - y > EPS else 0.0 for x, y in zip(a, b)]


def is_zero(x):
    return valid(x) and abs(x) < EPS


def guarded(num, den, scale=1.0):
    return [n * scale / d if valid(n) and valid(d) and not is_zero(d) else NA for n, d in zip(num, den)]


def indicators(o, h, l, c, v):
    n = len(c)
    out = {}
    out["MA"] = [("MA1", ma(c, 5)), ("MA2", ma(c, 20)), ("MA3", ma(c, 60))]

    mid, sd = ma(c, 20), std(c, 20)
    out["BOLL"] = [("BOLL", mid), ("UB", zip_op(lambda m, s: m + 2 * s, mid, sd)),
                   ("LB", zip_op(lambda m, s: m - 2 * s, mid, sd))]

    dif = zip_op(lambda a, b: a - b, ema(c, 12), ema(c, 26))
    dea = ema(dif, 9)
    out["MACD"] = [("DIF", dif), ("DEA", dea), ("MACD", zip_op(lambda a, b: (a - b) * 2, dif, dea))]

    hh, ll = window(h, 9, max), window(l, 9, min)
    rng = zip_op(lambda a, b: a - b, hh, ll)
    flat = [is_zero(r) for r in rng]
    rsv = [NA if not valid(r) else (50.0 if f else (x - lo) / r * 100) for r, f, x, lo in zip(rng, flat, c, ll)]
    kv = sma(rsv, 3, 1)
    dv = sma(kv, 3, 1)
    jv = zip_op(lambda k, d: 3 * k - 2 * d, kv, dv)
    mask = lambda xs: [NA if f else x for x, f in zip(xs, flat)]
    out["KDJ"] = [("K", mask(kv)), ("D", mask(dv)), ("J", mask(jv))]

    lc = ref(c, 1)
    up = [max(x - y, 0.0) if valid(y) else NA for x, y in zip(c, lc)]
    ad = [abs(x - y) if valid(y) else NA for x, y in zip(c, lc)]
    out["RSI"] = [("RSI%d" % (k + 1), guarded(sma(up, p, 1), sma(ad, p, 1), 100.0)) for k, p in enumerate((6, 12, 24))]

    typ = [(a + b + x) / 3 for a, b, x in zip(h, l, c)]
    dev = avedev(typ, 14)
    dist = zip_op(lambda t, m: t - m, typ, ma(typ, 14))
    out["CCI"] = [("CCI", [x / (0.015 * d) if valid(x) and valid(d) and not is_zero(d) else NA
                           for x, d in zip(dist, dev)])]

    rising = greater(c, lc)
    psy = [x / 12 * 100 if valid(x) else NA for x in count(rising, 12)]
    out["PSY"] = [("PSY", psy), ("PSYMA", ma(psy, 6))]

    tr1 = [NA] + [max(h[i] - l[i], abs(h[i] - c[i - 1]), abs(c[i - 1] - l[i])) for i in range(1, n)]
    tr = total(tr1, 14)
    hd = [NA] + [h[i] - h[i - 1] for i in range(1, n)]
    ld = [NA] + [l[i - 1] - l[i] for i in range(1, n)]
    up_dm = [x if valid(x) and x > EPS and x - y > EPS else 0.0 for x, y in zip(hd, ld)]
    dn_dm = [y if valid(y) and y > EPS and y - x > EPS else 0.0 for x, y in zip(hd, ld)]
    dmp, dmm = total(up_dm, 14), total(dn_dm, 14)
    pdi, mdi = guarded(dmp, tr, 100.0), guarded(dmm, tr, 100.0)
    dx = [0.0 if is_zero(p + m) else abs(m - p) / (p + m) * 100 for p, m in zip(dmp, dmm)]
    adx = ma(dx, 6)
    out["DMI"] = [("PDI", pdi), ("MDI", mdi), ("ADX", adx), ("ADXR", zip_op(lambda a, b: (a + b) / 2, adx, ref(adx, 6)))]

    ddd = zip_op(lambda a, b: a - b, ma(c, 10), ma(c, 50))
    out["DMA"] = [("DIF", ddd), ("DIFMA", ma(ddd, 10))]

    out["VOL"] = [("VOLUME", list(v)), ("MAVOL1", ma(v, 5)), ("MAVOL2", ma(v, 10))]
    return out


def write_golden():
    t, o, h, l, c, v = load_bars()
    for name, lines in indicators(o, h, l, c, v).items():
        with open(os.path.join(HERE, name + ".csv"), "w", newline="") as f:
            w = csv.writer(f, lineterminator="\n")
            w.writerow(["time"] + [ln for ln, _ in lines])
            for i in range(len(c)):
                w.writerow([t[i]] + ["" if not valid(s[i]) else "%.6f" % s[i] for _, s in lines])


if __name__ == "__main__":
    if "--fixture" in sys.argv:
        make_fixture()
    write_golden()
