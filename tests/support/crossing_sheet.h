// What the sheet suites and the gallery share: the owner side of the end-of-edit protocol on
// the crossing and culvert grids, the whole crossing or culvert as text (to compare records
// whole), and a fixture that resets the process-wide settings the sheets read. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/input/crossing_readback.h"
#include "reports/input_sheets/crossing_sections.h"
#include "dialogs/input/culvert_readback.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "foundation/settings/analysis_options.h"
#include "project/crossing_block.h"
#include "project/culvert_block.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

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

// The same for the culvert grid; the refill keeps asking for the outline reload.
inline void OwnCulvertGrid(CSpreadSheetZOLT& grid, EQV7CulvertCalcs& culvert,
                           bool& reloadGeometry) {
  grid.SetNotifyHandler([&grid, &culvert, &reloadGeometry](int code, int row, int) {
    if (code != GVN_ENDLABELEDIT) return 0;
    if (!ReadCulvertInputGrid(culvert, grid, row, 0)) return kEditRefused;
    FillCulvertInputGrid(culvert, grid, reloadGeometry, true);
    return kEditKept;
  });
}

// What a card writer writes, as text.
template <class Writer>
std::string WrittenText(Writer write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  write(file);
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Every card the project file writes for the crossing.
inline std::string CrossingCards(ECrossing crossing) {
  return WrittenText([&crossing](FILE* file) { WriteCrossingBlock(file, crossing); });
}

// Every field the culvert sheets read or write, exactly: the culvert's project-file cards and
// what they leave out (full span and rise, names, the n flag, the outline tables whole).
inline std::string CulvertRecordText(const EQV7CulvertCalcs& culvert) {
  ECrossing x(false);
  x.m_culverts.push_back(culvert);
  std::string text = WrittenText([&x](FILE* file) { WriteCulvertBlocks(file, x); });
  char line[512];
  const EQV7CulvertCalcs& c = culvert;
  std::snprintf(line, sizeof line,
                "full %.17g %.17g n %.17g %.17g set %d points %d names [%s] [%s] [%s] [%s]\n",
                c.m_originalSpan, c.m_originalRise, c.m_manningsN, c.m_bottomManningsN,
                c.m_manningsNSet ? 1 : 0, c.m_workingPointCount, c.m_materialName.c_str(),
                c.m_inletTypeName.c_str(), c.m_inletConfigurationName.c_str(),
                c.m_brokenBackData.m_runoutMaterialName.c_str());
  text += line;
  for (const EQV7CulvertCalcs::Table* t :
       {&c.m_shapeStations, &c.m_shapeCrowns, &c.m_shapeInverts}) {
    for (const std::vector<double>& row : *t) {
      for (double v : row) {
        std::snprintf(line, sizeof line, "%.17g ", v);
        text += line;
      }
      text += "\n";
    }
  }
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
