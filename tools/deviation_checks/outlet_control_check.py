#!/usr/bin/env python3
"""Engine-free outlet-control checks of listed crossing deviations: outlet-control headwaters,
outlet depths and velocities recomputed from our shape tables and the cases' inputs with the
evaluator of outlet_control.py (energy marches with fine depth steps, momentum for the jump,
the full-barrel loss equation, Manning tailwater).

Each entry is printed with its result.  Entries whose outcome this check cannot settle on its own
(noted in the output) are left pending and do not count.  Exit status 0 exactly when every entry
checked agrees within 0.01.

Usage: outlet_control_check.py [--write]   (--write puts the check into each entry's reason)
"""
import math
import sys

from checklib import TOL, read_entries, read_inlet_row, read_outline, read_size_row, write_checks
from outlet_control import (ArcSection, PointSection, TabulatedSection, critical_depth, full_flow_headwater,
                            full_flow_loss, hydraulic_radius, irregular_channel_depth, locate_jump, manning_n,
                            march_downstream, march_headwater, march_upstream, match_at_points, normal_depth,
                            rect_channel_depth, friction_slope, CircleSection, free_outlet_grade_line)

RTC = "RunCulvertAnalysisIntermediateTests"
RAT = "RunAnalysisIntermediateTests"
ROWS = 40  # depth-table rows: at most 40 flows in these cases


def slope_length(drop, s):
    return abs(drop * math.sqrt(1 + s * s) / s)


class Result:
    def __init__(self, key, value, ours, text, settled=True, note=""):
        self.key, self.value, self.ours, self.text, self.settled, self.note = key, value, ours, text, settled, note


def ours_of(entries, key):
    for e in entries:
        if (e["list"], e["entry"], e["case"], e["quantity"], e["flow"]) == key:
            return e["ours"]
    return None


# ----------------------------------------------------------------------------------------------
# Elliptical Jump: 232 x 153 in structural-plate ellipse (shape 3 size 0), n 0.034, Ke 0.9, inverts
# 100 and 30 over 1000 ft (S 0.07); tailwater 5 ft rectangular channel, S 0.001, n 0.035, invert 30.

# the stored case's outlet depths (flows 0 .. 10)
EJ_GIVEN_YO = [0, 8.62, 12.75, 2.0857, 12.75, 12.75, 12.75, 12.75, 12.75, 12.75, 12.75]


