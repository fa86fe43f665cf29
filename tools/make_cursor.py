#!/usr/bin/env python3
"""Draws the hand cursor "VRCURSORHANDPOINT" that both programs register (an original
design: a white hand with a raised index finger and a black outline) as a 32x32 monochrome
CUR file with its hot spot on the finger tip. Reproducible.

    python3 tools/make_cursor.py    # writes resources/hand_point.cur
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
S = 32
HOT = (9, 1)


def inside(x, y):
    # index finger: a column with a round tip
    if 7 <= x <= 11 and 3 <= y <= 16:
        return True
    if (x - 9) ** 2 + (y - 3) ** 2 <= 5:
        return True
    # three folded fingers: humps on top of the palm
    for cx in (14, 18, 22):
        if cx - 2 <= x <= cx + 2 and 12 <= y <= 17:
            return True
        if (x - cx) ** 2 + (y - 12) ** 2 <= 5:
            return True
    # palm, narrowing towards the wrist
    if 7 <= x <= 24 and 16 <= y <= 24:
        return True
    if 9 <= x <= 22 and 24 <= y <= 28:
        return True
    # thumb, slanting out to the left
    if 16 <= y <= 22 and 3 + (22 - y) // 2 <= x <= 8:
        return True
    return False


def pixel(x, y):
    """'t' transparent, 'b' black, 'w' white."""
    if not inside(x, y):
        return "t"
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        nx, ny = x + dx, y + dy
        if not (0 <= nx < S and 0 <= ny < S) or not inside(nx, ny):
            return "b"
    return "w"


def main():
    xor_rows, and_rows = [], []
    for y in range(S - 1, -1, -1):  # bottom-up
        xb = ab = 0
        for x in range(S):
            p = pixel(x, y)
            bit = 1 << (31 - x)
            if p == "t":
                ab |= bit
            elif p == "w":
                xb |= bit
        xor_rows.append(struct.pack(">I", xb))
        and_rows.append(struct.pack(">I", ab))
    header = struct.pack("<IiiHHIIiiII", 40, S, 2 * S, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    cur = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", S, S, 0, 0, HOT[0], HOT[1], len(image), 22) + image
    os.makedirs(os.path.join(ROOT, "resources"), exist_ok=True)
    with open(os.path.join(ROOT, "resources", "hand_point.cur"), "wb") as f:
        f.write(cur)


if __name__ == "__main__":
    main()
