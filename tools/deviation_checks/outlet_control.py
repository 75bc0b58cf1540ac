"""Engine-free outlet-control hydraulics of one culvert barrel, for hand checks of listed deviations.

Everything here is built from the hydraulics (energy, Manning, momentum) and our readable shape
tables; it never runs or reads the program.  Depths are measured from the section's lowest point.

Section objects (any class will do) offer:
    area(y), top_width(y)                      ft^2 and ft at depth y (top width 0 at and above the rise)
    wetted_perimeter(y)  or  hydraulic_radius(y)
    n            float, or a method manning_n(y) for an n composite by depth (bottom share)
    rise         ft
    critical_depth(q)                          optional; critical_depth() below bisects otherwise
Sections here: PointSection (outline points, composite n from the bottom share), ArcSection (bottom,
corner and top arcs), BoxSection, CircleSection, and TabulatedSection, which wraps any of them in the
depth-table form (rows at k*D/(rows-1), linear between rows, the last row near the rise).

Functions (stable API; q is the flow of one barrel):
    hydraulic_radius(sec, y), manning_n(sec, y)
    velocity(sec, q, y), specific_energy(sec, q, y, two_g=64.348), friction_slope(sec, q, y)
    critical_depth(sec, q)
    normal_depth(sec, q, s0, k=1.486, rows=None)   rows given: looked up in a normal-flow table of that
                                                   many rows (k then usually 1.489), else bisection
    march_upstream(sec, q, s0, length, y_start, x_start=None, yc=None, yn=None, dy=0.002,
                   decreasing=True, stop_at_critical=True, stop_at_normal=True)      -> Profile
    march_downstream(sec, q, s0, length, y_start, yn=None, dy=0.002, decreasing=None) -> Profile
        Profile: .x, .y (stations from the inlet, depths), .end ("inlet", "outlet", "critical",
        "normal", "crown", "adverse"), .y_end (depth the march closes with: at station 0 for an
        upstream march, at the outlet for a downstream one)
    march_headwater(sec, q, y_end, ke)             ke*V^2/64.348 + y + V^2/64.348 at the closing depth
    Momentum(sec, q, g=32.21): .value(y) (Q^2/(gA) + A*ybar), .froude(y), .sequent(y1) -> (depth,
                                                   Froude; above the crown the piezometric depth
                                                   of the full barrel); sequent_depth(sec, q, y1)
    jump_length(y1, y2, froude, s0, shape_code)
    match_at_points(sec, q, down, up, length)      the jump as matched at the subcritical profile's points
                                                   -> (x_j, d, M, in_barrel) or None
    locate_jump(sec, q, s0, length, down, up, shape_code, g=32.21) -> dict or None
    full_flow_loss(sec, q, length_full, ke, n_full=None, v_tw=0.0)
    full_flow_headwater(sec, q, length, s0, ke, g_head, yc, tw, outlet_crown, drop, n_full=None,
                        v_tw=0.0)                   -> (HWo, outlet depth, outlet velocity, text)
    rect_channel_depth(q, b, s, n), irregular_channel_depth(q, stations, elevations, ns, s)
"""
import bisect
import math

from checklib import G, bisect_critical_depth
TWO_G_STEP = 64.348
TWO_G_FULL = 64.4
K_MANNING = 1.486


# ----------------------------------------------------------------------------------------------
# Sections

