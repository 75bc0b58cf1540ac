#!/usr/bin/env python3
"""Hand checks of the listed culvert flows after a flow split (roadway overtopping, two culverts).

A balanced flow stands at one headwater: the roadway carries its weir flow there and each culvert
the flow whose own headwater it is.  The balance headwater itself is not kept (each culvert's full
run stores its own headwater at its balanced flow, the last culvert's standing as the crossing's),
and the balance stops within 0.001 ft (culvert-flow iteration) and 1 % of the flow.  So:

  culvert side: the culvert's headwater at our culvert flow, the larger of
      inlet control from our table row (checklib.TableInletControl; embedded barrels the
          coefficient or table form on the outline cut at the bed, embedded.py), and
      outlet control of a barrel flowing full: h_L = (29 n^2 L / R^(4/3) + Ke) V^2/2g + the exit loss
          max(max(V - Vtw, 0)^2/2g, V^2/2g - the outlet's submergence over its crown),
          outlet submerged: HW = h_L + g - F (F the inverts' fall); outlet free: HW = h_L + (g, yc, (yc + D)/2, or D once
          the critical-depth iteration reaches the rise) - fall; g the tailwater over the outlet
          invert at the crossing flow, L along the slope, S = fall / horizontal length, Vtw the
          tailwater velocity at the crossing flow under the USU exit loss (else 0);
      or, for a mild barrel with the tailwater between critical and normal depth (M2t), the
          drawdown profile of outlet_control.py, full from where it reaches the crown;
      must equal the culvert's stored headwater within 0.01 ft, and the flow found there by
      bisection must equal ours within 0.01 cfs (the checked value);
  roadway side (roadway.py): the headwater at which the weir carries our roadway flow, with the
      tailwater of the crossing flow for submergence, must lie within the iteration's 0.001 ft of
      the culvert's headwater, and Q - Qroad - sum(Qc) within the balance's 1 %;
  overtopping discharge: each culvert's headwater at our flows within 0.01 ft of the lowest crest
      (the culvert-flow iteration stops within 0.001 ft of it); the exact roots are reported.
Barrels whose outlet control rests on other profiles get the roadway side only; their headwater
rests on the profile check of their headwater entry where the list holds one.

The tailwater comes from the channel itself (Manning normal depth of a rectangular, triangular,
trapezoidal or irregular channel; the rating table at the flow, held at its end rows).  The per-flow
values the check is conditioned on (the headwaters, roadway flow, other culverts' flows, the control
ours took) are read from build/bin/case_dump; the checked value is the list's "ours".

Usage: flow_split_check.py [--write]   exit 0 exactly when every checked entry agrees
"""
import math
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checklib import (G, ROOT, TOL, CircleSection, FourArcSection, RectSection, TableInletControl,  # noqa: E402
                      UserSection, entries_of, read_entries, read_inlet_row, read_outline, read_size_row,
                      bisect_critical_depth, critical_depth_iteration, write_checks)
from roadway import Roadway  # noqa: E402

# The test suite names the dump of the build it checks; by hand the normal build's.
CASE_DUMP = os.environ.get("QV7_CASE_DUMP") or os.path.join(ROOT, "build", "bin", "case_dump")
TWO_G = 64.4


# ---- the program's per-flow values, the conditions of each check ----

def run_dump(list_name, which):
    last = ""
    for attempt in range(3):
        try:
            r = subprocess.run([CASE_DUMP, list_name, str(which)], capture_output=True, text=True, timeout=300)
            if r.returncode == 0 and r.stdout.startswith("crossing"):
                return parse_dump(r.stdout)
            last = r.stderr
        except (OSError, subprocess.TimeoutExpired) as exc:
            last = str(exc)
        time.sleep(60 if attempt < 2 else 0)
    raise RuntimeError("case_dump %s %s failed: %s" % (list_name, which, last))


def parse_dump(text):
    lines = text.split("\n")
    culverts, rows = [], []
    header = None
    for line in lines:
        f = line.split("\t")
        if line.startswith("culvert ") and len(f) > 2 and "shape" in line:
            culverts.append({"name": f[1]})
        elif line.startswith("  inlet invert"):
            w = line.split()
            culverts[-1].update(inv_in=float(w[2]), inv_out=float(w[5]), length=float(w[7]), slope=float(w[9]))
        elif line.startswith("flow\t"):
            header = f
        elif header and f[0].isdigit() and len(f) == len(header):
            rows.append({k: (v if k.startswith("type") or k == "balance" else float(v)) for k, v in zip(header, f)})
    return culverts, rows


# ---- tailwater on its own ----

def manning_depth(flow_at, q):
    lo, hi = 1e-9, 1.0
    while flow_at(hi) < q:
        hi *= 2
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if flow_at(mid) < q:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


class RectChannel:
    def __init__(self, b, s, n, invert):
        self.b, self.s, self.n, self.invert = b, s, n, invert

    def depth_velocity(self, q):
        if q <= 0:
            return 0.0, 0.0
        b, s, n = self.b, self.s, self.n
        y = manning_depth(lambda y: 1.486 / n * b * y * (b * y / (b + 2 * y)) ** (2 / 3) * math.sqrt(s), q)
        return y, q / (b * y)

    def describe(self):
        return "rectangular channel %g ft, S %g, n %g" % (self.b, self.s, self.n)


class TriChannel:
    def __init__(self, z, s, n, invert):
        self.z, self.s, self.n, self.invert = z, s, n, invert

    def depth_velocity(self, q):
        if q <= 0:
            return 0.0, 0.0
        z, s, n = self.z, self.s, self.n
        y = manning_depth(lambda y: 1.486 / n * z * y * y * (z * y * y / (2 * y * math.sqrt(1 + z * z))) ** (2 / 3)
                          * math.sqrt(s), q)
        return y, q / (z * y * y)

    def describe(self):
        return "triangular channel %g:1, S %g, n %g" % (self.z, self.s, self.n)


