// An independent check of the circular straight-inlet rows of the shipped shape database: a small
// inlet-control evaluator of its own (no engine code) run at the numbers of reference cases.
//   X = Qb/D^2.5, HW/D = sum a_k X^k - KS*S between the flows giving HW = 0.5 D and HW = 3 D;
//   below: HW = (Kl + 1) V^2/2g + yc, circular critical depth, Kl matched at the lower flow;
//   above: HW = (Qb/C)^2 + D/2, C = Qhigh/sqrt(2.5 D).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace inlet_control_check_test_file {

namespace {

const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";
const double kG = 32.2;

struct Row {  // KE, KS, a0..a5
  double ks = 0.0;
  double a[6] = {0, 0, 0, 0, 0, 0};
};

class CircularInletControl {
 public:
  CircularInletControl(const Row& row, double diameter, double slope)
      : m_row(row), m_d(diameter), m_s(slope) {
    m_qLow = FlowAtDepth(0.5 * m_d);
    m_qHigh = FlowAtDepth(3.0 * m_d);
    const double yc = CriticalDepth(m_qLow);
    const double hv = VelocityHead(m_qLow, yc);
    m_kl = (0.5 * m_d - yc) / hv - 1.0;
    m_c = m_qHigh / std::sqrt(2.5 * m_d);
  }

  double Depth(double qb) const {
    if (qb < m_qLow) {
      const double yc = CriticalDepth(qb);
      return (m_kl + 1.0) * VelocityHead(qb, yc) + yc;
    }
    if (qb > m_qHigh) return (qb / m_c) * (qb / m_c) + 0.5 * m_d;
    return PolynomialDepth(qb);
  }

 private:
  double PolynomialDepth(double qb) const {
    const double x = qb / std::pow(m_d, 2.5);
    double hwd = 0.0, xk = 1.0;
    for (double ak : m_row.a) {
      hwd += ak * xk;
      xk *= x;
    }
    return (hwd - m_row.ks * m_s) * m_d;
  }
  // Bisection on a rising curve, bracket grown by doubling.
  double FlowAtDepth(double depth) const {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 60 && PolynomialDepth(hi) < depth; ++i) hi *= 2.0;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (PolynomialDepth(mid) < depth ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  void Segment(double y, double& area, double& top) const {
    const double theta = 2.0 * std::acos(1.0 - 2.0 * y / m_d);
    area = m_d * m_d / 8.0 * (theta - std::sin(theta));
    top = m_d * std::sin(theta / 2.0);
  }
  double CriticalDepth(double q) const {
    double lo = 1e-9, hi = m_d * (1.0 - 1e-12);
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      double a, t;
      Segment(mid, a, t);
      (kG * a * a * a / t > q * q ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
  double VelocityHead(double q, double y) const {
    double a, t;
    Segment(y, a, t);
    return (q / a) * (q / a) / (2.0 * kG);
  }

  Row m_row;
  double m_d, m_s;
  double m_qLow = 0, m_qHigh = 0, m_kl = 0, m_c = 0;
};

struct Case {
  const char* name;
  int material, inlet;  // shape 1, entrance type 1
  double diameter, slope, invert;
  double barrels;
  std::vector<double> flows;     // crossing flows
  std::vector<double> expected;  // headwater elevation (or depth when invert is 0)
};

const Case kCases[] = {
    {"CIRCLE",
     1,
     0,
     1.5,
     2.74 / 82.8,
     1420.8,
     1,
     {0.72, 1.44, 2.16, 2.88, 3.6, 4.32, 5.04, 5.6, 6.48, 7.2},
     {1421.22, 1421.4, 1421.55, 1421.7, 1421.84, 1421.96, 1422.08, 1422.17, 1422.32, 1422.45}},
    {"SRP",
     2,
     0,
     2.0,
     0.2 / 26,
     0.0,
     3,
     {15, 30, 45, 52.8279, 55.3981, 57.461, 58.4967, 60.3041, 61.557, 62.7313},
     {1.18, 1.83, 2.53, 2.97, 3.13, 3.269, 3.34, 3.46, 3.56, 3.6417}},
    {"DryCreek", 1, 2, 6.5, 0.24 / 39.22, 4588.71, 1, {200}, {4594.13}},
    {"DepthsDidntAddUp", 1, 2, 4.0, 1.0 / 76, 101.0, 1, {10}, {102.23}},
    {"WV", 1, 4, 8.0, 50.0 / 1950, 782.0, 1, {500, 1000, 1500}, {790.528, 798.55, 812.0}},
};

double WorstMiss(const Case& c, const Row& row) {
  CircularInletControl ic(row, c.diameter, c.slope);
  double worst = 0.0;
  for (size_t i = 0; i < c.flows.size(); ++i)
    worst = std::max(worst, std::fabs(c.invert + ic.Depth(c.flows[i] / c.barrels) - c.expected[i]));
  return worst;
}

class InletControlCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(kShapeDbPath);
    ASSERT_EQ(g_shapeDatabase.size(), 11u) << "no generated database at " << kShapeDbPath;
    // The shipped file loads without a read error or an inconsistency warning.
    EXPECT_TRUE(m_messages.calls().empty());
  }
  void TearDown() override { ResetShapeDatabase(); }

  qv7test::ScriptedMessages m_messages;  // no message is expected

  static Row Loaded(int material, int inlet) {
    const auto& p = g_shapeDatabase.at(0)
                        .m_materials.at(material - 1)
                        .m_entranceTypes.at(0)
                        .m_inlets.at(inlet)
                        .m_polynomialCoefficients;
    EXPECT_EQ(p.size(), 8u);
    Row r;
    r.ks = p.at(1).m_values.at(0);
    for (int k = 0; k < 6; ++k) r.a[k] = p.at(2 + k).m_values.at(0);
    return r;
  }
};

TEST_F(InletControlCheck, LoadedRowsReproduceReferenceHeadwaters) {
  for (const auto& c : kCases) EXPECT_LE(WorstMiss(c, Loaded(c.material, c.inlet)), 0.01) << c.name;
}

// The check tells rows apart: the metal square-edge row in place of the concrete one, or the
// mitered slope sign on a projecting inlet, misses by more than twice the tolerance.
TEST_F(InletControlCheck, DetectsAWrongRowOrSlopeSign) {
  Row metalSquareEdge;  // the figures' steel/aluminum square edge in headwall
  metalSquareEdge.ks = 0.5;
  const double eq3[6] = {0.167433, 0.538595, -0.149374, 0.0391543, -0.00343974, 0.000115882};
  std::copy(eq3, eq3 + 6, metalSquareEdge.a);
  EXPECT_GT(WorstMiss(kCases[0], metalSquareEdge), 0.02);

  Row mitredSign = Loaded(2, 0);
  mitredSign.ks = -0.7;
  EXPECT_GT(WorstMiss(kCases[1], mitredSign), 0.02);
}

}  // namespace

}  // namespace inlet_control_check_test_file
