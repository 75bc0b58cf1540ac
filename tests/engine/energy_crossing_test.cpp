// Every scour and dissipator kind on a circular crossing computed by the analysis
// driver: each flow row computes or declines, never with a NaN, and the outlet Froude
// number is the one of the outlet section.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "engine/energy/dissipators.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"

namespace energy_crossing_test_file {

using namespace qv7Energy;

namespace {

// Shared by the culvert and by the hand calculation of the outlet section, so the two cannot drift
// apart.
constexpr double kD = 3.0;

// Returns the inputs alone. AnalyzeCrossing has to run on the crossing before a row of m_output
// can be used.
ECrossing CircularCrossing(const std::vector<double>& flows) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, flows);
  TailwaterChannelData& ch = x.m_tailwaterChannel;
  ch.m_channelType = kTailwaterTrapezoidal;
  ch.m_bottomWidth = 8.0;
  ch.m_sideSlope = 2.0;
  ch.m_manningsN = 0.035;
  ch.m_channelSlope = 0.01;
  ch.m_invertElevation = 98.5;
  qv7test::SetPavedRoadway(x.m_roadway, 112.0);
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", kD, 105.0, 99.0));
  return x;
}

// Inputs a designer would enter, or the dialog's defaults, for every kind.
void EnterInputs(EnergyDissipationData& d, const ECrossing& x, int row) {
  // The culvert is chosen first because the Init calls below take just the crossing, and some a
  // row, and have no culvert argument of their own.
  d.SetCulvert(0);
  d.m_scour.m_nonCohesive.SetD16(0.5);
  d.m_scour.m_nonCohesive.SetD84(4.0);
  d.m_scour.m_cohesive.SetShearStrength(250.0);
  d.m_scour.m_cohesive.SetPlasticityIndex(10.0);
  InternalDissipatorSet& in = d.m_internal;
  EDissUsbr9 apron(in.m_usbr9);
  apron.InitApproachChannelSlope(x);
  apron.InitVerticalDropHeight(x);
  apron.InitApronSlope(x);
  apron.InitApronWidth(x);
  // These calculators are temporaries over the data: what they initialise stays in d after they
  // are gone. The tumbling flow ones also take the row, which is why the inputs are entered anew
  // for each row.
  EDissIncResCirc(in.m_incResCirc).InitRoughenedSize(x);
  EDissIncResBox(in.m_incResBox).InitRoughenedSize(x);
  EDissTumFlowCirc(in.m_tumFlowCirc).InitEnlargedDiameter(x, row);
  EDissTumFlowBox(in.m_tumFlowBox).InitHeight(x, row);
  ExternalDissipatorSet& ex = d.m_external;
  EDissDsBoxData& box = ex.m_dropStructures.m_box;
  box.SetInletLength(4.0);
  box.SetExitWidth(10.0);
  box.SetToeToBox(5.0);
  box.SetNewChannelSlope(0.002);
  ex.m_dropStructures.m_straight.SetEstimatedDropHeight(4.0);
  ex.m_dropStructures.m_straight.SetNewChannelSlope(0.002);
  ex.m_stillingBasins.m_usbr3.SetBasinWidth(10.0);
  ex.m_stillingBasins.m_usbr4.SetBasinWidth(10.0);
  ex.m_streambedLevel.m_riprap.SetD50(0.5);
  ex.m_streambedLevel.m_riprap.SetDMax(0.75);
  ex.m_streambedLevel.m_contraCosta.SetBasinWidth(
      EDissSlContraCosta(ex.m_streambedLevel.m_contraCosta).GetChannelWidth(x));
  EDissSlHook(ex.m_streambedLevel.m_hook).InitDownstreamWidth(x);
}