class TrapChannel:
    def __init__(self, b, z, s, n, invert):
        self.b, self.z, self.s, self.n, self.invert = b, z, s, n, invert

    def depth_velocity(self, q):
        if q <= 0:
            return 0.0, 0.0
        b, z, s, n = self.b, self.z, self.s, self.n

        def flow(y):
            a = (b + z * y) * y
            return 1.486 / n * a * (a / (b + 2 * y * math.sqrt(1 + z * z))) ** (2 / 3) * math.sqrt(s)
        y = manning_depth(flow, q)
        return y, q / ((b + z * y) * y)

    def describe(self):
        return "trapezoidal channel %g ft, %g:1, S %g, n %g" % (self.b, self.z, self.s, self.n)


class TableChannel:
    """Tailwater elevation (and velocity) linear in the flow, held at the end rows."""

    def __init__(self, invert, flows, elevations, velocities=None):
        self.invert, self.q, self.e = invert, flows, elevations
        self.v = velocities or [0.0] * len(flows)

    def _at(self, ys, q):
        if q <= self.q[0]:
            return ys[0]
        for q0, q1, y0, y1 in zip(self.q, self.q[1:], ys, ys[1:]):
            if q <= q1:
                return y0 + (q - q0) * (y1 - y0) / (q1 - q0)
        return ys[-1]

    def depth_velocity(self, q):
        return self._at(self.e, q) - self.invert, self._at(self.v, q)

    def describe(self):
        return "tailwater table"


class IrregularChannel:
    """Manning normal depth in an irregular section with the composite n (outlet_control.py), the
    depth above the section's lowest point."""

    def __init__(self, stations, elevations, ns, s):
        self.x, self.z, self.ns, self.s = stations, elevations, ns, s
        self.invert = min(elevations)
        self.memo = {}

    def depth_velocity(self, q):
        import outlet_control as oc
        if q <= 0:
            return 0.0, 0.0
        if q not in self.memo:
            self.memo[q] = oc.irregular_channel_depth(q, self.x, self.z, self.ns, self.s)
        return self.memo[q]

    def describe(self):
        return "irregular channel of %d points, Manning with composite n, S %g" % (len(self.x), self.s)


# ---- the culvert on its own ----

def critical_depth_iteration_on(sec, rise, qb):
    """The program's critical-depth iteration on the section's area and top width."""
    def qc(y):
        a, t = sec.area(y), sec.top_width(y)
        return math.sqrt(G * a**3 / t) if a > 0 and t > 0 else 0.0

    return critical_depth_iteration(qc, rise, qb)


class Culvert:
    """One culvert: inlet control from our table row, outlet control of the full barrel."""

    def __init__(self, shape, span, rise, n, barrels, row, nb=None, outline=None, arc=None, circular=False,
                 table=None, x_by_area=False):
        self.shape, self.b, self.d, self.n, self.barrels = shape, span, rise, n, barrels
        self.row, self.table = row, table
        self.ke = row[0]
        if shape == "circle":
            self.sec = CircleSection(rise)
            self.a_full, self.r_full = rise * rise * 0.78539825, rise / 4.0
            self.n_full = n
        elif shape == "box":
            self.sec = RectSection(span, rise)
            self.a_full, self.r_full = span * rise, span * rise / (2 * (span + rise))
            self.n_full = n
        elif shape == "arc":
            self.sec = FourArcSection(span, rise, *arc, steps=400)
            self.a_full, p = arc_full_section(span, rise, *arc)
            self.r_full = self.a_full / p
            self.n_full = n
        else:
            x, top, bot = outline
            self.sec = UserSection(x, top, bot)
            self.a_full, p, pb = outline_full(x, top, bot)
            self.r_full = self.a_full / p
            s = pb / p
            self.n_full = (s * nb**1.5 + (1 - s) * n**1.5) ** (2 / 3)
        self.circular = circular
        self.x_by_area = x_by_area

    def place(self, inv_in, inv_out, length, xlen, channel):
        self.inv_in, self.inv_out, self.length = inv_in, inv_out, length
        self.fall = inv_in - inv_out
        self.s = self.fall / xlen
        self.channel = channel
        self.crown = inv_out + self.d - channel.invert
        self.ic = TableInletControl(self.row, self.sec, self.d, self.s, circular=self.circular, span=self.b,
                                    x_by_area=self.x_by_area)

    def critical_depth(self, qb):
        """Box: the rectangle's critical depth capped at the rise.  Other barrels: the damped
        fixed-point iteration (critical_depth_iteration)."""
        if self.shape == "box":
            return min(self.d, (qb * qb / (G * self.b * self.b)) ** (1 / 3))
        return critical_depth_iteration_on(self.sec, self.d, qb)

    def full_flow(self, qb, tw, vtw):
        import outlet_control as oc
        v = qb / self.a_full
        # The exit loses max(V - Vtw, 0)^2/2g, but no less than V^2/2g less the outlet's
        # submergence over its crown (none for a free outlet or a still tailwater).
        exit_loss = max(max(v - vtw, 0.0) ** 2 / TWO_G, v * v / TWO_G - max(tw - self.crown, 0.0))
        hl = (29 * self.n_full**2 * self.length / self.r_full ** (4 / 3) + self.ke) * v * v / TWO_G + exit_loss
        g = self.channel.invert + tw - self.inv_out
        if tw >= self.crown:
            # The inverts' fall, not s times the length along the barrel.
            return hl + g - self.fall, "FFf"
        yc = self.critical_depth(qb)
        # Never below the tailwater: critical depth up to 0.73 D, (dc + D)/2 from 0.75 D.
        w = hl + max(g, oc.free_outlet_grade_line(yc, self.d))
        form = "FFt" if g >= yc else "FFc"
        if self.d <= yc + 1e-7:
            w, form = hl + self.d, "FFc"
        return w - self.fall, form

    def headwater(self, q, total, usu):
        """(depth above the inlet invert, which control, detail) at culvert flow q for crossing flow total."""
        qb = q / self.barrels
        tw, v_channel = self.channel.depth_velocity(max(total, q))
        vtw = v_channel if usu else 0.0
        hwi, iform = self.ic.depth(qb)
        hwo, oform = self.full_flow(qb, tw, vtw)
        if hwi > hwo:
            return hwi, "inlet control (%s)" % iform, hwo
        return hwo, "outlet control (%s)" % oform, hwi

    def flow_at(self, depth, total, usu):
        lo, hi = 0.0, 1.0
        while self.headwater(hi, total, usu)[0] < depth:
            hi *= 2
        for _ in range(100):
            mid = 0.5 * (lo + hi)
            if self.headwater(mid, total, usu)[0] < depth:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)