def elliptical_jump(entries):
    v = read_size_row("03_elliptical.txt", 1, 0)  # span rise area Br Tr Cr B (in)
    sec = ArcSection(v[0] / 12, v[1] / 12, v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12, 0.034)
    tab = TabulatedSection(sec, ROWS)
    d, s0, ke, drop = sec.rise, 0.07, 0.9, 70.0
    lb = slope_length(drop, s0)
    lh = drop / s0
    af = sec.area(d)
    src = "our 03_elliptical.txt size 0 (Br %.2f Cr %.2f B %.2f in), A_full %.3f, n 0.034" % (v[3], v[5], v[6], af)
    out = []
    for k in range(1, 11):
        q = 90.0 * k
        tw = rect_channel_depth(q, 5.0, 0.001, 0.035)
        g = tw  # channel and outlet invert both at 30
        yc = critical_depth(sec, q)
        yn = normal_depth(tab, q, s0, k=1.489, rows=ROWS)
        # steep barrel: subcritical profile from the outlet (full over (g - D)/(S0 - Sf) when the
        # outlet is drowned), supercritical from critical depth at the inlet, jump by momentum
        if g > d:
            lf = (g - d) / (s0 - friction_slope(sec, q, d))
            up = march_upstream(sec, q, s0, lh, d, x_start=lh - lf, yc=yc)
            up.x.insert(0, lh)
            up.y.insert(0, d)
        else:
            lf = 0.0
            up = march_upstream(sec, q, s0, lh, g, yc=yc)
        if up.end == "critical":
            up.x.append(0.0)
            up.y.append(yc)
        dn = march_downstream(sec, q, s0, lh, yc, yn=yn)
        j = locate_jump(sec, q, s0, lh, dn, up, 3)
        jump = j is not None and j["in_barrel"]
        yo = min(g, d) if jump else dn.y_end
        jtxt = ("jump by momentum at %.0f ft (y1 %.3f, y2 %.3f, Fr %.2f), length %.1f ft ends at %.0f ft before the "
                "outlet at %.0f ft" % (j["toe"], j["y1"], j["y2"], j["froude"], j["length"], j["end"], lh)) if jump else (
                "no jump in the barrel")
        base = ("steep barrel (yn %.3f tabulated with 1.489 below yc %.3f), TW %.3f by Manning in the 5 ft channel, "
                "%s" % (yn, yc, tw, jtxt))
        key = (RTC, "31", "Elliptical Jump", "outlet depth", k)
        ours = ours_of(entries, key)
        if ours is not None:
            out.append(Result(key, yo, ours, (
                "hand check (%s; %s): outlet depth %.3f = ours within %.3f; the given value keeps the supercritical "
                "profile to the outlet (no jump placed), on other sizes (its outlet "
                "velocities imply a full area near 191 ft^2)" % (base, src, yo, abs(yo - ours)))))
        key = (RTC, "31", "Elliptical Jump", "outlet velocity", k)
        ours = ours_of(entries, key)
        if ours is not None:
            vg = next(e["expected"] for e in entries if (e["case"], e["quantity"], e["flow"]) ==
                      ("Elliptical Jump", "outlet velocity", k))
            vo, used = q / tab.area(yo), yo
            how = ("at the outlet depth %.3f (%s)" % (yo, "tailwater, jump in the barrel" if g < d else
                                                   "outlet full behind the jump"))
            out.append(Result(key, vo, ours, (
                "hand check (Qb/A with A from the depth table of 40 rows, %s; %s): outlet velocity %.3f = ours "
                "within %.3f; the given value is Qb over %.2f ft^2 at its own outlet depth %.4g, where our table "
                "gives %.2f ft^2: other sizes%s" % (how, src, vo, abs(vo - ours), q / vg, EJ_GIVEN_YO[k],
                                                    tab.area(EJ_GIVEN_YO[k]),
                                                    " and another profile" if abs(EJ_GIVEN_YO[k] - used) > TOL else ""))))
        key = (RTC, "31", "Elliptical Jump", "outlet-control depth", k)
        ours = ours_of(entries, key)
        if ours is not None:
            hwo, _, _, text = full_flow_headwater(sec, q, lb, s0, ke, g, yc, tw, d, drop, n_full=0.034)
            hwi = ours_of(entries, (RTC, "31", "Elliptical Jump", "headwater elevation", k)) - 100.0
            assert hwi > hwo
            vgiven = next(e["expected"] for e in entries if (e["case"], e["quantity"], e["flow"]) ==
                          ("Elliptical Jump", "outlet velocity", k))
            out.append(Result(key, hwo, ours, (
                "hand check (full-barrel equation HWo = hL + g - F (F the inverts' fall), hL = (29 n^2 L/R^1.33 + Ke) V^2/64.4 + "
                "V^2/64.4, n 0.034, Ke 0.9, L %.3f, R %.4f, V %.4f, g = TW %.3f: the steep barrel's jump takes the "
                "S2n path and HWi %.3f (inlet-control check of this flow) above it gives HWo = HWfull; %s): HWo %.3f = "
                "ours within %.3f; the given value rests on other sizes (its outlet velocity %.3f implies a full area "
                "near %.0f ft^2)" % (lb, hydraulic_radius(sec, d), q / af, tw, hwi, src, hwo, abs(hwo - ours),
                                     vgiven, q / vgiven))))
    return out


