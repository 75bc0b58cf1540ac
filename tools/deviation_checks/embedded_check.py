#!/usr/bin/env python3
"""Engine-free checks of the listed embedded-barrel deviations: headwater elevations, critical and
outlet depths of embedded circles and the embedded ellipse.

An embedded barrel runs as an outline cut at its bed (embedded.py).  Inlet control always takes the
coefficient form there: an embedded circle the shape's embedment rows at e/(e + r) with
X = Qb/(sqrt(r)*Af), Af the cut outline's full area; the embedded ellipse the 11-point table of
the embedded-barrel table (05_user_defined.txt, material by the embedded mapping) on the same X.
The headwater elevation counts the depth from the inverts as the run sees them: raised by the
embedment when one of the pair is positive, left alone otherwise (the Table 2B pipes, inverts 0
and -0.6, count from 0).  Where ours lies above inlet control, outlet control governs and the
entry is checked by an outlet-control profile of its own (embedded.py): the mild-barrel profile
classes by tailwater (full barrel, M1f, M1t, M2t, M2c) with a fine direct-step march from the
outlet.  Above the roadway crest the barrel flow is the split at which barrel and paved weir carry
the crossing flow together.  Entries of a class not evaluated stay "hand check pending".

Usage: embedded_check.py [--write]   (--write puts the check into each entry's reason)
Exit status 0 exactly when every checked entry agrees within 0.01 and none is left open.
"""
import math
import sys

from checklib import TOL, entries_of, read_entries, read_inlet_row, read_outline, write_checks
from embedded import (backwater_headwater, drawdown_headwater, embedded_circle, embedded_outline,
                      embedment_coefficients, full_barrel_loss, headwater_datum, normal_depth, overtopping_split,
                      poly_depth, section_state, table_depth)

RA, RCA = "RunAnalysisIntermediateTests", "RunCulvertAnalysisIntermediateTests"
CIRC = "01_circular.txt"

# Table 2B pipes: inverts 0 and -0.6 over 20 ft, one barrel, n 0.012 / bed 0.035.
T2B = [
    ("Table 2B-1", [0.49, 0.69, 0.89, 1.16, 1.54, 1.95, 2.39, 2.85, 3.31, 3.62, 4, 4.36, 4.74, 5.11, 5.52, 6.02, 6.54,
                    7, 7.04, 7.49, 8.04, 8.23, 9.07, 10.15], 1.518, 3.642, 0),
    ("Table 2B-2", [0.72, 1.23, 1.93, 2.64, 3.37, 4.07, 5.95, 6.8, 7.49, 8.49, 9.46], 1.518, 3.642, 1),
    ("Table 2B-3", [0.51, 1.01, 1.53, 2.16, 2.82, 3.47, 4.23, 4.97, 5.99, 6.99, 7.99, 9.06, 10.01], 1.518, 3.642, 2),
    ("Table 2B-4", [0.52, 1, 1.52, 2.23, 3.03, 3.79, 4.52, 6.75, 7.47, 8.59, 8.94, 9.85], 1.518, 3.642, 3),
    ("Table 2B-5", [0.58, 1.01, 1.48, 1.9, 2.32, 2.74, 4.37, 5.3, 6.18, 6.96, 7.64, 8.23, 8.74], 1.518, 7.284, 0),
    ("Table 2B-6", [0.81, 1.18, 1.79, 2.35, 2.71, 3.06, 4.64, 5.07, 5.39, 5.73, 6.16, 6.46, 7.06], 1.518, 7.284, 1),
    ("Table 2B-7", [0.64, 0.88, 1.14, 1.83, 2.56, 4.99, 6.76, 8.01, 8.87], 1.518, 7.284, 2),
    ("Table 2B-8", [0.63, 1.23, 1.85, 2.59, 5.53, 6.99, 8.05, 9.19], 1.518, 7.284, 3),
    ("Table 2B-9", [0.4, 0.64, 0.89, 1.21, 1.5, 1.76, 2.58, 3.18, 3.55, 4.42, 4.52, 5.12, 5.71, 6.39], 1.506, 9.108, 0),
    ("Table 2B-10", [0.45, 0.63, 0.87, 1.12, 1.52, 1.86, 2.18, 2.49, 3.02, 3.68, 4.03, 4.49, 5.03, 5.54, 6, 6.58],
     1.506, 9.108, 1),
    ("Table 2B-11", [0.42, 0.77, 1.11, 1.57, 2.0, 2.62, 3.11, 3.66, 4.57, 5.46, 6.34, 7.47], 1.518, 9.108, 2),
    ("Table 2B-12", [0.5, 0.86, 1.18, 1.63, 2.09, 3.09, 3.67, 4.57, 5.51, 6.56, 7.61], 1.518, 9.108, 3),
]