class EmbeddedCulvert:
    """An embedded barrel: the outline cut at its bed (embedded.py), inlet control in the coefficient
    form (circle: the embedment rows at e/(e + r); ellipse: the embedded-barrel table row), depth
    counted from the bed.  Outlet control of these barrels rests on barrel profiles, not evaluated."""

    def __init__(self, embed_in, d=None, inlet=None, outline=None, row=None):
        import embedded as em
        self.em = em
        self.barrels = 1
        self.e = embed_in / 12.0
        if outline:
            f, m, k = outline
            self.sec = em.embedded_outline(*read_outline(f, m, k), embed_in, n=0.012, nb=0.035)
            self.row = read_inlet_row(*row)
            self.ke, self.ks = self.row[0], self.row[1]
            self.table = ("table form, our row %s material %d entrance %d inlet %d, cut outline of %s material %d "
                          "size %d" % (row + outline))
        else:
            self.sec = em.embedded_circle(d, embed_in, n=0.012, nb=0.035)
            self.row = None
        self.r = self.sec.rise
        self.af = self.sec.area(self.r)
        if not outline:
            self.ratio, self.p = em.embedment_coefficients("01_circular.txt", inlet, self.e, self.r)
            self.ke, self.ks = self.p[0], self.p[1]
            self.table = ("coefficient form, our embedment rows of 01_circular.txt inlet %d at e/(e+r) %.3f, circle "
                          "D %g cut at the bed" % (inlet, self.ratio, d))
        self.n_full = self.sec.composite_n(self.r)
        self.a_full, self.r_full = self.af, self.sec.hydraulic_radius(self.r)

    def place(self, inv_in, inv_out, length, xlen, channel):
        self.inv_in = self.em.headwater_datum(inv_in, inv_out, self.e)
        self.length = length
        self.s = (inv_in - inv_out) / xlen
        self.channel = channel

    def inlet_depth(self, qb):
        if self.row:
            return self.em.table_depth(qb, self.row, self.r, self.af, self.s)
        return self.em.poly_depth(qb, self.p[2:], self.ks, self.s, self.r, self.af)

    def headwater(self, q, total, usu):
        return self.inlet_depth(q), "inlet control (embedded)", float("nan")

    def flow_at(self, depth, total, usu):
        lo, hi = 0.0, 1.0
        while self.inlet_depth(hi) < depth:
            hi *= 2
        for _ in range(100):
            mid = 0.5 * (lo + hi)
            if self.inlet_depth(mid) < depth:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)


def drawdown_headwater(cv, qb, g):
    """Outlet control of a mild circular or box barrel whose outlet head g (the tailwater, between
    critical and normal depth: M2t; or critical depth at a free outlet: M2c) starts the drawdown
    profile marched upstream (outlet_control.py, energy with the mean friction slope, depth steps of
    0.002 ft).  Reaching the crown at F ft from the inlet, the barrel runs full from there:
    HWo = S*(L - F) + D + h_L(F) - fall, h_L of the full barrel over F's slope length F sqrt(1 + S^2)
    (with its exit-loss term); reaching the inlet, HWo = y + (1 + Ke) V^2/2g."""
    import outlet_control as oc
    sec = oc.CircleSection(cv.d, cv.n) if cv.shape == "circle" else oc.BoxSection(cv.b, cv.d, cv.n)
    yc = oc.critical_depth(sec, qb)
    pr = oc.march_upstream(sec, qb, cv.s, cv.length, g, yc=yc, dy=0.002, decreasing=False, stop_at_critical=False,
                           stop_at_normal=False)
    if pr.end == "crown":
        f = pr.x[-1]
        # F counts level along the march; its friction acts along the slope.
        ls = f * math.sqrt(1 + cv.s * cv.s)
        hwo = cv.s * (cv.length - f) + cv.d + oc.full_flow_loss(sec, qb, ls, cv.ke, n_full=cv.n) - cv.fall
        return hwo, "drawdown from the outlet head %.3f reaches the crown %.3f ft from the inlet" % (g, f)
    return oc.march_headwater(sec, qb, pr.y_end, cv.ke), "drawdown from %.3f to the inlet (%s)" % (g, pr.end)


# ---- the balance runs of a mild barrel drawn down from critical depth at a free outlet (M2c) ----
#
# Inside the flow balance each culvert run recomputes the tailwater for the crossing flow and
# measures the head at the outlet from the tailwater record's invert; a record whose invert is 0
# while the depth counts from the section's lowest point leaves that head far below critical
# depth, so the run draws the profile down from critical depth at the outlet.

TWO_G_STEP = 64.348


def arc_full_section(span, rise, br, tr, cr, b):
    """Area and wetted perimeter of a four-arc barrel at its rise, as the barrel tables hold them:
    the closed-form full area and perimeter from the junction angles of the arcs, less the top-arc
    segment 0.00001 ft below the crown (the table row at the rise is evaluated just below it, so
    a dry strip of width 2*sqrt(2*Tr*1e-5) drops out of the perimeter)."""
    pi, half = 3.141593, 1.5707965
    f = span / 2 - cr
    sg = f / (br - cr)
    alpha = math.atan(sg / math.sqrt(1 - sg * sg))
    beta = math.atan(f / (b - (rise - tr)))
    if beta < 0:
        beta += pi
    y1 = br - br * math.cos(alpha)
    y2 = b + cr * math.cos(beta)
    c0 = 1 - y1 / br
    t0 = math.atan(math.sqrt(1 - c0 * c0) / c0)
    zt = rise - tr
    w = (y2 - zt) / tr
    t1 = math.atan(math.sqrt(1 - w * w) / w)
    if t1 < 0:
        t1 += pi
    p0, p1 = half - t0, half - t1
    p_full = 2 * (tr * t1 + br * t0 + (p0 + p1) * cr)
    a_full = tr * tr * t1 + br * br * t0 + (p0 + p1) * cr * cr - (tr + br - rise) * (1 - cr / br) * br * math.sin(t0)
    bb = tr - 1e-5
    c = math.sqrt(abs(tr * tr - bb * bb))
    a_seg = tr * tr * math.atan(c / bb) - c * bb
    return a_full - a_seg, p_full - (1.5708 - math.atan(bb / c)) * 2 * tr


