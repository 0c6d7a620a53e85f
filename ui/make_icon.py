#!/usr/bin/env python3
"""Draws MAINICON: one 32 x 32 image with a 256-colour palette, written as mainicon.ico.

A navy tile with a white tide wave over a red patch. Run it again after changing the drawing:
    python3 ui/make_icon.py ui/mainicon.ico
"""
import math
import struct
import sys

SIZE = 32
NAVY = (0, 0, 128)
DEEP = (0, 0, 80)
WHITE = (255, 255, 255)
RED = (220, 30, 30)
GOLD = (255, 200, 40)


def inside_tile(x, y):
    """A square with rounded corners, 1 px in from the edge."""
    r = 6
    cx = min(max(x + 0.5, 1 + r), SIZE - 1 - r)
    cy = min(max(y + 0.5, 1 + r), SIZE - 1 - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def wave(x, base):
    return base + 2.5 * math.sin((x + 0.5) / SIZE * 2 * math.pi * 1.5)


def pixel(x, y):
    if not inside_tile(x, y):
        return None
    # A patch: a red square with a gold border in the upper part.
    if 10 <= x <= 21 and 5 <= y <= 14:
        edge = x in (10, 21) or y in (5, 14)
        return GOLD if edge else RED
    for base in (19, 25):
        if abs(y + 0.5 - wave(x, base)) <= 1.2:
            return WHITE
    # A little depth: darker towards the bottom.
    return NAVY if y < 22 else DEEP


def main(out):
    pixels = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    palette = sorted({p for row in pixels for p in row if p is not None})
    palette = [(0, 0, 0)] + [p for p in palette if p != (0, 0, 0)]
    palette += [(0, 0, 0)] * (256 - len(palette))
    index = {colour: i for i, colour in enumerate(palette)}

    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up
        bits = 0
        for x in range(SIZE):
            p = pixels[y][x]
            xor.append(index[p] if p is not None else 0)
            bits = (bits << 1) | (1 if p is None else 0)
        mask += struct.pack(">I", bits)  # 32 pixels: one 4-byte row

    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + colours + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    with open(out, "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "mainicon.ico")