class PointSection:
    """Outline by points (x, crown t, invert b), straight lines between points, vertical end walls;
    the wetted perimeter along the inverts gives the bottom share of the composite n."""

    def __init__(self, x, top, bottom, n, n_bottom=None):
        self.x, self.t, self.b = list(x), list(top), list(bottom)
        self.z0 = min(self.b)
        self.rise = max(self.t) - self.z0
        self.n_barrel = n
        self.n_bottom = n if n_bottom is None else n_bottom

    def _strips(self, y):
        z = self.z0 + y
        a = p = pb = ws = 0.0
        for i in range(1, len(self.x)):
            w = self.x[i] - self.x[i - 1]
            t0, t1, b0, b1 = self.t[i - 1], self.t[i], self.b[i - 1], self.b[i]
            # split the strip where the crown or invert line meets the surface: the wet height
            # min(crown, z) - invert, where positive, is linear between the splits
            cuts = [0.0, 1.0]
            for u0, u1 in ((t0, t1), (b0, b1)):
                if u1 != u0:
                    f = (z - u0) / (u1 - u0)
                    if 0 < f < 1:
                        cuts.append(f)
            cuts.sort()
            for f0, f1 in zip(cuts, cuts[1:]):
                fm = 0.5 * (f0 + f1)
                tt, tb = t0 + fm * (t1 - t0), b0 + fm * (b1 - b0)
                if tb >= z:
                    continue
                h0 = min(t0 + f0 * (t1 - t0), z) - (b0 + f0 * (b1 - b0))
                h1 = min(t0 + f1 * (t1 - t0), z) - (b0 + f1 * (b1 - b0))
                a += 0.5 * (h0 + h1) * (f1 - f0) * w
                if tt > z:
                    ws += (f1 - f0) * w
            pb += _wet_length(w, b0, b1, z)
            p += _wet_length(w, t0, t1, z)
        if len(self.x) > 2:
            for t, b in ((self.t[0], self.b[0]), (self.t[-1], self.b[-1])):
                p += max(0.0, min(t, z) - b)
        return a, p + pb, pb, ws

    def area(self, y):
        return self._strips(y)[0]

    def wetted_perimeter(self, y):
        return self._strips(y)[1]

    def top_width(self, y):
        return self._strips(y)[3]

    def bottom_share(self, y):
        a, p, pb, ws = self._strips(y)
        return pb / p if p > 0 else 1.0

    def manning_n(self, y):
        s = self.bottom_share(y)
        return (s * self.n_bottom**1.5 + (1 - s) * self.n_barrel**1.5) ** (2.0 / 3.0)


def _wet_length(w, z0, z1, z):
    """Length of the straight line from (0, z0) to (w, z1) lying at or below level z."""
    full = math.hypot(w, z1 - z0)
    lo, hi = min(z0, z1), max(z0, z1)
    if z >= hi:
        return full
    if z <= lo:
        return 0.0
    return full * (z - lo) / (hi - lo)


class ArcSection:
    """Symmetric outline of a bottom arc Br (touching the invert), two corner arcs Cr centred at
    height B and span/2 - Cr from the axis, and a top arc Tr touching the crown, all tangent.
    Within the end arcs the segment is taken `eps` short of the surface (the wet segment of the
    bottom arc eps deeper, the dry one of the top arc eps taller), as our section formulas do: at
    the rise this leaves a crown sliver of width 2*sqrt(2*Tr*eps) out of the wetted perimeter."""

    def __init__(self, span, rise, br, tr, cr, b, n, eps=1e-5):
        self.rise, self.span, self.n, self.eps = rise, span, n, eps
        self.br, self.tr = br, tr
        xc = span / 2.0 - cr
        zb, zt = br, rise - tr
        # tangent heights lie on the lines from the end-arc centres through the corner centres
        db = math.hypot(xc, zb - b)
        dt = math.hypot(xc, b - zt)
        self.z1 = zb - br * (zb - b) / db
        self.z2 = zt + tr * (b - zt) / dt
        # pieces (z_lo, z_hi, x offset, centre height, radius)
        self.pieces = [(0.0, self.z1, 0.0, zb, br), (self.z1, self.z2, xc, b, cr), (self.z2, rise, 0.0, zt, tr)]
        self.a_full = self._area(rise)
        self.p_full = self._perimeter(rise)

    def _half(self, z):
        for lo, hi, xo, zc, r in self.pieces:
            if z <= hi:
                return xo + math.sqrt(max(0.0, r * r - (z - zc) ** 2))
        return 0.0

    def _area(self, y):
        y = min(y, self.rise)
        tot = 0.0
        for lo, hi, xo, zc, r in self.pieces:
            if y <= lo:
                break
            top = min(y, hi)
            tot += 2.0 * (xo * (top - lo) + _circ_int(top - zc, r) - _circ_int(lo - zc, r))
        return tot

    def _perimeter(self, y):
        y = min(y, self.rise)
        tot = 0.0
        for lo, hi, xo, zc, r in self.pieces:
            if y <= lo:
                break
            top = min(y, hi)
            tot += 2.0 * r * (math.asin(max(-1.0, min(1.0, (top - zc) / r))) - math.asin(max(-1.0, min(1.0, (lo - zc) / r))))
        return tot

    @staticmethod
    def _segment(r, h):
        """Area and arc length of the segment of height h of a circle of radius r."""
        h = max(0.0, min(h, 2 * r))
        u = r - h
        half = math.acos(max(-1.0, min(1.0, u / r)))
        return r * r * half - u * math.sqrt(max(0.0, r * r - u * u)), 2 * r * half

    def area(self, y):
        if y <= 0:
            return 0.0
        if y <= self.z1:
            return self._segment(self.br, y + self.eps)[0]
        if y > self.z2:
            return self.a_full - self._segment(self.tr, min(self.rise - y, self.rise) + self.eps)[0]
        return self._area(y)

    def wetted_perimeter(self, y):
        if y <= 0:
            return 0.0
        if y <= self.z1:
            return self._segment(self.br, y + self.eps)[1]
        if y > self.z2:
            return self.p_full - self._segment(self.tr, max(self.rise - y, 0.0) + self.eps)[1]
        return self._perimeter(y)

    def top_width(self, y):
        return 2.0 * self._half(y) if 0 < y < self.rise else 0.0