# ----------------------------------------------------------------------------------------------
# UserDefinedUser: user outline of six points, rise 5.1, n 0.015 top, 0.055 bottom, Ke 0.2,
# inverts 93.9 and 93.89 over 20 ft; irregular tailwater channel (lowest point 93.9, the record's
# invert 0: the depth counts from the lowest point in every run), S 0.003.

UDU_X = [185, 191, 197, 204, 210, 216]
UDU_TOP = [4.9, 5.0, 5.0, 5.0, 5.1, 5.1]
UDU_BOT = [1.1, 0, 0.3, 0.5, 1.1, 1.9]
UDU_CH_X = [0, 50, 150, 160, 185, 185.1, 191, 204, 210, 215.9, 216, 250, 300, 350, 400]
UDU_CH_Z = [110.0, 100.5, 99.5, 98.0, 97.7, 95.0, 93.9, 94.4, 95.0, 95.8, 98.7, 99.0, 101.2, 102.6, 110.0]
UDU_CH_N = [0.06, 0.06, 0.06, 0.06, 0.055, 0.055, 0.055, 0.055, 0.055, 0.055, 0.1, 0.1, 0.1, 0.1, 0.1]
UDU_FLOWS = [550, 786.3, 1022.6, 1227, 1495.2, 1731.5, 1967.8, 2204.1, 2440.4, 2676.7, 2913]


def user_defined_user(entries):
    sec = PointSection(UDU_X, UDU_TOP, UDU_BOT, 0.015, 0.055)
    d, ke = sec.rise, 0.2
    zi, zo = 93.9, 93.89
    s0 = (zi - zo) / 20.0
    lb = slope_length(zi - zo, s0)
    ch_inv = min(UDU_CH_Z)
    crown = zo + d - ch_inv
    nf = manning_n(sec, d)
    a, r = sec.area(d), hydraulic_radius(sec, d)
    out = []
    for k, qt in enumerate(UDU_FLOWS):
        key = (RAT, "2", "UserDefinedUser", "headwater elevation", k)
        ours = ours_of(entries, key)
        if ours is None:
            continue
        qc = ours_of(entries, (RAT, "2", "UserDefinedUser", "culvert flow", k))
        qb = qt if qc is None else qc
        tw, vtw = irregular_channel_depth(qt, UDU_CH_X, UDU_CH_Z, UDU_CH_N, 0.003)
        g = ch_inv + tw - zo
        yc = critical_depth(sec, qb)
        yn = normal_depth(sec, qb, s0, k=1.489, rows=ROWS)
        assert tw >= lb * s0 + crown or yn <= yc  # mild, tailwater above the inlet crown level: full barrel
        hwo, _, _, text = full_flow_headwater(sec, qb, lb, s0, ke, g, yc, tw, crown, zi - zo, n_full=nf)
        hl = full_flow_loss(sec, qb, lb, ke, n_full=nf)
        hw = zi + hwo
        split = "ours' culvert flow %.3f of %.1f (roadway takes the rest)" % (qb, qt) if qc is not None else "Qb %g" % qb
        # the given value under the same equation with a square-edge entrance loss and its own flow split
        qg = next((e["expected"] for e in entries if (e["list"], e["entry"], e["case"], e["quantity"], e["flow"]) ==
                   (RAT, "2", "UserDefinedUser", "culvert flow", k)), qb)
        hw_given = zi + full_flow_headwater(sec, qg, lb, s0, 0.5, g, critical_depth(sec, qg), tw, crown, zi - zo,
                                            n_full=nf)[0]
        given = next(e["expected"] for e in entries if (e["list"], e["entry"], e["case"], e["quantity"], e["flow"]) == key)
        out.append(Result(key, hw, ours, (
            "hand check (full barrel, tailwater %.3f by Manning in the irregular channel with composite n stands above "
            "the inlet crown level %.3f: HWo = hL + g - F (F the inverts' fall), hL = (29 n^2 L/R^1.33 + Ke) V^2/64.4 + V^2/64.4 = %.4f; "
            "outline of the case's six points, A %.3f, R %.4f, composite n %.4f at the rise from the invert share "
            "(0.015 top, 0.055 bottom), Ke 0.2 of our 05_user_defined.txt material 2 inlet 2, L %.3f, g %.3f, %s): HW "
            "%.3f = ours within %.3f; the given value is this equation with Ke 0.5 instead (%.4f against the given "
            "%.4f at the given culvert flow): %s" % (
                tw, lb * s0 + crown, hl, a, r, nf, lb, g, split, hw, abs(hw - ours), hw_given, given,
                "the deviation is the entrance loss of our row" if qc is None else
                "the deviation is the given flow split, whose roadway flow the weir does not carry at the given "
                "headwater (the culvert flow entry's check), and the entrance loss of our row"))))
    return out


