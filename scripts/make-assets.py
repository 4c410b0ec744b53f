#!/usr/bin/env python3
"""Draws Corvel's program icon and picture set and synthesises its two sounds.

Writes res/corvel.ico (16, 32 and 48 px, 32-bit with alpha), one icon per
picture of src/win/pictures.h under res/pictures/ (the sizes of 16 and 25 px
at 100 to 200 % scaling), res/pictures.rc that names them, res/alarm.wav
(about 1 s of beeps that loops without a click) and res/fanfare.wav (about 5 s).
Standard library only; the output is deterministic, so re-running it leaves
the committed files unchanged. The build uses the committed files.

    make-assets.py                 writes everything
    make-assets.py --sheet X.png   also draws every picture at every size into
                                   one sheet, on white and on the button face
"""
import math
import os
import re
import struct
import sys
import wave
import zlib

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
RATE = 11025

# ---------------------------------------------------------------- icon


def chip_coverage(u, v, size):
    """Colour (r, g, b, a) of the chip at (u, v) in the unit square, or None."""
    body_lo, body_hi = 0.22, 0.78
    # Pins sticking out of the body: four per side, three at 16 px where four
    # would blur into a band.
    if size <= 16:
        pins, pin_half = [0.3125, 0.5, 0.6875], 0.0625
    else:
        pins, pin_half = [0.30 + i * 0.133 for i in range(4)], 0.035
    inside_body = body_lo <= u <= body_hi and body_lo <= v <= body_hi
    if inside_body:
        # Rounded corners of the body.
        r = 0.06
        cx = min(max(u, body_lo + r), body_hi - r)
        cy = min(max(v, body_lo + r), body_hi - r)
        if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
            return None
        # Die in the middle, lighter, with a notch mark in its corner.
        if 0.36 <= u <= 0.64 and 0.36 <= v <= 0.64:
            if (u - 0.42) ** 2 + (v - 0.42) ** 2 < 0.03 ** 2:
                return (40, 60, 90, 255)
            return (120, 170, 230, 255)
        # A thin bright rim so the chip reads on dark backgrounds too.
        if u < body_lo + 0.03 or u > body_hi - 0.03 or v < body_lo + 0.03 or v > body_hi - 0.03:
            return (90, 110, 140, 255)
        return (35, 45, 60, 255)
    for p in pins:
        if abs(u - p) <= pin_half and (0.08 <= v < body_lo or body_hi < v <= 0.92):
            return (205, 170, 60, 255)
        if abs(v - p) <= pin_half and (0.08 <= u < body_lo or body_hi < u <= 0.92):
            return (205, 170, 60, 255)
    return None