def _circ_int(u, r):
    """Integral of sqrt(r^2 - u^2) du from 0 to u."""
    u = max(-r, min(r, u))
    return 0.5 * (u * math.sqrt(max(0.0, r * r - u * u)) + r * r * math.asin(u / r))


class BoxSection:
    def __init__(self, span, rise, n):
        self.span, self.rise, self.n = span, rise, n

    def area(self, y):
        return self.span * min(y, self.rise)

    def wetted_perimeter(self, y):
        if y >= self.rise:
            return 2 * (self.span + self.rise)
        return self.span + 2 * y

    def top_width(self, y):
        return self.span if y < self.rise else 0.0


class CircleSection:
    def __init__(self, d, n):
        self.rise, self.n = d, n

    def _theta(self, y):
        return 2.0 * math.acos(max(-1.0, min(1.0, 1.0 - 2.0 * min(y, self.rise) / self.rise)))

    def area(self, y):
        t = self._theta(y)
        return self.rise**2 / 8.0 * (t - math.sin(t))

    def wetted_perimeter(self, y):
        return self.rise * self._theta(y) / 2.0

    def top_width(self, y):
        return self.rise * math.sin(self._theta(y) / 2.0) if 0 < y < self.rise else 0.0


class TabulatedSection:
    """The depth-table form of a section: rows at k*D/(rows-1), linear between rows; depths within
    min(step, 0.05) of the rise take the last row (the full section)."""

    def __init__(self, sec, rows=40):
        self.sec, self.rise, self.rows = sec, sec.rise, rows
        self.step = sec.rise / (rows - 1)
        self.tab = [(0.0, 0.0, 0.0)] + [
            (sec.area(k * self.step), hydraulic_radius(sec, k * self.step), sec.top_width(k * self.step))
            for k in range(1, rows)]
        self.n = getattr(sec, "n", None)
        if hasattr(sec, "manning_n"):
            self.manning_n = sec.manning_n

    def _row(self, y, i):
        if y <= 0:
            return (0.0, 0.0, getattr(self.sec, "span", 0.0))[i]
        if y > self.rise - min(self.step, 0.05):
            return self.tab[-1][i]
        k = int(y / self.step)
        f = (y - k * self.step) / self.step
        return f * self.tab[k + 1][i] + (1 - f) * self.tab[k][i]

    def area(self, y):
        return self._row(y, 0)

    def hydraulic_radius(self, y):
        return self._row(y, 1)

    def top_width(self, y):
        return self._row(y, 2)


