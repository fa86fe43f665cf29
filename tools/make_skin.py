#!/usr/bin/env python3
"""Generates the project's own skin "Snow Leopard": a calm, light skin in the skin text
format with its images, the packed ".asz" file and the two built-in shadow pictures.

Python 3 standard library only; the output is the same byte for byte on every run (PNG
and the packed file are deflated with zlib level 9, the JPEG is encoded by the small
baseline encoder below).

Usage: tools/make_skin.py [repository root]   (default: the parent of this script's folder)
"""
import math
import os
import struct
import sys
import zlib

SKIN_NAME = "Snow Leopard"

# ------------------------------------------------------------------------------------------
# A small anti-aliased raster: straight RGBA floats 0..1, shapes by signed distance.


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def set(self, x, y, rgba):
        self.px[y * self.w + x] = list(rgba)

    def shape(self, sdf, color, box=None, alpha=1.0):
        """Fills where sdf(x, y) < 0 with a one-pixel soft edge; color is rgb or f(x, y)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0) - 1), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(math.ceil(x1)) + 1)):
                d = sdf(x + 0.5, y + 0.5)
                cov = min(1.0, max(0.0, 0.5 - d))
                if cov > 0:
                    c = color(x, y) if callable(color) else color
                    self.blend(x, y, c, cov * alpha)


def rrect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hx, hy)

    def sdf(x, y):
        qx, qy = abs(x - cx) - (hx - r), abs(y - cy) - (hy - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def ring(outer, inner):
    return lambda x, y: max(outer(x, y), -inner(x, y))


def capsule(ax, ay, bx, by, w):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
        return math.hypot(px - dx * t, py - dy * t) - w / 2
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def hexrgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255 for i in (0, 2, 4))


def tcolor(s):
    """The skin text's colour value ($00BBGGRR) of an HTML colour, in decimal."""
    s = s.lstrip("#")
    r, g, b = int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16)
    return str(b << 16 | g << 8 | r)


def vgrad(top, bottom, y0, y1):
    a, b = hexrgb(top), hexrgb(bottom)

    def f(x, y):
        t = 0 if y1 <= y0 else min(1, max(0, (y + 0.5 - y0) / (y1 - y0)))
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
    return f


def to_bytes(c):
    return [(min(255, max(0, int(round(v * 255))))) for v in c]

# ------------------------------------------------------------------------------------------
# File writers


def png(canvas):
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)
        for x in range(canvas.w):
            p = canvas.px[y * canvas.w + x]
            r, g, b, a = to_bytes(p)
            if a == 0:
                r = g = b = 0
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def bmp24(canvas, key=(1.0, 0.0, 1.0)):
    """24-bit bottom-up BMP; transparent pixels become the key colour $FF00FF."""
    stride = (canvas.w * 3 + 3) & ~3
    body = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            p = canvas.px[y * canvas.w + x]
            if p[3] < 0.5:
                r, g, b = to_bytes(key)
            else:
                r, g, b, _ = to_bytes(p)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        body += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


# Baseline JPEG (YCbCr 4:4:4, the standard quantisation and Huffman tables of the JPEG
# standard's annex K, quality 90).
_ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
           14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39,
           46, 53, 60, 61, 54, 47, 55, 62, 63]
_QL = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29,
       51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121,
       120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_QC = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99,
       99, 99, 99, 99] + [99] * 32
_DC_L_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_L_VALS = list(range(12))
_DC_C_BITS = [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0]
_DC_C_VALS = list(range(12))
_AC_L_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d]
_AC_L_VALS = bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa")
_AC_C_BITS = [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77]
_AC_C_VALS = bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a3536"
    "3738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999a"
    "a2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa")


