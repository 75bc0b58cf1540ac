#!/usr/bin/env python3
"""Engine-free inlet-control checks of listed crossing deviations.

Evaluates the inlet-control headwater of a culvert from the shape-table row our database holds
(data/shapedb/*.txt) with an evaluator of its own, and compares it with the "ours" value of the
matching entries of verification/known_deviations.tsv.

  table form:  X = Qb/(sqrt(D)*A), HW/D linear in the 11-point table (0 at X = 0), minus KS*S;
  low flows:   Qb < Qlow (HW = D/2 on the table form): HW = (Kl+1)*hv*l + h*yc, Kl matched at Qlow,
               with the taper h, l below 0.15*Qlow for non-circular shapes;
  high flows:  Qb > Qhigh (HW = 3D): HW = (Qb/C)^2 + D/2, C = Qhigh/sqrt(2.5 D).
Sections: a user outline or a size's 19 outline points integrated directly (chords between points),
the four-arc ellipse from the size's radii, a plain rectangle, a circle.  Entries whose "ours" lies above the
inlet-control value (outlet control governs there and is not evaluated) are printed and left alone.
Reads only the table files and the deviation list; never runs the program.

Usage: inlet_control_check.py [--write]   (--write puts the check into each entry's reason)
"""
import math
import sys

from checklib import *  # noqa: F401,F403


CHORD = (" (low-flow section from the 19 outline points joined by chords, full area 197.73 against the"
         " table's 198.74 ft^2, so the check's critical depth is itself approximate)")

CHORD_PA = (" (low-flow section from the 19 outline points joined by chords, so the check's critical depth"
            " is itself approximate)")