# ----------------------------------------------------------------------------------------------
# Section helpers

def hydraulic_radius(sec, y):
    if hasattr(sec, "hydraulic_radius"):
        return sec.hydraulic_radius(y)
    p = sec.wetted_perimeter(y)
    return sec.area(y) / p if p > 0 else 0.0


def manning_n(sec, y):
    if hasattr(sec, "manning_n"):
        return sec.manning_n(y)
    return sec.n


def velocity(sec, q, y):
    a = sec.area(y)
    return q / a if a > 0 else 0.0


def specific_energy(sec, q, y, two_g=TWO_G_STEP):
    return y + velocity(sec, q, y) ** 2 / two_g


def friction_slope(sec, q, y):
    a, r, n = sec.area(y), hydraulic_radius(sec, y), manning_n(sec, y)
    if a <= 0 or r <= 0:
        return 0.0
    return (q * n / (K_MANNING * a * r ** (2.0 / 3.0))) ** 2


def critical_depth(sec, q):
    if hasattr(sec, "critical_depth"):
        return sec.critical_depth(q)
    return bisect_critical_depth(sec, q)


def normal_depth(sec, q, s0, k=K_MANNING, rows=None):
    """Manning normal depth; with rows, looked up linearly in a table of discharges at k*D/(rows-1)
    whose last discharge is the one before plus 0.01 (a flow above it gives the rise)."""
    if q <= 0:
        return 0.0

    def qn(y):
        a, r = sec.area(y), hydraulic_radius(sec, y)
        return k / manning_n(sec, y) * a * r ** (2.0 / 3.0) * math.sqrt(s0) if a > 0 and r > 0 else 0.0

    if rows:
        d = sec.rise / (rows - 1)
        ys = [j * d for j in range(rows)]
        qs = [0.0] + [qn(y) for y in ys[1:]]
        qs[-1] = qs[-2] + 0.01
        for i in range(1, rows):
            if qs[i] >= q:
                return ys[i - 1] + (ys[i] - ys[i - 1]) * (q - qs[i - 1]) / (qs[i] - qs[i - 1])
        return sec.rise
    lo, hi = 1e-6, sec.rise
    if qn(hi * (1 - 1e-9)) < q:
        return sec.rise
    for _ in range(80):
        mid = 0.5 * (lo + hi)
        if qn(mid) < q:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


# ----------------------------------------------------------------------------------------------
# Energy marches (direct step with fine depth steps)

class Profile:
    def __init__(self):
        self.x, self.y = [], []
        self.end = None
        self.y_end = None


def _crosses(y_new, y_old, target, tol):
    return (min(y_new, y_old) < target < max(y_new, y_old)) or abs(y_new - target) < tol