CASES = [dict(list=RA, entry="20", case=name, d=d, embed_in=emb, inlet=inlet, inv=(0.0, -0.6), length=20.0,
              flows=flows, road=(110.0, 20.0, 10.0),
              tw=("rating", [0, 0.5, 4.0, 8.0, 20.0], [-0.6, -0.55, -0.45, -0.3, 0.0])) for name, flows, d, emb, inlet in T2B]
CASES += [
    dict(list=RCA, entry="37", case="Embed", d=5.0, embed_in=12.0, inlet=2, inv=(4001.0, 4000.0), length=60.0,
         road=(4015.0, 100.0, 30.0), tw=("channel", 10.0, 0.0, 0.001, 0.03, 4001.0),
         flows=[50, 65, 80, 95, 106.9, 125, 140, 155, 170, 185, 200]),
]
EMB4 = [0, 15, 30, 45, 60, 75, 90, 100, 120, 135, 150]
for lst, ent, name, emb in ((RCA, "38", "0.5' Embedded", 6.0), (RA, "17", "1.0' Embedded", 12.0),
                            (RA, "18", "1.5' Embedded", 18.0), (RA, "19", "2.0' Embedded", 24.0)):
    CASES.append(dict(list=lst, entry=ent, case=name, d=4.0, embed_in=emb, inlet=2, inv=(1417.8, 1415.06),
                      length=82.8, flows=EMB4, road=(1425.21, 500.0, 40.0),
                      tw=("channel", 10.0, 0.0, 0.001, 0.012, 1415.0)))
# Ellipse 121 x 77 in, concrete (material 2, size 16 of 03_elliptical.txt), inlet 0; the embedded
# mapping sends concrete ellipses to material 2 of the embedded-barrel table.
CASES.append(dict(list=RCA, entry="39", case="EmbedEllipse", outline=("03_elliptical.txt", 2, 16), embed_in=12.0,
                  row=("05_user_defined.txt", 2, 1, 0), inv=(1039.8, 1039.0), length=54.0,
                  road=(1048.62, 100.0, 22.0), tw=("channel", 19.0, 3.0, 0.0148, 0.035, 1040.0),
                  flows=[109, 180.2, 251.4, 322.6, 387, 465, 536.2, 607.4, 678.6, 749.8, 821]))