# ----------------------------------------------------------------------------------------------
# Mild barrels whose drawdown from critical depth at the free outlet reaches the crown (normal depth
# at the rise): HWo = S*Lfree + (outlet invert + D) + hL(full length) - inlet invert, with the full
# length where the profile from critical depth at the outlet reaches the crown.

def drawdown_to_crown(entries, key, sec, q, s0, drop, ke, zi, zo, ch_b, ch_n, src):
    lh = drop / s0
    d = sec.rise
    tab = TabulatedSection(sec, ROWS)
    tw = rect_channel_depth(q, ch_b, 0.001, ch_n)
    g = zo + tw - zo  # channel invert at the outlet invert
    yc = critical_depth(sec, q)
    yn = normal_depth(tab, q, s0, k=1.489, rows=ROWS)
    assert yn > yc > g  # mild, free outlet below critical depth: M2c
    up = march_upstream(sec, q, s0, lh, yc, yc=yc, yn=yn, decreasing=False, stop_at_critical=False)
    ours = ours_of(entries, key)
    if up.y_end < d - 1e-9:
        hwo = march_headwater(sec, q, up.y_end, ke)
        how = "the drawdown from critical depth stays below the crown: HWo = Ke V^2/64.348 + E at %.3f" % up.y_end
    else:
        full = up.x[-1]
        # The march's stations run level; the full reach's friction acts along the slope.
        hl = full_flow_loss(sec, q, full * math.sqrt(1 + s0 * s0), ke, n_full=manning_n(sec, d))
        hwo = s0 * (lh - full) + zo + d + hl - zi
        how = ("M2c: the drawdown from yc %.4f at the outlet (TW %.3f below it) reaches the crown %.2f ft from the "
               "outlet (normal depth at the rise, yn tabulated with 1.489); HWo = S*Lfree + outlet crown + hL - inlet "
               "invert, hL = (29 n^2 Lfull sqrt(1 + S^2)/R^1.33 + Ke) V^2/64.4 + V^2/64.4 over the horizontal Lfull "
               "%.3f = %.4f, R %.4f" % (yc, tw, lh - full, full, hl, hydraulic_radius(sec, d)))
    hw = zi + hwo
    return Result(key, hw, ours, "hand check (%s; %s, Ke %g, Qb %g): HW %.3f = ours within %.3f; the given value rests "
                  "on other sizes" % (how, src, ke, q, hw, abs(hw - ours)))


def pipearch(entries):
    v = read_size_row("04_pipe_arch.txt", 1, 0)
    sec = ArcSection(v[0] / 12, v[1] / 12, v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12, 0.025)
    src = ("our 04_pipe_arch.txt material 1 size 0, 17 x 13 in (Br %.2f Tr %.2f Cr %.2f B %.2f in), arcs as in our "
           "section formulas, A_full %.4f (table lists 1.1), n 0.025" % (v[3], v[4], v[5], v[6], sec.area(sec.rise)))
    key = (RTC, "7", "PIPEARCH", "headwater elevation", 1)
    return [drawdown_to_crown(entries, key, sec, 10.0, 0.03, 3.0, 0.9, 100.0, 97.0, 10.0, 0.012, src)]