def render(size, samples=4):
    """Pixels top-down as (b, g, r, a), anti-aliased by supersampling."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size
                    v = (y + (sy + 0.5) / samples) / size
                    c = chip_coverage(u, v, size)
                    if c:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            n = samples * samples
            a = acc[3] / n
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                r, g, b = (round(acc[i] / acc[3]) for i in range(3))
                row.append((b, g, r, round(a)))
        rows.append(row)
    return rows


def ico_image(size, draw=None):
    pixels = (draw or render)(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes(c for px in row for c in px) for row in reversed(pixels))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def write_ico(path, sizes, draw=None):
    images = [ico_image(s, draw) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- pictures
#
# Every picture is drawn on a 16-unit grid by the same few shapes, in one
# palette and one line weight, and rendered at each size from the shapes'
# signed distances (anti-aliased, no supersampling). Coordinates are snapped
# to the pixel grid of each size, so straight edges stay sharp at 16 px as at
# 50 px.

PICTURE_SIZES = (16, 20, 24, 25, 31, 32, 38, 48, 50)
LINE_WEIGHT = 1.25  # units; 1 px at 16, 2 px at 20 to 31, 3 px at 32 and 38, 4 px at 48 and 50

# Fill and line colour of each hue: the line a darker shade of the fill.
PALETTE = {
    "blue": ((110, 170, 235), (30, 90, 170)),
    "sky": ((200, 225, 250), (30, 90, 170)),
    "green": ((120, 195, 95), (35, 120, 45)),
    "red": ((235, 95, 85), (170, 30, 30)),
    "amber": ((250, 205, 95), (185, 125, 20)),
    "brown": ((200, 150, 95), (120, 80, 40)),
    "grey": ((215, 220, 228), (95, 105, 120)),
    "paper": ((255, 255, 255), (95, 105, 120)),
    "dark": ((70, 78, 92), (40, 46, 56)),
    "gold": ((255, 205, 0), (185, 125, 20)),
    "black": ((30, 30, 30), (30, 30, 30)),
}
WHITE = (255, 255, 255)


def fill_of(hue):
    return PALETTE[hue][0] if isinstance(hue, str) else hue


def line_of(hue):
    return PALETTE[hue][1] if isinstance(hue, str) else hue


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    ex, ey = px - ax - t * dx, py - ay - t * dy
    return math.sqrt(ex * ex + ey * ey)


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Canvas:
    """One picture at one size: premultiplied colour per pixel, shapes composed over."""

    def __init__(self, size):
        self.size = size
        self.k = size / 16
        self.w = max(1, math.floor(LINE_WEIGHT * self.k + 0.5))
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    # Snapping: a line of odd width lies on pixel centres, one of even width
    # and every fill edge on pixel borders.
    def snap(self, v, stroke=True):
        p = v * self.k
        if stroke and self.w % 2 == 1:
            return math.floor(p) + 0.5
        return math.floor(p + 0.5)

    def pt(self, p, stroke=True):
        return (self.snap(p[0], stroke), self.snap(p[1], stroke))

    def paint(self, bbox, sd, colour, alpha=1.0, cut=False):
        """Composes colour where the signed distance sd(x, y) (pixels) is inside."""
        x0, y0, x1, y1 = bbox
        x0, y0 = max(0, int(math.floor(x0 - 1))), max(0, int(math.floor(y0 - 1)))
        x1, y1 = min(self.size, int(math.ceil(x1 + 1))), min(self.size, int(math.ceil(y1 + 1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                c = 0.5 - sd(x + 0.5, y + 0.5)
                if c <= 0:
                    continue
                a = min(1.0, c) * alpha
                p = self.px[y * self.size + x]
                if cut:
                    for i in range(4):
                        p[i] *= 1 - a
                    continue
                for i in range(3):
                    p[i] = colour[i] * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    # ---- shapes, in grid units

    def stroke(self, points, hue, closed=False, width=None, colour=None, snap=True):
        w = self.w if width is None else max(1, math.floor(width * self.k + 0.5))
        pts = [self.pt(p, stroke=True) if snap else (p[0] * self.k, p[1] * self.k) for p in points]
        if closed:
            pts.append(pts[0])
        segs = list(zip(pts, pts[1:]))
        half = w / 2
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        bbox = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)
        self.paint(bbox, lambda x, y: min(seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - half,
                   colour or line_of(hue))

    def polygon(self, points, hue, outline=True, colour=None, cut=False):
        pts = [self.pt(p, stroke=outline) for p in points]
        segs = list(zip(pts, pts[1:] + pts[:1]))

        def sd(x, y):
            d = min(seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs)
            return -d if inside_polygon(x, y, pts) else d
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.paint((min(xs), min(ys), max(xs), max(ys)), sd, colour or fill_of(hue), cut=cut)
        if outline and not cut:
            self.stroke(points, hue, closed=True)

    def rect(self, x0, y0, x1, y1, hue, r=0.0, outline=True, colour=None, cut=False, filled=True):
        a, b = self.pt((x0, y0), outline), self.pt((x1, y1), outline)
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        hx, hy = (b[0] - a[0]) / 2, (b[1] - a[1]) / 2
        rr = min(r * self.k, hx, hy)

        def sd(x, y):
            qx, qy = abs(x - cx) - (hx - rr), abs(y - cy) - (hy - rr)
            outside = math.sqrt(max(qx, 0) ** 2 + max(qy, 0) ** 2)
            return outside + min(max(qx, qy), 0) - rr
        bbox = (a[0], a[1], b[0], b[1])
        if filled:
            self.paint(bbox, sd, colour or fill_of(hue), cut=cut)
        if outline and not cut:
            half = self.w / 2
            self.paint((a[0] - half, a[1] - half, b[0] + half, b[1] + half),
                       lambda x, y: abs(sd(x, y)) - half, line_of(hue))

    def circle(self, cx, cy, r, hue, outline=True, colour=None, cut=False):
        c = self.pt((cx, cy), outline)
        rr = math.floor(r * self.k + 0.5) if outline else r * self.k
        sd = lambda x, y: math.hypot(x - c[0], y - c[1]) - rr
        bbox = (c[0] - rr, c[1] - rr, c[0] + rr, c[1] + rr)
        self.paint(bbox, sd, colour or fill_of(hue), cut=cut)
        if outline and not cut:
            half = self.w / 2
            self.paint((bbox[0] - half, bbox[1] - half, bbox[2] + half, bbox[3] + half),
                       lambda x, y: abs(sd(x, y)) - half, line_of(hue))

    def dot(self, cx, cy, r, colour):
        """A round dot, not snapped: the point of an "i", a key, a lamp."""
        c = (cx * self.k, cy * self.k)
        rr = max(r * self.k, 0.6)
        self.paint((c[0] - rr, c[1] - rr, c[0] + rr, c[1] + rr), lambda x, y: math.hypot(x - c[0], y - c[1]) - rr,
                   colour)

    def arc(self, cx, cy, r, a0, a1, hue, colour=None, width=None):
        """A stroked arc from angle a0 to a1 (degrees, counter-clockwise from east)."""
        w = self.w if width is None else max(1, math.floor(width * self.k + 0.5))
        c = self.pt((cx, cy))
        rr = math.floor(r * self.k + 0.5)
        half = w / 2
        t0, t1 = math.radians(a0), math.radians(a1)
        ends = [(c[0] + rr * math.cos(t), c[1] - rr * math.sin(t)) for t in (t0, t1)]
        span = (t1 - t0) % (2 * math.pi) or 2 * math.pi

        def sd(x, y):
            t = math.atan2(-(y - c[1]), x - c[0])
            if (t - t0) % (2 * math.pi) <= span:
                return abs(math.hypot(x - c[0], y - c[1]) - rr) - half
            return min(math.hypot(x - e[0], y - e[1]) for e in ends) - half
        self.paint((c[0] - rr - half, c[1] - rr - half, c[0] + rr + half, c[1] + rr + half), sd,
                   colour or line_of(hue))
        return ends

    def arrow_head(self, tip, direction, hue, size=3.0, colour=None):
        """A filled triangle pointing in direction (degrees) with its tip at tip (units)."""
        t = math.radians(direction)
        dx, dy = math.cos(t), -math.sin(t)
        back = (tip[0] - dx * size, tip[1] - dy * size)
        left = (back[0] - dy * size * 0.75, back[1] + dx * size * 0.75)
        right = (back[0] + dy * size * 0.75, back[1] - dx * size * 0.75)
        self.polygon([tip, left, right], hue, outline=False, colour=colour or line_of(hue))

    def pixels(self):
        """Rows of (b, g, r, a) bytes, top-down."""
        rows = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                r, g, b, a = self.px[y * self.size + x]
                if a <= 0.002:
                    row.append((0, 0, 0, 0))
                else:
                    row.append((round(b / a), round(g / a), round(r / a), round(a * 255)))
            rows.append(row)
        return rows


# ---- parts several pictures share


def badge(g, hue, symbol):
    """A small disc in the lower right corner with a white symbol, cut free of what lies under it."""
    g.circle(11.5, 11.5, 5.25, None, outline=False, colour=WHITE, cut=True)
    g.circle(11.5, 11.5, 4, hue)
    white = dict(hue=None, colour=WHITE)
    if symbol == "x":
        g.stroke([(10, 10), (13, 13)], **white)
        g.stroke([(13, 10), (10, 13)], **white)
    elif symbol == "plus":
        g.stroke([(11.5, 9.5), (11.5, 13.5)], **white)
        g.stroke([(9.5, 11.5), (13.5, 11.5)], **white)
    elif symbol == "i":
        g.dot(11.5 + 0.5 / g.k, 9.6, 0.75, WHITE)
        g.stroke([(11.5, 11), (11.5, 13.5)], **white)
    elif symbol == "down":
        g.stroke([(11.5, 9), (11.5, 12)], **white)
        g.arrow_head((11.5, 14), 270, None, size=2.5, colour=WHITE)
    elif symbol == "back":
        arc_arrow(g, 11.5, 11.5, 2.25, -60, 150, None, head="end", size=2, colour=WHITE)
    elif symbol == "play":
        g.polygon([(10, 9.5), (14, 11.5), (10, 13.5)], None, outline=False, colour=WHITE)


def arc_arrow(g, cx, cy, r, a0, a1, hue, head="end", size=3.0, colour=None):
    """An arc from a0 counter-clockwise to a1 with an arrow head at one end, pointing on round."""
    g.arc(cx, cy, r, a0, a1, hue, colour=colour)
    a = a1 if head == "end" else a0
    direction = a + 90 if head == "end" else a - 90
    t, d = math.radians(a), math.radians(direction)
    tip = (cx + r * math.cos(t) + math.cos(d) * size * 0.55, cy - r * math.sin(t) - math.sin(d) * size * 0.55)
    g.arrow_head(tip, direction, hue, size=size, colour=colour)


def star(g, cx, cy, r, colour):
    pts = []
    for i in range(10):
        t = math.radians(90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(t), cy - rr * math.sin(t)))
    g.polygon(pts, None, outline=False, colour=colour)


def page(g, x0=3, y0=1, x1=13, y1=15, fold=3, hue="paper"):
    g.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], hue)
    g.stroke([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], hue)


def text_lines(g, x0, x1, ys, hue="grey"):
    for y in ys:
        g.stroke([(x0, y), (x1, y)], hue)


def folder(g, open_=False):
    g.polygon([(1, 2.5), (6, 2.5), (7.5, 4), (14.5, 4), (14.5, 13.5), (1, 13.5)], "amber")
    if open_:
        g.polygon([(3.5, 7), (15.5, 7), (13, 13.5), (1, 13.5)], "gold")
    else:
        g.stroke([(1, 6), (14.5, 6)], "amber")


def monitor(g, screen="blue", x0=1, y0=2, x1=15, y1=11.5):
    g.rect(x0, y0, x1, y1, "dark", r=1)
    g.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, screen, outline=False)
    mid = (x0 + x1) / 2
    g.rect(mid - 1, y1, mid + 1, y1 + 2, "dark", outline=False)
    g.stroke([(mid - 3.5, y1 + 2.5), (mid + 3.5, y1 + 2.5)], "dark")


def clock_face(g, cx=8, cy=8, r=6.5, hue="blue", hands=((8, 4), (11, 8))):
    g.circle(cx, cy, r, hue, outline=False, colour=WHITE)
    g.arc(cx, cy, r, 0, 360, hue)
    for h in hands:
        g.stroke([(cx, cy), h], "dark")


def restore_arrow(g, hue="green"):
    """A clock face with an arrow going back round it: the system's restore."""
    g.circle(8, 8.5, 4, "paper")
    g.stroke([(8, 8.5), (8, 6)], "dark")
    g.stroke([(8, 8.5), (10, 8.5)], "dark")
    arc_arrow(g, 8, 8.5, 6.5, -60, 160, hue, head="end")