def march_upstream(sec, q, s0, length, y_start, x_start=None, yc=None, yn=None, dy=0.002, decreasing=True,
                   stop_at_critical=True, stop_at_normal=True):
    """Subcritical (or S1) profile from the outlet towards the inlet by the energy equation with
    the average friction slope of each small depth step.  Ends at the inlet (depth interpolated at
    station 0), at critical or normal depth (the march then closes with that depth), at the crown,
    or when a step turns adverse."""
    pr = Profile()
    x = length if x_start is None else x_start
    y = y_start
    pr.x.append(x)
    pr.y.append(y)
    s = -abs(dy) if decreasing else abs(dy)
    e1, sf1 = specific_energy(sec, q, y), friction_slope(sec, q, y)
    while True:
        y2 = min(y + s, sec.rise)
        if y2 <= 0:
            pr.end, pr.y_end = "dry", y
            return pr
        e2, sf2 = specific_energy(sec, q, y2), friction_slope(sec, q, y2)
        sfa = 0.5 * (sf1 + sf2)
        dx = (e1 - e2) / (s0 - sfa) if s0 != sfa else float("inf")
        if dx < 0 and abs(e2 - e1) < 1e-4 and len(pr.x) < 3:
            dx = 0.0  # leaving the energy minimum at a critical start depth
        if dx < 0:
            # the energy minimum (2g = 64.348) lies a hair above the critical depth of g = 32.2:
            # an adverse step right there is the march reaching critical depth
            if stop_at_critical and yc is not None and abs(y2 - yc) < 0.02:
                pr.x.append(x)
                pr.y.append(yc)
                pr.end, pr.y_end = "critical", yc
                return pr
            pr.end, pr.y_end = "adverse", y
            return pr
        x2 = x - dx
        if x2 <= 0:
            yl = y + (y2 - y) * x / (x - x2)
            pr.x.append(0.0)
            pr.y.append(yl)
            pr.end, pr.y_end = "inlet", yl
            return pr
        if stop_at_critical and yc is not None and _crosses(y2, y, yc, abs(s) / 2):
            pr.x.append(x2)
            pr.y.append(yc)
            pr.end, pr.y_end = "critical", yc
            return pr
        if stop_at_normal and yn is not None and _crosses(y2, y, yn, abs(s) / 2):
            pr.x.append(x2)
            pr.y.append(yn)
            pr.end, pr.y_end = "normal", yn
            return pr
        if y2 >= sec.rise:
            pr.x.append(x2)
            pr.y.append(sec.rise)
            pr.end, pr.y_end = "crown", sec.rise
            return pr
        pr.x.append(x2)
        pr.y.append(y2)
        x, y, e1, sf1 = x2, y2, e2, sf2


def march_downstream(sec, q, s0, length, y_start, yn=None, dy=0.002, decreasing=None):
    """Supercritical profile from the inlet towards the outlet; closes at the outlet (depth
    interpolated there), or at normal depth (which it then keeps to the outlet)."""
    pr = Profile()
    x, y = 0.0, y_start
    if decreasing is None:
        decreasing = yn is None or yn < y_start
    s = -abs(dy) if decreasing else abs(dy)
    pr.x.append(x)
    pr.y.append(y)
    e1, sf1 = specific_energy(sec, q, y), friction_slope(sec, q, y)
    while True:
        y2 = min(y + s, sec.rise)
        e2, sf2 = specific_energy(sec, q, y2), friction_slope(sec, q, y2)
        sfa = 0.5 * (sf1 + sf2)
        dx = (e2 - e1) / (s0 - sfa) if s0 != sfa else float("inf")
        if dx < 0 and abs(e2 - e1) < 1e-4 and len(pr.x) < 3:
            dx = 0.0  # leaving the energy minimum at a critical start depth
        if dx < 0 and yn is not None and abs(y2 - yn) < 0.05:
            # the march's own normal depth (exact section, 1.486) sits beside the tabulated one:
            # the profile has reached normal flow and keeps it to the outlet
            pr.x += [x, length]
            pr.y += [yn, yn]
            pr.end, pr.y_end = "normal", yn
            return pr
        if dx < 0 or y2 <= 0:
            pr.end, pr.y_end = "adverse", y
            return pr
        x2 = x + dx
        if x2 >= length:
            yl = y + (y2 - y) * (length - x) / (x2 - x)
            pr.x.append(length)
            pr.y.append(yl)
            pr.end, pr.y_end = "outlet", yl
            return pr
        if yn is not None and _crosses(y2, y, yn, abs(s) / 2):
            pr.x += [x2, length]
            pr.y += [yn, yn]
            pr.end, pr.y_end = "normal", yn
            return pr
        pr.x.append(x2)
        pr.y.append(y2)
        x, y, e1, sf1 = x2, y2, e2, sf2


def march_headwater(sec, q, y_end, ke):
    v = velocity(sec, q, y_end)
    return ke * v * v / TWO_G_STEP + y_end + v * v / TWO_G_STEP


# ----------------------------------------------------------------------------------------------
# Momentum and the jump