def outline_full(x, top, bot):
    """Full area, wetted perimeter (with the end walls) and invert perimeter of an outline."""
    a = p = pb = 0.0
    for k in range(len(x) - 1):
        w = x[k + 1] - x[k]
        a += 0.5 * w * (top[k] + top[k + 1] - bot[k] - bot[k + 1])
        side = math.hypot(bot[k + 1] - bot[k], w)
        pb += side
        p += side + math.hypot(top[k + 1] - top[k], w)
    p += (top[0] - bot[0]) + (top[-1] - bot[-1])
    return a, p, pb


# ---- the cases ----

def circle(d, n, material, entrance, inlet, barrels=1):
    row = read_inlet_row("01_circular.txt", material, entrance, inlet)
    return Culvert("circle", d, d, n, barrels, row, circular=True,
                   table="01_circular.txt material %d entrance %d inlet %d" % (material, entrance, inlet))


def box(b, d, n, material, entrance, inlet, barrels=1):
    row = read_inlet_row("02_concrete_box.txt", material, entrance, inlet)
    return Culvert("box", b, d, n, barrels, row,
                   table="02_concrete_box.txt material %d entrance %d inlet %d" % (material, entrance, inlet))


def pipe_arch(size, n, material=1, inlet=0):
    v = read_size_row("04_pipe_arch.txt", material, size)  # span rise area Br Tr Cr B (in, ft^2)
    row = read_inlet_row("04_pipe_arch.txt", material, 1, inlet)
    c = Culvert("arc", v[0] / 12, v[1] / 12, n, 1, row, arc=(v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12),
                table="04_pipe_arch.txt material %d entrance 1 inlet %d, size %d (%g x %g in, Br %g Tr %g Cr %g B %g)"
                % (material, inlet, size, v[0], v[1], v[3], v[4], v[5], v[6]))
    return c


def user(x, top, bot, n, nb, material, entrance, inlet):
    row = read_inlet_row("05_user_defined.txt", material, entrance, inlet)
    return Culvert("user", max(x) - min(x), max(top) - min(bot), n, 1, row, nb=nb, outline=(x, top, bot),
                   table="05_user_defined.txt material %d entrance %d inlet %d" % (material, entrance, inlet))


UDU_X = [185, 191, 197, 204, 210, 216]
UDU_TOP = [4.9, 5.0, 5.0, 5.0, 5.1, 5.1]
UDU_BOT = [1.1, 0, 0.3, 0.5, 1.1, 1.9]


