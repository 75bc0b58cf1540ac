"""Inlet-control curves from the manual's equations, and their least-squares
polynomials (pure Python, own normal equations).

The curve is built at zero slope on a section of unit rise:
  x = Q/(A_full*sqrt(D)) from 0.1 in steps of 0.05;
  x <= 3.5: form 1 HW/D = Hc + K*x^M, form 2 HW/D = K*x^M;
  x >= 4.0: HW/D = c*x^2 + Y;
  nothing between, so the polynomial draws the transition;
  stop once HW/D passes 4.5.
"""
import math

G = 32.2


def critical_head(profile, q):
    """Hc/D = dc + A/(2T) on a unit-rise profile for flow q (cfs, ft)."""
    lo, hi = 1e-9, profile.D * (1.0 - 1e-9)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        a, t = profile.area(mid), profile.top_width(mid)
        if t <= 0 or G * a ** 3 / t > q * q:
            hi = mid
        else:
            lo = mid
    dc = 0.5 * (lo + hi)
    return dc + profile.area(dc) / (2.0 * profile.top_width(dc))


def curve_points(profile, form, k, m, c, y, xscale, hc_table=None):
    """(X, HW/D) pairs, X = x * xscale (the program's abscissa)."""
    afull = profile.area(profile.D)
    pts = []
    i = 0
    while True:
        x = 0.1 + 0.05 * i
        i += 1
        if 3.5 + 1e-9 < x < 4.0 - 1e-9:
            continue
        if x <= 3.5 + 1e-9:
            if form == 1:
                hc = hc_table(x) if hc_table else critical_head(profile, x * afull)
                hw = hc + k * x ** m
            else:
                hw = k * x ** m
        else:
            hw = c * x * x + y
        pts.append((x * xscale, hw))
        if hw > 4.5:
            break
        if i > 2000:
            raise RuntimeError("curve never reaches HW/D 4.5")
    return pts


def polyfit(pts, degree=5):
    n = degree + 1
    ata = [[0.0] * n for _ in range(n)]
    atb = [0.0] * n
    for x, yv in pts:
        pw = [x ** j for j in range(n)]
        for r in range(n):
            atb[r] += pw[r] * yv
            for col in range(n):
                ata[r][col] += pw[r] * pw[col]
    # Gaussian elimination with partial pivoting.
    for col in range(n):
        piv = max(range(col, n), key=lambda r: abs(ata[r][col]))
        ata[col], ata[piv] = ata[piv], ata[col]
        atb[col], atb[piv] = atb[piv], atb[col]
        for r in range(col + 1, n):
            f = ata[r][col] / ata[col][col]
            for k in range(col, n):
                ata[r][k] -= f * ata[col][k]
            atb[r] -= f * atb[col]
    coef = [0.0] * n
    for r in range(n - 1, -1, -1):
        s = atb[r] - sum(ata[r][k] * coef[k] for k in range(r + 1, n))
        coef[r] = s / ata[r][r]
    return coef


def peval(a, x):
    return sum(ak * x ** k for k, ak in enumerate(a))


def max_error(a, pts, lo=0.4, hi=4.0):
    return max((abs(peval(a, x) - yv) for x, yv in pts if lo <= yv <= hi), default=0.0)


def x_at(a, target, xmax=50.0):
    """Smallest X > 0 with HW/D = target, scanning in steps of 0.001."""
    x = 0.0
    while x < xmax:
        if peval(a, x) >= target:
            return x
        x += 0.001
    return None


def rises_to(a, target=3.5, x0=0.0, step=0.001):
    """True when HW/D increases strictly from x0 until it reaches target."""
    prev = peval(a, x0)
    x = x0
    while prev < target:
        x += step
        v = peval(a, x)
        if v <= prev or x > 50.0:
            return False
        prev = v
    return True