# The stored cases checked here, with the inputs their builders set (shape 5 user outline).
CASES = [
    dict(list="RunAnalysisIntermediateTests", entry="1", case="COORDME", table="05_user_defined.txt",
         material=1, entrance=1, inlet=0, rise=7.5, slope=3.0 / 100.0, invert=100.0, barrels=1,
         flows=[10.0 * k for k in range(11)],
         x=[0.05, 0.19, 0.42, 0.73, 1.13, 1.59, 3.47, 5.54, 7.76, 10.04, 12.33, 14.54, 16.6, 18.49, 18.95, 19.35,
            19.67, 19.9, 20.04],
         top=[1.62, 2.26, 2.87, 3.43, 3.95, 4.41, 5.73, 6.7, 7.3, 7.5, 7.3, 6.7, 5.73, 4.41, 3.95, 3.43, 2.87, 2.25,
              1.62],
         bottom=[1.62, 0.98, 0.38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.38, 0.98, 1.62]),
    dict(list="RunCulvertAnalysisIntermediateTests", entry="33", case="User-Def Jump", table="05_user_defined.txt",
         material=1, entrance=1, inlet=0, rise=4.0, slope=8.0 / 100.0, invert=100.0, barrels=1,
         flows=[0, 9, 18, 27, 36, 45, 54, 60, 72, 81, 90],
         x=[0, 2.0, 4.0], top=[2.0, 4.0, 2.0], bottom=[0, 0, 0]),
    # Roadway overtopping takes part of the flow from index 3 on: the barrel flow there is our listed
    # culvert flow.  Inlet control stays far below our headwater here (outlet control governs), so
    # this only bounds ours from below and writes nothing.
    dict(list="RunAnalysisIntermediateTests", entry="2", case="UserDefinedUser", table="05_user_defined.txt",
         material=2, entrance=1, inlet=2, rise=5.1, slope=(93.9 - 93.89) / 20.0, invert=93.9, barrels=1,
         flows=[550, 786.3, 1022.6, 1227, 1495.2, 1731.5, 1967.8, 2204.1, 2440.4, 2676.7, 2913],
         split_from_ours=True, bound_only=True,
         x=[185, 191, 197, 204, 210, 216], top=[4.9, 5.0, 5.0, 5.0, 5.1, 5.1], bottom=[1.1, 0, 0.3, 0.5, 1.1, 1.9]),
    # Shape 11 (polynomial rows, X = Qb/(B*D^1.5)); low flows on a plain B x D rectangle.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="8", case="South Dakota Box Culvert",
         table="11_south_dakota_concrete_box.txt", material=1, entrance=1, inlet=0, span=5.0, rise=5.0,
         slope=3.0 / 100.0, invert=100.0, barrels=1, flows=[0, 20, 30, 60, 80, 100, 120, 140, 160, 180, 200]),
    # Shape 3 size 0 (232 x 153 in) of material 1: polynomial rows, low flows on the size's outline.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="6", case="ELLIPSE", table="03_elliptical.txt",
         material=1, entrance=1, inlet=0, span=232 / 12.0, rise=153 / 12.0, slope=3.0 / 100.0, invert=100.0,
         barrels=1, flows=[10.0 * k for k in range(11)], arc_size=0),
    dict(list="RunCulvertAnalysisIntermediateTests", entry="31", case="Elliptical Jump", table="03_elliptical.txt",
         material=1, entrance=1, inlet=0, span=232 / 12.0, rise=153 / 12.0, slope=70.0 / 1000.0, invert=100.0,
         barrels=1, flows=[90.0 * k for k in range(11)], arc_size=0),
    # Shape 4 size 8 (64 x 43 in) of material 1: polynomial rows, low flows on the size's outline.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="32", case="PipeArch Jump", table="04_pipe_arch.txt",
         material=1, entrance=1, inlet=0, span=64 / 12.0, rise=43 / 12.0, slope=8.0 / 100.0, invert=100.0,
         barrels=1, flows=[0, 12, 24, 36, 48, 60, 72, 80, 96, 108, 120], outline_size=8, caveat=CHORD_PA),
    # Shape 6 size 0 (6 x 1.79 ft) of material 1: table rows, A the outline's full area.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="3", case="ARCHOPEN", table="06_arch.txt",
         material=1, entrance=1, inlet=0, span=6.0, rise=1.79, slope=3.0 / 100.0, invert=100.0,
         barrels=1, flows=[10.0 * k for k in range(11)], outline_size=0, caveat=CHORD_PA),
    # Shape 10 size 0 (12 x 4 ft): polynomial rows with X = Qb/(sqrt(D)*A), A the outline's full area.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="1", case="ARCHBOX", table="10_concrete_open_bottom_arch.txt",
         material=1, entrance=1, inlet=0, span=12.0, rise=4.0, slope=3.0 / 100.0, invert=100.0,
         barrels=1, flows=[10.0 * k for k in range(11)], outline_size=0, x_by_area=True, caveat=CHORD_PA),
    dict(list="RunCulvertAnalysisIntermediateTests", entry="2", case="ARCHBOXSteepSlope",
         table="10_concrete_open_bottom_arch.txt", material=1, entrance=1, inlet=0, span=12.0, rise=4.0,
         slope=8.0 / 100.0, invert=105.0, barrels=1, flows=[50.0 * k for k in range(11)], outline_size=0,
         x_by_area=True, caveat=CHORD_PA),
    # Shape 4 size 0 (17 x 13 in) of material 1, flow index 1 before the roadway overtops.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="7", case="PIPEARCH", table="04_pipe_arch.txt",
         material=1, entrance=1, inlet=0, span=17 / 12.0, rise=13 / 12.0, slope=3.0 / 100.0, invert=100.0,
         barrels=1, flows=[10.0 * k for k in range(11)], outline_size=0, caveat=CHORD_PA),
    # The same box embedded 5 in: the shape's embedment rows equal its plain rows (re-derived at
    # ratio 0), the rise drops to 5 - 5/12 ft and the headwater counts from the bed.
    dict(list="RunCulvertAnalysisIntermediateTests", entry="40", case="South Dakota Box Culvert",
         table="11_south_dakota_concrete_box.txt", material=1, entrance=1, inlet=0, span=5.0, rise=5.0 - 5 / 12.0,
         slope=3.0 / 100.0, invert=100.0 + 5 / 12.0, barrels=1,
         flows=[0, 20, 30, 60, 80, 100, 120, 140, 160, 180, 200]),
]