def gear(g, cx, cy, r, hue="grey", teeth=8):
    pts = []
    for i in range(teeth * 4):
        t = math.radians(i * 360 / (teeth * 4) + 360 / (teeth * 8))
        rr = r if (i % 4) in (0, 1) else r * 0.72
        pts.append((cx + rr * math.cos(t), cy - rr * math.sin(t)))
    g.polygon(pts, hue)
    g.circle(cx, cy, r * 0.3, None, outline=False, cut=True, colour=WHITE)
    g.arc(cx, cy, r * 0.3, 0, 360, hue)


def person(g, cx, top, hue="blue", scale=1.0):
    s = scale
    g.circle(cx, top + 2.5 * s, 2.5 * s, hue)
    g.polygon([(cx - 4.5 * s, top + 11 * s), (cx - 4.5 * s, top + 8.5 * s), (cx - 2.5 * s, top + 6 * s),
               (cx + 2.5 * s, top + 6 * s), (cx + 4.5 * s, top + 8.5 * s), (cx + 4.5 * s, top + 11 * s)], hue)


def trash_bin(g, hue="grey"):
    g.polygon([(3.5, 4.5), (12.5, 4.5), (11.5, 15), (4.5, 15)], hue)
    g.rect(2, 3, 14, 4.5, hue, outline=True)
    g.rect(6, 1, 10, 3, hue)
    for x in (6.5, 9.5):
        g.stroke([(x, 7), (x, 12.5)], hue)


