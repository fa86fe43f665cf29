#!/usr/bin/env python3
"""Draws the Info box picture of the admin program (an original design: a dark field with
broadcast rings spreading from a small mast) as an 8-bit BMP, and writes it into the Info
form's stored layout as the picture's data. Reproducible: same output on every run.

    python3 tools/make_info_picture.py            # rewrites admin/info_form.layout
"""
import math
import os
import re
import struct

W, H = 193, 185
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def palette():
    # 0..191: a ramp from near black to a calm steel blue; 192..255: ring highlights.
    pal = []
    for i in range(192):
        t = i / 191.0
        pal.append((int(10 + 40 * t), int(14 + 60 * t), int(24 + 110 * t)))
    for i in range(64):
        t = i / 63.0
        pal.append((int(60 + 150 * t), int(100 + 130 * t), int(150 + 100 * t)))
    return pal


def pixel(x, y):
    cx, cy = 160.0, 150.0  # the mast stands bottom right, away from the captions
    d = math.hypot(x - cx, y - cy)
    base = int(max(0.0, min(191.0, 191.0 * (1.0 - d / 260.0) * 0.55)))
    ring = (d % 22.0)
    if d > 8 and ring < 1.6 and y < cy + 4:
        fade = max(0.0, 1.0 - d / 200.0)
        return 192 + int(63 * fade)
    if abs(x - cx) <= 1 and cy - 6 <= y <= cy + 30:
        return 255
    return base


def bmp_bytes():
    pal = palette()
    stride = (W + 3) & ~3
    rows = []
    for y in range(H - 1, -1, -1):
        row = bytes(pixel(x, y) for x in range(W))
        rows.append(row + b"\0" * (stride - W))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(bits), 2835, 2835, 256, 0)
    pal_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in pal)
    off = 14 + len(info) + len(pal_bytes)
    head = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    return head + info + pal_bytes + bits


def main():
    bmp = bmp_bytes()
    data = bytes([7]) + b"TBitmap" + struct.pack("<I", len(bmp)) + bmp
    hexed = data.hex().upper()
    lines = ["      " + hexed[i:i + 64] for i in range(0, len(hexed), 64)]
    block = "    Picture.Data = {\n" + "\n".join(lines) + "}\n"
    path = os.path.join(ROOT, "admin", "info_form.layout")
    text = open(path, encoding="ascii").read()
    text = re.sub(r"    Picture\.Data = \{[^}]*\}\n", lambda m: block, text)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
