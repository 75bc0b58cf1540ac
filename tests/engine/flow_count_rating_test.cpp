// The same culvert at the same flow gives the same headwater whatever the number of flows the
// crossing asks for: the depth tables' rows follow the rise divisions alone. Swept across a
// steep circle's full flow, where the normal depth near the crown decides steep or mild, the
// 11- and 3,000-flow runs once stood 5 ft apart (105.10 against 110.35 ft at 1.01 Qfull).
// Qfull by hand: Manning with the normal-flow table's constant (1.489, R^0.66667).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace flow_count_rating_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

struct Section {
  double area, radius, top;
};

Section Circle(double d, double y) {
  const double r = d / 2.0;
  const double theta = 2.0 * std::acos((r - y) / r);
  const double area = r * r * (theta - std::sin(theta)) / 2.0;
  return {area, area / (r * theta), 2.0 * std::sqrt(y * (d - y))};
}

double Manning(const Barrel& b, double y) {
  const Section s = Circle(b.rise, y);
  return 1.489 / b.n * s.area * std::pow(s.radius, 0.66667) * std::sqrt(b.slope);
}

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
};

Barrel Pipe(double d, double slope) {
  Barrel b;
  b.shape = 1;
  b.span = b.rise = d;
  b.n = 0.012;
  b.slope = slope;
  b.length = 100.0;
  return b;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"US 3.10 ft pipe, S 0.02", false, Pipe(3.10, 0.02)},
      {"SI 0.9 m pipe, S 0.03", true, Pipe(0.9 / 0.3048, 0.03)},
  };
  return rows;
}

using FlowCountRatingTest = runtest::RatingSweepTest;

// The same culvert at the same flow gives the same headwater whether the crossing asks for
// 11 flows or 3,000.
TEST_F(FlowCountRatingTest, TheHeadwaterDoesNotDependOnTheNumberOfFlows) {
  for (const Row& r : Rows()) {
    UnderEachOption(r.name, r.si, [&](int) {
      const Barrel& b = r.barrel;
      const double full = Manning(b, b.rise * (1.0 - 1e-12));
      for (double ratio : {0.5, 0.99, 1.01, 1.03, 1.05, 1.07}) {
        SCOPED_TRACE(ratio);
        const double q = ratio * full;
        auto headwater = [&](int count, int at) {
          std::vector<double> flows;
          for (int k = 0; k < count; ++k) flows.push_back(q * (0.2 + 1.2 * k / (count - 1)));
          flows[static_cast<std::size_t>(at)] = q;
          CrossingFixture x(b, flows, kChannelInvert, 1.0);
          x.Prepare();
          x.RunFull();
          return x.out().m_culvertHeadwaterElev[static_cast<std::size_t>(at)][0];
        };
        EXPECT_EQ(headwater(11, 5), headwater(3000, 1700));
      }
    });
  }
}

}  // namespace

}  // namespace flow_count_rating_test_file