def window_frame(g, x0=1, y0=2, x1=15, y1=14, title="blue", body="paper"):
    g.rect(x0, y0, x1, y1, body)
    g.rect(x0, y0, x1, y0 + 3, title)


def clipboard(g):
    g.rect(2.5, 2.5, 13.5, 15, "brown", r=1)
    g.rect(4.5, 4.5, 11.5, 13.5, "paper", outline=False)
    text_lines(g, 6, 10, (7, 9.5, 12), "grey")
    g.rect(5.5, 1, 10.5, 4, "grey", r=0.5)


def alarm_clock(g, hue="amber"):
    g.circle(3.5, 3.5, 2, hue)
    g.circle(12.5, 3.5, 2, hue)
    g.stroke([(4, 14.5), (5, 13)], "dark")
    g.stroke([(12, 14.5), (11, 13)], "dark")
    g.circle(8, 8.5, 5.5, hue)
    g.circle(8, 8.5, 4, "paper", outline=False)
    g.stroke([(8, 8.5), (8, 5.5)], "dark")
    g.stroke([(8, 8.5), (10, 9.5)], "dark")


def power_symbol(g, cx, cy, r, colour):
    g.arc(cx, cy, r, 125, 55, None, colour=colour)
    g.stroke([(cx, cy - r - 0.5), (cx, cy)], None, colour=colour)


def disc(g, hue):
    """A round sign of the hue: the ground of the white symbols."""
    g.circle(8, 8, 7, hue)


def p_calculator(g):
    g.rect(2.5, 1, 13.5, 15, "dark", r=1)
    g.rect(4, 2.5, 12, 5.5, "sky")
    for row in range(3):
        for col in range(3):
            g.rect(4 + col * 3, 7 + row * 2.5, 6 + col * 3, 8.5 + row * 2.5, "paper", outline=False)


# ---- the pictures, by their names in src/win/pictures.h


def p_open(g): folder(g, open_=True)
def p_folder(g): folder(g)


def p_refresh(g):
    arc_arrow(g, 8, 8, 5.5, 70, 10, "green", head="start", size=4)


def p_delete(g):
    g.stroke([(3, 3), (13, 13)], "red", width=2.5)
    g.stroke([(13, 3), (3, 13)], "red", width=2.5)


def p_save(g):
    g.rect(1.5, 1.5, 14.5, 14.5, "blue", r=1)
    g.rect(4, 1.5, 12, 6, "paper")
    g.rect(9.5, 2.5, 11, 5, "dark", outline=False)
    g.rect(3.5, 9, 12.5, 14.5, "grey")


def p_help(g):
    disc(g, "blue")
    g.arc(8, 6, 2.5, -50, 170, None, colour=WHITE)
    g.stroke([(9.6, 7.9), (8, 9), (8, 10)], None, colour=WHITE)
    g.dot(8 + 0.5 / g.k, 12.2, 0.9, WHITE)


def p_quit(g):
    g.rect(2, 1.5, 10.5, 14.5, "brown", r=0.5)
    g.polygon([(2, 1.5), (7.5, 3), (7.5, 15.5), (2, 14.5)], "amber")
    g.stroke([(9, 8.5), (14, 8.5)], "red")
    g.arrow_head((15.5, 8.5), 0, "red", size=3)


def p_new(g):
    page(g)
    star(g, 12, 4, 3.5, fill_of("gold"))


def p_options(g): gear(g, 8, 8, 7)


def p_info(g):
    disc(g, "blue")
    g.dot(8 + 0.5 / g.k, 4.6, 1.1, WHITE)
    g.stroke([(8, 7), (8, 12)], None, colour=WHITE, width=2)


def p_ok(g):
    g.stroke([(2.5, 8.5), (6, 12), (13.5, 3.5)], "green", width=2.5)


def p_cancel(g):
    disc(g, "red")
    g.stroke([(5.5, 5.5), (10.5, 10.5)], None, colour=WHITE, width=1.75)
    g.stroke([(10.5, 5.5), (5.5, 10.5)], None, colour=WHITE, width=1.75)


def p_edit(g):
    # A pencil lying from the lower left to the upper right.
    body = [(4, 10), (11, 3), (13, 5), (6, 12)]
    g.polygon(body, "amber")
    g.polygon([(11, 3), (12, 2), (14, 4), (13, 5)], "red")
    g.polygon([(4, 10), (6, 12), (2, 14)], "paper")
    g.polygon([(2.8, 12.4), (3.6, 13.2), (2, 14)], "dark", outline=False)


