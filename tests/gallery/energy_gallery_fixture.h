// The energy dissipation dialog's gallery pictures share one project: the two-crossing energy
// fixture with its first culvert current, the store and options reset around each picture.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "support/energy_fixture.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace energy_gallery {

class EnergyGalleryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    g_crossings = energy_test::TwoCrossingProject();
    g_currentCrossing = 0;
    g_currentCulvert = 0;
  }
  void TearDown() override {
    QApplication::processEvents();
    ResetProjectStore();
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }
  // The first row whose label is the text; -1 when none.
  static int Row(const CSpreadSheetZOLT& grid, const std::string& label) {
    return FindSheetRow(grid, label);
  }
};

}  // namespace energy_gallery