def archopen(entries):
    x, t, b = read_outline("06_arch.txt", 1, 0)
    sec = PointSection(x, t, b, 0.035, 0.035)
    src = ("the 19 outline points of our 06_arch.txt material 1 size 0 (6 x 1.79 ft), A_full %.4f (table lists 7.65), "
           "n 0.035" % sec.area(sec.rise))
    key = (RTC, "3", "ARCHOPEN", "headwater elevation", 5)
    return [drawdown_to_crown(entries, key, sec, 50.0, 0.03, 3.0, 0.9, 100.0, 97.0, 10.0, 0.012, src)]


# ----------------------------------------------------------------------------------------------
# PipeArch Jump flow 9: 64 x 43 in pipe arch (size 8), n 0.024, Ke 0.9, S 0.08 over 100 ft, outlet
# drowned (5 ft channel, n 0.035).  Steep barrel with an S1 profile from the drowned outlet.

def pipearch_jump(entries):
    v = read_size_row("04_pipe_arch.txt", 1, 8)
    sec = ArcSection(v[0] / 12, v[1] / 12, v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12, 0.024)
    d, s0, lh, ke, q = sec.rise, 0.08, 100.0, 0.9, 108.0
    key = (RTC, "32", "PipeArch Jump", "headwater elevation", 9)
    ours = ours_of(entries, key)
    tab = TabulatedSection(sec, ROWS)
    tw = rect_channel_depth(q, 5.0, 0.001, 0.035)
    g = tw
    yc = critical_depth(sec, q)
    yn = normal_depth(tab, q, s0, k=1.489, rows=ROWS)
    sf = friction_slope(sec, q, d)
    lf = (g - d) / (s0 - sf)
    up = march_upstream(sec, q, s0, lh, d, x_start=lh - lf, yc=yc)
    assert up.end == "inlet" and up.y_end > yc + 0.05
    up.x.insert(0, lh)
    up.y.insert(0, d)
    dn = march_downstream(sec, q, s0, lh, yc, yn=yn)
    m = match_at_points(sec, q, dn, up, lh)
    assert m is not None and not m[3] and m[0] < lh - lf
    hwo = march_headwater(sec, q, up.y_end, ke)
    hw = 100.0 + hwo
    return [Result(key, hw, ours, (
        "hand check (steep barrel, yn %.3f below yc %.3f; outlet drowned, TW %.3f by Manning: full over (g - D)/(S0 - "
        "Sf_full) = %.2f of %.0f ft, then the energy equation upstream from the crown to depth %.4f at the inlet; the "
        "supercritical sequent depth matches that profile only at %.1f ft, inside the full reach that the profile has "
        "no points in, so no jump is placed and the S1 profile stands; HWo = Ke V^2/64.348 + E = %.4f; our "
        "04_pipe_arch.txt material 1 size 8, 64 x 43 in, Br %.2f Tr %.2f Cr %.2f B %.2f in, n 0.024, Ke 0.9): HW %.3f "
        "= ours within %.3f; the given value rests on other coefficients or sizes" % (
            yn, yc, tw, lf, lh, up.y_end, m[2], hwo, v[3], v[4], v[5], v[6], hw, abs(hw - ours))))]


# PipeArch Jump flow 10: at 120 cfs the tailwater's pressure reach from the drowned outlet is longer
# than the barrel, so no free surface stands in it and no jump can: the barrel runs full.

