#!/usr/bin/env python3
"""Writes the page's PNG icons (the picture of icon.svg): icon-SIZE.png for each size given.

usage: make_icons.py OUT_DIR SIZE...
"""
import struct
import sys
import zlib

BACKGROUND = (0x1B, 0x2A, 0x41)
GOLD = (0xF2, 0xB1, 0x34)
GREEN = (0x5F, 0xB4, 0x9C)
# Four tiles on a 96-unit grid, as in icon.svg: (x, y, colour).
TILES = [(14, 14, GOLD), (52, 14, GREEN), (14, 52, GREEN), (52, 52, GOLD)]


def colour_at(u, v):
    for x, y, colour in TILES:
        if x <= u < x + 30 and y <= v < y + 30:
            return colour
    return BACKGROUND


def png(size):
    rows = bytearray()
    for row in range(size):
        rows.append(0)
        for column in range(size):
            rows.extend(colour_at(column * 96 / size, row * 96 / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    for size in sys.argv[2:]:
        with open(f"{out}/icon-{size}.png", "wb") as f:
            f.write(png(int(size)))


if __name__ == "__main__":
    main()