// Principal results of each kind, to be checked for NaN.
std::vector<double> Results(EnergyDissipationData& d, int type) {
  // The internal set is read through a const reference, but the external one stays mutable because
  // the SAF case has to build a calculator on its data.
  const InternalDissipatorSet& in = d.m_internal;
  ExternalDissipatorSet& ex = d.m_external;
  // The numbers must agree with those MakeDissipator takes. A number without a case yields an
  // empty list and so no NaN check, which means a new kind needs its own case here.
  switch (type) {
    case 0:
    case 1: {
      // The cast gives both branches a common base type, without which the conditional would not
      // compile. Both scour kinds then share one list of results, bound by reference.
      const EScourData& s = type == 0 ? static_cast<const EScourData&>(d.m_scour.m_nonCohesive)
                                      : d.m_scour.m_cohesive;
      return {s.GetScourDepth(),
              s.GetScourWidth(),
              s.GetScourLength(),
              s.GetScourVolume(),
              s.GetVelocityWithTailwater(),
              s.GetCriticalDepth(),
              s.GetVelocityWithCriticalDepth()};
    }
    case 2:
      return {in.m_usbr9.GetChannelDepth(), in.m_usbr9.GetBaffleToBaffle(),
              in.m_usbr9.GetApronVelocity()};
    case 4:
      return {in.m_incResCirc.GetExitDepth(), in.m_incResCirc.GetExitVelocity(),
              in.m_incResCirc.GetFullFlowDischarge()};
    case 5:
      return {in.m_incResBox.GetExitDepth(), in.m_incResBox.GetExitVelocity(),
              in.m_incResBox.GetTotalLength()};
    case 6: return {in.m_tumFlowCirc.GetExitDepth(), in.m_tumFlowCirc.GetExitVelocity()};
    case 7: return {in.m_tumFlowBox.GetExitDepth(), in.m_tumFlowBox.GetShieldHeight()};
    case 8:
      return {ex.m_dropStructures.m_box.GetTotalLength(),
              ex.m_dropStructures.m_box.GetWallControlDepth()};
    case 9:
      return {ex.m_dropStructures.m_straight.GetTotalLength(),
              ex.m_dropStructures.m_straight.GetWeirVelocity()};
    case 10:
      return {ex.m_stillingBasins.m_usbr3.GetBasinDepth1(),
              ex.m_stillingBasins.m_usbr3.GetTotalLength()};
    case 11:
      return {ex.m_stillingBasins.m_usbr4.GetBasinDepth1(),
              ex.m_stillingBasins.m_usbr4.GetTotalLength()};
    // The exit width is worked out by the calculator on request, so one is built over the stored
    // data to obtain it.
    case 12:
      return {ex.m_stillingBasins.m_saf.GetBasinDepth1(),
              EDissSbSaf(ex.m_stillingBasins.m_saf).GetExitWidth()};
    case 13: {
      std::vector<double> v;
      const EDissSlCsuData& c = ex.m_streambedLevel.m_csu;
      // The number of alternatives depends on the design, so the list grows with it and may be
      // empty.
      for (int i = 0; i < c.GetNumAlternatives(); ++i) {
        v.push_back(c.GetBasinDepthB(i));
        v.push_back(c.GetBasinVelocityB(i));
        v.push_back(c.GetBasinLength(i));
      }
      return v;
    }
    case 14:
      return {ex.m_streambedLevel.m_riprap.GetPoolDepth(),
              ex.m_streambedLevel.m_riprap.GetBasinLength(),
              ex.m_streambedLevel.m_riprap.GetAverageVelocityWithTailwater()};
    case 15:
      return {ex.m_streambedLevel.m_contraCosta.GetBasinDepth(),
              ex.m_streambedLevel.m_contraCosta.GetExitDepth()};
    case 16:
      return {ex.m_streambedLevel.m_hook.GetExitDepth(),
              ex.m_streambedLevel.m_hook.GetBasinLength()};
    case 17:
      return {ex.m_streambedLevel.m_usbr6.GetBasinWidth(),
              ex.m_streambedLevel.m_usbr6.GetExitEnergy()};
    default: return {};
  }
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class EnergyOnAComputedCrossing : public qv7test::EngineStateTest {};

}  // namespace

TEST_F(EnergyOnAComputedCrossing, EveryKindComputesOrDeclinesWithoutNaN) {
  ECrossing x = CircularCrossing({5.0, 20.0, 45.0, 80.0});
  // A hard assertion, since the rows read below exist only once the analysis has filled them.
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const int rows = static_cast<int>(x.m_output.m_QP.size());
  ASSERT_GE(rows, 4);
  int computed = 0;
  for (int row = 0; row < rows; ++row) {
    // A fresh copy per row keeps the inputs and results of one flow out of the next. Within a row
    // the kinds share this copy, and each works on its own part of it.
    EnergyDissipationData d = x.m_culverts[0].m_energyDissipation;
    EnterInputs(d, x, row);
    for (int type = 0; type <= 17; ++type) {
      std::unique_ptr<EEnergyDissipator> calc = MakeDissipator(d, type);
      if (!calc) continue;
      // The return value is the number of limits not met, and that many reasons must have text.
      // Compute is still called afterwards, so a kind outside its limits must also stay free of
      // NaN if it produces a design.
      const int failed = calc->CheckLimitations(x, row);
      EXPECT_GE(failed, 0);
      for (int i = 0; i < failed; ++i) EXPECT_FALSE(calc->Data().GetReason(i).empty());
      if (!calc->Compute(x, row)) continue;
      ++computed;
      for (double v : Results(d, type))
        EXPECT_FALSE(std::isnan(v)) << "type " << type << " row " << row;
    }
  }
  // Guards against a run in which nearly everything declines and no value is ever examined. With
  // four rows more than 20 designs are needed, out of at most 18 kinds per row.
  EXPECT_GT(computed, rows * 5);
}

TEST_F(EnergyOnAComputedCrossing, OutletFroudeNumberOfTheOutletSection) {
  ECrossing x = CircularCrossing({5.0, 20.0, 45.0, 80.0});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EDissSlRiprapData d;
  qv7Energy::EDissSlRiprap calc(d);
  d.SetCulvert(0);
  const int rows = static_cast<int>(x.m_output.m_QP.size());
  for (int row = 0; row < rows; ++row) {
    const double q = x.m_output.m_QP[static_cast<size_t>(row)][0];
    const double y = x.m_output.m_TDOUT[static_cast<size_t>(row)][0];
    const double v = x.m_output.m_TVEL[static_cast<size_t>(row)][0];
    // Written as a negation so that a NaN flow would land here too. Without flow the Froude number
    // is defined as zero, and the hand formula is not used.
    if (!(q > 0.0)) {
      EXPECT_EQ(calc.GetOutletFroudeNumber(x, row), 0.0);
      continue;
    }
    // A full barrel has no free surface to divide the area by, so the diameter stands in for the
    // hydraulic depth.
    double hydraulicDepth = kD;
    if (y < kD) {
      const double r = kD / 2.0;
      // Area of the circular segment from the angle it spans at the centre, divided by its top
      // width. Half full, at 1.5 ft, theta is pi, the area 3.534 sq ft and the width 3 ft, so the
      // hydraulic depth is 1.178 ft.
      const double theta = 2.0 * std::acos((r - y) / r);
      const double area = r * r * (theta - std::sin(theta)) / 2.0;
      hydraulicDepth = area / (2.0 * std::sqrt(y * (kD - y)));
    }
    // The run takes A and T from its depth tables (40 divisions of the rise): within 1 %.
    const double expected = v / std::sqrt(32.2 * hydraulicDepth);
    EXPECT_NEAR(calc.GetOutletFroudeNumber(x, row), expected, 0.01 * expected) << row;
  }
}

}  // namespace energy_crossing_test_file