def cases():
    out = []
    # Single culverts past overtopping.
    out.append(dict(
        list="RunCulvertAnalysisIntermediateTests", entry="43", case="ChannelLoss", dump=("culvert", "ChannelLoss"),
        road=Roadway.constant(500, 1425.21, 1, 40), channel=RectChannel(3, 0.0001, 0.012, 1420.5), usu=True,
        culverts=[(circle(2.0, 0.012, 1, 1, 0), dict(inv_in=1420.8, inv_out=1420.5, xlen=82.8))]))
    out.append(dict(
        list="RunCulvertAnalysisIntermediateTests", entry="7", case="PIPEARCH", dump=("culvert", "PIPEARCH"),
        road=Roadway.constant(1000, 115.0, 1, 30), channel=RectChannel(10, 0.001, 0.012, 97.0), usu=False,
        culverts=[(pipe_arch(0, 0.025), dict(inv_in=100.0, inv_out=97.0, xlen=100.0))]))
    # The embankment-toe site data place the barrel; its inverts and length are our site geometry.
    out.append(dict(
        list="RunCulvertAnalysisIntermediateTests", entry="22", case="CMPA17", dump=("culvert", "CMPA17"),
        road=Roadway.constant(100, 105.0, 1, 50), channel=TriChannel(2, 0.01, 0.03, 95.0), usu=False,
        culverts=[(pipe_arch(0, 0.025), dict(from_dump=True))]))
    # A long steep pipe whose outlet the irregular channel (lowest point 730, below the outlet at 732)
    # drowns from 2,000 cfs on.
    out.append(dict(
        list="RunCulvertAnalysisIntermediateTests", entry="19", case="WV", dump=("culvert", "WV"),
        road=Roadway.constant(1000, 990.17, 1, 195),
        channel=IrregularChannel([140, 148, 153, 164, 168], [760.0, 740.0, 730.0, 730.0, 780.0],
                                 [0.03, 0.03, 0.03, 0.03, 0.03], 0.0255),
        usu=False, headwaters=True,
        culverts=[(circle(8.0, 0.012, 1, 1, 4), dict(inv_in=782.0, inv_out=732.0, xlen=1950.0))]))
    triple_flows = [446, 552.7, 659.4, 766.1, 872.8, 979.5, 1086, 1192.9, 1299.6, 1406.3, 1513]
    out.append(dict(
        list="RunAnalysisIntermediateTests", entry="4", case="Triple", dump=("analysis", "4"),
        road=Roadway([0, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 1900, 2000],
                     [1735.11, 1732.84, 1732.41, 1732.17, 1731.62, 1731.07, 1730.75, 1730.9, 1731.86, 1734.1,
                      1735.34, 1736.62], 1, 26),
        channel=TableChannel(1724.97, triple_flows, [1725.0 + 0.3 * k for k in range(11)]), usu=False,
        culverts=[(circle(3.0, 0.024, 2, 1, 2), dict(inv_in=1725.95, inv_out=1724.97, xlen=53.0))]))
    db_flows = [0, 386.4, 772.8, 1159.2, 1617, 1932, 2318.4, 2704.8, 3091.2, 3477.6, 3864]
    out.append(dict(
        list="RunAnalysisIntermediateTests", entry="3", case="DoubleBox", dump=("analysis", "3"),
        road=Roadway([64500, 64950, 65000, 65050, 65073, 65100, 65150, 65200, 65250, 65300, 65350, 65400, 65450,
                      65500, 65982],
                     [12.31, 12.1, 12.0, 12.03, 11.4, 11.95, 11.78, 11.9, 11.89, 11.89, 11.88, 11.85, 12.1, 12.25,
                      13.2], 1, 20),
        channel=TableChannel(3.19, db_flows, [3.19, 9.03, 10.06, 10.7, 11.2, 11.28, 11.93, 12.21, 12.47, 12.7, 12.91]),
        usu=False,
        culverts=[(box(7.03, 8.0, 0.012, 1, 1, 0, barrels=4), dict(inv_in=3.2, inv_out=3.19, xlen=50.0)),
                  (box(10.0, 5.0, 0.012, 1, 1, 0), dict(inv_in=4.66, inv_out=4.31, xlen=32.0))]))
    out.append(dict(
        list="RunAnalysisIntermediateTests", entry="2", case="UserDefinedUser", dump=("analysis", "2"),
        road=Roadway([0, 25, 50, 100, 150, 175, 185, 200, 216, 225, 250, 300, 350, 400, 450],
                     [110.0, 102.6, 100.5, 100.0, 99.5, 99.6, 99.8, 100.0, 100.2, 100.3, 100.7, 101.2, 102.6, 104.6,
                      110.0], 2, 22),
        channel=IrregularChannel(
            [0, 50, 150, 160, 185, 185.1, 191, 204, 210, 215.9, 216, 250, 300, 350, 400],
            [110.0, 100.5, 99.5, 98.0, 97.7, 95.0, 93.9, 94.4, 95.0, 95.8, 98.7, 99.0, 101.2, 102.6, 110.0],
            [0.06, 0.06, 0.06, 0.06, 0.055, 0.055, 0.055, 0.055, 0.055, 0.055, 0.1, 0.1, 0.1, 0.1, 0.1], 0.003),
        usu=False,
        culverts=[(user(UDU_X, UDU_TOP, UDU_BOT, 0.015, 0.055, 2, 1, 2), dict(inv_in=93.9, inv_out=93.89, xlen=20.0))]))
    for lst, ent, name, emb in (("RunCulvertAnalysisIntermediateTests", "38", "0.5' Embedded", 6),
                                ("RunAnalysisIntermediateTests", "17", "1.0' Embedded", 12),
                                ("RunAnalysisIntermediateTests", "18", "1.5' Embedded", 18),
                                ("RunAnalysisIntermediateTests", "19", "2.0' Embedded", 24)):
        out.append(dict(
            list=lst, entry=ent, case=name, dump=("culvert" if ent == "38" else "analysis", ent),
            road=Roadway.constant(500, 1425.21, 1, 40), channel=RectChannel(10, 0.001, 0.012, 1415.0), usu=False,
            culverts=[(EmbeddedCulvert(emb, d=4.0, inlet=2), dict(inv_in=1417.8, inv_out=1415.06, xlen=82.8))]))
    # An 8 x 4 ft box on 0.01 drawn down from critical depth at its free outlet (M2c), the road
    # overtopped from 300 cfs on: the same crossing under a recurrence list and under 15 flows.
    for lst, ent, name, kind in (("RunCulvertAnalysisIntermediateTests", "36", "Recurrence Flows", "culvert"),
                                 ("RunAnalysisIntermediateTests", "5", "User-Defined Many Flows", "analysis")):
        out.append(dict(
            list=lst, entry=ent, case=name, dump=(kind, ent), road=Roadway.constant(100, 110.0, 1, 50),
            channel=TrapChannel(10, 2, 0.03, 0.03, 94.0), usu=False, headwaters=True,
            culverts=[(box(8.0, 4.0, 0.035, 1, 1, 2), dict(inv_in=100.0, inv_out=95.0, xlen=500.0))]))
    out.append(dict(
        list="RunCulvertAnalysisIntermediateTests", entry="39", case="EmbedEllipse", dump=("culvert", "39"),
        road=Roadway.constant(100, 1048.62, 1, 22), channel=TrapChannel(19, 3, 0.0148, 0.035, 1040.0), usu=False,
        culverts=[(EmbeddedCulvert(12, outline=("03_elliptical.txt", 2, 16), row=("05_user_defined.txt", 2, 1, 0)),
                   dict(inv_in=1039.8, inv_out=1039.0, xlen=54.0))]))
    return out


ALL_ENTRIES = []


def all_entries_of(c, quantity):
    return entries_of(ALL_ENTRIES, c["case"], quantity, c["list"], c["entry"])


