// A crossing moved to another datum (a local datum at or below zero, a site below sea level, a
// high one) is the same crossing: its headwaters move by the shift, its culverts' and roadway's
// flows stay. Each crossing goes through the program's open-run-save path: saved, read back and
// analysed, at its own datum and at the shifted ones. (A culvert's depths and flow types are not
// compared cell by cell: at a regime threshold of a broken-back barrel they tip with the
// rounding of any shift, positive ones too.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "datum_shift.h"
#include "invariant_checks.h"

namespace datum_shift_test_file {

namespace {

using namespace invariants;

#ifdef QV7_INVARIANTS_SMALL
constexpr int kCrossings = 4;
#else
constexpr int kCrossings = 40;
#endif
constexpr double kMetresPerFoot = 0.3048;
// The flow balance accepts a row once its flows are within one per cent of the total.
constexpr double kBalanceFlowShare = 0.01;
// All elevations still positive: the control for the shifts to and below 0.
constexpr double kControlShift = 1000.0;  // ft

std::vector<double> Numbers(const ResultTable::Row* row) {
  std::vector<double> v;
  for (size_t k = 0; row && k < row->cells.size(); ++k) {
    double x = NAN;
    v.push_back(CellNumber(row->cells[k], x) ? x : NAN);
  }
  return v;
}

// The crossing as a project written and read back, as open-run-save sees it.
bool Reopened(const ECrossing& crossing, ProjectOptions& options, ECrossing& read,
              const std::string& path) {
  return SaveProject(path, crossing, options) && ReopenProject(path, read, options);
}

// The crossing summary under the balance's rule: each row's flows are within one per cent of
// its total, so two runs' flows may be two per cent apart and their headwaters by that flow
// along the crossing's rating; two shown values add a unit of the last place. shown: the
// shift in the unit shown.
std::string CompareSummary(const std::vector<ResultTable>& a, const std::vector<ResultTable>& b,
                           double shown) {
  const ResultTable* sa = FindTable(a, 0, -1);
  const ResultTable* sb = FindTable(b, 0, -1);
  if (!sa || !sb) return "no crossing summary";
  const std::vector<double> q = Numbers(sa->Find("Total Discharge"));
  const std::vector<double> ha = Numbers(sa->Find("Headwater Elevation"));
  const std::vector<double> hb = Numbers(sb->Find("Headwater Elevation"));
  double qLow = INFINITY, qHigh = -INFINITY, hLow = INFINITY, hHigh = -INFINITY;
  for (size_t j = 0; j < q.size() && j < ha.size(); ++j) {
    if (!std::isfinite(q[j]) || !std::isfinite(ha[j])) continue;
    qLow = std::min(qLow, q[j]), qHigh = std::max(qHigh, q[j]);
    hLow = std::min(hLow, ha[j]), hHigh = std::max(hHigh, ha[j]);
  }
  const double slope = qHigh > qLow ? (hHigh - hLow) / (qHigh - qLow) : 0.0;
  char text[300];
  for (size_t j = 0; j < q.size() && j < ha.size() && j < hb.size(); ++j) {
    const double tol = 2.0 * kBalanceFlowShare * q[j] * slope + 2.0 * kShownHalfUnit + 1e-9;
    if (!(std::fabs(hb[j] - (ha[j] + shown)) <= tol)) {
      std::snprintf(text, sizeof text, "flow %.2f: headwater %.2f at the datum, %.2f shifted", q[j],
                    ha[j], hb[j]);
      return text;
    }
  }
  for (const ResultTable::Row& row : sa->rows) {
    if (row.label.find("Discharge (") == std::string::npos) continue;
    const std::vector<double> fa = Numbers(&row);
    const std::vector<double> fb = Numbers(sb->Find(row.label));
    for (size_t j = 0; j < fa.size() && j < q.size(); ++j) {
      const double tol = 2.0 * kBalanceFlowShare * q[j] + 2.0 * kShownHalfUnit + 1e-9;
      if (!(j < fb.size() && std::fabs(fb[j] - fa[j]) <= tol)) {
        std::snprintf(text, sizeof text, "%s, flow %.2f: %.2f at the datum, %.2f shifted",
                      row.label.c_str(), q[j], fa[j], j < fb.size() ? fb[j] : NAN);
        return text;
      }
    }
  }
  return "";
}

// Generated crossings in both unit systems and both outlet-control options as drawn: every
// elevation far above zero (the control), below zero, and the datum at the first culvert's
// inlet invert (a 0 that is an elevation, not "not set").
TEST(DatumShiftTest, HeadwatersMoveWithTheDatumAndFlowsStayInGeneratedCrossings) {
  qv7test::EnsureShapeDatabase();
  const std::string path = ::testing::TempDir() + "datum-shift-" + std::to_string(getpid());
  int checked = 0;
  for (std::uint64_t seed = 1; checked < kCrossings && seed < 20u * kCrossings; ++seed) {
    ResetProgramState();
    GeneratedCrossing g = GenerateCrossing(seed);
    ECrossing base(false);
    ProjectOptions options = g.options;
    if (!PassesInputCheck(g.crossing) || !Reopened(g.crossing, options, base, path + ".qv7"))
      continue;
    const RunOutput at = Compute(base, options);
    if (!at.computed) continue;
    ++checked;
    const std::vector<ResultTable> baseTables = ParseTables(at.rst);
    const double toShown = options.units ? kMetresPerFoot : 1.0;
    // An embedded culvert's bed is raised above its inverts only where they lie above 0; at 0
    // and below the bed is taken at the inverts, the reading the stored cases' tables (entered
    // at a datum of 0) rest on. Such a crossing is shifted upwards only.
    bool embedded = false;
    for (const EQV7CulvertCalcs& c : base.m_culverts) embedded = embedded || c.IsEmbedded();
    for (double shift : {kControlShift, -150.0, -base.m_culverts[0].m_siteData.m_inletElevation}) {
      if (embedded && shift < 0.0) continue;
      ECrossing moved = base;
      qv7test::ShiftElevations(moved, shift);
      ECrossing read(false);
      ProjectOptions o = options;
      ASSERT_TRUE(Reopened(moved, o, read, path + "-moved.qv7")) << "seed " << seed;
      const RunOutput out = Compute(read, o);
      const std::string where = "seed " + std::to_string(seed) + ", shift " +
                                std::to_string(shift) + " ft, " + (o.units ? "SI" : "U.S.");
      if (!out.computed) {
        ADD_FAILURE() << where << ": not computed";
        continue;
      }
      EXPECT_EQ(CompareSummary(baseTables, ParseTables(out.rst), shift * toShown), "") << where;
    }
  }
  EXPECT_EQ(checked, kCrossings);
  std::remove((path + ".qv7").c_str());
  std::remove((path + "-moved.qv7").c_str());
  ResetProgramState();
}

}  // namespace

}  // namespace datum_shift_test_file