class Barrel:
    """One case's embedded barrel and its inlet-control evaluator."""

    def __init__(self, c):
        self.c = c
        if "outline" in c:
            f, m, k = c["outline"]
            self.sec = embedded_outline(*read_outline(f, m, k), c["embed_in"], n=0.012, nb=0.035)
        else:
            self.sec = embedded_circle(c["d"], c["embed_in"], n=0.012, nb=0.035)
        self.e, self.r = self.sec.e, self.sec.rise
        self.af = self.sec.area(self.r)
        zi, zo = c["inv"]
        self.slope = (zi - zo) / c["length"]
        self.datum = headwater_datum(zi, zo, self.e)
        if "row" in c:
            self.row = read_inlet_row(*c["row"])
            self.ke = self.row[0]
            self.desc = ("table form, our row %s material %d entrance %d inlet %d: KE %g KS %g; cut outline of %s "
                         "material %d size %d" % (c["row"] + (self.row[0], self.row[1]) + c["outline"]))
        else:
            self.ratio, self.p = embedment_coefficients(CIRC, c["inlet"], self.e, self.r)
            self.ke = self.p[0]
            self.desc = ("coefficient form, our embedment rows of %s inlet %d at e/(e+r) %.3f: KE %.3g KS %g; "
                         "19-point circle D %g cut at the bed" % (CIRC, c["inlet"], self.ratio, self.p[0], self.p[1],
                                                                  c["d"]))
        raised = "raised by e" if self.datum != zi else "not raised"
        self.desc += (", e %.3f, r %.3f, Af %.3f, X = Qb/(sqrt(r)*Af), S %.5f; depth from the bed, datum %.3f "
                      "(inverts %g/%g %s)" % (self.e, self.r, self.af, self.slope, self.datum, zi, zo, raised))

    def tailwater(self, q):
        """Tailwater elevation at the crossing flow q: the rating curve, or uniform flow (Manning,
        1.486) in the trapezoidal channel (bottom width, side slope, slope, n, invert)."""
        t = self.c["tw"]
        if t[0] == "rating":
            qs, zs = t[1], t[2]
            for k in range(len(qs) - 1):
                if q <= qs[k + 1] or k == len(qs) - 2:
                    return zs[k] + (q - qs[k]) * (zs[k + 1] - zs[k]) / (qs[k + 1] - qs[k])
        _, b, z, s, n, inv = t
        lo, hi = 1e-7, 100.0
        for _ in range(100):
            y = 0.5 * (lo + hi)
            a, p = (b + z * y) * y, b + 2 * y * math.sqrt(1 + z * z)
            if 1.486 / n * a * (a / p) ** (2.0 / 3.0) * math.sqrt(s) > q:
                hi = y
            else:
                lo = y
        return inv + 0.5 * (lo + hi)

    def outlet_depth(self, qb, q):
        """Outlet-control depth above the inlet datum at barrel flow qb (crossing flow q for the
        tailwater) and the profile it came from; None for the profiles not evaluated here."""
        c, sec, d = self.c, self.sec, self.r
        zi, zo = c["inv"]
        zo_run = zo + (self.datum - zi)
        ch_inv = c["tw"][2][0] if c["tw"][0] == "rating" else c["tw"][5]
        tw = self.tailwater(q)
        g = tw - zo_run
        length, s0, ke = c["length"], self.slope, self.ke
        yc = sec.critical_depth(qb)
        yn = normal_depth(sec, qb, s0)
        head = "tailwater %.3f (outlet head %.3f), yc %.3f, yn %.3f" % (tw, g, yc, yn)
        if yn <= yc:
            return None, "steep barrel, " + head
        if tw - ch_inv >= length * s0 + d + zo_run - ch_inv:
            return None, "full barrel above the inlet crown, " + head
        if g >= d:
            # Outlet submerged: the barrel runs full from the outlet until the friction line leaves
            # the crown, then backwater upstream from the crown.
            _, sf, _ = section_state(sec, qb, d)
            if s0 <= sf:
                return None, "full barrel, friction above the slope, " + head
            lf = (g - d) / (s0 - sf)
            if lf >= length:
                return None, "full barrel over its length, " + head
            hw, yi = backwater_headwater(sec, qb, s0, length, ke, d, x_out=length - lf, steps=400)
            return hw, ("M1f: %s; full over %.3f ft from the outlet, then backwater from the crown; inlet depth "
                        "%.3f, HWo = y + (1 + Ke) V^2/2g" % (head, lf, yi))
        if g >= yc:
            if g >= yn:
                hw, yi = backwater_headwater(sec, qb, s0, length, ke, g, steps=400)
                return hw, "M1t: %s; backwater from the outlet head, inlet depth %.3f, HWo = y + (1 + Ke) V^2/2g" % (
                    head, yi)
            start, name = g, "M2t"
        else:
            start, name = yc, "M2c"
        hw, end, v = drawdown_headwater(sec, qb, s0, length, ke, start, steps=400)
        if end == "crown":
            how = "reaches the crown %.3f ft from the inlet, full from there: HWo = D + h_L(F sqrt(1 + S^2)) - S F" % v
        else:
            how = "inlet depth %.3f%s, HWo = y + (1 + Ke) V^2/2g" % (v, " (normal depth)" if end == "normal" else "")
        return hw, "%s: %s; drawdown marched upstream from %.3f, %s" % (name, head, start, how)

    def full_flow_depth(self, qb, q):
        """Full barrel with the outlet submerged: HWo = h_L + outlet head - S L."""
        c = self.c
        zi, zo = c["inv"]
        g = self.tailwater(q) - (zo + (self.datum - zi))
        return (full_barrel_loss(self.sec, qb, self.ke, c["length"]) + g - self.slope * c["length"],
                "full barrel, outlet submerged (outlet head %.3f above the rise %.3f): HWo = h_L + head - S L, "
                "h_L = (29 n^2 L/R^(4/3) + Ke) V^2/2g + V^2/2g with the full cut section (composite n %.4f)" % (
                    g, self.r, self.sec.composite_n(self.r)))

    def inlet_depth(self, qb):
        if "row" in self.c:
            return table_depth(qb, self.row, self.r, self.af, self.slope)
        return poly_depth(qb, self.p[2:], self.p[1], self.slope, self.r, self.af)


def outlet_or_full(b, qb, q):
    oc, how = b.outlet_depth(qb, q)
    if oc is None and how.startswith("full barrel"):
        oc, how = b.full_flow_depth(qb, q)
    return oc, how


