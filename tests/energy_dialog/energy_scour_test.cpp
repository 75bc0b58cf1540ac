// The scour page: its rows for both soils, the missing-input heading, the depth option, the SI
// display, the first discharge for an unset flow, and sigma and the cohesive stress by hand.
#include <cmath>
#include <cstdlib>

#include "energy_dialog_fixture.h"

namespace energy_dialog_test {
namespace energy_scour_test_file {
namespace {

using L = std::vector<std::string>;

// The tests share one pattern: write the soil inputs into the stored scour record, call Open(),
// then compare the rows as text. Inputs have to be set before Open(), while a choice made on the
// open page is read back from dialog.Record().
class EnergyScourPageTest : public EnergyDialogTest {
 protected:
  qv7Energy::ScourData& Scour() { return Stored(0, 0).m_scour; }
  // std::atof gives 0.0 when the text does not start with a number, so a blank cell reads as zero
  // here.
  double Number(const std::string& label) { return std::atof(ValueOf(label).c_str()); }
};

const double kPi = std::acos(-1.0);

TEST_F(EnergyScourPageTest, NonCohesiveRowsEndWithTheMissingInputHeading) {
  Scour().SetNonCohesive(1);
  Open();
  // With D16 and D84 at zero there is nothing to compute, so the heading that asks for input
  // stands in row 22, the row "Results" takes once both sizes are set.
  EXPECT_EQ(RowsFrom(14),
            (L{"Scour Data|", "Time to Peak|", "Note:|if Time to Peak is unknown, enter 30 min",
               "Time to Peak|30.00", "Cohesion|Noncohesive", "D16 Value|0.00", "D84 Value|0.00",
               "Tailwater Flow Depth after Culvert Outlet|Normal Depth",
               "Enter all required input before computation will occur|"}));
  EXPECT_EQ(Row(T::kResults), -1);
  EXPECT_EQ(Cell(Row(T::kD16), 2), "mm");
  EXPECT_EQ(Sheet().GetCell(14, 0)->GetImage(), CDlgEnergyDissipation::kHelpImage);
  EXPECT_EQ(Sheet().GetCell(16, 0)->GetFormat(),
            kTextRight);  // the note and the time are right-aligned
  EXPECT_EQ(Sheet().GetCell(17, 0)->GetFormat(), kTextRight);
  EXPECT_NE(Sheet().GetCell(18, 0)->GetFormat(), kTextRight);
}

TEST_F(EnergyScourPageTest, CohesiveRowsAndTheirResults) {
  Scour().SetNonCohesive(0);
  Scour().m_cohesive.SetShearStrength(20.0);
  Scour().m_cohesive.SetPlasticityIndex(10.0);
  Open();
  // The scour rows begin at row 14, so a page of 39 rows leaves the 25 labels listed below.
  EXPECT_EQ(RowsFrom(14).size(), 39u - 14u);
  const L column = Column(0);
  const L labels(column.begin() + 14, column.end());
  // A label such as "Saturated Shear Strength" occurs twice: first as a sub-heading, then again
  // below its note as the row that takes the value.
  EXPECT_EQ(labels, (L{"Scour Data",
                       "Time to Peak",
                       "Note:",
                       "Time to Peak",
                       "Cohesion",
                       "Saturated Shear Strength",
                       "Note:",
                       "Saturated Shear Strength",
                       "Plasticity Index",
                       "Note:",
                       "Note:",
                       "Plasticity Index",
                       "Tailwater Flow Depth after Culvert Outlet",
                       "Results",
                       "Assumptions",
                       "Tractive shear stress",
                       "Modified Shear Number",
                       "Scour Hole Dimensions",
                       "Length (LS)",
                       "Width (WS)",
                       "Depth (DS)",
                       "Volume (VS)",
                       "DS at 0.4(LS)",
                       "Tailwater Depth (TW)",
                       "Velocity with TW and WS"}));
  // Row() finds the sub-heading, so the note is one row further down. The plasticity index has two
  // notes, hence the + 1 and + 2.
  const L notes = {Cell(Row(T::kNote), 1), Cell(Row(T::kShearStrength) + 1, 1),
                   Cell(Row(T::kPlasticityIndex) + 1, 1), Cell(Row(T::kPlasticityIndex) + 2, 1)};
  EXPECT_EQ(notes, (L{"if Time to Peak is unknown, enter 30 min", "ASTM D211-66-76", "ASTM D423-36",
                      "Plasticity must be between 5 and 16"}));
  EXPECT_EQ(ValueOf(T::kTimeToPeak), "30.000");
  // 0.001 (Sv + 180) tan(30 deg + 1.73 PI): 0.2 tan(47.3 deg) psf.
  const double stress = 0.001 * (20.0 + 180.0) * std::tan((30.0 + 1.73 * 10.0) * kPi / 180.0);
  // The angle is 30 + 17.3 = 47.3 degrees with a tangent of about 1.084; times 0.2 that is 0.2167,
  // which the page rounds to 0.217.
  EXPECT_NEAR(stress, 0.2167, 1e-4);
  EXPECT_EQ(ValueOf(T::kTractiveStress), "0.217");
  EXPECT_EQ(Cell(Row(T::kTractiveStress), 2), "psf");
  // The sub-heading has the same label, so the unit is read from the last row of that name, the
  // input row.
  EXPECT_EQ(Cell(LastRow(T::kShearStrength), 2), "psf");
  EXPECT_EQ(Cell(Row(T::kVolumeVs), 2), "ft^3");
}

TEST_F(EnergyScourPageTest, SigmaIsTheRootOfTheSizeRatio) {
  Scour().SetNonCohesive(1);
  Scour().m_nonCohesive.SetD16(0.2);
  Scour().m_nonCohesive.SetD84(2.0);
  Open();
  EXPECT_NEAR(std::sqrt(2.0 / 0.2), 3.162, 1e-3);
  EXPECT_EQ(ValueOf(T::kSoilSigma), "3.16");
  // Rows 0 to 21 end with the tailwater option; the 11 rows from "Results" to the velocity make
  // 33.
  EXPECT_EQ(Sheet().GetRowCount(), 33);
  const L column = Column(0);
  const L labels(column.begin() + 22, column.end());
  EXPECT_EQ(labels, (L{"Results", "Assumptions", "Soil Sigma", "Scour Hole Dimensions", "Length",
                       "Width", "Depth", "Volume", "DS at .4(LS)", "Tailwater Depth (TW)",
                       "Velocity with TW and WS"}));
}

TEST_F(EnergyScourPageTest, DepthOptionPicksTheLastTwoRows) {
  for (int nonCohesive : {1, 0}) {
    SCOPED_TRACE(nonCohesive);
    // SetUp() runs again in each pass, so the record is fetched through Scour() afterwards and no
    // reference is carried over from the pass before.
    SetUp();
    Scour().SetNonCohesive(nonCohesive);
    // Both soils get complete inputs, so either pass reaches its results. Without results the last
    // two rows would not be the depth and the velocity.
    Scour().m_nonCohesive.SetD16(0.2);
    Scour().m_nonCohesive.SetD84(2.0);
    Scour().m_cohesive.SetShearStrength(20.0);
    Scour().m_cohesive.SetPlasticityIndex(10.0);
    ScriptedDesignPage& dialog = Open();
    Grid().choose(Row(T::kTailwaterDepthOption), 1, T::kCriticalDepth);
    const int last = Sheet().GetRowCount() - 1;
    EXPECT_EQ(Cell(last - 1, 0), T::kCriticalDepthYc);
    EXPECT_EQ(Cell(last, 0), T::kVelocityYc);
    const qv7Energy::ScourData& scour = dialog.Record().m_scour;
    // Each soil's record holds its own depth option. The choice must reach the soil on show and
    // leave the other one alone.
    EXPECT_TRUE(nonCohesive ? scour.m_nonCohesive.UsesCriticalDepth()
                            : scour.m_cohesive.UsesCriticalDepth());
    EXPECT_FALSE(nonCohesive ? scour.m_cohesive.UsesCriticalDepth()
                             : scour.m_nonCohesive.UsesCriticalDepth());
    Grid().choose(Row(T::kTailwaterDepthOption), 1, T::kNormalDepth);
    EXPECT_EQ(Cell(Sheet().GetRowCount() - 1, 0), T::kVelocityTw);
    // The focus stands on the row below the edited one.
    EXPECT_EQ(Sheet().GetFocusCell().row, Row(T::kTailwaterDepthOption) + 1);
  }
}

TEST_F(EnergyScourPageTest, SiConvertsLengthsVolumesAndStressesOnly) {
  for (int nonCohesive : {1, 0}) {
    SCOPED_TRACE(nonCohesive);
    Scour().SetNonCohesive(nonCohesive);
    Scour().m_nonCohesive.SetD16(0.2);
    Scour().m_nonCohesive.SetD84(2.0);
    Scour().m_cohesive.SetShearStrength(20.0);
    Scour().m_cohesive.SetPlasticityIndex(10.0);
    // The pass before ended in SI, so the flag goes back to U.S. units before the reference values
    // are read.
    SetUnitSystemFlag(0);
    Open();
    // Minutes, millimetres and plain numbers have no U.S. and SI form, so these rows must not
    // change with the flag.
    const L same = nonCohesive ? L{T::kTimeToPeak, T::kD16, T::kD84, T::kSoilSigma}
                               : L{T::kTimeToPeak, T::kPlasticityIndex, T::kShearNumber};
    L us;
    for (const std::string& label : same) us.push_back(ValueOf(label));
    const double length = Number(nonCohesive ? T::kLength : T::kLengthLs);
    const double volume = Number(nonCohesive ? T::kVolume : T::kVolumeVs);
    const double stress = nonCohesive ? 0.0 : Number(T::kTractiveStress);
    const double velocity = Number(T::kVelocityTw);
    SetUnitSystemFlag(1);
    Open();
    L si;
    for (const std::string& label : same) si.push_back(ValueOf(label));
    // The cells are compared as text, so a change in the number of decimals fails as well.
    EXPECT_EQ(si, us);
    // Both numbers come from rounded cells, so the match is held to 0.001 and is not exact.
    EXPECT_NEAR(Number(nonCohesive ? T::kLength : T::kLengthLs), length * 0.3048, 1e-3);
    EXPECT_NEAR(Number(nonCohesive ? T::kVolume : T::kVolumeVs), volume * std::pow(0.3048, 3),
                1e-3);
    EXPECT_NEAR(Number(T::kVelocityTw), velocity * 0.3048, 1e-3);
    EXPECT_EQ(Cell(Row(nonCohesive ? T::kVolume : T::kVolumeVs), 2), "m^3");
    EXPECT_EQ(Cell(Row(T::kVelocityTw), 2), "m/s");
    if (!nonCohesive) {
      // 1 psf = 0.04788 kPa.
      EXPECT_NEAR(Number(T::kTractiveStress), stress * 0.047880, 1e-3);
      EXPECT_EQ(Cell(Row(T::kTractiveStress), 2), "kPa");
      EXPECT_EQ(Cell(LastRow(T::kShearStrength), 2), "kPa");
      // 20 psf is 0.9576 kPa on the page, although the record was set once, in psf, for both unit
      // systems.
      EXPECT_NEAR(Number(T::kShearStrength), 20.0 * 0.047880, 1e-3);
    } else {
      EXPECT_EQ(Cell(Row(T::kD16), 2), "mm");
    }
  }
}

TEST_F(EnergyScourPageTest, AnUnsetFlowShowsTheFirstDischarge) {
  ScriptedDesignPage& dialog = Open();
  dialog.SetFlow(-1);
  // An index of -1 names no flow. Building the page has to turn it into 0, so that the flow row
  // shows the first discharge.
  dialog.BuildScourPage();
  EXPECT_EQ(dialog.FlowIndex(), 0);
  EXPECT_EQ(Cell(CDlgEnergyDissipation::kFlowRow, 1), "100.00");
}

TEST_F(EnergyScourPageTest, SoilChoiceSwitchesTheRows) {
  ScriptedDesignPage& dialog = Open();
  Grid().choose(Row(T::kCohesion), 1, T::kNoncohesive);
  EXPECT_TRUE(dialog.Record().m_scour.IsNonCohesive());
  EXPECT_GE(Row(T::kD16), 0);
  Grid().choose(Row(T::kCohesion), 1, T::kCohesive);
  EXPECT_FALSE(dialog.Record().m_scour.IsNonCohesive());
  // The rows of the other soil must be gone after the switch, not just pushed down the page; -1
  // means that no row has the label.
  EXPECT_EQ(Row(T::kD16), -1);
  EXPECT_GE(Row(T::kPlasticityIndex), 0);
}

}  // namespace
}  // namespace energy_scour_test_file
}  // namespace energy_dialog_test
