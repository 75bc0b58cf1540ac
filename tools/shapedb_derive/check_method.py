#!/usr/bin/env python3
"""Shows that the fitter of fit.py, on the geometry of geometry.py, reproduces the fits printed in
the figures (§1.4) before it is trusted with the gaps.  Prints the largest difference in HW/D
over 0.4 <= HW/D <= 4 and exits non-zero above 0.005.

Last run: box rows 0.0001-0.0005, CSP pipe-arch rows 0.0006-0.0023.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures as F  # noqa: E402
from fit import curve_points, peval, polyfit  # noqa: E402
from geometry import FourArc, Profile, pipe_arch_layout  # noqa: E402


def worst(pts, printed):
    fitted = polyfit(pts)
    a = [float(v) for v in printed]
    return max(abs(peval(fitted, x) - peval(a, x)) for x, y in pts if 0.4 <= y <= 4.0)


def main():
    results = []
    box = Profile(1.0, lambda y: 0.5)
    box_consts = {0: (1, 0.026, 1.0, 0.0347, 0.81), 3: (2, 0.510, 0.667, 0.0309, 0.80),
                  7: (2, 0.486, 0.667, 0.0252, 0.865)}
    for i, c in box_consts.items():
        name, _ke, printed = F.BOX_FIT[i]
        results.append((name, worst(curve_points(box, *c, 1.0), printed)))
    b, rt = pipe_arch_layout(64.0, 43.0, 51.2, 12.4)
    fa = FourArc(64.0, 43.0, 51.2, 12.4, rt, b)
    unit = Profile(1.0, lambda y: fa.half_width(y * 43.0) / 43.0)
    scale = unit.area(1.0) / (64.0 / 43.0)
    for key, c in (("headwall", F.C_HW_PA), ("projecting", F.C_THIN_PA), ("mitered", F.C_MITER_PA)):
        results.append(("CSP pipe-arch " + key, worst(curve_points(unit, *c, scale), F.PA_FIT["CSP"][key])))
    bad = False
    for name, w in results:
        print("%-50s %.4f" % (name, w))
        bad = bad or w > 0.005
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