def barrel_flow(b, c, k, outlet=False):
    """Barrel flow, headwater and the text of the split: the crossing flow alone while the headwater
    stays below the roadway crest; above it (paved, free flow: the tailwater of these cases stays
    below the crest) the split at which barrel and roadway together carry the crossing flow.  With
    outlet, the barrel depth is the larger of inlet and outlet control."""
    q = c["flows"][k]
    depth = b.inlet_depth
    if outlet:
        def depth(qb):
            oc = outlet_or_full(b, qb, q)[0]
            return max(b.inlet_depth(qb), oc if oc is not None else -1e9)
    hw = b.datum + depth(q)
    crest, length, width = c["road"]
    if hw <= crest:
        return q, hw, ""
    qc, hw = overtopping_split(q, depth, b.datum, crest, length, width)
    return qc, hw, (", roadway overtopped: paved level weir %g ft long at %g, top width %g, takes %.3f cfs; "
                    "barrel Qc %.3f" % (length, crest, width, q - qc, qc))


def check_case(c, entries, results):
    b = Barrel(c)
    print("%s: %s" % (c["case"], b.desc))
    for e in entries_of(entries, c["case"], None, c["list"], c["entry"]):
        k, q = e["flow"], e["quantity"]
        if q == "culvert flow":
            continue
        qb, hw, split = barrel_flow(b, c, k)
        at = ("Q %g" % c["flows"][k]) + split
        if q == "headwater elevation":
            diff = hw - e["ours"]
            if diff < -0.001:
                ic_hw = hw
                qb, hw, split = barrel_flow(b, c, k, outlet=True)
                oc, how = outlet_or_full(b, qb, c["flows"][k])
                if oc is not None:
                    hw = b.datum + max(oc, b.inlet_depth(qb))
                    method = ("outlet control, %s; Ke %g, n %g / bed %g composite by wetted share, horizontal L %g, "
                              "Q %g%s; inlet control (%s) gives %.3f, below" % (
                                  how, b.ke, b.sec.n, b.sec.nb, c["length"], c["flows"][k], split, b.desc,
                                  b.datum + b.inlet_depth(qb)))
                    results.append((e, (method, "HW", hw), None, None))
                    continue
                results.append((e, None, ("hand check pending (outlet control governs in ours: inlet control, %s, %s, "
                                      "gives HW %.3f, %.3f below ours; the outlet-control profile is not evaluated "
                                      "yet)" % (b.desc, at, hw, -diff)),
                            "%s flow %d: inlet control %.4f, ours %.4f (%+.4f): outlet control governs in ours, not "
                            "evaluated" % (c["case"], k, hw, e["ours"], diff)))
                continue
            method = "inlet control, " + b.desc + ", " + at
            results.append((e, (method, "HW", hw), None, None))
        elif q in ("critical depth", "outlet depth"):
            qb, _, split = barrel_flow(b, c, k, outlet=True)
            yc = b.sec.critical_depth(qb)
            method = ("critical depth of the cut outline (chords between its points, from the bed) at the barrel "
                      "flow of the split, %s, Q %g%s" % (b.desc, c["flows"][k], split))
            if q == "outlet depth":
                _, how = b.outlet_depth(qb, c["flows"][k])
                if not how.startswith("M2c"):
                    results.append((e, None, "hand check pending (the outlet is not at critical depth here: %s)" % how,
                                    "%s flow %d outlet depth: %s" % (c["case"], k, how)))
                    continue
                method += "; %s, so the outlet runs at critical depth" % how.split(";")[0]
            results.append((e, (method, q, yc), None, None))


def main():
    write = "--write" in sys.argv[1:]
    entries = read_entries()
    results = []
    for c in CASES:
        check_case(c, entries, results)
    texts = {}
    agree = disagree = opened = 0
    for e, chk, state, note in results:
        key = (e["list"], e["entry"], e["case"], e["quantity"], e["flow"])
        if chk is None:
            texts[key] = state
            opened += 1
            print("  OPEN  " + note)
            continue
        method, qname, val = chk
        diff = val - e["ours"]
        ok = abs(diff) <= TOL
        if ok:
            agree += 1
            texts[key] = ("hand check (%s): %s %.3f = ours within %.3f; the given value rests on other embedment "
                          "coefficients or outlines" % (method, qname, val, abs(diff)))
        else:
            disagree += 1
            texts[key] = ("hand check disagrees: %s gives %s %.3f, ours %.3f (diff %+.3f); engine suspected" % (
                method, qname, val, e["ours"], diff))
        print("  %-5s %-14s %-20s flow %2d check %.4f ours %.4f diff %+.4f" % (
            "ok" if ok else "FAIL", e["case"], e["quantity"], e["flow"], val, e["ours"], diff))
    print("checked %d: agree %d, disagree %d; open (outlet control not evaluated) %d" % (
        agree + disagree, agree, disagree, opened))
    if write:
        print("wrote %d checks" % write_checks(texts))
    return 0 if disagree == 0 and opened == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
