"""Embedded barrels for the engine-free deviation checks: outlines cut at the bed, their flow
sections, the embedment inlet coefficients and the inlet-control depth of an embedded barrel.

Nothing here runs or reads the program; everything rests on data/shapedb/*.txt and the rules
below.

API (all lengths ft, flows cfs):
  circle_outline(d) -> (x, top, bottom)          19 points, theta = 180, 170, ..., 0 deg
  cut_outline(x, top, bottom, e) -> Cut           outline cut at the bed g = min(bottom) + e:
      points kept when top > g - 0.001, bottoms below that raised to g.  Cut has .x .top .bottom
      (kept points), .bed g, .b0, .rise (highest top - g), .span, .full_rise (highest top - b0).
  PointSection(x, top, bottom, n=None, nb=None)  section of chords between outline points, depth
      measured from the lowest kept bottom (the bed): area(y), top_width(y), wetted_perimeter(y),
      bottom_perimeter(y), hydraulic_radius(y), bottom_share(y), composite_n(y) =
      (s*nb^1.5 + (1-s)*n^1.5)^(2/3), critical_depth(q); attributes rise, span, n, nb.
  embedded_circle(d, embed_in, n=0.012, nb=0.035) -> PointSection of the circle cut at its bed
      (also .cut, .e the embedment in ft).
  embedded_outline(x, top, bottom, embed_in, n, nb) -> the same for any 19-point outline.
  embedment_coefficients(table_file, inlet, e, r) -> (ratio, [KE, KS, a0..a5])
      the shape's "Embedment Depth" rows interpolated linearly at ratio e/(e + r), r the rise
      above the bed; ends held outside the stored ratios.
  poly_depth(qb, coef, ks, slope, r, af)  HW = (sum a_k X^k - KS*S) * r, X = qb/(sqrt(r)*af)
  table_depth(qb, row, r, a, slope)       HW = (HW/D(X) - KS*S) * r, X = qb/(sqrt(r)*a), row as
      checklib.read_inlet_row gives it (KE, KS, ten HW/D values), linear, extended past its ends
  headwater_datum(inlet, outlet, e)       elevation the depth counts from: the inverts of a pair
      are raised by e only when one of them is positive (a barrel on its bed); else unchanged.
  overtopping_split(q, depth_of, datum, crest, length, top_width) -> (qc, hw)  the barrel flow
      and headwater at which barrel (hw = datum + depth_of(qc)) and a level paved roadway in free
      flow (roadway.Roadway) together carry q.
Outlet control on a section (2g = 64.348 in profile energies, 64.4 in the full-barrel loss):
  section_state(sec, q, y) -> (E, Sf, V)   E = y + V^2/2g, Sf = (q n/(1.486 A R^(2/3)))^2, n composite
  normal_depth(sec, q, slope)               Manning with 1.489 and the composite n; the rise when full
  full_barrel_loss(sec, q, ke, length)      (29 n^2 L/R^(4/3) + Ke) V^2/2g + V^2/2g, full section
  drawdown_headwater(sec, q, slope, length, ke, y_out) -> (HW, "inlet"|"normal"|"crown", y or F)
      M2 profile marched upstream from y_out (direct step, average Sf, fine depth steps):
      HW = y + (1 + Ke) V^2/2g at the inlet (y = yn once the profile reaches normal depth); when it
      reaches the crown F ft from the inlet, HW = D + h_L(F sqrt(1 + S^2)) - S F.
  backwater_headwater(sec, q, slope, length, ke, y_out, x_out=None) -> (HW, inlet depth)
      M1 profile marched upstream from y_out at station x_out (default the outlet), depths falling
      towards normal depth.  Depths count from the bed; add the inlet datum for elevations.
"""
import math

from checklib import G, bisect_critical_depth, interpolate_rows, read_embedment_rows
from outlet_control import PointSection as OutlineSection
from roadway import Roadway