def p_add(g):
    disc(g, "green")
    g.stroke([(8, 4), (8, 12)], None, colour=WHITE, width=2)
    g.stroke([(4, 8), (12, 8)], None, colour=WHITE, width=2)


def p_browse(g):
    folder(g)
    g.circle(10.5, 9.5, 3, None, outline=False, cut=True, colour=WHITE)
    g.stroke([(12.5, 11.5), (15, 14)], "dark", width=2)
    g.circle(10, 9, 2.75, "sky", outline=False)
    g.arc(10, 9, 2.75, 0, 360, "dark")


def p_clean(g):
    g.stroke([(13.5, 1.5), (8, 8)], "brown", width=1.75)
    g.polygon([(6.5, 6.5), (10, 9.5), (7, 14.5), (1.5, 14.5), (1.5, 12)], "amber")
    g.stroke([(4.5, 14.5), (7.5, 10.5)], "amber")
    star(g, 13, 11, 2.5, fill_of("blue"))


def p_preview(g):
    g.polygon([(1, 8), (4, 4.5), (8, 3.5), (12, 4.5), (15, 8), (12, 11.5), (8, 12.5), (4, 11.5)], "paper")
    g.circle(8, 8, 3, "blue")
    g.dot(8, 8, 1.2, line_of("dark"))


def p_disk_cleanup(g):
    g.rect(1, 5, 15, 12, "grey", r=1)
    g.stroke([(3, 9.5), (8, 9.5)], "grey")
    g.dot(12.5, 9.5, 1, fill_of("green"))
    star(g, 12.5, 3.5, 3.25, fill_of("gold"))


def p_restore_clear(g):
    restore_arrow(g)
    badge(g, "red", "x")


def p_log(g):
    page(g)
    text_lines(g, 5, 11, (6.5, 9, 11.5), "blue")


def p_terminate(g):
    pts = [(8 + 7 * math.cos(math.radians(22.5 + 45 * i)), 8 - 7 * math.sin(math.radians(22.5 + 45 * i)))
           for i in range(8)]
    g.polygon(pts, "red")
    g.stroke([(4.5, 8), (11.5, 8)], None, colour=WHITE, width=2)


def p_attributes(g):
    for i, ticked in enumerate((True, False, True)):
        y = 1.5 + i * 5
        g.rect(1.5, y, 5.5, y + 4, "paper")
        if ticked:
            g.stroke([(2.5, y + 2), (3.5, y + 3), (5, y + 1)], "green")
        g.stroke([(7.5, y + 2), (14.5, y + 2)], "grey")


def p_file_date(g):
    g.rect(1.5, 2.5, 14.5, 14.5, "paper", r=1)
    g.rect(1.5, 2.5, 14.5, 6, "red", r=1)
    for row in range(2):
        for col in range(4):
            g.rect(3.5 + col * 2.5, 8 + row * 3, 5 + col * 2.5, 9.5 + row * 3, "blue", outline=False)
    g.stroke([(5, 1), (5, 4)], "dark")
    g.stroke([(11, 1), (11, 4)], "dark")


def p_rename(g):
    g.rect(1, 4, 15, 12, "paper")
    g.stroke([(3.5, 8), (8, 8)], "blue")
    g.stroke([(11, 2), (11, 14)], "dark")
    g.stroke([(9.5, 2), (12.5, 2)], "dark")
    g.stroke([(9.5, 14), (12.5, 14)], "dark")


def p_register_type(g):
    page(g, x0=2, x1=12)
    gear(g, 11.5, 11.5, 4.5, "blue")


FLAG = (1, 3, 15, 13)  # a flag's rectangle, 7 : 5


def p_flag_german(g):
    x0, y0, x1, y1 = FLAG
    h = (y1 - y0) / 3
    g.rect(x0, y0, x1, y0 + h, None, outline=False, colour=(20, 20, 20))
    g.rect(x0, y0 + h, x1, y0 + 2 * h, None, outline=False, colour=(221, 0, 0))
    g.rect(x0, y0 + 2 * h, x1, y1, None, outline=False, colour=(255, 206, 0))


def p_flag_english(g):
    x0, y0, x1, y1 = FLAG
    blue, red = (1, 33, 105), (200, 16, 46)
    g.rect(x0, y0, x1, y1, None, outline=False, colour=blue)
    g.stroke([(x0, y0), (x1, y1)], None, colour=WHITE, width=2.5)
    g.stroke([(x1, y0), (x0, y1)], None, colour=WHITE, width=2.5)
    g.stroke([(x0, y0), (x1, y1)], None, colour=red, width=0.8)
    g.stroke([(x1, y0), (x0, y1)], None, colour=red, width=0.8)
    g.rect(6.5, y0, 9.5, y1, None, outline=False, colour=WHITE)
    g.rect(x0, 6.5, x1, 9.5, None, outline=False, colour=WHITE)
    g.rect(7, y0, 9, y1, None, outline=False, colour=red)
    g.rect(x0, 7, x1, 9, None, outline=False, colour=red)


def p_clipboard(g): clipboard(g)


def p_clear_clipboard(g):
    clipboard(g)
    badge(g, "red", "x")


def p_screenshot(g):
    g.rect(1, 4, 15, 14, "dark", r=1.5)
    g.rect(4, 2.5, 8, 4, "dark", outline=False)
    g.circle(8, 9, 3.5, "grey")
    g.circle(8, 9, 2, "blue", outline=False)
    g.dot(12.8, 6.3, 0.8, fill_of("amber"))


