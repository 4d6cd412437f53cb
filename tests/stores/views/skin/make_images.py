#!/usr/bin/env python3
"""Draws the test skin's row-button image skins/simage/edit1.png: a blue
rounded square with a white pencil stroke, 20 x 20, written with zlib only."""
import struct
import zlib

SIZE = 20


def pixel(x, y):
    inside = 1 <= x <= SIZE - 2 and 1 <= y <= SIZE - 2
    corner = (x in (1, SIZE - 2)) and (y in (1, SIZE - 2))
    if not inside or corner:
        return (0, 0, 0, 0)
    # The pencil: a diagonal band from lower left to upper right.
    if abs((x + y) - (SIZE - 1)) <= 1 and 5 <= x <= SIZE - 6:
        return (255, 255, 255, 255)
    return (0x2D, 0x7D, 0xD2, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("skins/simage/edit1.png", "wb") as out:
    out.write(png)
