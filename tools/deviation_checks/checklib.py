"""Shared pieces of the engine-free deviation checks: our shape-table rows read straight from
data/shapedb/*.txt, flow sections integrated on their own, the inlet-control evaluator, and the
one writer of check texts into verification/known_deviations.tsv.

Nothing here runs or reads the program; every check built on it is independent of the engine.
"""
import fcntl
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TSV = os.path.join(ROOT, "verification", "known_deviations.tsv")
G = 32.2
TOL = 0.01
PENDING = "hand check pending"
FIELDS = ("list", "entry", "case", "quantity", "flow", "expected", "ours", "class", "reason")


def read_entries():
    """The deviation entries, each a dict of FIELDS (flow as int, expected and ours as float)."""
    out = []
    with open(TSV, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            p = line.split("\t")
            if line.startswith("#") or len(p) < 9 or p[0] == "list":
                continue
            e = dict(zip(FIELDS, p))
            e["flow"] = int(e["flow"])
            e["expected"] = float(e["expected"])
            e["ours"] = float(e["ours"])
            out.append(e)
    return out


def entries_of(entries, case, quantity=None, list_name=None, entry=None):
    return [e for e in entries if e["case"] == case and (quantity is None or e["quantity"] == quantity)
            and (list_name is None or e["list"] == list_name) and (entry is None or e["entry"] == str(entry))]


def write_checks(texts):
    """texts: {(list, entry, case, quantity, flow): check text starting with "hand check"}.  Each
    entry's reason keeps what precedes its first "hand check" and takes the new text after it.
    The list is rewritten under a lock, so checks may write it one after another."""
    with open(TSV, "r+", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        lines = f.read().split("\n")
        done = 0
        for n, line in enumerate(lines):
            p = line.split("\t")
            if line.startswith("#") or len(p) < 9 or p[0] == "list":
                continue
            key = (p[0], p[1], p[2], p[3], int(p[4]))
            if key not in texts:
                continue
            k = p[8].find("hand check")
            head = p[8][:k] if k >= 0 else p[8] + "; "
            p[8] = head + texts[key]
            lines[n] = "\t".join(p)
            done += 1
        f.seek(0)
        f.truncate()
        f.write("\n".join(lines))
    return done

def table_cards(table_file):
    """(keyword, rest) of each card of one of our shape tables, comments and blank lines left out."""
    with open(os.path.join(ROOT, "data", "shapedb", table_file), encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if line and not line.startswith("#"):
                key, _, arg = line.partition(" ")
                yield key, arg


def read_inlet_row(table_file, material, entrance, inlet):
    """KE, KS and the ten HW/D values of inlet `inlet` (0-based) of entrance type `entrance` and
    material `material` (1-based), as the table file lists them."""
    m = e = -1
    i = -1
    rows = {}
    for key, arg in table_cards(table_file):
        if key == "MATERIAL":
            m, e, i = m + 1, -1, -1
        elif key == "DIMENSION":
            m = 10**6
        elif key == "ENTRANCE":
            e, i = e + 1, -1
        elif key == "INLET":
            i += 1
        elif key in ("INTERP", "POLY") and (m, e, i) == (material - 1, entrance - 1, inlet):
            name, _, value = arg.partition(" ")
            rows[name] = float(value.split()[0])
    names = ["KE", "KS"] + ["HWD" + s for s in ("0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9")]
    if "A0" in rows:
        names = ["KE", "KS", "A0", "A1", "A2", "A3", "A4", "A5"]
    if any(n not in rows for n in names):
        raise ValueError("no table row at %s material %d entrance %d inlet %d" % (table_file, material, entrance, inlet))
    return [rows[n] for n in names]


def read_outline(table_file, material, size=0):
    """The 19 outline points (x, top, bottom) of size `size` of the first size table of material
    `material` (1-based)."""
    m = -1
    n = -1
    pts = []
    for key, arg in table_cards(table_file):
        if key == "MATERIAL":
            m, n = m + 1, -1
        elif key in ("TABLE", "CATEGORY") and pts:
            break
        elif key == "SIZE" and m == material - 1:
            n += 1
        elif key == "PT" and m == material - 1 and n == size:
            pts += [float(v) for v in arg.split()]
    if len(pts) != 57:
        raise ValueError("no 19-point outline at %s material %d size %d" % (table_file, material, size))
    return pts[0::3], pts[1::3], pts[2::3]


class UserSection:
    """Outline by points: widths and areas at a depth by fine integration over x."""

    def __init__(self, x, top, bottom, steps=400):
        self.pts = []
        for k in range(len(x) - 1):
            for j in range(steps):
                t = (j + 0.5) / steps
                dx = (x[k + 1] - x[k]) / steps
                self.pts.append((dx, top[k] + t * (top[k + 1] - top[k]), bottom[k] + t * (bottom[k + 1] - bottom[k])))
        self.rise = max(top) - min(bottom)
        self.base = min(bottom)

    def area(self, y):
        z = self.base + y
        return sum(dx * max(0.0, min(z, t) - b) for dx, t, b in self.pts)

    def top_width(self, y):
        z = self.base + y
        return sum(dx for dx, t, b in self.pts if b < z < t)

    def critical_depth(self, q):
        return bisect_critical_depth(self, q)


def read_size_row(table_file, material, size=0):
    """The numbers of size `size` of the first size table of material `material` (1-based)."""
    m = -1
    n = -1
    for key, arg in table_cards(table_file):
        if key == "MATERIAL":
            m, n = m + 1, -1
        elif key == "SIZE" and m == material - 1:
            n += 1
            if n == size:
                return [float(v) for v in arg.split()]
    raise ValueError("no size %d at %s material %d" % (size, table_file, material))


class FourArcSection:
    """Symmetric four-arc section: top arc Tr, bottom arc Br, side arcs Cr centred at height B
    (all ft), span and rise; width by the arc that forms the wall at each height."""

    def __init__(self, span, rise, br, tr, cr, b, steps=4000):
        self.rise = rise
        self.tr, self.br, self.cr, self.b = tr, br, cr, b
        self.xc = span / 2.0 - cr
        # Tangent heights: on the lines from the top and bottom centres through the side centre.
        zt, zb = rise - tr, br
        dt = math.hypot(self.xc, b - zt)
        db = math.hypot(self.xc, zb - b)
        self.z_top = zt + tr * (b - zt) / dt
        self.z_bot = zb - br * (zb - b) / db
        self.zt, self.zb = zt, zb
        self.steps = steps

    def half_width(self, z):
        if z >= self.z_top:
            return math.sqrt(max(0.0, self.tr**2 - (z - self.zt) ** 2))
        if z <= self.z_bot:
            return math.sqrt(max(0.0, self.br**2 - (z - self.zb) ** 2))
        return self.xc + math.sqrt(max(0.0, self.cr**2 - (z - self.b) ** 2))

    def area(self, y):
        y = min(y, self.rise)
        n = self.steps
        h = y / n
        return sum(2.0 * self.half_width((j + 0.5) * h) for j in range(n)) * h

    def top_width(self, y):
        return 2.0 * self.half_width(y) if 0 < y < self.rise else 0.0

    def critical_depth(self, q):
        return bisect_critical_depth(self, q)


class RectSection:
    def __init__(self, span, rise):
        self.b, self.rise = span, rise

    def area(self, y):
        return self.b * min(y, self.rise)

    def top_width(self, y):
        return self.b if y < self.rise else 0.0

    def critical_depth(self, q):
        return (q * q / (G * self.b * self.b)) ** (1.0 / 3.0)


class TableInletControl:
    XS = [0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9]

    def __init__(self, row, section, rise, slope, circular=False, span=None, x_by_area=False):
        self.x_by_area = x_by_area
        self.ke, self.ks = row[0], row[1]
        self.poly = len(row) == 8
        self.coef = row[2:]
        self.hwd = [0.0] + row[2:]
        self.b = span
        self.sec, self.d, self.s = section, rise, slope
        self.full_area = section.area(rise)
        self.circular = circular
        self.q_low = self.flow_at(0.5 * rise)
        self.q_high = self.flow_at(3.0 * rise)
        yc = section.critical_depth(self.q_low)
        hv = self.q_low**2 / (section.area(yc) ** 2 * 2 * G)
        self.kl = (0.5 * rise - yc) / hv - 1.0
        self.c = self.q_high / math.sqrt(2.5 * rise)

    def table_depth(self, qb):
        if self.poly:
            x = qb / (self.b * self.d**1.5) if not self.x_by_area else qb / (math.sqrt(self.d) * self.full_area)
            return (sum(a * x**k for k, a in enumerate(self.coef)) - self.ks * self.s) * self.d
        x = qb / (math.sqrt(self.d) * self.full_area)
        xs, ys = self.XS, self.hwd
        k = 0
        while k < len(xs) - 2 and x > xs[k + 1]:
            k += 1
        hwd = ys[k] + (x - xs[k]) * (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k])
        return (hwd - self.ks * self.s) * self.d

    def flow_at(self, depth):
        lo, hi = 0.0, 1.0
        while self.table_depth(hi) < depth:
            hi *= 2
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            if self.table_depth(mid) < depth:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)

    def depth(self, qb):
        if qb < self.q_low:
            yc = self.sec.critical_depth(qb)
            hv = qb**2 / (self.sec.area(yc) ** 2 * 2 * G)
            h = l = 1.0
            m = 0.15 * self.q_low
            if not self.circular and qb < m:
                r = (m - qb) / m
                h = 0.5 * r + 1
                l = (1 - r) / (r * hv + 1)
            return (self.kl + 1) * hv * l + h * yc, "low-flow form"
        if qb > self.q_high:
            return (qb / self.c) ** 2 + 0.5 * self.d, "orifice form"
        return self.table_depth(qb), "polynomial form" if self.poly else "table form"


class CircleSection:
    def __init__(self, d):
        self.d = self.rise = d

    def _theta(self, y):
        return 2.0 * math.acos(max(-1.0, min(1.0, 1.0 - 2.0 * y / self.d)))

    def area(self, y):
        t = self._theta(min(y, self.d))
        return self.d * self.d / 8.0 * (t - math.sin(t))

    def top_width(self, y):
        return self.d * math.sin(self._theta(y) / 2.0) if 0 < y < self.d else 0.0

    def critical_depth(self, q):
        lo, hi = 1e-9, self.d * (1 - 1e-12)
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            if G * self.area(mid) ** 3 / self.top_width(mid) > q * q:
                hi = mid
            else:
                lo = mid
        return 0.5 * (lo + hi)


def read_embedment_rows(table_file, inlet):
    """(percent, [KE, KS, a0..a5]) of inlet `inlet` (0-based) in every percent block of the
    "Embedment Depth" dimension."""
    out = []
    in_dim = False
    cur = None
    i = -1
    for key, arg in table_cards(table_file):
        if key in ("DIMENSION", "MATERIAL", "SHAPE"):
            in_dim = key == "DIMENSION" and arg == "Embedment Depth"
        elif key == "PERCENT" and in_dim:
            cur = (float(arg), {})
            out.append(cur)
            i = -1
        elif key == "INLET" and in_dim:
            i += 1
        elif key == "POLY" and in_dim and i == inlet:
            name, _, value = arg.partition(" ")
            cur[1][name] = float(value.split()[0])
    names = ["KE", "KS", "A0", "A1", "A2", "A3", "A4", "A5"]
    return [(pc, [rows[n] for n in names]) for pc, rows in out]


def interpolate_rows(rows, x):
    if x <= rows[0][0]:
        return rows[0][1]
    if x >= rows[-1][0]:
        return rows[-1][1]
    for (x0, r0), (x1, r1) in zip(rows, rows[1:]):
        if x0 <= x <= x1:
            t = (x - x0) / (x1 - x0)
            return [a + t * (b - a) for a, b in zip(r0, r1)]


def bisect_critical_depth(sec, q, steps=80):
    """The depth at which Qc(y) = sqrt(g A^3 / T) equals q, by bisection on the section's area and
    top width; the rise when even the full section passes less."""
    if q <= 0:
        return 0.0
    lo, hi = 1e-7, sec.rise * (1 - 1e-9)
    if G * sec.area(hi) ** 3 / max(sec.top_width(hi), 1e-12) < q * q:
        return sec.rise
    for _ in range(steps):
        mid = 0.5 * (lo + hi)
        a, t = sec.area(mid), sec.top_width(mid)
        if t <= 0 or G * a**3 / t > q * q:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi)