class Momentum:
    """Momentum function Q^2/(g A) + A*ybar of one section and flow, with the first moment about
    the surface (the integral of the area over depth) tabulated on a fine depth grid."""

    def __init__(self, sec, q, g=32.21, steps=4000):
        self.sec, self.q, self.g = sec, q, g
        self.h = sec.rise / steps
        self.areas = [sec.area(j * self.h) for j in range(steps + 1)]
        self.cum = [0.0]
        for j in range(steps):
            am = sec.area((j + 0.5) * self.h)
            self.cum.append(self.cum[-1] + self.h * (self.areas[j] + 4 * am + self.areas[j + 1]) / 6.0)

    def first_moment(self, y):
        y = min(max(y, 0.0), self.sec.rise)
        j = min(int(y / self.h), len(self.cum) - 2)
        y0 = j * self.h
        # the area is smooth within one fine step: trapezoid on the remainder
        return self.cum[j] + 0.5 * (self.areas[j] + self.sec.area(y)) * (y - y0)

    def value(self, y):
        return self.q * self.q / (self.g * self.sec.area(y)) + self.first_moment(y)

    def froude(self, y):
        return froude(self.sec, self.q, y, self.g)

    def sequent(self, y1):
        """(sequent depth, upstream Froude number); above the crown the piezometric depth of the
        full barrel that balances momentum."""
        fr = self.froude(y1)
        if fr <= 1:
            return y1, fr
        m1 = self.value(y1)
        d = self.sec.rise
        af, mf = self.sec.area(d), self.value(d)
        if mf <= m1:
            return d + (m1 - mf) / af, fr
        lo, hi = y1, d
        for _ in range(50):
            mid = 0.5 * (lo + hi)
            if self.value(mid) < m1:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi), fr


def froude(sec, q, y, g=32.21):
    a, t = sec.area(y), sec.top_width(y)
    return q / math.sqrt(g * a**3 / t) if t > 0 and a > 0 else 0.0


def sequent_depth(sec, q, y1, g=32.21):
    return Momentum(sec, q, g).sequent(y1)


def jump_length(y1, y2, fr, s0, shape_code):
    box = 220.0 * y1 * math.tanh((fr - 1.0) / 22.0)
    lj = box if shape_code == 2 else 6.0 * y2 if shape_code == 1 else max(box, 6.0 * y2)
    if s0 > 0.0001:
        lj *= math.exp(-4.0 / 3.0 * math.atan(s0))
    return lj


class _Line:
    """Piecewise-linear depth by station (end values held outside)."""

    def __init__(self, xs, ys):
        pts = sorted(zip(xs, ys))
        self.xs = [p[0] for p in pts]
        self.ys = [p[1] for p in pts]

    def __call__(self, x):
        xs, ys = self.xs, self.ys
        if x <= xs[0]:
            return ys[0]
        if x >= xs[-1]:
            return ys[-1]
        k = bisect.bisect_right(xs, x)
        x0, x1 = xs[k - 1], xs[k]
        return ys[k - 1] if x1 == x0 else ys[k - 1] + (ys[k] - ys[k - 1]) * (x - x0) / (x1 - x0)


def _interp(xs, ys, x):
    return _Line(xs, ys)(x)


def locate_jump(sec, q, s0, length, down, up, shape_code, g=32.21, samples=4000):
    """The jump toe where the sequent depth of the supercritical profile `down` equals the depth of
    the subcritical profile `up` (depth D over its full part), scanning from the inlet.  None when
    they never meet; else dict(toe, y1, y2, froude, length, end, in_barrel), in_barrel False when
    the jump's end lies at or beyond the outlet."""
    mom = Momentum(sec, q, g)
    lo = max(min(up.x), min(down.x))
    hi = min(max(up.x), max(down.x))

    dn, un = _Line(down.x, down.y), _Line(up.x, up.y)

    def f(x):
        return mom.sequent(dn(x))[0] - un(x)

    prev = None
    for k in range(samples + 1):
        x = lo + (hi - lo) * k / samples
        fx = f(x)
        if prev is not None and (prev[1] < 0) != (fx < 0):
            a, fa, b = prev[0], prev[1], x
            for _ in range(40):
                m = 0.5 * (a + b)
                fm = f(m)
                if (fm < 0) == (fa < 0):
                    a, fa = m, fm
                else:
                    b = m
            toe = 0.5 * (a + b)
            y1, y2 = dn(toe), un(toe)
            fr = mom.froude(y1)
            lj = jump_length(y1, y2, fr, s0, shape_code)
            return dict(toe=toe, y1=y1, y2=y2, froude=fr, length=lj, end=toe + lj, in_barrel=toe + lj < length)
        prev = (x, fx)
    return None


