"""Barrel sections for the shape tables: four-arc ellipses and pipe-arches,
single-radius arches, and the 19-point outlines the program copies.

Lengths are in whatever unit the caller passes (inches for ellipse and
pipe-arch layouts); outlines are returned in feet.
"""
import math


class FourArc:
    """Four-arc section: bottom arc Rb centred on the axis, corner (side) arcs
    Rc centred at (Rc, B) and (S - Rc, B), top arc Rt centred on the axis."""

    def __init__(self, span, rise, rb, rc, rt, b):
        self.S, self.D, self.rb, self.rc, self.rt, self.B = span, rise, rb, rc, rt, b
        cb = (span / 2.0, rb)
        cc = (rc, b)
        ct = (span / 2.0, rise - rt)
        self.y_bc = self._tangent_height(cb, rb, cc, rc)
        self.y_ct = self._tangent_height(ct, rt, cc, rc)

    @staticmethod
    def _tangent_height(c1, r1, c2, r2):
        # Internal tangency: the touching point lies on the line of centres,
        # one big radius away from the big circle's centre.
        big, rbig, small = (c1, r1, c2) if r1 >= r2 else (c2, r2, c1)
        dx, dy = small[0] - big[0], small[1] - big[1]
        dist = math.hypot(dx, dy)
        return big[1] + rbig * dy / dist

    def half_width(self, y):
        y = min(max(y, 0.0), self.D)
        if y <= self.y_bc:
            v = self.rb * self.rb - (self.rb - y) ** 2
            return math.sqrt(max(v, 0.0))
        if y <= self.y_ct:
            v = self.rc * self.rc - (y - self.B) ** 2
            return self.S / 2.0 - self.rc + math.sqrt(max(v, 0.0))
        v = self.rt * self.rt - (y - (self.D - self.rt)) ** 2
        return math.sqrt(max(v, 0.0))

    def spring_height(self):
        return self.B


def ellipse_radii(span, rise, cr):
    """Top = bottom radius of a four-arc ellipse whose side arcs (radius cr)
    are centred at mid-height, from tangency."""
    d = rise
    s2 = span / 2.0
    return (cr * cr - d * d / 4.0 - (s2 - cr) ** 2) / (2.0 * cr - d)


def pipe_arch_layout(span, rise, rb, rc):
    """B and Rt of a pipe-arch from Rb and Rc by the tangency relations."""
    s2 = span / 2.0
    h = math.sqrt((rb - s2) * (rb + s2 - 2.0 * rc))
    b = rb - h
    rt = rc + ((s2 - rc) ** 2 + (rise - b - rc) ** 2) / (2.0 * (rise - b - rc))
    return b, rt


class Profile:
    """Any symmetric section given by a half-width function on [0, D]."""

    def __init__(self, rise, half_width, n=4000):
        self.D = rise
        self.n = n
        self.ys = [rise * i / n for i in range(n + 1)]
        self.ws = [2.0 * half_width(y) for y in self.ys]
        self.areas = [0.0]
        for i in range(1, n + 1):
            dy = self.ys[i] - self.ys[i - 1]
            self.areas.append(self.areas[-1] + 0.5 * (self.ws[i] + self.ws[i - 1]) * dy)

    def area(self, y):
        if y <= 0:
            return 0.0
        if y >= self.D:
            return self.areas[-1]
        f = y / self.D * self.n
        i = int(f)
        t = f - i
        return self.areas[i] + t * (self.areas[i + 1] - self.areas[i])

    def top_width(self, y):
        f = min(max(y / self.D, 0.0), 1.0) * self.n
        i = min(int(f), self.n - 1)
        t = f - i
        return self.ws[i] + t * (self.ws[i + 1] - self.ws[i])


def arc_outline(section, to_ft):
    """19 points (ft) of a four-arc section, denser near the walls; the end
    points sit at the spring line with top = bottom."""
    s, d = section.S, section.D
    ys = [d * i / 20000.0 for i in range(20001)]
    ws = [section.half_width(y) for y in ys]
    i_max = max(range(len(ws)), key=lambda k: ws[k])
    pts = []
    for i in range(19):
        x = s * (1.0 - math.cos(math.pi * i / 18.0)) / 2.0
        if i in (0, 18):
            yb = section.spring_height()
            pts.append((x * to_ft, yb * to_ft, yb * to_ft))
            continue
        hw = abs(x - s / 2.0)
        bottom = _invert(ys[: i_max + 1], ws[: i_max + 1], hw, rising=True)
        top = _invert(ys[i_max:], ws[i_max:], hw, rising=False)
        pts.append((x * to_ft, top * to_ft, bottom * to_ft))
    return pts


def _invert(ys, ws, target, rising):
    # Height at which the half width equals target, by linear search and
    # interpolation on the sampled half widths (monotone on each side).
    for k in range(1, len(ys)):
        w0, w1 = ws[k - 1], ws[k]
        if (rising and w0 <= target <= w1) or (not rising and w1 <= target <= w0):
            if abs(w1 - w0) < 1e-12:
                return ys[k]
            return ys[k - 1] + (target - w0) / (w1 - w0) * (ys[k] - ys[k - 1])
    # No bracket: the target lies beyond the sampled widths (the crown or invert point itself,
    # whose sampled width may exceed zero by rounding): take the nearest sample.
    k = min(range(len(ws)), key=lambda j: abs(ws[j] - target))
    return ys[k]


def segment_arch_outline(span, rise):
    """19 points (ft) of a single-radius arch on a flat invert (span, rise in
    ft); the first and last points sit on the invert."""
    r = (span * span / 4.0 + rise * rise) / (2.0 * rise)
    pts = []
    for i in range(19):
        x = span * i / 18.0
        top = rise - r + math.sqrt(max(r * r - (x - span / 2.0) ** 2, 0.0))
        pts.append((x, max(top, 0.0), 0.0))
    return pts


def segment_arch_area(span, rise):
    r = (span * span / 4.0 + rise * rise) / (2.0 * rise)
    theta = 2.0 * math.asin(span / (2.0 * r))
    return r * r / 2.0 * (theta - math.sin(theta))
