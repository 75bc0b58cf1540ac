// End to end: a crossing of the bundled example, read by the project reader, in the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/input_sheets/crossing_sections.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "support/crossing_sheet.h"
#include "support/scripted_messages.h"
#include "ui/grid/spreadsheet_driver.h"

namespace crossing_sheet_example_test_file {

namespace {

// The project reader fills the global g_crossings, so the store is emptied on both sides of the
// test. The base is set up first and torn down last.
class CrossingSheetExampleTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetProjectStore();
  }
  void TearDown() override {
    ResetProjectStore();
    SheetSettingsTest::TearDown();
  }
};

TEST_F(CrossingSheetExampleTest, MillCreekFillsEighteenRowsWithItsStoredValues) {
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
  // An incomplete read ends the test here, before the search below could work on a partly filled
  // store.
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  // Points into g_crossings, so it is good only while the store is neither reset nor resized. It
  // stays null if the example has no crossing of that name, which the assertion catches before the
  // grid is filled.
  ECrossing* mill = nullptr;
  for (ECrossing& x : g_crossings)
    if (x.m_name == "Mill Creek") mill = &x;
  ASSERT_NE(mill, nullptr);
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(*mill, grid, false, false, false, true);
  // The header row plus 3 discharge, 7 tailwater and 7 roadway rows. The list below starts at row
  // 1 and so has 17 entries.
  EXPECT_EQ(grid.GetRowCount(), 18);
  std::vector<std::string> rows;
  for (int r = 1; r < grid.GetRowCount(); ++r)
    rows.push_back(grid.GetText(r, 0) + "=" + grid.GetText(r, 1) + "[" + grid.GetText(r, 2) + "]");
  const std::vector<std::string> expected = {
      "DISCHARGE DATA=[]",
      "Discharge Method=User-Defined[]",
      "Discharge List=Define...[]",
      "TAILWATER DATA=[]",
      "Channel Type=Rectangular Channel[]",
      "Bottom Width=10.000[ft]",
      "Channel Slope=0.0100[ft/ft]",
      "Manning's n (channel)=0.035[]",
      "Channel Invert Elevation=99.000[ft]",
      "Rating Curve=View...[]",
      "ROADWAY DATA=[]",
      "Roadway Profile Shape=Constant Roadway Elevation[]",
      "First Roadway Station=0.000[ft]",
      "Crest Length=200.000[ft]",
      "Crest Elevation=108.000[ft]",
      "Roadway Surface=Paved[]",
      "Top Width=40.000[ft]",
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace

}  // namespace crossing_sheet_example_test_file