def circle_outline(d):
    x, top, bottom = [], [], []
    for k in range(19):
        t = math.radians(180 - 10 * k)
        x.append(d / 2 * (1 + math.cos(t)))
        top.append(d / 2 * (1 + math.sin(t)))
        bottom.append(d / 2 * (1 - math.sin(t)))
    return x, top, bottom


class Cut:
    pass


def cut_outline(x, top, bottom, e):
    c = Cut()
    c.b0 = min(bottom)
    c.bed = g = c.b0 + e
    keep = [k for k in range(len(x)) if top[k] > g - 0.001]
    c.x = [x[k] for k in keep]
    c.top = [top[k] for k in keep]
    c.bottom = [bottom[k] if bottom[k] > g - 0.001 else g for k in keep]
    c.rise = max(c.top) - g
    c.span = max(c.x) - min(c.x)
    c.full_rise = max(c.top) - c.b0
    return c


class PointSection(OutlineSection):
    """The outline section of the profile checks, with the names the embedded checks use and its
    strips kept per depth (the inlet-control and profile searches ask the same depths often)."""

    def __init__(self, x, top, bottom, n=None, nb=None):
        super().__init__(x, top, bottom, n, nb)
        self.span = max(x) - min(x)
        self.n, self.nb = n, nb
        self._memo = {}

    def _strips(self, y):
        if y not in self._memo:
            if len(self._memo) > 20000:
                self._memo.clear()
            self._memo[y] = super()._strips(y)
        return self._memo[y]

    def bottom_perimeter(self, y):
        return self._strips(y)[2]

    def hydraulic_radius(self, y):
        p = self.wetted_perimeter(y)
        return self.area(y) / p if p > 0 else 0.0

    def composite_n(self, y):
        return self.manning_n(y)

    def critical_depth(self, q):
        return bisect_critical_depth(self, q)


def embedded_outline(x, top, bottom, embed_in, n=None, nb=None):
    e = embed_in / 12.0
    c = cut_outline(x, top, bottom, e)
    s = PointSection(c.x, c.top, c.bottom, n, nb)
    s.cut, s.e = c, e
    return s


def embedded_circle(d, embed_in, n=0.012, nb=0.035):
    return embedded_outline(*circle_outline(d), embed_in, n=n, nb=nb)


def embedment_coefficients(table_file, inlet, e, r):
    ratio = e / (e + r)
    return ratio, interpolate_rows(read_embedment_rows(table_file, inlet), ratio)


def poly_depth(qb, coef, ks, slope, r, af):
    x = qb / (math.sqrt(r) * af)
    return (sum(a * x**k for k, a in enumerate(coef)) - ks * slope) * r


XS = [0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9]


def table_depth(qb, row, r, a, slope):
    ys = [0.0] + list(row[2:])
    x = qb / (math.sqrt(r) * a)
    k = 0
    while k < len(XS) - 2 and x > XS[k + 1]:
        k += 1
    hwd = ys[k] + (x - XS[k]) * (ys[k + 1] - ys[k]) / (XS[k + 1] - XS[k])
    return (hwd - row[1] * slope) * r


def headwater_datum(inlet, outlet, e):
    return inlet + e if (inlet > 0 or outlet > 0) else inlet


def overtopping_split(q, depth_of, datum, crest, length, top_width):
    road = Roadway.constant(length, crest, 1, top_width)
    free = crest - 1e6  # the tailwater stands far below the crest: no submergence
    lo, hi = 0.0, q
    for _ in range(45):
        qc = 0.5 * (lo + hi)
        if qc + road.flow(datum + depth_of(qc), free) > q:
            hi = qc
        else:
            lo = qc
    qc = 0.5 * (lo + hi)
    return qc, datum + depth_of(qc)


G2 = 64.348  # 2g of the profile energies


