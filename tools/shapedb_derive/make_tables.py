#!/usr/bin/env python3
"""Writes the shape tables of data/shapedb/ (one NN_name.txt per shape) from
the transcribed figures (figures.py), deriving what the figures leave to the
author: outlines, gap fits by the manual's method, re-expressed embedment
rows and refits of rows that do not rise to HW/D 3.5.

Run from anywhere:  python3 tools/shapedb_derive/make_tables.py [--check]
The output is checked in; edit this script, not the tables, and rerun.  --check writes
nothing and fails when a checked-in table differs from what the script writes.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figures as F  # noqa: E402
from fit import curve_points, polyfit, max_error, rises_to  # noqa: E402
from geometry import (FourArc, Profile, arc_outline, ellipse_radii,  # noqa: E402
                      pipe_arch_layout, segment_arch_area, segment_arch_outline)

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "shapedb"))
PI4 = math.pi / 4.0
STRAIGHT = "Straight"
# --check: compare with the checked-in tables instead of writing them.
CHECK_ONLY = "--check" in sys.argv[1:]
MISMATCHES = []


def g7(v):
    return "%.7g" % v


def g10(v):
    return "%.10g" % v


class Writer:
    def __init__(self, fname):
        self.fname = fname
        self.lines = []

    def c(self, text="", level=0):
        for t in text.split("\n"):
            self.lines.append(("  " * level + "# " + t).rstrip())

    def k(self, level, kw, arg=""):
        self.lines.append(("  " * level + kw + " " + arg).rstrip())

    def blank(self):
        self.lines.append("")

    def poly(self, level, ke, ks, cols):
        """cols: list of a0..a5 lists, one per category column."""
        kes = " ".join([ke] * len(cols))
        kss = " ".join([ks] * len(cols))
        self.k(level, "POLY", "KE " + kes)
        self.k(level, "POLY", "KS " + kss)
        for j in range(6):
            self.k(level, "POLY", "A%d " % j + " ".join(col[j] for col in cols))

    def poly2(self, level, ke="0.2", ks="0.5"):
        self.k(level, "POLY", "KE " + ke)
        self.k(level, "POLY", "KS " + ks)

    def interp(self, level, ke, ks, hwd):
        self.k(level, "INTERP", "KE " + ke)
        self.k(level, "INTERP", "KS " + ks)
        for x, v in zip(["0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9"], hwd.split()):
            self.k(level, "INTERP", "HWD%s %s" % (x, v))

    def save(self):
        text = "\n".join(self.lines).rstrip() + "\n"
        path = os.path.join(OUT, self.fname)
        if CHECK_ONLY:
            try:
                with open(path, newline="") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                MISMATCHES.append(self.fname)
            return
        with open(path, "w", newline="\n") as f:
            f.write(text)


def dimension(w, name, eng, met, value):
    w.k(0, "DIMENSION", name)
    w.k(1, "ENGLISH_UNITS", eng)
    w.k(1, "METRIC_UNITS", met)
    w.k(1, "VALUE", value)


def check_row(a, label):
    af = [float(v) for v in a]
    if not rises_to(af, 3.5, 0.0):
        raise SystemExit("row does not rise to HW/D 3.5: " + label)


# ---------------------------------------------------------------- gap fits

def unit_profile(fa):
    d = fa.D
    return Profile(1.0, lambda y: fa.half_width(y * d) / d)


def fit_on(fa, consts):
    """Fit of the manual's curve on a four-arc section (inches); returns
    (a0..a5 as text, max error, A/(B*D))."""
    u = unit_profile(fa)
    ratio = u.area(1.0) / (fa.S / fa.D)
    form, k, m, c, y = consts
    pts = curve_points(u, form, k, m, c, y, ratio)
    a = polyfit(pts)
    if not rises_to(a, 3.5, 0.0):
        raise SystemExit("gap fit does not rise to HW/D 3.5")
    return [g7(v) for v in a], max_error(a, pts), ratio


def box_refit(form, k, m, c, y):
    box = Profile(1.0, lambda yy: 0.5)
    pts = curve_points(box, form, k, m, c, y, 1.0)
    a = polyfit(pts)
    if not rises_to(a, 3.5, 0.0):
        raise SystemExit("box refit does not rise")
    return [g7(v) for v in a], max_error(a, pts)


def pipe_arch_section(span, rise, rb, rc):
    b, rt = pipe_arch_layout(span, rise, rb, rc)
    return FourArc(span, rise, rb, rc, rt, b)


def pt_lines(w, level, pts):
    # Three points a line keeps the tables readable.
    for i in range(0, len(pts), 3):
        chunk = pts[i:i + 3]
        w.k(level, "PT", "  ".join("%.4f %.4f %.4f" % p for p in chunk))


# ------------------------------------------------------------ 1 circular

CONC_CIRC = [(9, "Square Edge with Headwall"), (4, "Groove End Projecting"),
             (5, "Groove End with Headwall"), (6, "Beveled Edge (1:1)"),
             (7, "Beveled Edge (1.5:1)")]
# The figures' "projecting, thin edge" inlet takes the name every other metal list and the
# embedded-culvert table give it, so that one inlet reads alike wherever it is offered.
METAL_CIRC = [(1, "Thin Wall Projecting"), (2, "Mitered to Conform to Slope"),
              (3, "Square Edge with Headwall"), (6, "Beveled Edge (1:1)"),
              (7, "Beveled Edge (1.5:1)")]
PLASTIC_CIRC = [(1, "Thin Wall Projecting"), (2, "Mitered to Conform to Slope"),
                (9, "Square Edge with Headwall"), (6, "Beveled Edge (1:1)"),
                (7, "Beveled Edge (1.5:1)")]
# HDPE holds the mitered row at position 3: the stored case "Early Hyd Jump" (HDPE,
# position 3) reproduces eq 2 (KE 0.7, KS -0.7) at five flows within 0.001 ft.
HDPE_CIRC = [(1, "Thin Wall Projecting"), (6, "Beveled Edge (1:1)"),
             (9, "Square Edge with Headwall"), (2, "Mitered to Conform to Slope"),
             (7, "Beveled Edge (1.5:1)")]
# One inlet per tapered edge; the names say which face control the program uses.
TAPER_CIRC = ["Tapered Edges 1", "Tapered Edges 2", "Tapered Edges 3", "Tapered Edges 4",
              "Tapered Edges 5"]
TAPER_FACE = ["Square Edges", "Beveled Edges (1:1)", "Beveled Edges (1.5:1)"]
TAPER_BOX = ["Square Edges", "Beveled Edges", "Beveled Edges (1:1)", "Beveled Edges (1.5:1)"]


def circular_tapered(w):
    w.k(1, "ENTRANCE", "Tapered Inlet, Circular Throat")
    for name in TAPER_CIRC:
        w.k(2, "INLET", name)
        w.poly2(3)
    w.k(1, "ENTRANCE", "Side Tapered, Rectangular Face")
    for name in TAPER_FACE:
        w.k(2, "INLET", name)
        w.poly2(3)
    w.k(1, "ENTRANCE", "Slope Tapered, Rectangular Face")
    for name in TAPER_FACE:
        w.k(2, "INLET", name)
        w.poly2(3)


def shape1():
    w = Writer("01_circular.txt")
    w.c("""Shape 1, circular barrels.