# Tapered inlets whose throat, face and crest forms stand below the head the flow needs to enter the
# barrel: critical depth plus its velocity head, and the entrance loss KE times that velocity head.
TAPERED = [
    # I88: 4 ft circle, slope-tapered inlet (box throat polynomial on the barrel, face 6 ft wide,
    # mitered crest 6 ft), inlet invert 102, throat at the barrel's invert, KE 0.2 (the shape
    # table's, as the case's culvert takes it).
    dict(list="RunCulvertAnalysisIntermediateTests", entry="27", case="I88", rise=4.0, face=6.0, crest=6.0,
         invert=102.0, ke=0.2, flows={5: 50.0}),
]


def tapered_checks(lines, write, texts):
    checked, bad = 0, []
    for c in TAPERED:
        d, sec = c["rise"], CircleSection(c["rise"])
        for n, line in enumerate(lines):
            f = line.split("\t")
            if len(f) < 9 or line.startswith("#") or (f[0], f[1], f[2], f[3]) != (
                    c["list"], c["entry"], c["case"], "headwater elevation") or int(f[4]) not in c["flows"]:
                continue
            qb = c["flows"][int(f[4])]
            x = qb / (d ** 1.5 * d)
            throat = (0.1295033 + 0.3789944 * x - 0.0437778 * x ** 2 + 0.00426329 * x ** 3 - 1.06358e-4 * x ** 4) * d
            xf = qb / (c["face"] * d ** 1.5)
            face = 0.5 * d * xf ** 0.66667
            crest = 0.5 * (qb / c["crest"]) ** 0.66667
            yc = sec.critical_depth(qb)
            a = sec.area(yc)
            hv = qb * qb / (a * a * 64.4)
            ec = yc + (1.0 + c["ke"]) * hv
            hw = c["invert"] + max(throat, face, ec)
            ours = float(f[6])
            checked += 1
            ok = abs(hw - ours) <= TOL
            print("  %-14s flow %2s Qb %8.3f tapered inlet, entrance energy %.4f: HW %.4f ours %.4f diff %+.4f %s" % (
                c["case"], f[4], qb, ec, hw, ours, hw - ours, "agrees" if ok else "DISAGREES"))
            if not ok:
                bad.append((c["case"], int(f[4]), hw, ours))
                continue
            if write:
                texts[(f[0], f[1], f[2], f[3], int(f[4]))] = (
                    "hand check (tapered inlet: throat by the box throat polynomial, x = Qb/D^2.5 = %.4f, %.4f; "
                    "slope-tapered face, x = Qb/(Bf D^1.5) = %.4f, unsubmerged 0.5 D x^(2/3) = %.4f; crest 0.5 "
                    "(Qb/Lc)^(2/3) = %.4f over the crest; the governing form, the throat's, and the face below the head "
                    "the flow needs to enter the barrel, yc %.4f (Q^2 T = g A^3, g 32.2) with A %.4f, hv = "
                    "Q^2/(64.4 A^2) = %.4f, yc + (1 + KE) hv = %.4f with KE %g, the entrance loss every outlet-control "
                    "form charges at that section, which the headwater over the %.0f ft invert cannot stand below; "
                    "Qb %g): HW %.3f = ours within %.3f; the given value, the throat's form alone, stands %.2f ft "
                    "under the head the flow needs to enter the barrel" % (
                        x, throat, xf, face, crest, yc, a, hv, ec, c["ke"], c["invert"], qb, hw, abs(hw - ours),
                        hw - float(f[5])))
    return checked, bad