def check_case(c, entries, all_entries):
    culverts, rows = run_dump(*c["dump"])
    for k, (cv, site) in enumerate(c["culverts"]):
        d = culverts[k]
        if site.get("from_dump"):
            xlen = (d["inv_in"] - d["inv_out"]) / d["slope"]
            cv.place(d["inv_in"], d["inv_out"], d["length"], xlen, c["channel"])
        else:
            cv.place(site["inv_in"], site["inv_out"], math.hypot(site["xlen"], site["inv_in"] - site["inv_out"]),
                     site["xlen"], c["channel"])
    results = {}
    for e in entries:
        k = 1 if e["quantity"].endswith("#1") else 0
        r = rows[e["flow"]]
        hw_entry = any(h["flow"] == e["flow"] for h in entries_of(all_entries, c["case"], "headwater elevation",
                                                                   c["list"], c["entry"]))
        results[(e["list"], e["entry"], e["case"], e["quantity"], e["flow"])] = check_flow(c, k, r, e, hw_entry)
        last = c.pop("last", None)
        if not (c.get("headwaters") and last):
            continue
        # The row's headwater: the culvert's own at our flow and the weir's at our roadway flow.
        for h in entries_of(all_entries, c["case"], "headwater elevation", c["list"], c["entry"]):
            if h["flow"] != e["flow"]:
                continue
            miss = abs(last["hw_mine"] - h["ours"])
            tol = last.get("tol", 0.001 + 2e-5)
            ok = last["ok"] and miss <= tol
            key = (h["list"], h["entry"], h["case"], h["quantity"], h["flow"])
            if ok:
                # A march's headwater is a measure within its step difference; a full barrel's is exact.
                own, within, given = (
                    ("by the march ", "a headwater measure: the march's depth steps differ from the program's",
                     "stands") if "tol" in last else
                    ("", "the culvert-flow iteration's 0.001 ft",
                     "is a culvert's full-barrel headwater at the given culvert flow"))
                text = ("hand check (culvert: %s, %s, at our culvert flow %.3f; %s; %s): the row's HW %.4f is the "
                        "culvert's own %s%.4f within %.4f (%s); the given HW %.3f %s beside a roadway flow the weir "
                        "does not carry there" % (last["desc"], last["tw_note"], last["ours"], last["road_txt"],
                                                  last["bal_txt"], h["ours"], own, last["hw_mine"], miss, within,
                                                  h["expected"], given))
            else:
                text = ("hand check disagrees: the culvert's HW at our flow %.3f is %.4f, ours %.4f; %s; engine "
                        "suspected" % (last["ours"], last["hw_mine"], h["ours"], last["road_txt"]))
            print("  %s headwater flow %d: hand %.4f ours %.4f %s" % (c["case"], h["flow"], last["hw_mine"],
                                                                      h["ours"], "agrees" if ok else "DISAGREES"))
            results[key] = (ok, "", text)
    return results