# ----------------------------------------------------------------------------------------------
# Full barrel

def full_flow_loss(sec, q, length_full, ke, n_full=None, v_tw=0.0):
    d = sec.rise
    a, r = sec.area(d), hydraulic_radius(sec, d)
    n = manning_n(sec, d) if n_full is None else n_full
    v = q / a
    return (29.0 * n * n * length_full / r ** (4.0 / 3.0) + ke) * v * v / TWO_G_FULL + (v - v_tw) ** 2 / TWO_G_FULL


def full_flow_headwater(sec, q, length, s0, ke, g_head, yc, tw, outlet_crown, drop, n_full=None, v_tw=0.0):
    """Outlet-control headwater of a barrel flowing full.  g_head: the tailwater head above the
    outlet invert; tw, outlet_crown: tailwater depth and outlet crown height above the channel
    invert (tw >= outlet_crown: outlet submerged); drop: inlet minus outlet invert."""
    d = sec.rise
    hl = full_flow_loss(sec, q, length, ke, n_full, v_tw)
    if v_tw > 0.0:
        # The exit loses max(V - Vtw, 0)^2/2g, but no less than V^2/2g less the outlet's
        # submergence over its crown, in place of the (V - Vtw)^2/2g of full_flow_loss.
        v = q / sec.area(d)
        exit_loss = max(max(v - v_tw, 0.0) ** 2 / TWO_G_FULL, v * v / TWO_G_FULL - max(tw - outlet_crown, 0.0))
        hl += exit_loss - (v - v_tw) ** 2 / TWO_G_FULL
    if tw >= outlet_crown:
        # The inverts' fall, not s0 times the length along the barrel (more by sqrt(1 + s0^2)).
        return hl + g_head - drop, d, q / sec.area(d), "FFf"
    w = hl + max(g_head, free_outlet_grade_line(yc, d))
    if g_head >= yc:
        yo, text = g_head, "FFt"
    else:
        yo, text = yc, "FFc"
    if d <= yc:
        yo, text = d, "FFc"
    return w - drop, yo, (q / sec.area(yo) if yo > 0 else 0.0), text


def free_outlet_grade_line(yc, d):
    """A free outlet's full-flow grade line: critical depth up to 0.73 D, (dc + D)/2 from 0.75 D,
    a straight line between; dc capped at the rise."""
    dc = min(yc, d)
    if dc <= 0.73 * d:
        return dc
    if dc >= 0.75 * d:
        return (dc + d) / 2
    return 0.73 * d + (0.875 * d - 0.73 * d) * (dc - 0.73 * d) / (0.02 * d)


# ----------------------------------------------------------------------------------------------
# Tailwater channels

def rect_channel_depth(q, b, s, n):
    lo, hi = 1e-6, 1000.0
    for _ in range(200):
        y = 0.5 * (lo + hi)
        a, p = b * y, b + 2 * y
        if K_MANNING / n * a * (a / p) ** (2.0 / 3.0) * math.sqrt(s) < q:
            lo = y
        else:
            hi = y
    return 0.5 * (lo + hi)


