// A crossing entered through the input dialog as an engineer would, analysed by its Analyze
// button, and checked against hand hydraulics of a 3 ft concrete pipe:
//   tailwater      TW = 98.5 + yn, yn the Manning normal depth of the 4 ft rectangular channel;
//   inlet control  HW = D (sum a_i X^i - Ks S), X = Q / D^2.5, where HW/D lies in 1..2;
//   outlet control HW = TW + (Ke + 29 n^2 L / R^(4/3)) V^2 / 64.4 + V^2 / 64.4, TW above the crown.
// Its Analyze button goes on through the real results dialog, whose culvert summary shows the
// hand headwater to the 0.01 ft it prints. The project is then saved, and the open-run-save mode
// runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "hand_hydraulics.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "dialogs/data_validation.h"
#include "dialogs/results/results_dialog.h"
#include "reports/input_sheets/site_data_rows.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qv7_process.h"
#include "support/crossing_sheet.h"
#include "test_support.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/scripted_dialogs.h"

namespace crossing_input_by_hand_test_file {

namespace {

using D = CDlgCulvertInput;

constexpr double kD = 3.0;             // ft, pipe diameter
constexpr double kN = 0.012;           // pipe Manning's n
constexpr double kInlet = 100.0;       // ft, inlet invert
constexpr double kOutlet = 99.0;       // ft, outlet invert
constexpr double kRun = 100.0;         // ft, horizontal length
constexpr double kChannelWidth = 4.0;  // ft
constexpr double kChannelSlope = 0.001;
constexpr double kChannelN = 0.08;
constexpr double kChannelInvert = 98.5;  // ft

// Manning normal depth of the 4 ft channel (ft).
double NormalDepth(double q) {
  return qv7test::RectangularNormalDepth(q, kChannelWidth, kChannelN, kChannelSlope);
}

// The typed value into the row's value cell, or the option chosen from its list.
void Enter(SheetDriver& grid, const CSpreadSheetZOLT& model, const std::string& label,
           const std::string& value) {
  const int row = grid.findRow(label);
  ASSERT_GT(row, 0) << label << "\n" << grid.dump();
  const CGridCellBase* cell = model.GetCell(row, 1);
  ASSERT_NE(cell, nullptr);
  if (cell->GetLook() == CellLook::kCombo) {
    const SheetDriver::EditOutcome o = grid.choose(row, 1, value);
    EXPECT_EQ(o.text, value) << label;
  } else {
    // A value equal to the one shown ends the edit without a change.
    const SheetDriver::EditOutcome o = grid.edit(row, 1, value);
    EXPECT_TRUE(!o.reply || *o.reply == kEditKept) << label << " " << value;
  }
}

class CrossingInputByHandTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetProjectStore();
    ResetDialogEntries();
    ResetComputationSettings();
    qv7test::EnsureShapeDatabase();
    GetDialogEntries().crossingOutput = [this](int flag) {
      outputFlags.push_back(flag);
      ShowCrossingOutput(flag);
      analysed = GetCurrentCrossing().m_computed;
      return 0;
    };
  }
  void TearDown() override {
    CloseDataValidateDialog();
    ResetProjectStore();
    ResetDialogEntries();
    SheetSettingsTest::TearDown();
  }
  qv7test::ScriptedDialogs dialogs;
  std::vector<int> outputFlags;
  bool analysed = false;
  // The culvert summary's total discharge and headwater texts, row by row.
  std::vector<std::string> shownFlows, shownHeadwaters;
};

