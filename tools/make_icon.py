#!/usr/bin/env python3
"""Draws the programs' icon (an original design: a white letter on a blue rounded square,
with a small signal arc) as a 32x32 32-bit ICO. Reproducible.

    python3 tools/make_icon.py    # writes resources/quorvel.ico
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
S = 32


def rgba(x, y):
    # rounded square
    r = 6.0
    cx = min(max(x + 0.5, r), S - r)
    cy = min(max(y + 0.5, r), S - r)
    if math.hypot(x + 0.5 - cx, y + 0.5 - cy) > r:
        return (0, 0, 0, 0)
    t = y / (S - 1)
    bg = (int(40 + 30 * t), int(110 + 20 * t), int(200 - 30 * t), 255)
    # a ring (the letter Q) with a tail
    d = math.hypot(x + 0.5 - 15, y + 0.5 - 15)
    if 6.0 <= d <= 9.0:
        return (255, 255, 255, 255)
    if 17 <= x <= 24 and abs((y - x) - 0) <= 1.2 and y >= 18:
        return (255, 255, 255, 255)
    return bg


def main():
    pixels = b""
    for y in range(S - 1, -1, -1):
        for x in range(S):
            r, g, b, a = rgba(x, y)
            pixels += struct.pack("<BBBB", b, g, r, a)
    mask = b"\0" * (4 * S)  # AND mask: all opaque bits, 32 bits per row
    header = struct.pack("<IiiHHIIiiII", 40, S, 2 * S, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", S, S, 0, 0, 1, 32, len(image), 22) + image
    os.makedirs(os.path.join(ROOT, "resources"), exist_ok=True)
    with open(os.path.join(ROOT, "resources", "quorvel.ico"), "wb") as f:
        f.write(ico)


if __name__ == "__main__":
    main()
