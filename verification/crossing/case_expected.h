// The expected values of a stored case: one entry per flow index, not-given entries skipped.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace crossingCases {

// One expected value per flow index; kNotGiven entries are not compared.
using Exp = std::vector<double>;
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// n entries, none given.
Exp NotGiven(size_t n);
// n entries, all v.
Exp Const(size_t n, double v);
// n entries: the values from index start on, the rest not given.
Exp From(size_t n, size_t start, const std::vector<double>& values);
// n entries: value v at the listed indices.
Exp At(size_t n, const std::vector<size_t>& indices, double v);
// Copies b's given entries over a.
Exp Merge(Exp a, const Exp& b);

// Six expected arrays of one barrel segment.
struct SegmentExpected {
  Exp normal = NotGiven(11), critical = NotGiven(11), usDepth = NotGiven(11),
      dsDepth = NotGiven(11), usVelocity = NotGiven(11), dsVelocity = NotGiven(11);
};
// The crossing-level arrays of the broken-back checkers.
struct BrokenBackExpected {
  Exp q = NotGiven(11), qc = NotGiven(11), hw = NotGiven(11), ic = NotGiven(11), oc = NotGiven(11),
      yo = NotGiven(11), tw = NotGiven(11), vo = NotGiven(11), vtw = NotGiven(11);
  SegmentExpected upper, middle, runout;
};

// The eleven expected arrays of CheckCulvertResults, sized to the compared flows.
struct CulvertExpected {
  explicit CulvertExpected(size_t n)
      : q(NotGiven(n)),
        qc(NotGiven(n)),
        hw(NotGiven(n)),
        ic(NotGiven(n)),
        oc(NotGiven(n)),
        yn(NotGiven(n)),
        yc(NotGiven(n)),
        yo(NotGiven(n)),
        tw(NotGiven(n)),
        vo(NotGiven(n)),
        vtw(NotGiven(n)) {}
  Exp q, qc, hw, ic, oc, yn, yc, yo, tw, vo, vtw;
};

}  // namespace crossingCases