def desktop_icons(g):
    monitor(g, screen="sky")
    for x, y, hue in ((4, 4.5, "blue"), (7.5, 4.5, "green"), (4, 7.5, "amber")):
        g.rect(x, y, x + 2, y + 2, hue, outline=False, colour=line_of(hue))


def p_icons_save(g):
    desktop_icons(g)
    badge(g, "blue", "down")


def p_icons_restore(g):
    desktop_icons(g)
    badge(g, "green", "back")


def p_alarm_set(g): alarm_clock(g)


def p_alarm_off(g):
    alarm_clock(g, "grey")
    badge(g, "red", "x")


def p_watch_start(g):
    g.polygon([(4, 2), (13.5, 8), (4, 14)], "green")


def p_watch_stop(g):
    g.rect(3, 3, 13, 13, "red", r=1)


def p_watch_reset(g):
    arc_arrow(g, 8, 8.5, 5.5, -70, 150, "blue", head="end")
    g.dot(8, 8.5, 1.25, line_of("blue"))


def p_control_panel(g):
    g.rect(1.5, 1.5, 14.5, 14.5, "grey", r=1)
    for i, knob in enumerate((9, 5, 11)):
        x = 4.5 + i * 3.5
        g.stroke([(x, 4), (x, 12)], "dark")
        g.rect(x - 1.5, knob - 1, x + 1.5, knob + 1, "blue", outline=False, colour=line_of("blue"))


def p_direct_x(g):
    g.polygon([(2, 6), (5, 4.5), (11, 4.5), (14, 6), (15, 12), (13, 13), (10.5, 10.5), (5.5, 10.5), (3, 13),
               (1, 12)], "grey")
    g.stroke([(4.5, 7.5), (4.5, 9.5)], "dark")
    g.stroke([(3.5, 8.5), (5.5, 8.5)], "dark")
    g.dot(11, 7.5, 0.9, fill_of("red"))
    g.dot(12.5, 9, 0.9, fill_of("green"))


def p_services(g):
    gear(g, 6, 6, 5, "grey")
    gear(g, 11.5, 11.5, 3.75, "blue", teeth=6)


def p_users(g):
    person(g, 10.5, 2, "green", 0.9)
    person(g, 6, 4, "blue", 1.0)


def p_software(g):
    g.polygon([(2, 5), (8, 2), (14, 5), (8, 8)], "amber")
    g.polygon([(2, 5), (8, 8), (8, 15), (2, 12)], "brown")
    g.polygon([(8, 8), (14, 5), (14, 12), (8, 15)], "amber")
    g.stroke([(5, 3.5), (11, 6.5), (11, 9)], "brown")


def p_firewall(g):
    g.rect(1, 3, 15, 14, "red")
    for y in (6.5, 10):
        g.stroke([(1, y), (15, y)], "red")
    for x, y0, y1 in ((8, 3, 6.5), (4.5, 6.5, 10), (11.5, 6.5, 10), (8, 10, 14)):
        g.stroke([(x, y0), (x, y1)], "red")


def p_display(g):
    monitor(g)
    g.polygon([(2.5, 10), (6, 6.5), (8.5, 9), (10.5, 7), (13.5, 10)], "green", outline=False)


def p_security(g):
    g.polygon([(8, 1), (14, 3.5), (13.5, 9), (8, 15), (2.5, 9), (2, 3.5)], "blue")
    g.stroke([(5, 8), (7, 10), (11, 5.5)], None, colour=WHITE)


def p_sound(g):
    g.polygon([(1.5, 6), (4.5, 6), (8, 2.5), (8, 13.5), (4.5, 10), (1.5, 10)], "grey")
    g.arc(8, 8, 3.5, -45, 45, "blue")
    g.arc(8, 8, 6, -50, 50, "blue")


def p_mouse(g):
    g.rect(3.5, 1.5, 12.5, 14.5, "paper", r=4.5, outline=False)
    g.polygon([(8, 1.5), (8, 7), (3.5, 7), (3.5, 5), (4.5, 2.5), (6.5, 1.5)], "blue", outline=False)
    g.stroke([(3.5, 7), (12.5, 7)], "paper")
    g.stroke([(8, 1.5), (8, 7)], "paper")
    g.rect(3.5, 1.5, 12.5, 14.5, "paper", r=4.5, filled=False)


def p_date_time(g):
    clock_face(g)


def p_keyboard(g):
    g.rect(1, 4, 15, 13, "grey", r=1)
    for row in range(2):
        for col in range(5):
            g.rect(2.5 + col * 2.5, 5.5 + row * 2.5, 4 + col * 2.5, 7 + row * 2.5, "dark", outline=False)
    g.rect(4.5, 10.5, 11.5, 11.75, "dark", outline=False)


def globe(g, cx=8, cy=8, r=6.5):
    g.circle(cx, cy, r, "sky")
    g.arc(cx, cy, r, 0, 360, "blue")
    g.stroke([(cx - r, cy), (cx + r, cy)], "blue")
    c = g.pt((cx, cy))
    meridian = [(c[0] / g.k + r * 0.5 * math.cos(math.radians(a)), c[1] / g.k + r * math.sin(math.radians(a)))
                for a in range(0, 360, 10)]
    g.stroke(meridian, "blue", closed=True, snap=False)