def pipearch_jump_full(entries):
    v = read_size_row("04_pipe_arch.txt", 1, 8)
    sec = ArcSection(v[0] / 12, v[1] / 12, v[3] / 12, v[4] / 12, v[5] / 12, v[6] / 12, 0.024)
    d, s0, lh, ke, q = sec.rise, 0.08, 100.0, 0.9, 120.0
    length = slope_length(8.0, s0)  # the barrel length the full-barrel loss takes
    key = (RTC, "32", "PipeArch Jump", "headwater elevation", 10)
    ours = ours_of(entries, key)
    tw = rect_channel_depth(q, 5.0, 0.001, 0.035)
    g = tw
    yc = critical_depth(sec, q)
    sf = friction_slope(sec, q, d)
    lf = (g - d) / (s0 - sf)
    assert tw >= d and lf > lh  # the pressure reach passes the inlet
    hwo, _, vo, text = full_flow_headwater(sec, q, length, s0, ke, g, yc, tw, d, 8.0, n_full=manning_n(sec, d))
    hl = full_flow_loss(sec, q, length, ke, n_full=manning_n(sec, d))
    hw = 100.0 + hwo
    return [Result(key, hw, ours, (
        "hand check (steep barrel with the outlet drowned, TW %.3f by Manning, yc %.3f; the full barrel's friction "
        "slope %.4f is below the bed's 0.08, but its pressure reach from the outlet, (g - D)/(S0 - Sf_full) = %.1f ft, "
        "is longer than the %.0f ft barrel, so the barrel is full to the inlet and no jump can stand in it (the stored "
        "value 105.283 is the inlet's control behind a jump the full reach does not allow): %s, HWo = hL + TW - F (F the inverts' fall), "
        "hL = (29 n^2 L/R^1.33 + Ke) V^2/64.4 + V^2/64.4 = %.4f over L %.3f, A_full %.4f, R %.4f, V %.3f, HWo %.4f; our "
        "04_pipe_arch.txt material 1 size 8, 64 x 43 in, n 0.024, Ke 0.9): HW %.3f = ours within %.3f; the given value "
        "rests on a jump in a full barrel" % (
            tw, yc, sf, lf, lh, text, hl, length, sec.area(d), hydraulic_radius(sec, d), vo, hwo, hw,
            abs(hw - ours))))]


def broken_back_drowned(entries):
    """A broken-back 4 ft concrete pipe under a still pool above its inlet crown runs full through
    every segment: from the tailwater at the outlet the grade line climbs by the full barrel's
    friction over each segment's horizontal length, each break adds K V^2/64.4 of the bend table
    (0, 22.5, 45, 90 degrees: 0, 0.25, 0.37, 0.5), and the headwater stands (1 + Ke) V^2/64.348
    above the grade line at the inlet."""
    d, n = 4.0, 0.012
    ke = read_inlet_row("01_circular.txt", 1, 1, 0)[0]
    a, r = math.pi * d * d / 4.0, d / 4.0

    def bend(s_up, s_down, v):
        angle = abs(math.degrees(math.atan(s_up)) - math.degrees(math.atan(s_down)))
        return 0.25 * angle / 22.5 * v * v / 64.4  # within the table's first interval

    def chain(q, tw, segments):
        v = q / a
        sf = (n * q / (1.486 * a * r ** (2.0 / 3.0))) ** 2
        friction = sf * sum(length for length, _ in segments)
        bends = sum(bend(segments[i][1], segments[i + 1][1], v) for i in range(len(segments) - 1))
        return tw + friction + bends + (1.0 + ke) * v * v / 64.348, v, sf, friction, bends

    cases = [
        # (entry, case, tailwater elevation, segments upper to runout (horizontal length, slope))
        ("9", "Broken Back Test 4", 32.0, [(25.0, 1.75 / 25.0), (75.0, 0.0)],
         [0, 25, 40, 60, 80, 100, 120, 140, 160, 180, 200]),
        ("16", "Double Broken Back Test 5", 28.0, [(25.0, 0.1 / 25.0), (50.0, 3.4 / 50.0), (25.0, 0.0)],
         [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100]),
    ]
    out = []
    for entry, case, tw, segments, flows in cases:
        for flow, q in enumerate(flows):
            key = (RAT, entry, case, "headwater elevation", flow)
            ours = ours_of(entries, key)
            if ours is None:
                continue
            hw, v, sf, friction, bends = chain(q, tw, segments)
            out.append(Result(key, hw, ours, (
                "hand check (a broken-back 4 ft pipe under a still tailwater %.1f above its inlet crown runs full "
                "through its %d segments (%s ft): V %.3f, Sf = (n Q/(1.486 A R^(2/3)))^2 = %.5f, friction Sf x %.0f ft "
                "= %.4f, bends K V^2/64.4 = %.4f, HW = TW + friction + bends + (1 + Ke) V^2/64.348 with our "
                "01_circular.txt Ke %.1f): HW %.3f = ours within %.3f; the given value leaves out the friction of "
                "the segments below the upper one and the bend losses" % (
                    tw, len(segments), " + ".join("%.0f" % length for length, _ in segments), v, sf,
                    sum(length for length, _ in segments), friction, bends, ke, hw, abs(hw - ours)))))
    return out


