#pragma once
// Broken-back reference crossings built from their inputs: a 4 ft concrete pipe from
// station 0 to 100 under a constant tailwater over a channel invert of 15 ft.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/flow_balance.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "engine/records/qv7_output.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "sanitizer_sets.h"

namespace bbtest {

// The reference pipe: a 4 ft concrete circle, n 0.012, whose entrance's loss coefficient in the
// shape tables is 0.5.
constexpr double kPi = 3.141592653589793;
constexpr double kRise = 4.0;  // ft
constexpr double kN = 0.012;
constexpr double kKe = 0.5;

// A barrel segment by its horizontal length (ft) and slope (ft/ft, positive where the bed falls
// downstream).
struct Segment {
  double length;
  double slope;
};

// The headwater elevation (ft) of a barrel that runs full through every segment under a still
// tailwater (ft), by hand: from the tailwater at the outlet the grade line climbs by the full
// barrel's friction Sf = (n Q / (1.486 A R^(2/3)))^2 over each segment's horizontal length, each
// break adds K V^2/64.4 (K 0.25 per 22.5 degrees of deflection), and the headwater stands
// (1 + Ke) V^2/64.348 above the grade line at the inlet. Full area (ft^2) and hydraulic radius (ft).
inline double FullBarrelHeadwater(double q, double area, double radius, double n, double ke,
                                  double tailwater, const std::vector<Segment>& segments) {
  const double v = q / area;
  const double sf = std::pow(n * q / (1.486 * area * std::pow(radius, 2.0 / 3.0)), 2.0);
  double hw = tailwater + (1.0 + ke) * v * v / 64.348;
  for (const Segment& s : segments) hw += sf * s.length;
  for (std::size_t k = 0; k + 1 < segments.size(); ++k) {
    const double angle =
        std::fabs(std::atan(segments[k].slope) - std::atan(segments[k + 1].slope)) * 180.0 / kPi;
    hw += 0.25 * angle / 22.5 * v * v / 64.4;
  }
  return hw;
}

inline const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

// The built shape database loaded, the analysis options at their defaults, before and after.
class ShapeDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(kShapeDbPath);
    ASSERT_FALSE(g_shapeDatabase.empty()) << kShapeDbPath;
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetAnalysisOptions();
  }
};

// The same, with the unit system put back to U.S. after a test that sweeps both.
class UnitSweepTest : public ShapeDatabaseTest {
 protected:
  void TearDown() override {
    SetUnitSystemFlag(0);
    ShapeDatabaseTest::TearDown();
  }
};

// The crossing `build()` makes, analysed at `flows` under each pair of unit system and
// outlet-control option the pass runs for case `turn` (the sanitizer pass runs two of the four,
// the next case the other two): `check(x, f, headwater)` at each row of culvert 0, whose
// headwater must rise row on row.
template <typename Build, typename Check>
void SweepEveryPair(int turn, const std::string& name, const std::vector<double>& flows,
                    Build build, Check check) {
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      if (!qv7test::RunsPair(turn, units, option)) continue;
      SCOPED_TRACE(name + (units ? ", SI" : ", U.S.") +
                   (option == 1 ? ", full flow" : ", profiles"));
      SetUnitSystemFlag(static_cast<unsigned char>(units));
      SetOutletControlOptionValue(option);
      ECrossing x = build();
      qv7test::SetUserFlows(x, flows);
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double hw = x.m_output.m_culvertHeadwaterElev[f][0];
        check(x, f, hw);
        EXPECT_GT(hw, previous) << "the rating falls";
        previous = hw;
      }
    }
  }
}

struct SingleCase {
  const char* name;
  double inletElevation;
  double breakStation;
  double tailwaterElevation;
  double design;
  double maximum;
  double crest;
};

// A double broken-back profile: the inlet, the two breaks and the outlet.
inline void SetDoubleBreaks(ECrossing& x, double inlet, double upper, double lower, double outlet) {
  SiteData& s = x.m_culverts[0].m_siteData;
  s.m_inletElevation = inlet;
  s.m_upperBreakElevation = upper;
  s.m_lowerBreakElevation = lower;
  s.m_outletElevation = outlet;
}

inline ECrossing BuildSingle(const SingleCase& k) {
  ECrossing x(false);
  x.m_name = k.name;
  crossingFlow::ECrossingFlow& flows = x.m_output.m_crossingFlow;
  flows.m_minimumFlow = 0.0;
  flows.m_designFlow = k.design;
  flows.m_maximumFlow = k.maximum;
  TailwaterChannelData& ch = x.m_tailwaterChannel;
  ch.m_channelType = kTailwaterConstantElevation;
  ch.m_invertElevation = 15.0;
  x.m_output.m_TWELEV.assign(1, k.tailwaterElevation);
  x.m_output.m_TWCRITELEV.assign(1, -9999.99);
  RoadwayData& road = x.m_roadway;
  road.m_roadwayType = 1;
  road.m_crestLength = 200.0;
  road.m_crestElevation = k.crest;
  road.m_surface = 1;
  road.m_topWidth = 85.0;

  EQV7CulvertCalcs c;
  SiteData& s = c.m_siteData;
  s.m_siteDataOption = 2;
  s.m_inletStation = 0.0;
  s.m_inletElevation = k.inletElevation;
  s.m_breakStation = k.breakStation;
  s.m_breakElevation = 15.0;
  s.m_outletStation = 100.0;
  s.m_outletElevation = 15.0;
  s.m_numberOfBarrels = 1;
  c.m_shapeCode = 1;
  c.m_brokenBackData.m_runoutMaterial = 1;
  c.m_brokenBackData.m_runoutMaterialName = "Concrete";
  c.m_span = 4.0;
  c.m_rise = 4.0;
  c.m_manningsN = 0.012;
  c.m_brokenBackData.m_runoutManningsN = 0.012;
  int type = 1;
  c.m_brokenBackData.SetBrokenBackType(type);
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  x.m_culverts.push_back(c);
  return x;
}

inline ECrossing BuildDouble(const char* name, double tailwaterElevation) {
  ECrossing x = BuildSingle({name, 18.5, 25.0, tailwaterElevation, 50.0, 100.0, 30.0});
  EQV7CulvertCalcs& c = x.m_culverts[0];
  SiteData& s = c.m_siteData;
  s.m_breakStation = 0.0;
  s.m_breakElevation = 0.0;
  s.m_upperBreakStation = 25.0;
  s.m_upperBreakElevation = 18.4;
  s.m_lowerBreakStation = 75.0;
  s.m_lowerBreakElevation = 15.0;
  int type = 2;
  c.m_brokenBackData.SetBrokenBackType(type);
  return x;
}

// The profile run of culvert 0 at its selected flow f, on that row's stored tailwater.
inline CulvertRunRequest ProfileRunOfFlow(const ECrossing& x, int f) {
  CulvertRunRequest request = WholeCulvertRun(x, kRunFull, 0);
  request.flowIndex = f;
  request.forProfilePlot = true;
  return request;
}

}  // namespace bbtest