def p_internet(g): globe(g)


def p_hardware(g):
    g.rect(1, 2, 15, 12, "green", r=0.5)
    g.rect(4, 4.5, 9, 9.5, "dark", outline=False)
    g.dot(12, 5, 1, fill_of("gold"))
    for i in range(5):
        x = 3 + i * 2.5
        g.rect(x, 12, x + 1.25, 14.5, "gold", outline=False)


def tower(g, x0=2, x1=8):
    g.rect(x0, 1, x1, 15, "grey", r=0.5)
    g.stroke([(x0 + 1.5, 4), (x1 - 1.5, 4)], "dark")
    g.stroke([(x0 + 1.5, 6.5), (x1 - 1.5, 6.5)], "dark")
    g.dot((x0 + x1) / 2, 12, 0.9, fill_of("green"))


def p_system_info(g):
    tower(g, 2, 9)
    badge(g, "blue", "i")


def p_printers(g):
    g.rect(4, 1.5, 12, 6, "paper")
    g.rect(1, 6, 15, 12, "grey", r=1)
    g.rect(4, 10, 12, 15, "paper")
    text_lines(g, 6, 10, (12.5,), "grey")
    g.dot(12.8, 8, 0.8, fill_of("green"))


def small_screen(g, x0, y0, screen="blue"):
    g.rect(x0, y0, x0 + 7, y0 + 5.5, "dark")
    g.rect(x0 + 1, y0 + 1, x0 + 6, y0 + 4.5, screen, outline=False)
    g.stroke([(x0 + 2, y0 + 7), (x0 + 5, y0 + 7)], "dark")


def p_connections(g):
    g.stroke([(4.5, 8), (4.5, 11), (8, 11)], "green")
    small_screen(g, 1, 1)
    small_screen(g, 8, 8)


def p_workstation(g):
    monitor(g, x0=5, y0=3, x1=15, y1=11)
    tower(g, 1, 5.5)


def p_lan(g):
    g.stroke([(8, 5), (8, 8), (3.5, 8), (3.5, 10.5)], "dark")
    g.stroke([(8, 8), (12.5, 8), (12.5, 10.5)], "dark")
    g.rect(5, 1, 11, 5, "blue")
    g.rect(1, 10.5, 6, 14.5, "green")
    g.rect(10, 10.5, 15, 14.5, "green")


def cube(g, x, y, s, hue):
    g.polygon([(x, y + s * 0.35), (x + s * 0.5, y), (x + s, y + s * 0.35), (x + s * 0.5, y + s * 0.7)], hue)
    g.polygon([(x, y + s * 0.35), (x + s * 0.5, y + s * 0.7), (x + s * 0.5, y + s * 1.35), (x, y + s)], hue)
    g.polygon([(x + s * 0.5, y + s * 0.7), (x + s, y + s * 0.35), (x + s, y + s), (x + s * 0.5, y + s * 1.35)],
              hue)


def p_regedit(g):
    cube(g, 4.5, 0.5, 7, "blue")
    cube(g, 1, 6.5, 7, "green")
    cube(g, 8, 6.5, 7, "red")


def p_system_restore(g): restore_arrow(g)


def p_dos_prompt(g):
    g.rect(1, 2, 15, 14, "dark", r=1)
    g.stroke([(3.5, 6), (6, 8.5), (3.5, 11)], None, colour=WHITE)
    g.stroke([(7.5, 11), (11.5, 11)], None, colour=WHITE)


def p_user_list(g):
    person(g, 5, 3, "blue", 0.9)
    text_lines(g, 10.5, 15, (4.5, 8, 11.5), "dark")




def p_file_info(g):
    page(g, x0=2, x1=12)
    text_lines(g, 4, 9, (6, 8.5), "grey")
    badge(g, "blue", "i")


def p_shut_down(g):
    disc(g, "red")
    power_symbol(g, 8, 8.5, 3.5, WHITE)


def p_reboot(g):
    disc(g, "green")
    arc_arrow(g, 8, 8, 4, 90, 10, None, head="start", size=3, colour=WHITE)


def p_extract_icons(g):
    for x, y, hue in ((1.5, 1.5, "blue"), (8.5, 1.5, "green"), (1.5, 8.5, "amber")):
        g.rect(x, y, x + 5.5, y + 5.5, hue, r=1)
    badge(g, "red", "down")


def p_restore_point(g):
    restore_arrow(g)
    badge(g, "blue", "plus")


def p_restore_on_off(g):
    restore_arrow(g)
    g.rect(7, 9, 15.5, 14.5, None, outline=False, cut=True, colour=WHITE)
    g.rect(8, 10, 15, 14, "green", r=2)
    g.circle(13, 12, 1.5, "paper")


def p_windows_update(g):
    arc_arrow(g, 8, 8, 6.5, 115, 70, "green", head="start")
    g.stroke([(8, 5), (8, 10)], "blue", width=1.75)
    g.arrow_head((8, 12.5), 270, "blue", size=3)


def p_recycle_bin(g): trash_bin(g)


def p_run(g):
    window_frame(g, 1, 1.5, 15, 14)
    badge(g, "green", "play")


def p_power(g):
    ink = line_of("dark")
    g.stroke([(2, 6), (8, 14)], None, colour=ink)
    g.stroke([(8, 6), (2, 14)], None, colour=ink)
    g.stroke([(10, 7), (10, 2.5)], None, colour=ink)
    g.arc(12, 4, 2, 0, 180, None, colour=ink)
    g.stroke([(14, 4), (14, 7)], None, colour=ink)