def section_state(sec, q, y):
    """(E, Sf, V) of the outline section at depth y: E = y + V^2/2g, Manning friction slope with the
    composite n of that depth."""
    a = sec.area(y)
    r = sec.hydraulic_radius(y)
    n = sec.composite_n(y)
    v = q / a
    return y + v * v / G2, (q * n / (1.486 * a * r ** (2.0 / 3.0))) ** 2, v


def normal_depth(sec, q, slope):
    """Depth of uniform flow, Manning with 1.489 (the constant of our normal-flow tables) and the
    composite n of the depth; the rise when the barrel cannot carry q so."""
    def cap(y):
        a = sec.area(y)
        return 1.489 / sec.composite_n(y) * a * sec.hydraulic_radius(y) ** (2.0 / 3.0) * math.sqrt(slope)
    hi = sec.rise * (1 - 1e-9)
    if cap(hi) < q:
        return sec.rise
    lo = 1e-7
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if cap(mid) > q:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi)


def full_barrel_loss(sec, q, ke, length):
    """h_L = (29 n^2 L / R^(4/3) + Ke) V^2/2g + V^2/2g of the full section (2g = 64.4), n the
    composite n of the full section."""
    d = sec.rise
    a, r, n = sec.area(d), sec.hydraulic_radius(d), sec.composite_n(d)
    v = q / a
    return (29 * n * n * length / r ** (4.0 / 3.0) + ke) * v * v / 64.4 + v * v / 64.4


def drawdown_headwater(sec, q, slope, length, ke, y_out, steps=2000):
    """Outlet-control depth at the inlet above an outlet depth y_out below normal depth (M2): the
    profile marched upstream with rising depths (direct step, average friction slope, fine depth
    steps) to the inlet, HW = y + (1 + Ke) V^2/2g there; it ends at normal depth when it gets there
    first; when it reaches the crown at F ft from the inlet, the rest flows full:
    HW = D + h_L(F sqrt(1 + S^2)) - S F.  Returns (HW, how it ended, depth or F)."""
    d = sec.rise
    yn = normal_depth(sec, q, slope)
    top = min(yn, d)
    dy = (top - y_out) / steps
    y, x = y_out, length
    e1, s1, _ = section_state(sec, q, y)
    end = None
    for _ in range(steps):
        y2 = y + dy
        e2, s2, _ = section_state(sec, q, y2)
        dx = (e2 - e1) / (0.5 * (s1 + s2) - slope)
        if x - dx <= 0:
            y = y + dy * x / dx
            end = "inlet"
            break
        x, y, e1, s1 = x - dx, y2, e2, s2
        if y >= top - 0.0005 and top < d:
            y, end = yn, "normal"
            break
    if end is None:
        f = x
        # F counts level along the march; its friction acts along the slope.
        return d + full_barrel_loss(sec, q, ke, f * math.sqrt(1 + slope * slope)) - slope * f, "crown", f
    _, _, v = section_state(sec, q, y)
    return y + (1 + ke) * v * v / G2, end, y


def backwater_headwater(sec, q, slope, length, ke, y_out, x_out=None, steps=2000):
    """Outlet-control depth at the inlet above an outlet depth y_out above normal depth (M1): the
    profile marched upstream with falling depths from station x_out (default the outlet) to the
    inlet, or to normal depth when it gets there first; HW = y + (1 + Ke) V^2/2g there."""
    yn = normal_depth(sec, q, slope)
    dy = (y_out - yn) / steps
    y, x = y_out, length if x_out is None else x_out
    e1, s1, _ = section_state(sec, q, y)
    for _ in range(steps):
        y2 = y - dy
        e2, s2, _ = section_state(sec, q, y2)
        dx = (e1 - e2) / (slope - 0.5 * (s1 + s2))
        if x - dx <= 0:
            y = y - dy * x / dx
            break
        x, y, e1, s1 = x - dx, y2, e2, s2
    _, _, v = section_state(sec, q, y)
    return y + (1 + ke) * v * v / G2, y