TEST_F(CrossingInputByHandTest, ACrossingTypedIntoTheDialogAgreesWithHandHydraulics) {
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    ASSERT_TRUE(d.setText(D::kNameId, "Hand Check Creek"));
    SheetDriver& crossing = d.grid(D::kCrossingGridId);
    const CSpreadSheetZOLT& crossingModel = *d.dialog().Grid(D::kCrossingGridId);
    const std::pair<const char*, const char*> crossingRows[] = {
        {kMinimumFlowLabel, "30"},     {kDesignFlowLabel, "50"},      {kMaximumFlowLabel, "70"},
        {kBottomWidthLabel, "4"},      {kChannelSlopeLabel, "0.001"}, {kChannelNLabel, "0.08"},
        {kChannelInvertLabel, "98.5"}, {kCrestLengthLabel, "100"},    {kCrestElevationLabel, "130"},
        {kTopWidthLabel, "30"},
    };
    for (const auto& [label, value] : crossingRows) Enter(crossing, crossingModel, label, value);

    SheetDriver& culvert = d.grid(D::kCulvertGridId);
    const CSpreadSheetZOLT& culvertModel = *d.dialog().Grid(D::kCulvertGridId);
    const std::pair<const char*, const char*> culvertRows[] = {
        {kShapeLabel, "Circular"},
        {kMaterialLabel, "Concrete"},
        {kDiameterLabel, "3"},
        {kManningsNLabel, "0.012"},
        {kInletConfigurationLabel, "Square Edge with Headwall (Ke=0.5)"},
        {kSiteDataOptionLabel, "Culvert Invert Data"},
        {kInletStationLabel, "0"},
        {kInletElevationLabel, "100"},
        {kOutletStationLabel, "100"},
        {kOutletElevationLabel, "99"},
        {kNumberOfBarrelsLabel, "1"},
    };
    for (const auto& [label, value] : culvertRows) Enter(culvert, culvertModel, label, value);
    d.click(D::kAnalyzeId);
    EXPECT_TRUE(d.dialog().IsEnded())
        << (g_pDataValidateDlg ? DumpSheet(g_pDataValidateDlg->ErrorGrid()) : "");
  });
  using R = CDlgQV7AnalysisResults;
  dialogs.Expect(R::kTemplateId, [this](DialogDriver& d) {
    d.click(R::kCulvertSummaryId);
    const CSpreadSheetZOLT& grid = *d.dialog().Grid(R::kGridId);
    ASSERT_EQ(grid.GetText(0, 0), "Total Discharge\n(cfs)");
    ASSERT_EQ(grid.GetText(0, 2), "Headwater Elevation\n(ft)");
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      shownFlows.push_back(grid.GetText(r, 0));
      shownHeadwaters.push_back(grid.GetText(r, 2));
    }
    d.click(R::kCloseId);
  });
  ASSERT_TRUE(ShowCrossingInputDialog(-1, -1, false));
  ASSERT_EQ(g_crossings.size(), 1u);
  EXPECT_EQ(g_currentCrossing, 0);
  EXPECT_EQ(outputFlags, std::vector<int>{2});
  ASSERT_TRUE(analysed);

  ECrossing& x = g_crossings[0];
  EXPECT_EQ(x.m_name, "Hand Check Creek");
  ASSERT_EQ(x.m_culverts.size(), 1u);
  const EQV7CulvertCalcs& pipe = x.m_culverts[0];
  EXPECT_EQ(pipe.m_rise, kD);
  EXPECT_EQ(pipe.m_manningsN, kN);
  EXPECT_EQ(pipe.m_siteData.m_outletStation, kRun);
  EXPECT_EQ(x.m_tailwaterChannel.m_bottomWidth, kChannelWidth);

  // The loaded row of the circular concrete pipe's square-edge headwall inlet.
  const auto& coefficients = g_shapeDatabase.at(static_cast<size_t>(pipe.m_shapeCode - 1))
                                 .m_materials.at(static_cast<size_t>(pipe.m_material - 1))
                                 .m_entranceTypes.at(static_cast<size_t>(pipe.m_inletType - 1))
                                 .m_inlets.at(static_cast<size_t>(pipe.m_inletConfiguration))
                                 .m_polynomialCoefficients;
  const double ke = coefficients.at(0).m_values.at(0);
  const double ks = coefficients.at(1).m_values.at(0);
  EXPECT_DOUBLE_EQ(ke, 0.5);
  double a[6];
  for (int k = 0; k < 6; ++k) a[k] = coefficients.at(static_cast<size_t>(2 + k)).m_values.at(0);

  const double slope = (kInlet - kOutlet) / kRun;
  const double length = std::sqrt(kRun * kRun + (kInlet - kOutlet) * (kInlet - kOutlet));
  const double area = M_PI * kD * kD / 4.0;
  const double friction = 29.0 * kN * kN * length / std::pow(kD / 4.0, 4.0 / 3.0);
  const auto& flows = x.m_output.m_crossingFlow;
  const int count = flows.GetNumFlows() - 1;  // without the overtopping entry
  ASSERT_GE(count, 3);
  std::vector<double> listed;
  int inletChecks = 0, outletChecks = 0, shownChecks = 0;
  ASSERT_EQ(shownHeadwaters.size(), static_cast<size_t>(count));
  for (int f = 0; f < count; ++f) {
    // The road at 130 ft is far above every headwater: the pipe carries the whole discharge.
    const double q = flows.GetFlowFromIndex(f);
    listed.push_back(q);
    ASSERT_LT(x.m_output.m_headwaterElev.at(static_cast<size_t>(f)), 130.0) << q;
    const double tw = kChannelInvert + NormalDepth(q);
    EXPECT_NEAR(x.m_output.m_TWELEV.at(static_cast<size_t>(f)), tw, 0.005) << q;
    if (q <= 0.0) continue;
    double sum = 0.0, power = 1.0;
    for (double coefficient : a) {
      sum += coefficient * power;
      power *= q / std::pow(kD, 2.5);
    }
    const double inletHw = kD * (sum - ks * slope);
    const double hwi = kInlet + inletHw;
    const bool inletInRange = inletHw / kD >= 1.0 && inletHw / kD <= 2.0;
    if (inletInRange) {
      EXPECT_NEAR(kInlet + x.m_output.m_TICH.at(static_cast<size_t>(f)).at(0), hwi, 0.005) << q;
      ++inletChecks;
    }
    if (tw > kOutlet + kD) {
      const double v = q / area;
      const double hwo = tw + (ke + friction) * v * v / 64.4 + v * v / 64.4;
      EXPECT_NEAR(kInlet + x.m_output.m_TOCH.at(static_cast<size_t>(f)).at(0), hwo, 0.005) << q;
      ++outletChecks;
      if (inletInRange) {
        EXPECT_NEAR(x.m_output.m_culvertHeadwaterElev.at(static_cast<size_t>(f)).at(0),
                    std::max(hwi, hwo), 0.005)
            << q;
        // The results dialog's row of this discharge, as printed.
        char flowText[32];
        std::snprintf(flowText, sizeof flowText, "%.2f", q);
        EXPECT_EQ(shownFlows.at(static_cast<size_t>(f)), flowText);
        EXPECT_NEAR(std::atof(shownHeadwaters.at(static_cast<size_t>(f)).c_str()),
                    std::max(hwi, hwo), 0.0051)
            << q;
        ++shownChecks;
      }
    }
  }
  EXPECT_GE(inletChecks, 2);
  EXPECT_GE(outletChecks, 2);
  EXPECT_GE(shownChecks, 1);
  EXPECT_NE(std::find(listed.begin(), listed.end(), 30.0), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), 50.0), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), 70.0), listed.end());

  // Saved, the project runs in the open-run-save mode with its three result files.
  qv7test::ScopedTempDir dir;
  const std::string project = dir.path() + "hand_check.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(project));
  const qv7test::Qv7Result run = qv7test::RunQv7({"-openrunsave", project}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  char guid[40] = {};
  ASSERT_TRUE(x.GetCrossGuidText(guid));
  for (const char* ext : {".rst", ".rsql", ".plt"}) {
    const std::string text = qv7test::ReadFileBytes(dir.path() + "hand_check" + ext);
    EXPECT_NE(text.find(std::string("CrossingGUID: ") + guid + "\r\n"), std::string::npos) << ext;
    if (std::string(ext) != ".rst") {
      EXPECT_NE(text.find("Crossing: Hand Check Creek\r\n"), std::string::npos) << ext;
    }
  }
}

}  // namespace

}  // namespace crossing_input_by_hand_test_file
