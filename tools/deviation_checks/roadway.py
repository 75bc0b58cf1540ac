"""Roadway overtopping weir, evaluated on its own for the deviation checks.

Every wetted segment of the roadway profile is a broad-crested weir, Q = C * L * H^1.5, with L
the segment's wetted length along its slope, H the head over its mid elevation and C = kf * kt:
kf by the surface (paved, gravel; or the user's coefficient) from the head, or from the head
over the embankment top width once that ratio reaches 0.15, and kt the submergence reduction
at s = (TW - m) / H.  A constant-elevation roadway is the two-point profile of its length.

    from roadway import Roadway
    road = Roadway.constant(length=500, crest=1425.21, surface=1, top_width=40)
    road.flow(hw, tw)            # cfs over the whole profile
    road.lowest_crest()

Self-test: python3 roadway.py (the textbook cases of a 100 ft paved roadway).
"""
import math

# Free-flow coefficient by head (ft), H / top width below 0.15.
KF_HEAD = {
    1: ([0, 0.15, 0.35, 0.45, 0.65, 1.0, 2.0, 3.0, 4.0],
        [2.88, 2.95, 3.0, 3.02, 3.03, 3.031, 3.034, 3.037, 3.04]),
    2: ([0, 0.2, 0.52, 0.9, 1.45, 2.0, 2.3, 3.12, 4.0],
        [2.5, 2.6, 2.7, 2.8, 2.9, 2.975, 3.0, 3.035, 3.04]),
}
# Free-flow coefficient by H / top width, from 0.15 on.
KF_RATIO_X = [0.15, 0.16, 0.18, 0.2, 0.22, 0.24, 0.26, 0.28, 0.3]
KF_RATIO = {
    1: [3.05, 3.055, 3.065, 3.075, 3.08, 3.085, 3.087, 3.09, 3.095],
    2: [2.95, 2.96, 2.98, 3.0, 3.025, 3.045, 3.06, 3.08, 3.095],
}
# Submergence reduction by s = (TW - m) / H.
KT_Y = [1.0, 0.985, 0.965, 0.9, 0.8, 0.7, 0.6, 0.5, 0.0]
KT_X = {
    1: [0.815, 0.845, 0.87, 0.915, 0.948, 0.962, 0.979, 0.988, 1.0],
    2: [0.75, 0.8, 0.84, 0.88, 0.928, 0.949, 0.963, 0.975, 1.0],
}


def table(x, xs, ys):
    """Piecewise linear in the nine points; the end segments extend beyond the table."""
    k = 1
    while k < len(xs) - 1 and not x < xs[k]:
        k += 1
    return ys[k - 1] + (x - xs[k - 1]) * (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1])


class Roadway:
    def __init__(self, stations, elevations, surface, top_width, weir_coefficient=None):
        self.x = list(stations)
        self.z = list(elevations)
        self.surface = surface
        self.top_width = top_width
        self.cw = weir_coefficient

    @classmethod
    def constant(cls, length, crest, surface, top_width, weir_coefficient=None, station=0.0):
        return cls([station, station + length], [crest, crest], surface, top_width, weir_coefficient)

    def lowest_crest(self):
        return min(self.z)

    def coefficient(self, hw, tw, m):
        h = hw - m
        s = (tw - m) / (h + 1e-6)
        if self.surface == 3:
            kf = self.cw
        else:
            key = 1 if self.surface == 1 else 2
            if h / self.top_width < 0.15:
                kf = min(table(h, *KF_HEAD[key]), KF_HEAD[key][1][-1])
            else:
                kf = min(table(h / self.top_width, KF_RATIO_X, KF_RATIO[key]), KF_RATIO[key][-1])
        key = 1 if self.surface == 1 else 2
        kt = max(0.0, min(1.0, table(s, KT_X[key], KT_Y)))
        return kf * kt

    def segment_flow(self, x1, z1, x2, z2, hw, tw):
        length = math.hypot(x2 - x1, z2 - z1)
        m = 0.5 * (z1 + z2)
        h = hw - m
        if h <= 0 or length <= 0:
            return 0.0
        return self.coefficient(hw, tw, m) * length * h**1.5

    def flow(self, hw, tw):
        q = 0.0
        for x1, z1, x2, z2 in zip(self.x, self.z, self.x[1:], self.z[1:]):
            if z1 >= hw and z2 >= hw:
                continue
            # Clip a dry end to where the segment meets the water surface.
            if z1 >= hw:
                x1, z1 = x1 + (hw - z1) / (z2 - z1) * (x2 - x1), hw
            elif z2 >= hw:
                x2, z2 = x1 + (hw - z1) / (z2 - z1) * (x2 - x1), hw
            q += self.segment_flow(x1, z1, x2, z2, hw, tw)
        return q

    def describe(self):
        surf = {1: "paved", 2: "gravel", 3: "user C %g" % (self.cw or 0)}.get(self.surface, "gravel")
        if len(self.x) == 2 and self.z[0] == self.z[1]:
            return "constant roadway %g ft at %g, %s, top width %g" % (self.x[1] - self.x[0], self.z[0], surf,
                                                                      self.top_width)
        return "%d-point roadway profile (lowest %g), %s, top width %g" % (len(self.x), min(self.z), surf,
                                                                          self.top_width)


if __name__ == "__main__":
    road = Roadway.constant(100, 10.0, 1, 30)
    cases = [
        (road.flow(11.0, 5.0), 303.1),
        (road.flow(16.0, 5.0), 3.075 * 100 * 6**1.5),
        (road.flow(14.5, 5.0), 3.05 * 100 * 4.5**1.5),  # H / L exactly 0.15
        (road.flow(11.0, 11.5), 0.0),  # fully submerged
        (Roadway.constant(100, 10.0, 3, 30, 2.6).flow(11.0, 10.84), 2.6 * 0.965 * 100),
        (Roadway([0, 10], [9.0, 11.0], 1, 30).flow(10.0, 0.0),
         table(0.5, *KF_HEAD[1]) * math.hypot(5, 1) * 0.5**1.5),
        (road.flow(9.0, 0.0), 0.0),
    ]
    bad = [(got, want) for got, want in cases if abs(got - want) > 1e-6 * max(1.0, abs(want))]
    for got, want in cases:
        print("%12.6f %12.6f" % (got, want))
    raise SystemExit(1 if bad else 0)
