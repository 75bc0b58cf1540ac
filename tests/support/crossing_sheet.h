// What the sheet suites and the gallery share: the owner side of the end-of-edit protocol on
// a crossing grid, the whole crossing as card text (to compare records whole), and a fixture
// that resets the process-wide settings the sheets read. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/crossing_sections.h"
#include "foundation/analysis_options.h"
#include "project/crossing_block.h"
#include "ui/sheet_rows.h"
#include "ui/spreadsheet.h"

namespace qv7test {

// The crossing input dialog's side of the protocol: a stored value refills the grid and keeps
// the edit, a refused one puts the previous text back.
inline void OwnCrossingGrid(CSpreadSheetZOLT& grid, ECrossing& crossing) {
  grid.SetNotifyHandler([&grid, &crossing](int code, int row, int) {
    if (code != GVN_ENDLABELEDIT) return 0;
    if (!ReadCrossingInputGrid(crossing, grid, row)) return kEditRefused;
    FillCrossingInputGrid(crossing, grid, false, false, false, true);
    return kEditKept;
  });
}

// Every card the project file writes for the crossing.
inline std::string CrossingCards(ECrossing crossing) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  WriteCrossingBlock(file, crossing);
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

class SheetSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetSheetGlobals();
    ResetAnalysisOptions();
  }
};

}  // namespace qv7test