def _huff(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scale(q, quality):
    s = 5000 // quality if quality < 50 else 200 - quality * 2
    return [min(255, max(1, (v * s + 50) // 100)) for v in q]


class _Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            byte = (self.acc >> (self.n - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.n -= 8

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def _cat(v):
    v = abs(v)
    n = 0
    while v:
        n += 1
        v >>= 1
    return n


def jpeg(canvas, quality=90):
    w, h = canvas.w, canvas.h
    ql, qc = _scale(_QL, quality), _scale(_QC, quality)
    cos = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
    planes = [[0.0] * (w * h) for _ in range(3)]
    for i, p in enumerate(canvas.px):
        r, g, b, _ = [v for v in to_bytes(p)]
        planes[0][i] = 0.299 * r + 0.587 * g + 0.114 * b - 128
        planes[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b
        planes[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b
    tables = [(ql, _huff(_DC_L_BITS, _DC_L_VALS), _huff(_AC_L_BITS, _AC_L_VALS))] + \
        [(qc, _huff(_DC_C_BITS, _DC_C_VALS), _huff(_AC_C_BITS, _AC_C_VALS))] * 2
    bits, prev = _Bits(), [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                q, dc, ac = tables[c]
                blk = [planes[c][min(h - 1, by + y) * w + min(w - 1, bx + x)] for y in range(8) for x in range(8)]
                coef = [0] * 64
                for v in range(8):
                    for u in range(8):
                        s = 0.0
                        for y in range(8):
                            cy = cos[v][y]
                            row = blk[y * 8:y * 8 + 8]
                            s += cy * sum(row[x] * cos[u][x] for x in range(8))
                        cu = 1 / math.sqrt(2) if u == 0 else 1
                        cv = 1 / math.sqrt(2) if v == 0 else 1
                        coef[v * 8 + u] = 0.25 * cu * cv * s
                zz = [int(round(coef[_ZIGZAG[k]] / q[_ZIGZAG[k]])) for k in range(64)]
                diff = zz[0] - prev[c]
                prev[c] = zz[0]
                n = _cat(diff)
                bits.put(*dc[n])
                if n:
                    bits.put(diff if diff > 0 else diff + (1 << n) - 1, n)
                run = 0
                for k in range(1, 64):
                    v = zz[k]
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac[0xF0])
                        run -= 16
                    n = _cat(v)
                    bits.put(*ac[(run << 4) | n])
                    bits.put(v if v > 0 else v + (1 << n) - 1, n)
                    run = 0
                if run:
                    bits.put(*ac[0x00])
    bits.flush()

    def seg(marker, data):
        return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data
    out = b"\xff\xd8" + seg(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    out += seg(0xDB, bytes([0]) + bytes(ql[_ZIGZAG[k]] for k in range(64)))
    out += seg(0xDB, bytes([1]) + bytes(qc[_ZIGZAG[k]] for k in range(64)))
    out += seg(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls, ident, b_, v_ in ((0, 0, _DC_L_BITS, _DC_L_VALS), (1, 0, _AC_L_BITS, _AC_L_VALS),
                               (0, 1, _DC_C_BITS, _DC_C_VALS), (1, 1, _AC_C_BITS, _AC_C_VALS)):
        out += seg(0xC4, bytes([cls << 4 | ident]) + bytes(b_) + bytes(v_))
    out += seg(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return out + bytes(bits.out) + b"\xff\xd9"


def packed(entries):
    """The "ASzf" container of (name, bytes) entries, in the given order."""
    out = b"ASzf" + struct.pack("<I", len(entries))
    for name, data in entries:
        n = name.encode("latin-1")
        out += struct.pack("<I", len(n)) + n + struct.pack("<I", len(data)) + zlib.compress(data, 9)
    return out

# ------------------------------------------------------------------------------------------
# The look: a light grey window, white fields, one calm blue accent.

BG = "#F4F5F7"
TEXT = "#1F2328"
MUTED = "#6B7380"
ACCENT = "#3B82C4"
ACCENT_DARK = "#2C6AA6"
ACCENT_PRESSED = "#245A8D"
HOVER = "#E8F0FA"
LINE = "#C9CED6"
LINE_DARK = "#9AA3AE"
WHITE = "#FFFFFF"
CLOSE_RED = "#D9484D"


def strip(fw, fh, n, draw):
    """n state frames of fw x fh side by side; draw(canvas, left, state)."""
    c = Canvas(fw * n, fh)
    for s in range(n):
        draw(c, s * fw, s)
    return c


def frame_box(fill, border, radius, inset=0.5):
    def draw(c, ox, fw, fh):
        outer = rrect(ox + inset, inset, ox + fw - inset, fh - inset, radius)
        c.shape(outer, hexrgb(border), (ox, 0, ox + fw, fh))
        inner = rrect(ox + inset + 1, inset + 1, ox + fw - inset - 1, fh - inset - 1, max(0, radius - 1))
        c.shape(inner, fill if callable(fill) else hexrgb(fill), (ox, 0, ox + fw, fh))
    return draw


def button_image():
    fw, fh = 32, 26
    looks = [(vgrad("#FFFFFF", "#F1F3F5", 0, fh), "#C3C9D1"),
             (vgrad("#F7FAFE", "#E9F1FA", 0, fh), "#8FB3DA"),
             (vgrad("#DFE8F2", "#E6EDF5", 0, fh), ACCENT)]

    def draw(c, ox, s):
        fill, border = looks[s]
        frame_box(fill, border, 4)(c, ox, fw, fh)
    return strip(fw, fh, 3, draw)


def edit_image(fw=24, fh=24):
    borders = [LINE, LINE_DARK, ACCENT]

    def draw(c, ox, s):
        frame_box(WHITE, borders[s], 3)(c, ox, fw, fh)
    return strip(fw, fh, 3, draw)


def combo_button_image():
    fw, fh = 18, 24
    fills = [None, HOVER, "#D6E3F1"]

    def draw(c, ox, s):
        if fills[s]:
            c.shape(rrect(ox + 2, 2, ox + fw - 2, fh - 2, 2), hexrgb(fills[s]))
    return strip(fw, fh, 3, draw)


def check_images(size, radio):
    r = size / 2 - 0.5

    def box(c, ox, fill, border):
        if radio:
            c.shape(circle(ox + size / 2, size / 2, r), hexrgb(border))
            c.shape(circle(ox + size / 2, size / 2, r - 1), hexrgb(fill))
        else:
            frame_box(fill, border, 3 if size > 12 else 2)(c, ox, size, size)

    def unchecked(c, ox, s):
        box(c, ox, [WHITE, WHITE, HOVER][s], [LINE_DARK, ACCENT, ACCENT_DARK][s])

    def checked(c, ox, s):
        fill = [ACCENT, ACCENT_DARK, ACCENT_PRESSED][s]
        box(c, ox, fill, fill)
        k = size / 16
        if radio:
            c.shape(circle(ox + size / 2, size / 2, 3 * k), (1, 1, 1))
        else:
            c.shape(capsule(ox + 4 * k, 8.3 * k, ox + 6.8 * k, 11 * k, 1.8 * k), (1, 1, 1))
            c.shape(capsule(ox + 6.8 * k, 11 * k, ox + 12 * k, 5 * k, 1.8 * k), (1, 1, 1))

    def grayed(c, ox, s):
        unchecked(c, ox, s)
        k = size / 16
        if radio:
            c.shape(circle(ox + size / 2, size / 2, 3 * k), hexrgb(LINE_DARK))
        else:
            c.shape(rrect(ox + 4.5 * k, 4.5 * k, ox + size - 4.5 * k, size - 4.5 * k, 1), hexrgb(LINE_DARK))
    return [strip(size, size, 3, f) for f in (checked, unchecked, grayed)]


def caption_button(kind, fw, fh):
    close = kind in ("close", "closealone")
    backs = [None, "#DDE1E6", "#CDD2D8"] if not close else [None, CLOSE_RED, "#B93A3F"]

    def draw(c, ox, s):
        if backs[s]:
            c.shape(rrect(ox + 1, 1, ox + fw - 1, fh - 1, 3), hexrgb(backs[s]))
        ink = (1, 1, 1) if close and s else hexrgb("#3A4048")
        cx, cy, k = ox + fw / 2, fh / 2, fh / 20
        w = 1.3 * max(1, k)
        if close:
            d = 4.2 * k
            c.shape(capsule(cx - d, cy - d, cx + d, cy + d, w), ink)
            c.shape(capsule(cx - d, cy + d, cx + d, cy - d, w), ink)
        elif kind == "max":
            d = 4.5 * k
            c.shape(ring(rrect(cx - d, cy - d, cx + d, cy + d, 1), rrect(cx - d + w, cy - d + w, cx + d - w, cy + d - w, 0)),
                    ink)
        elif kind == "min":
            c.shape(capsule(cx - 4.5 * k, cy + 3 * k, cx + 4.5 * k, cy + 3 * k, w), ink)
        elif kind == "norm":
            d = 3.5 * k
            o = 1.8 * k
            c.shape(ring(rrect(cx - d + o, cy - d - o, cx + d + o, cy + d - o, 1),
                         rrect(cx - d + o + w, cy - d - o + w, cx + d + o - w, cy + d - o - w, 0)), ink)
            c.shape(rrect(cx - d - o, cy - d + o, cx + d - o, cy + d + o, 1), ink)
            bg = hexrgb(backs[s]) if backs[s] else None
            inner = rrect(cx - d - o + w, cy - d + o + w, cx + d - o - w, cy + d + o - w, 0)
            if bg:
                c.shape(inner, bg)
            else:
                for y in range(fh):
                    for x in range(int(ox), int(ox + fw)):
                        if inner(x + 0.5, y + 0.5) < -0.5:
                            c.set(x, y, (0, 0, 0, 0))
        elif kind == "help":
            c.shape(capsule(cx - 2.5 * k, cy - 3 * k, cx, cy - 5 * k, w), ink)
            c.shape(capsule(cx, cy - 5 * k, cx + 2.5 * k, cy - 3 * k, w), ink)
            c.shape(capsule(cx + 2.5 * k, cy - 3 * k, cx, cy, w), ink)
            c.shape(capsule(cx, cy, cx, cy + 1.5 * k, w), ink)
            c.shape(circle(cx, cy + 4.2 * k, 0.9 * w), ink)
    return strip(fw, fh, 3, draw)


def form_frame():
    fw = fh = 24
    borders = ["#B8BEC7", "#D0D4DA"]

    def draw(c, ox, s):
        c.shape(rrect(ox, 0, ox + fw, fh, 0), hexrgb(borders[s]))
        c.shape(rrect(ox + 1, 1, ox + fw - 1, fh - 1, 0), hexrgb(BG))
    return strip(fw, fh, 2, draw)


def title_bar():
    fw, fh = 32, 30
    fills = [vgrad("#EEF1F4", "#E5E9EE", 0, fh), vgrad("#F5F6F8", "#F1F3F5", 0, fh)]

    def draw(c, ox, s):
        c.shape(rrect(ox, 0, ox + fw, fh, 0), fills[s])
        c.shape(rrect(ox, fh - 1, ox + fw, fh, 0), hexrgb("#D5DAE0"))
    return strip(fw, fh, 2, draw)


def popup_frame(fill, border, fw=24, fh=24, radius=0):
    c = Canvas(fw, fh)
    frame_box(fill, border, radius, inset=0)(c, 0, fw, fh)
    return c


def menu_item():
    fw, fh = 24, 22

    def draw(c, ox, s):
        if s:
            frame_box(HOVER, "#C3D6EE", 3)(c, ox, fw, fh)
    return strip(fw, fh, 2, draw)


def scroll_button():
    def draw(c, ox, s):
        if s:
            c.shape(rrect(ox + 1.5, 1.5, ox + 14.5, 14.5, 3), hexrgb(["", "#E3E6EA", "#D2D6DB"][s]))
    return strip(16, 16, 3, draw)


def scroll_thumb(vertical):
    fills = ["#C5CBD3", "#A9B1BC", "#8E98A5"]

    def draw(c, ox, s):
        box = (ox + 4, 1.5, ox + 12, 14.5) if vertical else (ox + 1.5, 4, ox + 14.5, 12)
        c.shape(rrect(*box, 4), hexrgb(fills[s]))
    return strip(16, 16, 3, draw)


def form_texture():
    """A very faint paper grain around the window colour (the JPEG texture)."""
    c = Canvas(64, 64)
    base = hexrgb(BG)
    seed = 0x2468ACE1
    for y in range(64):
        for x in range(64):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            n = ((seed >> 16) % 7 - 3) / 255
            c.set(x, y, (base[0] + n, base[1] + n, base[2] + n * 1.2, 1))
    return c


def grip():
    c = Canvas(12, 12)
    for i in range(3):
        for j in range(3 - i):
            x, y = 9 - 3 * j, 9 - 3 * i
            for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                c.set(x - 1 + dx, y - 1 + dy, (*hexrgb("#A3ABB5"), 1))
    return c


# The master bitmap: small parts without soft edges, read through the "@", "^", "~" and "#"
# descriptors. Layout: (name, left, top, frame width, frame height, frames).
MASTER_W, MASTER_H = 64, 48


def master_bitmap():
    c = Canvas(MASTER_W, MASTER_H)
    ink = ["#6B7380", "#3A4048", "#1F2328"]

    def arrow(ox, oy, direction, color):
        # A 5 x 3 chevron in a 9 x 9 cell, drawn pixel by pixel (the master has no alpha).
        pts = []
        for i in range(3):
            for j in range(i, 5 - i):
                pts.append((j, i))
        for (j, i) in pts:
            if direction == "down":
                x, y = 2 + j, 3 + i
            elif direction == "up":
                x, y = 2 + j, 5 - i
            elif direction == "right":
                x, y = 3 + i, 2 + j
            else:
                x, y = 5 - i, 2 + j
            c.set(ox + x, oy + y, (*hexrgb(color), 1))
    for row, direction in enumerate(("up", "down", "left", "right")):
        for s in range(3):
            arrow(s * 9, row * 9, direction, ink[s])
    for s in range(3):  # the combo box arrow: one pixel wider apart
        arrow(27 + s * 9, 0, "down", [MUTED, ACCENT, ACCENT_PRESSED][s])
    # Menu dividers: 2 frames of 6 x 6 with a line through the middle (horizontal, vertical).
    for s in range(2):
        for x in range(6):
            c.set(27 + s * 6 + x, 9 + 2, (*hexrgb(LINE), 1))
            c.set(27 + s * 6 + x, 9 + 3, (*hexrgb(WHITE), 1))
        for y in range(6):
            c.set(39 + s * 6 + 2, 9 + y, (*hexrgb(LINE), 1))
            c.set(39 + s * 6 + 3, 9 + y, (*hexrgb(WHITE), 1))
    # Scroll bar tracks: 3 frames of 8 x 8.
    for s, col in enumerate(("#EEF0F2", "#EAECEF", "#E0E3E7")):
        for y in range(8):
            for x in range(8):
                c.set(27 + s * 8 + x, 18 + y, (*hexrgb(col), 1))
    # A pale vertical gradient tile for hints.
    g = vgrad("#FFFFFF", "#F3F6FA", 0, 12)
    for y in range(12):
        for x in range(12):
            c.set(x, 36 + y, (*g(x, y), 1))
    # The menu check mark: 2 frames of 12 x 12.
    for s, col in enumerate((TEXT, ACCENT_PRESSED)):
        for (x, y) in ((2, 6), (3, 7), (4, 8), (5, 7), (6, 6), (7, 5), (8, 4), (9, 3),
                       (2, 5), (3, 6), (4, 7), (5, 6), (6, 5), (7, 4), (8, 3), (9, 2)):
            c.set(12 + s * 12 + x, 36 + y, (*hexrgb(col), 1))
    return c


def rect4(l, t, r, b):
    return "".join("@%04d" % v for v in (l, t, r, b))


def master_image(l, t, r, b, count, mask):
    return "%s@%d@%d" % (rect4(l, t, r, b), count, mask)


def master_frame(l, t, r, b, widths, count, mask, mode, border):
    s = "^" + rect4(l, t, r, b)[1:] + "".join("^%04d" % w for w in widths)
    return s.replace("@", "^") + "^%d^%d^%d^%d" % (count, mask, mode, border)


def master_texture(l, t, r, b, mode, mask):
    return "~" + rect4(l, t, r, b)[1:] + "@%02d@%d" % (mode, mask)


def shadow(strength):
    """The built-in form shadow: 48 x 48, window rectangle inset by 11, 7, 11, 11."""
    c = Canvas(48, 48)
    inner = rrect(11, 8, 37, 38, 4)
    for y in range(48):
        for x in range(48):
            d = inner(x + 0.5, y + 0.5)
            a = strength if d <= 0 else strength * math.exp(-(d * d) / 18.0)
            if a > 0.004:
                c.set(x, y, (0, 0, 0, a))
    return c


def skin_files():
    images = {}

    def add(name, data):
        images[name] = data

    add("MASTER.BMP", bmp24(master_bitmap()))
    add("GRIP.BMP", bmp24(grip()))
    add("FORMBG.JPG", jpeg(form_texture()))
    add("BUTTON.PNG", png(button_image()))
    add("EDIT.PNG", png(edit_image()))
    add("COMBOBTN.PNG", png(combo_button_image()))
    for prefix, size in (("BOX", 16), ("SMALL", 12)):
        for name, img in zip(("CHECKED", "UNCHECKED", "GRAYED"), check_images(size, False)):
            add("%s%s.PNG" % (prefix, name), png(img))
    for name, img in zip(("CHECKED", "UNCHECKED", "GRAYED"), check_images(16, True)):
        add("RADIO%s.PNG" % name, png(img))
    for kind, name in (("close", "CLOSE"), ("max", "MAX"), ("min", "MIN"), ("norm", "NORM"), ("help", "HELP")):
        add("BICON%s.PNG" % name, png(caption_button(kind, 28, 20)))
        add("SICON%s.PNG" % name, png(caption_button(kind, 20, 16)))
    add("BICLOSEALONE.PNG", png(caption_button("closealone", 32, 20)))
    add("FORM.PNG", png(form_frame()))
    add("FORMTITLE.PNG", png(title_bar()))
    add("MAINMENU.PNG", png(popup_frame(WHITE, LINE)))
    add("MENUITEM.PNG", png(menu_item()))
    add("HINT.PNG", png(popup_frame(WHITE, LINE, 20, 20, 3)))
    add("SCROLLBTN.PNG", png(scroll_button()))
    add("SLIDERV.PNG", png(scroll_thumb(True)))
    add("SLIDERH.PNG", png(scroll_thumb(False)))
    return images


def ext(name, count, mask, kind=0, widths=None, mode=None):
    s = "!%s!%d!%d!%d" % (name, count, mask, kind)
    if widths:
        s += "".join("!%d" % w for w in widths)
        if mode is not None:
            s += "!%d" % mode
    return s


def skin_text():
    g = []

    def section(name, *pairs):
        g.append("[%s]" % name)
        g.extend("%s=%s" % kv for kv in pairs)
        g.append("")

    section("GLOBALINFO",
            ("VERSION", "7.05"), ("AUTHOR", "Quorvel"),
            ("DESCRIPTION", "Calm light skin of the Quorvel programs"),
            ("MASTERBITMAP", "MASTER.BMP"),
            ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("HOTCOLOR", tcolor(HOVER)),
            ("BORDERWIDTH", "4"), ("TITLEHEIGHT", "30"), ("MAXHEIGHT", "26"), ("FORMOFFSET", "0"),
            ("BORDERCOLOR", tcolor("#B8BEC7")), ("SHADOW1COLOR", tcolor("#000000")),
            ("SHADOW1OFFSET", "0"), ("SHADOW1BLUR", "-1"), ("SHADOW1TRANSPARENCY", "0"),
            ("BISPACE", "0"), ("BIVALIGN", "0"), ("BIRIGHT", "4"), ("BILEFT", "6"), ("BITOP", "5"),
            ("BIKEEPHUE", "2"),
            ("BOXCHECKED", ext("BOXCHECKED.PNG", 3, 0)), ("BOXUNCHECKED", ext("BOXUNCHECKED.PNG", 3, 0)),
            ("BOXGRAYED", ext("BOXGRAYED.PNG", 3, 0)),
            ("RADIOCHECKED", ext("RADIOCHECKED.PNG", 3, 0)), ("RADIOUNCHECKED", ext("RADIOUNCHECKED.PNG", 3, 0)),
            ("RADIOGRAYED", ext("RADIOGRAYED.PNG", 3, 0)),
            ("SMALLCHECKED", ext("SMALLCHECKED.PNG", 3, 0)), ("SMALLUNCHECKED", ext("SMALLUNCHECKED.PNG", 3, 0)),
            ("SMALLGRAYED", ext("SMALLGRAYED.PNG", 3, 0)),
            ("CHECK", master_image(12, 36, 36, 48, 2, 0)),
            ("BICONCLOSE", ext("BICONCLOSE.PNG", 3, 0)), ("BICONMAX", ext("BICONMAX.PNG", 3, 0)),
            ("BICONMIN", ext("BICONMIN.PNG", 3, 0)), ("BICONNORM", ext("BICONNORM.PNG", 3, 0)),
            ("BICONHELP", ext("BICONHELP.PNG", 3, 0)), ("BICLOSEALONE", ext("BICLOSEALONE.PNG", 3, 0)),
            ("SICONCLOSE", ext("SICONCLOSE.PNG", 3, 0)), ("SICONMAX", ext("SICONMAX.PNG", 3, 0)),
            ("SICONMIN", ext("SICONMIN.PNG", 3, 0)), ("SICONNORM", ext("SICONNORM.PNG", 3, 0)),
            ("SICONHELP", ext("SICONHELP.PNG", 3, 0)),
            ("GRIPIMAGE", ext("GRIP.BMP", 1, 0)))
    section("FORM", ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"),
            ("BORDERSMASK", ext("FORM.PNG", 2, 0, 0, (4, 4, 4, 4), 1)),
            ("PATTERN", "FORMBG.JPG"), ("IMAGEPERCENT", "100"))
    section("DIALOG", ("PARENTCLASS", "FORM"))
    section("FORMTITLE", ("COLOR", tcolor("#E9ECF0")), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"),
            ("BORDERSMASK", ext("FORMTITLE.PNG", 2, 0, 0, (4, 4, 4, 4), 5)))
    section("CAPTION", ("COLOR", tcolor("#E9ECF0")), ("FONTCOLOR", tcolor(TEXT)), ("TRANSPARENCY", "100"),
            ("STATES", "1"))
    section("MENULINE", ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"))
    section("BUTTON", ("COLOR", tcolor("#F8F9FA")), ("FONTCOLOR", tcolor(TEXT)),
            ("HOTCOLOR", tcolor("#F0F5FB")), ("HOTFONTCOLOR", tcolor(TEXT)),
            ("STATES", "3"), ("SHOWFOCUS", "1"), ("FADINGENABLED", "1"), ("FADINGITERATIONS", "5"),
            ("BORDERSMASK", ext("BUTTON.PNG", 3, 0, 0, (6, 6, 6, 6), 5)))
    section("SPEEDBUTTON", ("PARENTCLASS", "BUTTON"))
    section("SPEEDBUTTON_SMALL", ("PARENTCLASS", "BUTTON"))
    section("CHECKBOX", ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("HOTCOLOR", tcolor(BG)),
            ("HOTFONTCOLOR", tcolor(ACCENT_DARK)), ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "100"),
            ("STATES", "3"), ("SHOWFOCUS", "1"), ("FADINGENABLED", "1"))
    section("EDIT", ("COLOR", tcolor(WHITE)), ("FONTCOLOR", tcolor(TEXT)), ("HOTCOLOR", tcolor(WHITE)),
            ("HOTFONTCOLOR", tcolor(TEXT)), ("STATES", "3"),
            ("BORDERSMASK", ext("EDIT.PNG", 3, 0, 0, (4, 4, 4, 4), 5)))
    section("COMBOBOX", ("PARENTCLASS", "EDIT"),
            ("GLYPHMASK", "ARROW#(27,0,54,9)(3,0,0,1)"))
    section("COMBOBTN", ("PARENTCLASS", "EDIT"),
            ("BORDERSMASK", ext("COMBOBTN.PNG", 3, 0, 0, (3, 3, 3, 3), 5)))
    section("LABEL", ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("TRANSPARENCY", "100"), ("STATES", "1"))
    section("PANEL", ("COLOR", tcolor(BG)), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"))
    section("GROUPBOX", ("PARENTCLASS", "PANEL"))
    section("MAINMENU", ("COLOR", tcolor(WHITE)), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"),
            ("BORDERSMASK", ext("MAINMENU.PNG", 1, 0, 0, (3, 3, 3, 3), 5)))
    section("MENUITEM", ("COLOR", tcolor(WHITE)), ("FONTCOLOR", tcolor(TEXT)), ("HOTCOLOR", tcolor(HOVER)),
            ("HOTFONTCOLOR", tcolor(TEXT)), ("STATES", "2"),
            ("BORDERSMASK", ext("MENUITEM.PNG", 2, 0, 0, (5, 5, 5, 5), 7)))
    section("ICOLINE", ("COLOR", tcolor("#F7F8FA")), ("STATES", "1"))
    section("DIVIDER", ("COLOR", tcolor(WHITE)), ("STATES", "1"),
            ("BORDERSMASK", master_frame(27, 9, 39, 15, (2, 2, 2, 2), 2, 0, 1, 0)))
    section("DIVIDERV", ("COLOR", tcolor(WHITE)), ("STATES", "1"),
            ("BORDERSMASK", master_frame(39, 9, 51, 15, (2, 2, 2, 2), 2, 0, 1, 0)))
    section("SELECTION", ("COLOR", tcolor(HOVER)), ("FONTCOLOR", tcolor(TEXT)),
            ("HOTCOLOR", tcolor(ACCENT)), ("HOTFONTCOLOR", tcolor(WHITE)), ("STATES", "2"))
    section("HINT", ("COLOR", tcolor(WHITE)), ("FONTCOLOR", tcolor(TEXT)), ("STATES", "1"),
            ("BORDERSMASK", ext("HINT.PNG", 1, 0, 0, (4, 4, 4, 4), 1)),
            ("PATTERN", master_texture(0, 36, 12, 48, 0, 0)), ("IMAGEPERCENT", "100"))
    for name, row in (("SCROLLBTNTOP", 0), ("SCROLLBTNBOTTOM", 1), ("SCROLLBTNLEFT", 2), ("SCROLLBTNRIGHT", 3)):
        section(name, ("COLOR", tcolor("#EEF0F2")), ("STATES", "3"),
                ("BORDERSMASK", ext("SCROLLBTN.PNG", 3, 0, 0, (4, 4, 4, 4), 5)),
                ("GLYPHMASK", "%s#(0,%d,27,%d)(3,0,0,1)" % (name, row * 9, row * 9 + 9)))
    for name, img in (("SCROLLSLIDERV", "SLIDERV.PNG"), ("SCROLLSLIDERH", "SLIDERH.PNG")):
        section(name, ("COLOR", tcolor("#EEF0F2")), ("STATES", "3"),
                ("BORDERSMASK", ext(img, 3, 0, 0, (5, 5, 5, 5), 5)))
    for name in ("SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBAR1V", "SCROLLBAR2V"):
        section(name, ("COLOR", tcolor("#EEF0F2")), ("STATES", "3"),
                ("BORDERSMASK", master_frame(27, 18, 51, 26, (2, 2, 2, 2), 3, 0, 5, 0)))
    return "\r\n".join(g).encode("latin-1")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    skins = os.path.join(root, "resources", "skins")
    folder = os.path.join(skins, SKIN_NAME)
    os.makedirs(folder, exist_ok=True)
    files = {"Options.dat": skin_text()}
    files.update(skin_files())
    for old in os.listdir(folder):
        if old not in files:
            os.remove(os.path.join(folder, old))
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    # The packed file: the skin text first, then the images by name (as the packer tool does).
    order = ["Options.dat"] + sorted(n for n in files if n != "Options.dat")
    with open(os.path.join(skins, SKIN_NAME + ".asz"), "wb") as f:
        f.write(packed([(n, files[n]) for n in order]))
    for name, strength in (("ACSHDA.png", 0.30), ("ACSHDI.png", 0.16)):
        with open(os.path.join(root, "resources", name), "wb") as f:
            f.write(png(shadow(strength)))


if __name__ == "__main__":
    main()