def critical_depth_iteration(qc, rise, q, evaluations=100):
    """The program's damped fixed-point iteration on the critical flow qc(y) from half the rise:
    y' = y Q / g_, g_ = (2 Q + qc(y')) / 3 after a first g_ = (Q + qc(D/2)) / 2; the rise as soon as
    a step reaches it; stops when qc or y changes by less than 1e-4, else at the last of
    `evaluations` evaluations of qc (the one at D/2 counting first).  Near the crown of a closed
    barrel the step can settle in a cycle (where d ln qc / d ln y passes 6); a search that has not
    stopped by then halves (0, D) 50 times on qc < Q instead, and answers the rise where no depth
    below it carries Q."""
    if q <= 0:
        return 0.0
    y = rise / 2
    prev = qc(y)
    g = (q + prev) / 2
    y_new = y
    for _ in range(evaluations - 1):
        y_new = y * q / g
        if y_new >= rise:
            return rise
        q_new = qc(y_new)
        if abs(q_new - prev) < 1e-4 or abs(y_new - y) < 1e-4:
            return y_new
        g = (2 * q + q_new) / 3
        y, prev = y_new, q_new
    low, high = 0.0, rise
    for _ in range(50):
        mid = 0.5 * (low + high)
        if qc(mid) < q:
            low = mid
        else:
            high = mid
    return 0.5 * (low + high) if high < rise else rise