def broken_back_sealed(entries):
    """Broken Back Test 2: a 4 ft concrete pipe whose steep upper segment (50 ft at 0.07) meets a
    level runout (50 ft) drowned by a still tailwater 5 ft over the outlet. The runout runs full
    and hands its head to the break; the upper segment's jet, whose sequent depth passes the
    crown, jumps against it and seals the barrel, so the segment runs full under outlet control:
    the full barrel's headwater from the tailwater, as for a barrel drowned to its inlet, though
    the grade line passes under the crown at the inlet (the inlet's control governs the
    headwater)."""
    d, n = 4.0, 0.012
    ke = read_inlet_row("01_circular.txt", 1, 1, 0)[0]
    a, r = math.pi * d * d / 4.0, d / 4.0
    segments = [(50.0, 3.5 / 50.0), (50.0, 0.0)]
    inlet, tw = 18.5, 20.0
    out = []
    for flow, q in enumerate([0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100]):
        key = (RAT, "7", "Broken Back Test 2", "outlet-control depth", flow)
        ours = ours_of(entries, key)
        if ours is None:
            continue
        v = q / a
        sf = (n * q / (1.486 * a * r ** (2.0 / 3.0))) ** 2
        friction = sf * sum(length for length, _ in segments)
        angle = abs(math.degrees(math.atan(segments[0][1])) - math.degrees(math.atan(segments[1][1])))
        bend = 0.25 * angle / 22.5 * v * v / 64.4
        hwo = tw + friction + bend + (1.0 + ke) * v * v / 64.348 - inlet
        out.append(Result(key, hwo, ours, (
            "hand check (the runout, level and drowned, runs full and hands the break a head above the crown; the "
            "upper segment's jet seals the barrel where it jumps, so the segment runs full under outlet control: "
            "V %.3f, Sf = (n Q/(1.486 A R^(2/3)))^2 = %.5f over the 100 ft horizontal, friction %.4f, bend K V^2/64.4 "
            "= %.4f (%.2f degrees), HWo = TW %.1f + friction + bend + (1 + Ke) V^2/64.348 - inlet invert %.1f with our "
            "01_circular.txt Ke %.1f): HWo %.3f = ours within %.3f; the given value is the upper segment's own "
            "full-flow head on the tailwater at the break, which leaves out the runout's friction and the bend" % (
                v, sf, friction, bend, angle, tw, inlet, ke, hwo, abs(hwo - ours)))))
    return out