def road_headwater(c, q_road, tw_elev):
    """The headwater at which the roadway alone carries q_road (bisection on the weir)."""
    lo = c["road"].lowest_crest()
    hi = lo + 1.0
    while c["road"].flow(hi, tw_elev) < q_road:
        hi += 1.0
    for _ in range(100):
        mid = 0.5 * (lo + hi)
        if c["road"].flow(mid, tw_elev) < q_road:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def check_flow(c, k, r, e, hw_entry=False):
    """(agrees, printed line, check text) of culvert k's flow at one flow row r."""
    cv = c["culverts"][k][0]
    q, hw = r["Q"], r["HW"]
    n = len(c["culverts"])
    qcs = [r["Qc%d" % j] for j in range(n)]
    hwc = r["HWc%d" % k]
    ours = e["ours"]
    tw, _ = c["channel"].depth_velocity(q)
    tw_elev = c["channel"].invert + tw
    # Roadway side.  The row keeps the balance headwater; each culvert's full run stands on its own
    # headwater at its balanced flow, within the 0.001 ft the culvert-flow iteration stops at.
    # So the weir is inverted at our roadway flow and that headwater set against the culvert's.
    road_hw = c["road"].flow(hw, tw_elev)
    if r["Qroad"] > 0:
        h_road = road_headwater(c, r["Qroad"], tw_elev)
        road_ok = abs(h_road - hwc) <= 0.001 + 2e-5
        road_txt = ("roadway: %s, TW %.3f: our Qroad %.3f is its weir flow at HW %.4f, %.4f from the culvert's "
                    "HW %.4f (the culvert-flow iteration stops within 0.001 ft); at the stored HW %.4f the weir "
                    "gives %.3f" % (c["road"].describe(), tw_elev, r["Qroad"], h_road, abs(h_road - hwc), hwc, hw,
                                    road_hw))
    else:
        h_road = None
        road_ok = road_hw == 0.0
        road_txt = "roadway: %s, HW %.3f below the crest %.3f: Qroad 0" % (c["road"].describe(), hw,
                                                                          c["road"].lowest_crest())
    resid = q - r["Qroad"] - sum(qcs)
    bal_ok = abs(resid) <= 0.01 * q
    others = "".join(" - %.3f (culvert %d)" % (qcs[j], j + 1) for j in range(n) if j != k)
    bal_txt = "Q %.3f - Qroad %.3f%s - ours %.3f = %+.3f, within the balance's 1%% flow stop" % (
        q, r["Qroad"], others, ours, resid)
    # The given split on its own terms: the weir at the given headwater beside the given culvert flow.
    given_hw = [h["expected"] for h in all_entries_of(c, "headwater elevation") if h["flow"] == e["flow"]]
    if given_hw and n == 1:
        road_given = c["road"].flow(given_hw[0], tw_elev)
        bal_txt += ("; the given split does not add up: at the given HW %.3f the weir carries %.3f beside the "
                    "given culvert flow %.3f, %.3f in all against Q %.3f (%+.1f %%)" % (
                        given_hw[0], road_given, e["expected"], road_given + e["expected"], q,
                        100 * (road_given + e["expected"] - q) / q))
    listed_ok = abs(ours - qcs[k]) <= 1e-6 * max(1.0, abs(ours))
    ftype = r["type%d" % k].strip()
    tich, toch = r["TICH%d" % k], r["TOCH%d" % k]
    profile = not ftype.upper().startswith("FF") and toch >= tich
    line = ("%-16s flow %2d culvert %d Q %9.3f HW %.4f HWc %.4f TW %.4f (ours %.4f) %-4s| road: weir at HW %.4f "
            "(ours %.4f), weir HW at ours %s; residual %+.4f (%.2f %%)" % (
                c["case"], e["flow"], k + 1, q, hw, hwc, tw, r["TW"], ftype, road_hw, r["Qroad"],
                "%.4f (%+.4f)" % (h_road, h_road - hwc) if h_road is not None else "-", resid,
                100 * abs(resid) / q if q else 0))
    tw_note = "tailwater %.3f from the %s" % (tw, c["channel"].describe())
    shape = getattr(cv, "shape", None)
    drawn_down = (ftype == "M2t" and shape in ("circle", "box")) or (ftype == "M2c" and shape == "box")
    if profile and drawn_down:
        g = c["channel"].invert + tw - cv.inv_out
        if ftype == "M2c":
            g = cv.critical_depth(ours / cv.barrels)
        hwo, how = drawdown_headwater(cv, ours / cv.barrels, g)
        hwi = cv.ic.depth(ours / cv.barrels)[0]
        hw_mine = cv.inv_in + max(hwo, hwi)
        # The check's march steps differ from the program's, so the headwater is the measure here;
        # a flow from it would carry the step difference times the slope of the rating.
        ok = road_ok and bal_ok and listed_ok and hwo > hwi and abs(hw_mine - hwc) <= TOL
        print(line + "\n    culvert: outlet control (%s, %s) HW %.4f (%+.5f), inlet control %.4f" % (
            ftype, how, hw_mine, hw_mine - hwc, hwi))
        desc = "outlet control, %s: %s; %s, Ke %g, n %g, L %.3f, S %.5f" % (ftype, how, cv.table, cv.ke, cv.n,
                                                                             cv.length, cv.s)
        # The row's headwater against this march is a headwater measure too.
        c["last"] = dict(ok=ok, hw_mine=hw_mine, hw=hw, desc=desc, tw_note=tw_note, road_txt=road_txt,
                         bal_txt=bal_txt, ours=ours, tol=TOL)
        if ok:
            text = ("hand check (culvert: %s, %s; inlet control %.3f below; %s; %s): HW at our culvert flow %.3f is "
                    "%.3f = ours within %.3f (a headwater measure: the march's depth steps differ from the "
                    "program's); the given value rests on other coefficients or sizes" % (
                        desc, tw_note, hwi, road_txt, bal_txt, ours, hw_mine, abs(hw_mine - hwc)))
        else:
            text = ("hand check disagrees: culvert %s, %s, gives HW %.3f at our Qc %.3f, ours %.3f (diff %+.3f); %s; "
                    "%s; engine suspected" % (desc, tw_note, hw_mine, ours, hwc, hw_mine - hwc, road_txt, bal_txt))
        return ok, line, text
    if profile:
        ok = road_ok and bal_ok and listed_ok
        print(line + "\n    culvert: outlet control on a %s profile, not evaluated" % ftype)
        if hw_entry:
            text = ("hand check (roadway side; %s; %s; %s): the roadway and the balance agree; the culvert's headwater "
                    "at this flow (%s, outlet control on a barrel profile) rests on the profile check of its headwater "
                    "entry" % (road_txt, bal_txt, tw_note, ftype))
        else:
            text = ("hand check (roadway side only; %s; %s; %s): the roadway and the balance agree; the culvert's "
                    "headwater at this flow (%s, outlet control on a barrel profile) is not checked here" % (
                        road_txt, bal_txt, tw_note, ftype))
        return ok, line, text
    depth, control, other = cv.headwater(ours, q, c["usu"])
    hw_mine = cv.inv_in + depth
    q_inv = cv.flow_at(hwc - cv.inv_in, q, c["usu"])
    ours_inlet = tich > toch
    same_control = ours_inlet == control.startswith("inlet")
    ok = (road_ok and bal_ok and listed_ok and same_control and abs(hw_mine - hwc) <= TOL
          and abs(q_inv - ours) <= TOL)
    print(line + "\n    culvert: %s HW %.4f (%+.5f), other control %.4f; flow at HWc %.4f (%+.5f)%s" % (
        control, hw_mine, hw_mine - hwc, other, q_inv, q_inv - ours, "" if same_control else " CONTROL DIFFERS"))
    desc = ("%s%s, %s, Ke %g, n %.4g, full A %.4f R %.4f, L %.3f, S %.5f, %d barrel%s%s" % (
        "culvert %d, " % (k + 1) if n > 1 else "", control, cv.table, cv.ke, cv.n_full, cv.a_full, cv.r_full, cv.length, cv.s, cv.barrels,
        "s" if cv.barrels > 1 else "", ", USU exit loss" if c["usu"] else ""))
    c["last"] = dict(ok=ok, hw_mine=hw_mine, hw=hw, desc=desc, tw_note=tw_note, road_txt=road_txt,
                     bal_txt=bal_txt, ours=ours)
    if ok:
        text = ("hand check (culvert: %s, %s; HW at our Qc %.3f is %.4f = ours within %.4f; %s; %s): culvert flow "
                "at the culvert's HW %.4f %.3f = ours within %.3f; the given value rests on other coefficients or "
                "sizes" % (desc, tw_note, ours, hw_mine, abs(hw_mine - hwc), road_txt, bal_txt, hwc, q_inv,
                           abs(q_inv - ours)))
    elif abs(hw_mine - hwc) <= TOL and abs(q_inv - ours) <= TOL and same_control:
        if h_road is None:
            road_bad = "the weir at our HW %.3f (%s, TW %.3f) gives Qroad %.3f, ours 0" % (
                hw, c["road"].describe(), tw_elev, road_hw)
        else:
            road_bad = ("the weir (%s, TW %.3f) at our HW %.3f gives Qroad %.3f, ours %.3f, which is its flow at HW "
                        "%.3f, %.3f ft from the culvert's headwater" % (c["road"].describe(), tw_elev, hw, road_hw,
                                                                       r["Qroad"], h_road, h_road - hwc))
        text = ("hand check disagrees: %s; the culvert side agrees (%s, %s: culvert flow at the culvert's HW %.4f "
                "%.3f = ours within %.3f); engine suspected (the roadway flow of the balance: the weir over the "
                "wetted profile segments at the balance headwater, or the profile points the roadway holds)" % (
                    road_bad, desc, tw_note, hwc, q_inv, abs(q_inv - ours)))
    else:
        text = ("hand check disagrees: culvert %s, %s, at HW %.4f gives Qc %.3f, ours %.3f (diff %+.3f; HW at our Qc "
                "%.4f, diff %+.4f); %s; %s; engine suspected" % (desc, tw_note, hwc, q_inv, ours, q_inv - ours,
                                                                hw_mine, hw_mine - hwc, road_txt, bal_txt))
    return ok, line, text