def main():
    write = "--write" in sys.argv[1:]
    with open(TSV, encoding="utf-8") as f:
        lines = f.read().split("\n")
    texts = {}
    checked = agree = 0
    disagree = []
    above = []
    for c in CASES:
        row = read_inlet_row(c["table"], c["material"], c["entrance"], c["inlet"])
        if "arc_size" in c:
            v = read_size_row(c["table"], c["material"], c["arc_size"])  # span rise area Br Tr Cr B
            sec = FourArcSection(c["span"], c["rise"], v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12, steps=400)
        elif "outline_size" in c:
            ox, ot, ob = read_outline(c["table"], c["material"], c["outline_size"])
            sec = UserSection(ox, ot, ob)
        elif "x" in c:
            sec = UserSection(c["x"], c["top"], c["bottom"])
        else:
            sec = RectSection(c["span"], c["rise"])
        ours_split = {}
        for line in lines:
            f = line.split("\t")
            if len(f) >= 9 and (f[0], f[1], f[2], f[3]) == (c["list"], c["entry"], c["case"], "culvert flow"):
                ours_split[int(f[4])] = float(f[6])
        ic = TableInletControl(row, sec, c["rise"], c["slope"], span=c.get("span"), x_by_area=c.get("x_by_area", False))
        print("%s: row KE %g KS %g coefficients %s; A %.4f D %g S %.4f; Qlow %.3f Kl %.4f Qhigh %.3f" % (
            c["case"], row[0], row[1], " ".join("%g" % v for v in row[2:]), ic.full_area, c["rise"], c["slope"],
            ic.q_low, ic.kl, ic.q_high))
        for n, line in enumerate(lines):
            f = line.split("\t")
            if len(f) < 9 or line.startswith("#") or (f[0], f[1], f[2]) != (c["list"], c["entry"], c["case"]):
                continue
            if f[3] != "headwater elevation":
                continue
            k = int(f[4])
            q = ours_split.get(k, c["flows"][k]) if c.get("split_from_ours") else c["flows"][k]
            qb = q / c["barrels"]
            hw, form = ic.depth(qb)
            hw += c["invert"]
            ours = float(f[6])
            diff = hw - ours
            if c.get("bound_only"):
                print("  %-14s flow %2d Qb %8.3f %-14s inlet control HW %.4f, ours %.4f: %s" % (
                    c["case"], k, qb, form, hw, ours, "a lower bound only" if diff < -TOL else "NOT BELOW OURS"))
                continue
            if diff < -TOL:
                # max(inlet, outlet) >= inlet control: ours above it means outlet control governs in
                # ours, which this check does not evaluate; the entry stays pending.
                above.append((c["case"], k, hw, ours))
                print("  %-14s flow %2d Qb %8.3f %-14s HW %.4f ours %.4f diff %+.4f ours above inlet control: "
                      "outlet control, not checked" % (c["case"], k, qb, form, hw, ours, diff))
                continue
            checked += 1
            if abs(diff) <= TOL:
                agree += 1
                text = ("hand check (inlet control, %s, our row %s material %d entrance %d inlet %d: KE %g KS %g, "
                        "A %.3f, Qb %g): HW %.3f = ours within %.3f; the given value rests on other coefficients or sizes"
                        "%s" % (form, c["table"], c["material"], c["entrance"], c["inlet"], row[0], row[1],
                                ic.full_area, qb, hw, abs(diff), c.get("caveat", "") if form == "low-flow form" else ""))
            else:
                disagree.append((c["case"], k, hw, ours))
                text = ("hand check disagrees: inlet control (%s, our row %s material %d entrance %d inlet %d) "
                        "gives HW %.3f at Qb %g, ours %.3f (diff %+.3f)%s; engine suspected"
                        % (form, c["table"], c["material"], c["entrance"], c["inlet"], hw, qb, ours, diff,
                           c.get("caveat", "")))
            print("  %-14s flow %2d Qb %8.3f %-14s HW %.4f ours %.4f diff %+.4f %s" % (
                c["case"], k, qb, form, hw, ours, diff, "agrees" if abs(diff) <= TOL else "DISAGREES"))
            if write and PENDING in f[8]:
                texts[(f[0], f[1], f[2], f[3], int(f[4]))] = text
    tchecked, tbad = tapered_checks(lines, write, texts)
    checked += tchecked
    agree += tchecked - len(tbad)
    disagree += tbad
    print("checked %d, agree %d, disagree %d; %d above inlet control left unchecked" % (
        checked, agree, len(disagree), len(above)))
    for case, k, hw, ours in disagree:
        print("  disagrees: %s flow %d: check %.4f, ours %.4f" % (case, k, hw, ours))
    if write:
        write_checks(texts)
    return 1 if disagree else 0


if __name__ == "__main__":
    sys.exit(main())
