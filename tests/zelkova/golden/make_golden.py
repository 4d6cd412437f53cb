#!/usr/bin/env python3
"""Writes the 2000-bar CSV and the golden MACD and KDJ values that zelkova-calc's
output is compared with. The indicators are computed here from their textbook
definitions in double precision, independently of the engine; the engine's
single-precision results must agree within the test's tolerance.

Run from this folder: python3 make_golden.py
"""
import struct

BARS = 2000


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def lcg(seed):
    state = seed
    while True:
        state = (1103515245 * state + 12345) % (1 << 31)
        yield state / float(1 << 31)


def make_bars():
    rnd = lcg(20261217)
    bars = []
    close = 100.0
    for i in range(BARS):
        open_ = round(close * (1 + (next(rnd) - 0.5) * 0.01), 2)
        close = round(open_ * (1 + (next(rnd) - 0.5) * 0.03), 2)
        high = round(max(open_, close) + next(rnd) * 0.8 + 0.01, 2)
        low = round(min(open_, close) - next(rnd) * 0.8 - 0.01, 2)
        volume = int(1000 + next(rnd) * 9000)
        amount = int(volume * close * 100)
        bars.append((1010930 + i, open_, high, low, close, volume, amount % (1 << 32)))
    return bars


def ema(xs, n):
    out = [xs[0]]
    for x in xs[1:]:
        out.append((2 * x + (n - 1) * out[-1]) / (n + 1))
    return out


def sma(xs, n, m):
    """Weighted moving average Y = (M*X + (N-M)*Y') / N seeded with the first value;
    None before the first value."""
    out = []
    prev = None
    for x in xs:
        if x is None:
            out.append(None)
            continue
        prev = x if prev is None else (m * x + (n - m) * prev) / n
        out.append(prev)
    return out


def write(path, header, rows):
    with open(path, 'w') as f:
        f.write(header + '\n')
        for r in rows:
            f.write(','.join('' if v is None else ('%d' % v if isinstance(v, int) else '%.9g' % v) for v in r) + '\n')


def main():
    bars = make_bars()
    write('bars2000.csv', 'time,open,high,low,close,volume,amount', bars)
    # What the engine reads: every price as a 32-bit float.
    close = [f32(b[4]) for b in bars]
    high = [f32(b[2]) for b in bars]
    low = [f32(b[3]) for b in bars]

    dif = [a - b for a, b in zip(ema(close, 12), ema(close, 26))]
    dea = ema(dif, 9)
    macd = [(a - b) * 2 for a, b in zip(dif, dea)]
    write('macd.golden.csv', 'time,dif,dea,macd', [(b[0], x, y, z) for b, x, y, z in zip(bars, dif, dea, macd)])

    n = 9
    rsv = []
    for i in range(BARS):
        if i < n - 1:
            rsv.append(None)
            continue
        hh = max(high[i - n + 1:i + 1])
        ll = min(low[i - n + 1:i + 1])
        rsv.append((close[i] - ll) / (hh - ll) * 100)
    k = sma(rsv, 3, 1)
    d = sma(k, 3, 1)
    j = [None if a is None else 3 * a - 2 * b for a, b in zip(k, d)]
    write('kdj.golden.csv', 'time,k,d,j', [(b[0], x, y, z) for b, x, y, z in zip(bars, k, d, j)])


if __name__ == '__main__':
    main()