def picture_names():
    """The names of src/win/pictures.h's enum Picture, in order."""
    header = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "win", "pictures.h")).read()
    body = re.search(r"enum class Picture : int \{(.*?)\};", header, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    return [n.strip() for n in body.split(",") if n.strip()]


def file_name(name):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "-", name).lower() + ".ico"


def draw_picture(name, size):
    design = globals().get("p_" + file_name(name)[:-4].replace("-", "_"))
    if design is None:
        raise SystemExit(f"no drawing for picture {name}")
    g = Canvas(size)
    design(g)
    return g.pixels()


def write_pictures():
    folder = os.path.join(RES, "pictures")
    os.makedirs(folder, exist_ok=True)
    names = picture_names()
    lines = ["// Corvel's picture set, written by scripts/make-assets.py: picture i of",
             "// src/win/pictures.h is icon IDP_FIRST + i.", ""]
    for i, name in enumerate(names):
        write_ico(os.path.join(folder, file_name(name)), PICTURE_SIZES, lambda s, n=name: draw_picture(n, s))
        lines.append(f'IDP_FIRST + {i} ICON "pictures/{file_name(name)}"')
    with open(os.path.join(RES, "pictures.rc"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    stale = set(os.listdir(folder)) - {file_name(n) for n in names}
    for name in sorted(stale):
        os.remove(os.path.join(folder, name))
    return names


def write_sheet(path, names):
    """Every picture at every size, on white and on the button face, as a PNG."""
    gap = 4
    cell = max(PICTURE_SIZES) + gap
    grounds = ((255, 255, 255), (240, 240, 240), (60, 60, 60))
    width = gap + len(grounds) * (sum(PICTURE_SIZES) + gap * len(PICTURE_SIZES)) + gap * len(grounds)
    height = gap + len(names) * cell
    canvas = [[(200, 200, 200)] * width for _ in range(height)]
    for row, name in enumerate(names):
        x = gap
        for ground in grounds:
            for size in PICTURE_SIZES:
                pixels = draw_picture(name, size)
                top = gap + row * cell
                for y in range(size):
                    for dx in range(size):
                        b, g, r, a = pixels[y][dx]
                        canvas[top + y][x + dx] = tuple(round((c * a + gc * (255 - a)) / 255)
                                                        for c, gc in zip((r, g, b), ground))
                for y in range(size, cell - gap):
                    for dx in range(size):
                        canvas[top + y][x + dx] = ground
                x += size + gap
            x += gap
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in canvas)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- sounds


def tone(freq, seconds, harmonics=((1, 1.0),), attack=0.01, release=0.03, vibrato=0.0):
    n = int(seconds * RATE)
    a_n, r_n = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / a_n, (n - 1 - i) / r_n)
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        s = sum(amp * math.sin(2 * math.pi * f * k * t) for k, amp in harmonics)
        out.append(env * s)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples, sampwidth):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(sampwidth)
        w.setframerate(RATE)
        if sampwidth == 1:
            w.writeframes(bytes(max(0, min(255, 128 + round(s * 127))) for s in samples))
        else:
            w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                                   for s in samples))


def alarm():
    # Three short beeps and a rest: it starts and ends in silence, so a
    # looping playback has no click at the seam.
    beep = tone(1760, 0.11, harmonics=((1, 1.0), (3, 0.25)), attack=0.004, release=0.01)
    gap = silence(0.07)
    one = beep + gap + beep + gap + beep
    out = silence(0.02) + one + silence(1.0 - 0.02 - len(one) / RATE)
    return normalise(out, 0.8)


BRASS = ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.1))


def note_freq(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    octave = int(name[-1])
    semis = names[name[0]] + (octave - 4) * 12
    return 440.0 * 2 ** (semis / 12)


def fanfare():
    melody = [("G4", 0.18), ("G4", 0.18), ("G4", 0.18), ("C5", 0.55), ("G4", 0.3),
              ("C5", 0.18), ("E5", 0.55), ("D5", 0.3), ("E5", 0.18), ("G5", 0.9)]
    line = []
    for name, d in melody:
        line += tone(note_freq(name), d, BRASS, attack=0.02, release=0.04, vibrato=0.003)
        line += silence(0.03)
    chord_len = 4.95 - len(line) / RATE
    chord = mix(*(tone(note_freq(n), chord_len, BRASS, attack=0.05, release=0.9, vibrato=0.004)
                  for n in ("C4", "E4", "G4", "C5")))
    out = line + chord + silence(0.05)
    return normalise(out, 0.85)


def main():
    write_ico(os.path.join(RES, "corvel.ico"), (16, 32, 48))
    names = write_pictures()
    print(f"pictures: {len(names)} icons of {len(PICTURE_SIZES)} sizes, "
          f"{sum(os.path.getsize(os.path.join(RES, 'pictures', file_name(n))) for n in names)} bytes")
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        write_sheet(sys.argv[2], names)
    write_wav(os.path.join(RES, "alarm.wav"), alarm(), 1)
    write_wav(os.path.join(RES, "fanfare.wav"), fanfare(), 2)
    for name in ("corvel.ico", "alarm.wav", "fanfare.wav"):
        print(f"{name}: {os.path.getsize(os.path.join(RES, name))} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