Straight inlets: published polynomial rows of figures §1.3 [H] (second source §4.2),
X = Q/D^2.5, stored as printed.  Materials and their rows:
  Concrete (n 0.012, figures §1.9): eq 9, 4, 5, 6, 7 (concrete square edge in headwall
    first: the source labels eq 9 "concrete / PVC / HDPE").
  Corrugated Steel, Corrugated Aluminum (n 0.024): eq 1, 2, 3, 6, 7 (eq 3 is the
    source's "steel / aluminum" square edge in headwall).
  HDPE (Smooth) (n 0.012): eq 1, 6, 9, 2, 7; PVC (n 0.011): eq 1, 2, 9, 6, 7 (figures §3:
    plastic pipe uses the eq 9 label until its own rows are found).  HDPE position 3 is
    the mitered eq 2: the stored case Early Hyd Jump (HDPE, position 3, full barrel and
    inlet control) reproduces it with KE 0.7 and KS -0.7 within 0.001 ft at five flows.
  Each material holds exactly five straight inlets: project files code them by index.
  Check (validation, nothing tuned): an independent inlet-control evaluator on these rows
  reproduces the stored cases CIRCLE (concrete 0), SRP (steel 0), DryCreek and
  DepthsDidntAddUp (concrete 2) and WV (concrete 4) within 0.01 ft; the metal eq 3 row
  at concrete 0 would miss CIRCLE by 0.024 ft.
Tapered entrance types hold KE 0.2 (figures §1.2 "side- or slope-tapered inlet") and
KS 0.5 only; the face, throat and crest controls are built into the program.  The
circular-throat type has one inlet per tapered edge 1 to 5; the rectangular-face types
three.
No size tables: the program sizes circular barrels itself (figures §1.10).""")
    w.blank()
    w.k(0, "SHAPE", "1 Circular")
    w.k(0, "ICON", "0")
    mats = [("Concrete", "0.012", CONC_CIRC), ("Corrugated Steel", "0.024", METAL_CIRC),
            ("Corrugated Aluminum", "0.024", METAL_CIRC), ("HDPE (Smooth)", "0.012", HDPE_CIRC),
            ("PVC", "0.011", PLASTIC_CIRC)]
    for mname, n, order in mats:
        w.blank()
        w.k(0, "MATERIAL", mname)
        w.k(1, "MANNINGS", n)
        w.k(1, "ENTRANCE", STRAIGHT)
        for eq, name in order:
            _, ke, ks, a = F.CIRC[eq]
            check_row(a, "circular eq %d" % eq)
            w.c("eq %d, figures §1.3 (published) [H]" % eq, 2)
            w.k(2, "INLET", name)
            w.poly(3, ke, ks, [a])
        circular_tapered(w)
    w.blank()
    dimension(w, "Diameter", "ft", "m", "-2")
    w.blank()
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("""Coefficients by embedment x = e/(e + r), stored as fractions.
x = 0: the concrete straight rows re-expressed in X = Q/(A*sqrt(D)) (embedded circles use
  that X): a_k * (pi/4)^k, derived here, KE and KS unchanged.
x = 0.2, 0.4, 0.5: the embedded projecting-end rows of figures §1.8 [L] for every inlet,
  with the KE and KS of the concrete straight inlet at the same index (the figures give
  no other inlets; the mapping of those rows is indicative only).
The program looks these up by inlet index whatever the material or entrance type.""")
    w.k(1, "PERCENT", "0")
    for eq, name in CONC_CIRC:
        _, ke, ks, a = F.CIRC[eq]
        re = [g10(float(v) * PI4 ** j) for j, v in enumerate(a)]
        w.k(2, "INLET", name)
        w.poly(3, ke, ks, [re])
    for frac in ("0.2", "0.4", "0.5"):
        w.k(1, "PERCENT", frac)
        for eq, name in CONC_CIRC:
            _, ke, ks, _a = F.CIRC[eq]
            w.k(2, "INLET", name)
            w.poly(3, ke, ks, [F.EMB_PROJ[frac]])
    w.save()


# ----------------------------------------------------------------- 2 box

BOX_NAMES = [
    "Square Edge; 90#d Headwall or 90#d and 15#d Wingwall Flares",
    "1.5:1 (33.7#d) Bevels; 90#d Headwall",
    "1:1 (45#d) Bevels; 90#d Headwall",
    "Square Edge; 30#d to 75#d Wingwall Flares",
    "1:1 Top Bevel; 45#d Wingwall Flares",
    "Square Edge; 0#d Wingwall Flares (Extended Sides)",
    "3/4 in Chamfers; 90#d Headwall",
    "1.5:1 Top Bevel; 18#d to 33.7#d Wingwall Flares",
    "3/4 in Chamfers; 45#d Skewed Headwall",
    "3/4 in Chamfers; 30#d Skewed Headwall",
    "3/4 in Chamfers; 15#d Skewed Headwall",
    "45#d Bevels; 10#d to 45#d Skewed Headwall",
    "3/4 in Chamfers; 45#d Non-Offset Flares",
    "3/4 in Chamfers; 18.4#d Non-Offset Flares",
    "3/4 in Chamfers; 18.4#d Non-Offset Flares, 30#d Skewed Barrel",
    "Top Bevel; 45#d Offset Flares",
    "Top Bevel; 33.7#d Offset Flares",
    "Top Bevel; 18.4#d Offset Flares",
]
# (source, key): "pub" rows of figures §4.1, "fit" index into figures §1.4 box fits.
BOX_ROWS = [("pub", "sq90"), ("fit", 7), ("pub", "bev45hw"), ("pub", "sq3075"),
            ("fit", 3), ("pub", "sq0"), ("fit", 5), ("fit", 4)] + [("fit", i) for i in range(8, 18)]
BOX_NOTES = [
    "published row of figures §4.1 [H]; reproduces the reference box cases (VB12X6 at 11 flows, BOX and Box Jump within 0.01 ft)",
    "fit of figures §1.4 [M], chart 10 '90 deg headwall, 33.7 deg bevels' (a published row exists but is unchecked); position proposed",
    "published row of figures §4.1 [H]; reproduces EX-62N inlet-control depths at 10 flows; Ke 0.2 from the EX-M1F full-barrel balance (1118.749 against 1118.74; Ke 0.7 gives 1118.96)",
    "published row of figures §4.1 [H]; reproduces EX-S1T and 6656365E",
    "fit of figures §1.4 [M], chart 9 '45 deg wingwall flare, top bevel d=0.043D'; position proposed",
    "published row of figures §4.1 [H]; reproduces EX-M2C; EX-4FFF (outlet control) suggests Ke about 0.7",
    "fit of figures §1.4 [M], chart 10 '90 deg headwall, 3/4 in chamfers'; position proposed",
    "fit of figures §1.4 [M], chart 9 '18-33.7 deg wingwall flare, top bevel d=0.083D' (Ke 0.2; EXISTING MULTI-OPENING reaches 365 ft with Ke 0.2 by full-flow balance); position proposed",
]


def box_row(i):
    src, key = BOX_ROWS[i]
    if src == "pub":
        ke, ks, a = F.BOX_PUB[key]
        return ke, ks, a
    name, ke, a = F.BOX_FIT[key]
    return ke, "0.5", a


def box_tapered(w, level):
    for et in ("Side Tapered", "Slope Tapered"):
        w.k(level, "ENTRANCE", et)
        for name in TAPER_BOX:
            w.k(level + 1, "INLET", name)
            w.poly2(level + 2)


def shape2():
    w = Writer("02_concrete_box.txt")
    w.c("""Shape 2, concrete box.  X = Q/(B*D^1.5), KS 0.5 (figures §0), KE of figures §1.1/§1.2.
Straight inlets: the 18 conditions of charts 8-13.  Published rows of figures §4.1 [H]
where they exist (positions 0, 2, 3, 5), else the fits of figures §1.4 [M], used as
printed (fitted, not published).  Positions 8-17 are charts 11, 12 and 13 in figures order.
Position 7 holds the chart 9 18-33.7 deg flare / 1.5:1 top bevel row: the chart 10
33.7 deg headwall bevel row already sits at position 1, and this keeps every chart 8-13
row in the list once.
Tapered types hold KE 0.2, KS 0.5 only (controls built in), one inlet per face edge 1-4
(edges 3 and 4 take the more favorable face constants in the program).
Box materials have no size tables: the program sizes boxes by rise (figures §1.10).""")
    w.blank()
    w.k(0, "SHAPE", "2 Concrete Box")
    w.k(0, "ICON", "1")
    w.blank()
    w.k(0, "MATERIAL", "Concrete")
    w.k(1, "MANNINGS", "0.012")
    w.k(1, "ENTRANCE", STRAIGHT)
    for i, name in enumerate(BOX_NAMES):
        ke, ks, a = box_row(i)
        check_row(a, name)
        if i < len(BOX_NOTES):
            w.c("%d: %s" % (i, BOX_NOTES[i]), 2)
        else:
            w.c("%d: fit of figures §1.4 [M], '%s'" % (i, F.BOX_FIT[BOX_ROWS[i][1]][0]), 2)
        w.k(2, "INLET", name)
        w.poly(3, ke, ks, [a])
    box_tapered(w, 1)
    w.blank()
    dimension(w, "Span", "ft", "m", "-2")
    dimension(w, "Rise", "ft", "m", "-2")
    w.blank()
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("""Coefficients by embedment x = e/(e + r): the straight rows at every x, same X.
Embedment acts through the cut geometry (the reduced rise) [L]; figures §3 lists no
embedded box coefficients.  The program finds these rows by inlet index whatever the
entrance type, so an embedded tapered box takes KE and KS of the straight inlet at its index.""")
    for frac in ("0", "0.2", "0.4", "0.5"):
        w.k(1, "PERCENT", frac)
        for i, name in enumerate(BOX_NAMES):
            ke, ks, a = box_row(i)
            w.k(2, "INLET", name)
            w.poly(3, ke, ks, [a])
    w.save()


# ------------------------------------------------------------ 3 elliptical

METAL_FAMILY = ["Thin Wall Projecting", "Mitered to Conform to Slope",
                "Square Edge with Headwall", "Beveled Edge (45#d)", "Beveled Edge (33.7#d)"]
METAL_CONSTS = [("0.9", "0.5", F.C_THIN_PA), ("0.7", "-0.7", F.C_MITER_PA),
                ("0.5", "0.5", F.C_HW_PA), ("0.2", "0.5", F.C_BEV45),
                ("0.2", "0.5", F.C_BEV337_SP)]
CONC_FAMILY = ["Square Edge with Headwall", "Groove End Projecting", "Groove End with Headwall",
               "Beveled Edge (1:1)", "Beveled Edge (1.5:1)"]
CONC_CONSTS = [("0.5", "0.5", F.C_CONC_SQ), ("0.2", "0.5", F.C_CONC_GP),
               ("0.2", "0.5", F.C_CONC_GH), ("0.2", "0.5", F.C_BEV45),
               ("0.2", "0.5", F.C_BEV337)]


def arc_param_lines(w, level):
    w.k(level, "UNITS", "English")
    w.k(level, "PARAM", "Span | in | mm")
    w.k(level, "PARAM", "Rise | in | mm")
    w.k(level, "PARAM", "Area | ft^2 | m^2")
    w.k(level, "PARAM", "Br | in | mm")
    w.k(level, "PARAM", "Tr | in | mm")
    w.k(level, "PARAM", "Cr | in | mm")
    w.k(level, "PARAM", "B | in | mm")


def arc_size(w, level, span, rise, area, br, tr, cr, b, note, section):
    w.k(level, "SIZE", " ".join(str(v) for v in (span, rise, area, br, tr, cr, b)))
    w.k(level + 1, "NOTE", note)
    pt_lines(w, level + 1, arc_outline(section, 1.0 / 12.0))


def shape3():
    w = Writer("03_elliptical.txt")
    w.c("""Shape 3, elliptical.  Sizes in inches ("Span", "Rise", "Br", "Tr", "Cr", "B"), "Area" in ft^2;
X = Q/(B*D^1.5).  Outlines: 19 points (ft) of the four-arc section, figures §1.11.
Rows "fitted here" come from tools/shapedb_derive (figures §2 method); the same code
reproduces the figures' own printed §1.4 fits within 0.0023 in HW/D (check_method.py).""")
    w.blank()
    w.k(0, "SHAPE", "3 Elliptical")
    w.k(0, "ICON", "2")

    # Material 1: structural-plate ellipse, one size.
    span, rise = 232.0, 153.0
    cr = 0.4281 * rise
    br = ellipse_radii(span, rise, cr)
    sec = FourArc(span, rise, br, cr, br, rise / 2.0)
    area = Profile(rise, sec.half_width).area(rise) / 144.0
    w.blank()
    w.c("""Material 1, structural plate (n 0.034, figures §1.9 6 x 2 in plate).
Size 0 = 232 x 153 in: the stored ellipse cases write this size (calibration, not
validation; Elliptical Jump's outlet depth 12.75 ft = 153 in).  No structural-plate ellipse
list was reachable (figures §3).  Radii [L]: the concrete HE family of figures §1.10
(Cr = 0.4281 x rise, B = rise/2, Br = Tr from tangency); "Area" is that section's area
(computed here, not published).
Inlets: the metal family, fitted here by the method of figures §2 on this four-arc
section [L], constants of figures §1.1 Table 9: thin wall projecting 0.0340/1.5 and
0.0496/0.57 (Table 9 pipe-arch Y chosen over the text's 0.53), mitered 0.0300/1.0 and
0.0463/0.75, headwall 0.0083/2.0 and 0.0379/0.69 (Table 9 chosen over the text's
0.0496/0.57), 45 deg bevel 0.0018/2.5 and 0.0300/0.74, 33.7 deg bevel 0.0030/2.0 and
0.0269/0.77 (chart 35, structural plate).  Ke of figures §1.2 (CM pipe).""")
    w.k(0, "MATERIAL", "Steel Structural Plate")
    w.k(1, "MANNINGS", "0.034")
    w.k(1, "ENTRANCE", STRAIGHT)
    for name, (ke, ks, consts) in zip(METAL_FAMILY, METAL_CONSTS):
        a, err, ratio = fit_on(sec, consts)
        w.c("fitted here on 232 x 153 in, A/(B*D) = %.4f, max error %.3f in HW/D" % (ratio, err), 2)
        w.k(2, "INLET", name)
        w.poly(3, ke, ks, [a])
    w.k(1, "CATEGORY", "Horizontal")
    w.k(2, "TABLE", "Structural Plate")
    arc_param_lines(w, 3)
    arc_size(w, 3, 232, 153, "%.2f" % area, "%.2f" % br, "%.2f" % br, "%.2f" % cr, "%.1f" % (rise / 2),
             "232 x 153 in", sec)

    # Material 2: concrete elliptical pipe.
    w.blank()
    w.c("""Material 2, concrete elliptical pipe (n 0.012).  Sizes figures §1.10 [H] (span, rise, area
published), radii [M] as listed there.  Category 0 horizontal (HE, size 16 = 121 x 77 in),
category 1 vertical (VE).
Inlets: fits of figures §1.4 [M] (charts 29/30), used as printed, one column per category
(HE, VE), in the concrete circular order: square edge in headwall, groove end projecting,
groove end in headwall.  No bevel rows exist for ellipses: those positions are left out.""")
    w.k(0, "MATERIAL", "Concrete")
    w.k(1, "MANNINGS", "0.012")
    w.k(1, "ENTRANCE", STRAIGHT)
    for name, key, ke in (("Square Edge with Headwall", "square", "0.5"),
                          ("Groove End Projecting", "groove_proj", "0.2"),
                          ("Groove End with Headwall", "groove_hw", "0.2")):
        check_row(F.ELL_FIT["HE"][key], key)
        check_row(F.ELL_FIT["VE"][key], key)
        w.k(2, "INLET", name)
        w.poly(3, ke, "0.5", [F.ELL_FIT["HE"][key], F.ELL_FIT["VE"][key]])
    w.k(1, "CATEGORY", "Horizontal")
    w.k(2, "TABLE", "Horizontal Elliptical")
    arc_param_lines(w, 3)
    for r in F.rows(F.HE):
        rise_, span_, area_, brt, cr_, b = r
        sec = FourArc(float(span_), float(rise_), float(brt), float(cr_), float(brt), float(b))
        arc_size(w, 3, span_, rise_, area_, brt, brt, cr_, b, "%s x %s in" % (span_, rise_), sec)
    w.k(1, "CATEGORY", "Vertical")
    w.k(2, "TABLE", "Vertical Elliptical")
    arc_param_lines(w, 3)
    for r in F.rows(F.VE):
        span_, rise_, area_, brt, cr_, b = r
        sec = FourArc(float(span_), float(rise_), float(brt), float(cr_), float(brt), float(b))
        arc_size(w, 3, span_, rise_, area_, brt, brt, cr_, b, "%s x %s in" % (span_, rise_), sec)
    w.blank()
    dimension(w, "Span", "ft", "m", "-1")
    dimension(w, "Rise", "ft", "m", "-1")
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("No coefficients: embedded ellipses take the tables of shape 5.")
    w.save()


# ------------------------------------------------------------- 4 pipe arch

def pa_table(w, text, note_fmt="%s x %s in"):
    arc_param_lines(w, 3)
    for r in F.rows(text):
        span_, rise_, area_, rb, rc, rt, b = r
        sec = FourArc(float(span_), float(rise_), float(rb), float(rc), float(rt), float(b))
        arc_size(w, 3, span_, rise_, area_, rb, rt, rc, b, note_fmt % (span_, rise_), sec)


def shape4():
    w = Writer("04_pipe_arch.txt")
    w.c("""Shape 4, pipe arch.  Sizes in inches ("Span", "Rise", "Br", "Tr", "Cr", "B"), "Area" in ft^2;
X = Q/(B*D^1.5).  Sizes figures §1.10 [H for span, rise, area; L for the radii, a fitted
four-arc family]; outlines from those radii, figures §1.11.
Inlets in the metal family order (thin wall projecting, mitered, square edge in headwall,
45 deg bevel, 33.7 deg bevel), as shape 5 material 1, so an index keeps its meaning when
embedded.  Polynomials hold one column per category.
Rows "fitted here" come from tools/shapedb_derive (figures §2 method); the same code
reproduces the figures' own printed §1.4 fits within 0.0023 in HW/D (check_method.py).""")
    w.blank()
    w.k(0, "SHAPE", "4 Pipe Arch")
    w.k(0, "ICON", "2")

    # CSP: column 0 the printed CSP fits on 64 x 43 (Rb 51.2, Rc 12.4 in), gaps fitted
    # on that section; column 1 all fitted on a 3 x 1 in section.
    csp = pipe_arch_section(64.0, 43.0, 51.2, 12.4)
    r31 = [r for r in F.rows(F.CSP_31) if r[0] == "81"][0]
    sec31 = FourArc(81.0, 59.0, float(r31[3]), float(r31[4]), float(r31[5]), float(r31[6]))
    csp_cols = []
    notes = []
    for idx, (ke, ks, consts) in enumerate(METAL_CONSTS):
        key = {0: "projecting", 1: "mitered", 2: "headwall"}.get(idx)
        if key:
            c0 = F.PA_FIT["CSP"][key]
            n0 = "figures §1.4 CSP fit [M], as printed"
        else:
            c0, e0, _ = fit_on(csp, consts)
            n0 = "fitted here on 64 x 43 in (Rb 51.2, Rc 12.4 in), max error %.3f" % e0
        c1, e1, rat = fit_on(sec31, consts)
        n1 = "fitted here on 81 x 59 in (3 x 1 in list), A/(B*D) = %.4f, max error %.3f" % (rat, e1)
        check_row(c0, "csp")
        csp_cols.append((ke, ks, [c0, c1]))
        notes.append("%s: column 0 %s; column 1 %s" % (METAL_FAMILY[idx], n0, n1))

    for mname in ("Corrugated Steel", "Corrugated Aluminum"):
        w.blank()
        w.c("""%s (n 0.024, figures §1.9).  Categories "2-2/3 x 1/2 in" (12 sizes, size 0 = 17 x 13
in, size 8 = 64 x 43 in) and "3 x 1 in" (15 sizes), figures §1.10.
Constants of the gap fits (figures §2 method, [L]): figures §1.1 chart 34 (projecting
0.0340/1.5 and 0.0496/0.57, mitered 0.0300/1.0 and 0.0463/0.75, headwall 0.0083/2.0 and
0.0379/0.69), 45 deg bevel 0.0018/2.5 and 0.0300/0.74, 33.7 deg bevel chart 35
0.0030/2.0 and 0.0269/0.77.  Ke of figures §1.2 (CM pipe-arch).""" % mname)
        for n in notes:
            w.c("  " + n)
        w.k(0, "MATERIAL", mname)
        w.k(1, "MANNINGS", "0.024")
        w.k(1, "ENTRANCE", STRAIGHT)
        for name, (ke, ks, cols) in zip(METAL_FAMILY, csp_cols):
            w.k(2, "INLET", name)
            w.poly(3, ke, ks, cols)
        w.k(1, "CATEGORY", "2-2/3 x 1/2 in")
        w.k(2, "TABLE", "2-2/3 x 1/2 in")
        pa_table(w, F.CSP_223)
        w.k(1, "CATEGORY", "3 x 1 in")
        w.k(2, "TABLE", "3 x 1 in")
        pa_table(w, F.CSP_31)

    # Structural plate: column 0 the 18 in corner fits, column 1 the 31 in ones.
    s18 = [r for r in F.rows(F.SP_18) if r[0] == "154"][0]
    sec18 = FourArc(154.0, 100.0, float(s18[3]), float(s18[4]), float(s18[5]), float(s18[6]))
    s31 = [r for r in F.rows(F.SP_31) if r[0] == "190"][0]
    sec31b = FourArc(190.0, 128.0, float(s31[3]), float(s31[4]), float(s31[5]), float(s31[6]))
    w.blank()
    w.c("""Steel Structural Plate (n 0.034).  Categories "18 in corner" (34 sizes) and "31 in corner"
(24 sizes), figures §1.10.  Column 0 the 18 in corner rows (section 154 x 100 in),
column 1 the 31 in corner rows (190 x 128 in): projecting, headwall ("no bevels") and
33.7 deg bevels are the figures §1.4 SP fits [M] as printed; mitered (chart 34 constants)
and 45 deg bevel are fitted here on the same sections [L].""")
    sp_cols = []
    for idx, (ke, ks, consts) in enumerate(METAL_CONSTS):
        key = {0: "projecting", 2: "headwall", 4: "bevel337"}.get(idx)
        if key:
            cols = [F.PA_FIT["SP18"][key], F.PA_FIT["SP31"][key]]
            for col in cols:
                check_row(col, "sp")
        else:
            a0, e0, _ = fit_on(sec18, consts)
            a1, e1, _ = fit_on(sec31b, consts)
            w.c("  %s: fitted here, max error %.3f / %.3f" % (METAL_FAMILY[idx], e0, e1))
            cols = [a0, a1]
        sp_cols.append((ke, ks, cols))
    w.k(0, "MATERIAL", "Steel Structural Plate")
    w.k(1, "MANNINGS", "0.034")
    w.k(1, "ENTRANCE", STRAIGHT)
    for name, (ke, ks, cols) in zip(METAL_FAMILY, sp_cols):
        w.k(2, "INLET", name)
        w.poly(3, ke, ks, cols)
    w.k(1, "CATEGORY", "18 in corner")
    w.k(2, "TABLE", "18 in corner radius")
    pa_table(w, F.SP_18)
    w.k(1, "CATEGORY", "31 in corner")
    w.k(2, "TABLE", "31 in corner radius")
    pa_table(w, F.SP_31)

    # Concrete arch pipe.
    ap = [r for r in F.rows(F.ARCH_PIPE) if r[1] == "65"][0]
    secap = FourArc(65.0, 40.0, float(ap[3]), float(ap[4]), float(ap[5]), float(ap[6]))
    w.blank()
    w.c("""Concrete arch pipe (n 0.012), 17 sizes of figures §1.10 [H for span, rise, area; L radii].
Inlets [L]: the concrete circular order, fitted here (figures §2) on the 65 x 40 in section
with the circular concrete constants of figures §1.1 (chart 1: square edge 0.0098/2.0 and
0.0398/0.67, groove end projecting 0.0045/2.0 and 0.0317/0.69, groove end in headwall
0.0018/2.0 and 0.0292/0.74; chart 3 bevels 45 deg 0.0018/2.5 and 0.0300/0.74, 33.7 deg
0.0018/2.5 and 0.0243/0.83).  No published arch-pipe constants were reachable.""")
    w.k(0, "MATERIAL", "Concrete")
    w.k(1, "MANNINGS", "0.012")
    w.k(1, "ENTRANCE", STRAIGHT)
    for name, (ke, ks, consts) in zip(CONC_FAMILY, CONC_CONSTS):
        a, err, ratio = fit_on(secap, consts)
        w.c("fitted here, A/(B*D) = %.4f, max error %.3f" % (ratio, err), 2)
        w.k(2, "INLET", name)
        w.poly(3, ke, ks, [a])
    w.k(1, "CATEGORY", "Arch Pipe")
    w.k(2, "TABLE", "Concrete Arch Pipe")
    arc_param_lines(w, 3)
    for r in F.rows(F.ARCH_PIPE):
        rise_, span_, area_, rb, rc, rt, b = r
        sec = FourArc(float(span_), float(rise_), float(rb), float(rc), float(rt), float(b))
        arc_size(w, 3, span_, rise_, area_, rb, rt, rc, b, "%s x %s in" % (span_, rise_), sec)
    w.blank()
    dimension(w, "Span", "ft", "m", "-1")
    dimension(w, "Rise", "ft", "m", "-1")
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("No coefficients: embedded pipe arches take the tables of shape 5.")
    w.save()


# ---------------------------------------------------------- 5 user defined

# Box names of positions 5-17 with the table they take: bevel for Ke 0.2, else square edge.
def user_positions(head):
    out = list(head)
    for i in range(5, 18):
        ke, _ks, _a = box_row(i)
        out.append((BOX_NAMES[i], ke, "bevel" if ke == "0.2" else "square"))
    return out


def shape5():
    w = Writer("05_user_defined.txt")
    w.c("""Shape 5, user-defined outline; also the table embedded barrels take their inlets from.
Table form, figures §1.5 curved-shape set [M] (the manual's curve for circles, ellipses,
pipe-arches): KE, KS, HW/D at X = Q/(A*sqrt(D)) = 0.5 ... 9, zero slope.
Material 1 (corrugated metal, n 0.024) mirrors the metal family: thin wall projecting,
mitered, square edge in headwall, 45 deg bevel, 33.7 deg bevel (the manual builds these
curves with the 45 deg bevel constants only, so both bevels take the bevel curve [L]).
Material 2 (concrete, n 0.012) mirrors the concrete circular order: square edge in
headwall on the square-edge curve; groove ends and bevels on the bevel curve, Ke 0.2 [L].
Positions 5-17 of both carry the box names (embedded boxes take names from material 2),
with the bevel curve where the box Ke is 0.2 and the square-edge curve otherwise, and the
box Ke (figures §1.1/§1.2).  Each material holds 18 positions; one empty category.""")
    w.blank()
    w.k(0, "SHAPE", "5 User Defined")
    w.k(0, "ICON", "3")
    w.k(0, "DEFINE_GEOMETRY", "1")
    metal = user_positions([
        ("Thin Wall Projecting", "0.9", "thin"), ("Mitered to Conform to Slope", "0.7", "mitered"),
        ("Square Edge with Headwall", "0.5", "square"), ("Beveled Edge (45#d)", "0.2", "bevel"),
        ("Beveled Edge (33.7#d)", "0.2", "bevel")])
    conc = user_positions([
        ("Square Edge with Headwall", "0.5", "square"), ("Groove End Projecting", "0.2", "bevel"),
        ("Groove End with Headwall", "0.2", "bevel"), ("Beveled Edge (1:1)", "0.2", "bevel"),
        ("Beveled Edge (1.5:1)", "0.2", "bevel")])
    for mname, n, plist in (("Corrugated Metal", "0.024", metal), ("Concrete", "0.012", conc)):
        w.blank()
        w.k(0, "MATERIAL", mname)
        w.k(1, "MANNINGS", n)
        w.k(1, "ENTRANCE", STRAIGHT)
        for name, ke, curve in plist:
            _ke, ks, hwd = F.HWD_CURVED[curve]
            w.k(2, "INLET", name)
            w.interp(3, ke, ks, hwd)
        w.k(1, "CATEGORY", "")
    w.blank()
    dimension(w, "Span", "ft", "m", "-3")
    dimension(w, "Rise", "ft", "m", "-3")
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.save()


# ------------------------------------------------------------- 6-9 arches

FLAT_FAMILY = [("Thin Wall Projecting", "0.9", "thin"), ("Mitered to Conform to Slope", "0.7", "mitered"),
               ("Square Edge with Headwall", "0.5", "square"), ("Beveled Edge (45#d)", "0.2", "bevel"),
               ("Beveled Edge (33.7#d)", "0.2", "bevel")]


def high_profile_outline(span, rise):
    # Vertical legs under a half circle; points denser near the walls.
    r = span / 2.0
    leg = rise - r
    pts = []
    for i in range(19):
        x = span * (1.0 - math.cos(math.pi * i / 18.0)) / 2.0
        top = leg + math.sqrt(max(r * r - (x - r) ** 2, 0.0))
        pts.append((x, top, 0.0))
    return pts


def high_profile_area(span, rise):
    r = span / 2.0
    return span * (rise - r) + math.pi * r * r / 2.0


def metal_box_outline(span, rise, rc):
    # Vertical walls, haunch arcs of radius rc, flat crown.
    pts = []
    for i in range(19):
        x = span * (1.0 - math.cos(math.pi * i / 18.0)) / 2.0
        d = min(x, span - x)
        top = rise if d >= rc else rise - rc + math.sqrt(max(rc * rc - (rc - d) ** 2, 0.0))
        pts.append((x, top, 0.0))
    return pts


def metal_box_area(span, rise, rc):
    return span * rise - (4.0 - math.pi) * rc * rc / 2.0


def arch_shape(code, fname, name, icon, bottom, intro, sizes, outline, area):
    w = Writer(fname)
    w.c(intro)
    w.c("""Inlets: flat-bottom arch tables of figures §1.5 [M] (manual: "true arch" shapes), metal
family order; both bevels take the 45 deg bevel curve (the only bevel the manual builds).
Parameters "Span", "Rise" in ft, "Area" in ft^2 (the outline's area, computed here).""")
    w.blank()
    w.k(0, "SHAPE", "%d %s" % (code, name))
    w.k(0, "ICON", icon)
    w.blank()
    w.k(0, "MATERIAL", "Corrugated Metal")
    w.k(1, "MANNINGS", "0.034")
    if bottom:
        w.k(1, "MANNINGS_BOTTOM", "0.035")
    w.k(1, "ENTRANCE", STRAIGHT)
    for iname, ke, curve in FLAT_FAMILY:
        _ke, ks, hwd = F.HWD_FLAT[curve]
        w.k(2, "INLET", iname)
        w.interp(3, ke, ks, hwd)
    w.k(1, "CATEGORY", "")
    w.k(2, "TABLE", "")
    w.k(3, "UNITS", "English")
    w.k(3, "PARAM", "Span | ft | m")
    w.k(3, "PARAM", "Rise | ft | m")
    w.k(3, "PARAM", "Area | ft^2 | m^2")
    for span, rise, note in sizes:
        w.k(3, "SIZE", "%s %s %.2f" % (g7(span), g7(rise), area(span, rise)))
        w.k(4, "NOTE", note)
        pt_lines(w, 4, outline(span, rise))
    w.blank()
    dimension(w, "Span", "ft", "m", "-1")
    dimension(w, "Rise", "ft", "m", "-1")
    w.save()


def shapes6to9():
    arch_shape(6, "06_arch.txt", "Arch", "2", True,
               """Shape 6, corrugated-metal (structural-plate) arch on a flat invert, n 0.034, bottom n
0.035 (natural streambed, figures §1.9).  Size 0 = 6.0 x 1.79 ft, the smallest listed
structural-plate arch (figures §1.10 [L]); the other sizes are approximate [L], built the
same way.  Outline: single-radius arch, r = (B^2/4 + D^2)/(2D), x_i = B*i/18 (figures §1.10).""",
               [(6.0, 1.79, "6 ft 0 in x 1 ft 9-1/2 in"),
                (8.0, 3.0, "8 x 3 ft, approximate"), (10.0, 4.0, "10 x 4 ft, approximate"),
                (12.0, 5.0, "12 x 5 ft, approximate"), (16.0, 6.0, "16 x 6 ft, approximate"),
                (20.0, 8.0, "20 x 8 ft, approximate")],
               segment_arch_outline, segment_arch_area)
    arch_shape(7, "07_low_profile_arch.txt", "Low-Profile Arch", "2", True,
               """Shape 7, low-profile long-span arch, n 0.034, bottom n 0.035.  No manufacturer table was
reachable (figures §1.10, §3): approximate sizes [L], single-radius arch outline of rise
about 0.3 x span, as figures §1.10 builds arches.  Notes say "approximate".""",
               [(20.0, 6.0, "20 x 6 ft, approximate"), (25.0, 7.5, "25 x 7.5 ft, approximate"),
                (30.0, 9.0, "30 x 9 ft, approximate"), (35.0, 10.5, "35 x 10.5 ft, approximate")],
               segment_arch_outline, segment_arch_area)
    arch_shape(8, "08_high_profile_arch.txt", "High-Profile Arch", "2", True,
               """Shape 8, high-profile long-span arch, n 0.034, bottom n 0.035.  No manufacturer table was
reachable (figures §1.10, §3): approximate sizes [L]; outline a half circle of the span on
vertical legs, rise above span/2.  Notes say "approximate".""",
               [(15.0, 10.0, "15 x 10 ft, approximate"), (20.0, 13.0, "20 x 13 ft, approximate"),
                (25.0, 16.0, "25 x 16 ft, approximate"), (30.0, 19.0, "30 x 19 ft, approximate")],
               high_profile_outline, high_profile_area)
    arch_shape(9, "09_metal_box.txt", "Metal Box", "1", False,
               """Shape 9, corrugated-metal box, n 0.034, no bottom n.  No manufacturer table was
reachable (figures §1.10, §3): approximate sizes [L]; outline vertical walls, haunch
radius a quarter of the rise, flat crown.  Notes say "approximate".""",
               [(10.0, 3.0, "10 x 3 ft, approximate"), (12.0, 4.0, "12 x 4 ft, approximate"),
                (16.0, 5.0, "16 x 5 ft, approximate"), (20.0, 6.0, "20 x 6 ft, approximate")],
               lambda s, r: metal_box_outline(s, r, r / 4.0),
               lambda s, r: metal_box_area(s, r, r / 4.0))


# ------------------------------------------------- 10 open-bottom arch

def shape10():
    w = Writer("10_concrete_open_bottom_arch.txt")
    w.c("""Shape 10, concrete open-bottom arch, n 0.012, bottom n 0.035 (figures §1.6, §1.9).
Inlets: PLACEHOLDER fits of figures §1.6 [L] (fitted to the flat-bottom arch curves, no
public coefficients exist), X = Q/(A*sqrt(D)), KS 0.5:
  "90#d Headwall"   square-edge row, Ke 0.5;
  "45#d Wingwalls"  square-edge row (the more conservative of the two the figures allow), Ke 0.4;
  "0#d Wingwalls"   thin-wall row, Ke 0.7.
Size 0 = 12 x 4 ft, the size the stored ARCHBOX cases write; outline [L] a
single-radius arch on the bed (figures §1.10 method); "Area" that outline's area.""")
    w.blank()
    w.k(0, "SHAPE", "10 Concrete Open-Bottom Arch")
    w.k(0, "ICON", "2")
    w.blank()
    w.k(0, "MATERIAL", "Concrete")
    w.k(1, "MANNINGS", "0.012")
    w.k(1, "MANNINGS_BOTTOM", "0.035")
    w.k(1, "ENTRANCE", STRAIGHT)
    for iname, key, ke in (("90#d Headwall", "square", "0.5"), ("45#d Wingwalls", "square", "0.4"),
                           ("0#d Wingwalls", "thin", "0.7")):
        check_row(F.OBA[key], key)
        w.k(2, "INLET", iname)
        w.poly(3, ke, "0.5", [F.OBA[key]])
    w.k(1, "CATEGORY", "")
    w.k(2, "TABLE", "")
    w.k(3, "UNITS", "English")
    w.k(3, "PARAM", "Span | ft | m")
    w.k(3, "PARAM", "Rise | ft | m")
    w.k(3, "PARAM", "Area | ft^2 | m^2")
    w.k(3, "SIZE", "12 4 %.2f" % segment_arch_area(12.0, 4.0))
    w.k(4, "NOTE", "12 x 4 ft")
    pt_lines(w, 4, segment_arch_outline(12.0, 4.0))
    w.blank()
    dimension(w, "Span", "ft", "m", "-1")
    dimension(w, "Rise", "ft", "m", "-1")
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("No coefficients: embedded open-bottom arches take the tables of shape 5.")
    w.save()


# ------------------------------------------------ 11 South Dakota box

SD_ORDER = [0, 2, 1, 6, 8, 3, 4, 5, 7, 9, 10, 11]
# Display names by figures row (the source's descriptions, title-cased).
SD_NAMES = {
    0: "30#d Flared Wingwalls, 45#d Top Bevel; Single Barrel",
    1: "30#d Flared Wingwalls, 45#d Top Bevel; Multiple Barrels",
    2: "30#d Flared Wingwalls, 45#d Top Bevel; Span to Rise 2:1 to 4:1",
    3: "15#d Skewed Headwall; Multiple Barrels",
    4: "30#d to 45#d Skewed Headwall; Multiple Barrels",
    5: "0#d Flare (Extended Sides), Square-Edged Crown",
    6: "0#d Flare, 45#d Bevel at Crown; 0 or 6 in Fillets",
    7: "0#d Flare, 45#d Bevel at Crown; Multiple Barrels",
    8: "0#d Flare, 45#d Bevel at Crown; Span to Rise 2:1 to 4:1",
    9: "0#d Flare, Crown Rounded 8 in; 0 or 6 in Fillets",
    10: "0#d Flare, Crown Rounded 8 in; 12 in Fillets",
    11: "0#d Flare, Crown Rounded 8 in, 12 in Fillets; Multiple Barrels",
}


def sd_rows():
    out = []
    for i in SD_ORDER:
        desc, ke, k2, m2, c, y, a = F.SD[i]
        if rises_to([float(v) for v in a], 3.5, 0.0):
            out.append((SD_NAMES[i], ke, a, "'%s': as printed (transcription) [M]" % desc))
        else:
            # Form 1 (critical head plus K x^M) where the table gives it: it keeps HW/D positive
            # at small X, where form 2 drives a fitted a0 below zero.
            form, k, m = (1,) + F.SD_FORM1[i] if i in F.SD_FORM1 else (2, k2, m2)
            f, err = box_refit(form, k, m, c, y)
            out.append((SD_NAMES[i], ke, f, "'%s': REFITTED here (the printed polynomial does not rise "
                        "to HW/D 3.5): form %d K %g M %g, c %g Y %g of the same table, figures §2 method, "
                        "max error %.3f" % (desc, form, k, m, c, y, err)))
    return out


def shape11():
    w = Writer("11_south_dakota_concrete_box.txt")
    w.c("""Shape 11, South Dakota concrete box, n 0.012.  Rows of figures §1.7 [M] (BOX-2006
Tables 11/12 through a transcription; a stand-in for the shape's own 2001 report), as
P = [Ke, 0.5, a..f], X = Q/(B*D^1.5).  One entrance type, no ratio sets: the program
re-derives the coefficients at x = 0 on every run, so the embedment groups equal these.
Order: 0 30 deg flare single barrel, 1 its 2:1-4:1 row, 2 its multiple-barrel row,
3 0 deg flare 45 deg bevel, 4 its 2:1-4:1 row, then the rest in figures order without
the third 2:1-4:1 row (crown rounded, no fillets).  Rows whose printed polynomial turns
down before HW/D 3.5 (the report fitted laboratory data that stop near HW/D 1.5-2) are
refitted and marked so below.""")
    w.blank()
    w.k(0, "SHAPE", "11 South Dakota Concrete Box")
    w.k(0, "ICON", "1")
    w.blank()
    w.k(0, "MATERIAL", "Concrete")
    w.k(1, "MANNINGS", "0.012")
    w.k(1, "ENTRANCE", STRAIGHT)
    rows = sd_rows()
    names = []
    for name, ke, a, note in rows:
        names.append(name)
        w.c(note, 2)
        w.k(2, "INLET", name)
        w.poly(3, ke, "0.5", [a])
    w.blank()
    dimension(w, "Span", "ft", "m", "-2")
    dimension(w, "Rise", "ft", "m", "-2")
    w.blank()
    dimension(w, "Embedment Depth", "in", "mm", "-2")
    w.c("The straight rows at every x (embedment acts through the cut geometry) [L].")
    for frac in ("0", "0.2", "0.4", "0.5"):
        w.k(1, "PERCENT", frac)
        for name, (desc, ke, a, note) in zip(names, rows):
            w.k(2, "INLET", name)
            w.poly(3, ke, "0.5", [a])
    w.save()


def main():
    os.makedirs(OUT, exist_ok=True)
    shape1()
    shape2()
    shape3()
    shape4()
    shape5()
    shapes6to9()
    shape10()
    shape11()
    if CHECK_ONLY and MISMATCHES:
        print("tables differ from their script's output (rerun make_tables.py): " + ", ".join(MISMATCHES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