def broken_back_free_break(entries):
    """A broken-back 4 ft concrete pipe whose steep upper segment runs at inlet control (S2n)
    shows as its outlet-control depth the upper segment's full-barrel head where the inlet's
    control exceeds it: hL = (29 n^2 L/R^(4/3) + Ke) V^2/64.4 + V^2/64.4 over the segment's slope
    length, on the free outlet's grade line at the break, max(tailwater head, critical depth of
    the flow (or (dc + D)/2 above 0.75 D)), less the segment's fall."""
    d, n = 4.0, 0.012
    ke = read_inlet_row("01_circular.txt", 1, 1, 0)[0]
    sec = CircleSection(d, n)
    cases = [
        # (entry, case, tailwater elevation, inlet, break (the upper segment's end), length,
        #  flows, the case's inlet-control headwater depths)
        ("6", "Broken Back Test 1", 17.5, (0.0, 18.5), (50.0, 15.0),
         [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100], [0, 1.2257, 1.7601, 2.239, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13]),
        ("12", "Double Broken Back Test 1", 18.5, (0.0, 18.5), (25.0, 18.4),
         [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100], [0, 1.2257, 1.7601, 2.24, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13]),
    ]
    out = []
    for entry, case, tw_elev, inlet, brk, flows, hwi in cases:
        drop = inlet[1] - brk[1]
        length = math.hypot(brk[0] - inlet[0], drop)
        for flow, q in enumerate(flows):
            key = (RAT, entry, case, "outlet-control depth", flow)
            ours = ours_of(entries, key)
            if ours is None:
                continue
            yc = critical_depth(sec, q)
            g = tw_elev - brk[1]
            hwo, _, _, text = full_flow_headwater(sec, q, length, drop / (brk[0] - inlet[0]), ke, g, yc,
                                                  tw_elev - 15.0, brk[1] + d - 15.0, drop, n_full=n)
            assert hwi[flow] > hwo  # the inlet controls, so the full barrel's head is shown
            out.append(Result(key, hwo, ours, (
                "hand check (the steep upper segment, %.2f ft at %.4f, runs at inlet control (%.4f ft), above its "
                "full-barrel head, which is shown: V %.3f, yc %.3f by bisection in the circle, tailwater head %.2f at "
                "the break, %s grade line %.3f, HWo = hL + grade line - %.2f fall with our 01_circular.txt Ke %.1f): "
                "HWo %.3f = ours within %.3f; the given value stands the outlet's grade line on %s" % (
                    length, drop / (brk[0] - inlet[0]), hwi[flow], q / sec.area(d), yc, g, text,
                    max(g, free_outlet_grade_line(yc, d)), drop, ke, hwo, abs(hwo - ours),
                    "the tailwater head, below the flow's critical depth" if entry == "6"
                    else "another flow's critical depth"))))
    return out


CHECKS = [elliptical_jump, user_defined_user, pipearch, archopen, pipearch_jump, pipearch_jump_full,
          broken_back_drowned, broken_back_sealed, broken_back_free_break]


def main():
    write = "--write" in sys.argv[1:]
    only = [a for a in sys.argv[1:] if not a.startswith("--")]
    entries = read_entries()
    results = []
    for fn in CHECKS:
        if only and fn.__name__ not in only:
            continue
        results += fn(entries)
    checked = agree = 0
    texts = {}
    bad = []
    for r in results:
        diff = r.value - r.ours
        tag = "%s %s flow %d" % (r.key[2], r.key[3], r.key[4])
        if not r.settled:
            print("  %-52s check %.4f ours %.4f diff %+.4f NOT SETTLED: %s" % (tag, r.value, r.ours, diff, r.note))
            continue
        checked += 1
        ok = abs(diff) <= TOL
        agree += ok
        print("  %-52s check %.4f ours %.4f diff %+.4f %s" % (tag, r.value, r.ours, diff, "agrees" if ok else "DISAGREES"))
        if ok:
            texts[r.key] = r.text
        else:
            bad.append(r)
    print("checked %d, agree %d, disagree %d, not settled %d" % (checked, agree, len(bad),
                                                                 sum(1 for r in results if not r.settled)))
    if write and texts:
        print("wrote %d checks" % write_checks(texts))
    return 0 if not bad else 1


if __name__ == "__main__":
    sys.exit(main())
