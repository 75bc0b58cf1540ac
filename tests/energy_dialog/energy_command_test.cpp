// The command on a real project: analysis, then the dialog on the design flow with the analysis
// results in rows 8 to 12.
#include <cmath>
#include <cstdio>

#include "crossing_fixtures.h"
#include "energy_dialog_fixture.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "ui/dialog/control_codes.h"
#include "ui/scripted_dialogs.h"

namespace energy_dialog_test {
namespace energy_command_test_file {
namespace {

using namespace qv7test;

TEST_F(EnergyDialogTest, CommandAnalysesTheCrossingAndOpensOnItsDesignFlow) {
  EnsureShapeDatabase();
  // The fixture has filled the store with its own project, so it is emptied first and index 0 is
  // then the first crossing of the file.
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  g_currentCrossing = 0;
  g_currentCulvert = 0;
  // The fixture clears the dialog entries, so the real one must be registered before the command
  // can open it.
  RegisterEnergyDissipationEntry();
  ScriptedDialogs dialogs;
  dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgEnergyDissipation&>(d.dialog());
    const ECrossing& x = g_crossings[0];
    const crossingFlow::ECrossingFlow& flows = x.m_output.m_crossingFlow;
    const int f = dialog.FlowIndex();
    ASSERT_GE(f, 0);
    EXPECT_NEAR(flows.GetFlowFromIndex(f), flows.m_designFlow, 1e-4);
    const CSpreadSheetZOLT& grid = dialog.Sheet();
    // The flow index is also the row of the result tables; the second index, 0, is the current
    // culvert.
    const auto row = static_cast<size_t>(f);
    const double depth = x.m_output.m_TDOUT[row][0];
    const double velocity = x.m_output.m_TVEL[row][0];
    const double hydraulicDepth = x.m_output.m_outletHydraulicDepthTable[row][0];
    // Without this a table of zeros would match a grid of 0.00 and the checks below would prove
    // nothing.
    ASSERT_GT(depth, 0.0);
    EXPECT_EQ(grid.GetText(8, 1), TwoDecimals(depth));
    EXPECT_EQ(grid.GetText(9, 1), TwoDecimals(velocity));
    // The Froude number, velocity over the root of g times hydraulic depth, with g = 32.2 ft/s2.
    // At 10 ft/s and 2 ft it would be 10 / 8.02 = 1.25.
    EXPECT_EQ(grid.GetText(10, 1), TwoDecimals(velocity / std::sqrt(32.2 * hydraulicDepth)));
    EXPECT_EQ(grid.GetText(11, 1), TwoDecimals(x.m_output.m_TWDEPTH[row]));
    // The tailwater values belong to the whole crossing, so they have a flow row but no culvert
    // index.
    EXPECT_EQ(grid.GetText(12, 1), TwoDecimals(x.m_output.m_VEL[row]));
    d.click(IDCANCEL);
  });
  EXPECT_EQ(DialogEntry::OpenEnergyDissipationDialog(), IDCANCEL);
  EXPECT_TRUE(g_crossings[0].m_computed);
}

// The bundled file holds results older than the program's: opening the dialog re-analyses the
// crossing and its pages compute the dissipators, which is no change of the user's; an entry is.
bool ModifiedAfterTheDialog(int button, int chosenMode = -1) {
  EnsureShapeDatabase();
  ResetProjectStore();
  ResetProjectFileCommands();
  EXPECT_TRUE(daReadQV7ProjectFile(
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  g_currentCrossing = 0;
  g_currentCulvert = 0;
  // Cleared after loading and before opening, so that the flag reports on the dialog alone.
  MarkProjectUnmodified();
  RegisterEnergyDissipationEntry();
  ScriptedDialogs dialogs;
  dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [&](DialogDriver& d) {
    if (chosenMode >= 0) d.choose(kModes, chosenMode);
    d.click(button);
  });
  DialogEntry::OpenEnergyDissipationDialog();
  // Read before the reset below, which is there to clean up for the next call.
  const bool modified = IsProjectModified();
  ResetProjectFileCommands();
  return modified;
}

}  // namespace

TEST_F(EnergyDialogTest, ComputingWithoutAnEntryLeavesAnUnchangedProjectUnchanged) {
  EXPECT_FALSE(ModifiedAfterTheDialog(IDCANCEL));
  EXPECT_FALSE(ModifiedAfterTheDialog(IDOK));
  EXPECT_TRUE(ModifiedAfterTheDialog(IDOK, qv7Energy::kExternalDissipator))
      << "a mode the user chose";
}

}  // namespace energy_command_test_file
}  // namespace energy_dialog_test