OVERTOPPING = dict(
    list="RunCulvertAnalysisIntermediateTests", entry="42", case="EXISTING MULTI-OPENING",
    road=Roadway.constant(500, 365.0, 1, 22.0),
    channel=TableChannel(352.4, [0, 183, 366, 549, 732, 915, 1160, 1281, 1464, 1647, 1830],
                         [352.4, 356.519, 357.864, 358.916, 359.904, 360.85, 361.004, 361.051, 361.259, 361.376,
                          361.488]),
    usu=False,
    culverts=[(box(10.0, 6.0, 0.012, 1, 1, 7), dict(inv_in=354.0, inv_out=353.5, xlen=100.0)),
              (box(8.0, 6.0, 0.012, 1, 1, 7, barrels=2), dict(inv_in=353.94, inv_out=352.4, xlen=100.0))])


def check_overtopping(entries):
    """The overtopping discharge: the culverts' flows with the headwater at the lowest crest, the
    tailwater at the total (held at the rating's last row above its largest flow).  Judged in
    headwater terms: the culvert-flow iteration returns a trial within 0.001 ft of its target, so
    our flows must give headwaters within 0.01 ft of the crest; the exact roots are reported."""
    c = OVERTOPPING
    # Keyed by quantity and flow: each culvert's overtopping flow is an entry of its own (flow k,
    # culvert k).
    own = {(e["quantity"], e["flow"]): e for e in entries_of(entries, c["case"], list_name=c["list"],
                                                             entry=c["entry"])
           if e["quantity"].startswith("overtopping")}
    if not own:
        return {}
    total = own[("overtopping total flow", 0)]["ours"]
    first = own.get(("overtopping culvert flow", 0))
    q0 = first["ours"] if first else total - own[("overtopping culvert flow", 1)]["ours"]
    ours = [q0, total - q0]
    hw = c["road"].lowest_crest()
    roots, heads, parts = [], [], []
    for k, (cv, site) in enumerate(c["culverts"]):
        cv.place(site["inv_in"], site["inv_out"], math.hypot(site["xlen"], site["inv_in"] - site["inv_out"]),
                 site["xlen"], c["channel"])
        q = cv.flow_at(hw - cv.inv_in, total, c["usu"])
        depth, control, other = cv.headwater(ours[k], total, c["usu"])
        roots.append(q)
        heads.append(cv.inv_in + depth)
        print("%s overtopping: culvert %d %s at HW %.3f: Qc %.4f, ours %.4f (%+.4f); HW at ours %.4f (%+.5f)" % (
            c["case"], k + 1, control, hw, q, ours[k], q - ours[k], cv.inv_in + depth, cv.inv_in + depth - hw))
        parts.append("culvert %d %s, %s, Ke %g, n %g, full A %.2f R %.4f, L %.3f, S %.4f, %d barrel%s: HW at ours' "
                     "%.3f is %.4f, the flow at the crest %.3f" % (
                         k + 1, control, cv.table, cv.ke, cv.n_full, cv.a_full, cv.r_full, cv.length, cv.s,
                         cv.barrels, "s" if cv.barrels > 1 else "", ours[k], cv.inv_in + depth, q))
    tw, _ = c["channel"].depth_velocity(total)
    head = ("headwater of each culvert at our flows, the larger of inlet control and the full barrel, against the "
            "lowest crest %.3f (%s); tailwater %.3f from the tailwater table at the total (held at its last row); %s" % (
                hw, c["road"].describe(), c["channel"].invert + tw, "; ".join(parts)))
    res = {}
    for (qty, _), e in own.items():
        if qty == "overtopping total flow":
            idx, root = [0, 1], sum(roots)
            where = ("the exact root %.3f (%.3f + %.3f) lies %.3f below ours; the given value %.3f lies %.3f from it, "
                     "its culvert 1 share %.3f within %.3f of that culvert's root" % (
                         root, roots[0], roots[1], e["ours"] - root, e["expected"], abs(e["expected"] - root),
                         own[("overtopping culvert flow", 0)]["expected"],
                         abs(own[("overtopping culvert flow", 0)]["expected"] - roots[0])))
        else:
            idx, root = [e["flow"]], roots[e["flow"]]
            where = "the exact root %.3f lies %.3f below ours; the given value %.3f is within %.3f of it" % (
                root, e["ours"] - root, e["expected"], abs(e["expected"] - root))
        dev = max(abs(heads[k] - hw) for k in idx)
        good = dev <= TOL
        key = (e["list"], e["entry"], e["case"], qty, e["flow"])
        if good:
            text = ("hand check (%s): %s %.3f gives headwaters %s = the crest %.3f within %.4f ft (judged in headwater "
                    "terms: the culvert-flow iteration stops within 0.001 ft of its target); %s: the deviation is "
                    "the balance's stopping rule" % (
                        head, qty, e["ours"], " and ".join("%.4f" % heads[k] for k in idx), hw, dev, where))
        else:
            text = ("hand check disagrees: %s: at ours %.3f the headwaters %s stand %.4f ft from the crest %.3f; %s; "
                    "engine suspected" % (head, e["ours"], " and ".join("%.4f" % heads[k] for k in idx), dev, hw,
                                          where))
        print("  %s ours %.4f: HW %s vs crest %.3f (max %.5f); root %.4f %s" % (
            qty, e["ours"], " ".join("%.4f" % heads[k] for k in idx), hw, dev, root, "agrees" if good else "DISAGREES"))
        res[key] = (good, "", text)
    return res


def main():
    write = "--write" in sys.argv[1:]
    entries = read_entries()
    ALL_ENTRIES[:] = entries
    texts = {}
    checked = agree = 0
    for c in cases():
        own = [e for e in entries_of(entries, c["case"], list_name=c["list"], entry=c["entry"])
               if e["quantity"] in ("culvert flow", "culvert flow#1")]
        if not own:
            continue
        for key, (ok, line, text) in sorted(check_case(c, own, entries).items()):
            checked += 1
            agree += ok
            texts[key] = text
            if not ok:
                print("  DISAGREES: %s" % (key,))
    for key, (ok, line, text) in sorted(check_overtopping(entries).items()):
        checked += 1
        agree += ok
        texts[key] = text
        if not ok:
            print("  DISAGREES: %s" % (key,))
    print("checked %d, agree %d, disagree %d" % (checked, agree, checked - agree))
    if write:
        print("written %d" % write_checks(texts))
    return 0 if agree == checked else 1


if __name__ == "__main__":
    sys.exit(main())