def irregular_section(stations, elevations, ns, w):
    """Area, wetted perimeter, top width and composite n (equal-n pieces joined into subsections,
    n_c = (A/P)^(5/3) P / sum (Ai/Pi)^(5/3) Pi/ni) of a cross-section at water surface w; segment k
    takes the n of its left point."""
    pieces = []
    tw = 0.0
    steps = 200
    for k in range(1, len(stations)):
        x0, x1, z0, z1 = stations[k - 1], stations[k], elevations[k - 1], elevations[k]
        a = p = 0.0
        for j in range(steps):
            f0, f1 = j / steps, (j + 1) / steps
            za, zb = z0 + f0 * (z1 - z0), z0 + f1 * (z1 - z0)
            dx = (x1 - x0) / steps
            da, db = w - za, w - zb
            if da <= 0 and db <= 0:
                continue
            if da >= 0 and db >= 0:
                a += 0.5 * (da + db) * dx
                p += math.hypot(dx, zb - za)
                tw += dx
            else:
                fr = max(da, db) / (abs(da) + abs(db))
                a += 0.5 * max(da, db) * dx * fr
                p += math.hypot(dx, zb - za) * fr
                tw += dx * fr
        if p > 1e-6:
            pieces.append([ns[k - 1], a, p])
    subs = []
    for n, a, p in pieces:
        if subs and subs[-1][0] == n:
            subs[-1][1] += a
            subs[-1][2] += p
        else:
            subs.append([n, a, p])
    at = sum(s[1] for s in subs)
    pt = sum(s[2] for s in subs)
    den = sum((a / p) ** (5.0 / 3.0) * p / n for n, a, p in subs)
    nc = (at / pt) ** (5.0 / 3.0) * pt / den if den > 0 and pt > 0 else 0.0
    return at, pt, tw, nc


def irregular_channel_depth(q, stations, elevations, ns, s):
    """(depth above the lowest point, velocity) of Manning normal flow with the composite n."""
    emin = min(elevations)
    lo, hi = emin + 1e-6, min(elevations[0], elevations[-1])
    for _ in range(60):
        w = 0.5 * (lo + hi)
        a, p, t, nc = irregular_section(stations, elevations, ns, w)
        if K_MANNING / nc * a * (a / p) ** (2.0 / 3.0) * math.sqrt(s) < q:
            lo = w
        else:
            hi = w
    w = 0.5 * (lo + hi)
    a = irregular_section(stations, elevations, ns, w)[0]
    return w - emin, q / a


def match_at_points(sec, q, down, up, length, g=32.21):
    """The jump as matched at the points of the subcritical profile: for each point j (outlet to
    inlet) whose depth d lies within the supercritical sequent-depth range, the station M where
    that sequent depth equals d; the point with the least |x_j - M| (0 < M < length) is the match,
    and it places the jump in the barrel only when M lies within the steps next to x_j.
    Returns (x_j, d, M, in_barrel) or None when no point qualifies."""
    mom = Momentum(sec, q, g)
    seq = [mom.sequent(y)[0] for y in down.y]
    pts = sorted(zip(seq, down.x))
    smin, smax = pts[0][0], pts[-1][0]

    def station_of(s):
        if s <= pts[0][0]:
            (s0, x0), (s1, x1) = pts[0], pts[1]
        elif s >= pts[-1][0]:
            (s0, x0), (s1, x1) = pts[-2], pts[-1]
        else:
            k = bisect.bisect_right([p[0] for p in pts], s)
            (s0, x0), (s1, x1) = pts[k - 1], pts[k]
        return x0 if s1 == s0 else x0 + (x1 - x0) * (s - s0) / (s1 - s0)

    best = None
    for j, (x, d) in enumerate(zip(up.x, up.y)):
        if not smin - 0.01 < d < smax + 0.01:
            continue
        m = station_of(d)
        if 0 < m < length and (best is None or abs(x - m) < best[0]):
            best = (abs(x - m), j, m)
    if best is None:
        return None
    _, j, m = best
    xs = up.x
    inside = (j > 0 and min(xs[j - 1], xs[j]) <= m <= max(xs[j - 1], xs[j])) or (
        j + 1 < len(xs) and (xs[j] > m > xs[j + 1] - 0.01 or xs[j] < m < xs[j + 1]))
    return xs[j], up.y[j], m, inside
