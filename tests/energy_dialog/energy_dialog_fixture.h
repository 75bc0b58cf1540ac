#pragma once
// The energy dissipation dialog on the two-crossing project (tests/support/energy_fixture.h):
// the test fixture, a design-page double and a recording AOP entry.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "support/energy_fixture.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace energy_dialog_test {

using EnergyDis::CDlgEnergyDissipation;
namespace T = EnergyDis::Text;
constexpr int kGrid = CDlgEnergyDissipation::kGridId;
constexpr int kModes = CDlgEnergyDissipation::kModeComboId;

// A number as the grid shows it with two decimals.
inline std::string TwoDecimals(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// A number row the double writes on a design page: label, value in U.S. units, unit names.
struct DesignRow {
  std::string label;
  double value = 0.0;
  std::string usUnit;
  std::string siUnit;
};

// The design pages until they are built: records every call and writes the frame, a heading
// ("Input Data") and the labelled rows the test asks for.
class ScriptedDesignPage : public CDlgEnergyDissipation {
 public:
  void BuildInternalDesignPage() override { Build("internal"); }
  void BuildExternalDesignPage() override { Build("external"); }
  std::vector<std::string> calls;
  std::vector<DesignRow> rows;
  std::vector<std::pair<std::string, std::vector<std::string>>> choices;  // label, options

  // The grid row of a label on the page, -1 when none.
  int RowOf(const std::string& label) { return FindSheetRow(Sheet(), label); }
  // Writes rows until the cursor stands on the row before `row` (the fixed option rows).
  void PadTo(int row) {
    while (m_rowCursor < row - 1) AppendText("pad", "", "");
  }
  int padBeforeChoices = 0;
  void SetFlow(int flow) { m_flowIndex = flow; }

 private:
  void Build(const std::string& page) {
    calls.push_back(page);
    BeginPage(true);
    AppendHeading(T::kInputData, true);
    for (const DesignRow& r : rows)
      AppendNumber(r.label, r.value, 4, r.usUnit, r.siUnit, r.usUnit, r.siUnit, false);
    if (padBeforeChoices > 0) PadTo(padBeforeChoices);
    for (const auto& choice : choices) AppendChoice(choice.first, choice.second, 0);
    EndPage();
  }
};

// The AOP and low-flow entries until their dialogs exist: each call and the current crossing.
struct RecordingAopEntry {
  RecordingAopEntry() {
    GetDialogEntries().aop = [this] { calls.emplace_back("aop", g_currentCrossing); };
    GetDialogEntries().lowFlow = [this] { calls.emplace_back("lowFlow", g_currentCrossing); };
  }
  std::vector<std::pair<std::string, int>> calls;
};

class EnergyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetSheetGlobals();
    ResetDialogEntries();
    g_crossings = energy_test::TwoCrossingProject();
    g_currentCrossing = 0;
    g_currentCulvert = 0;
  }
  void TearDown() override {
    m_drivers.clear();
    ResetDialogEntries();
    ResetSheetGlobals();
    ResetProjectStore();
    ResetAnalysisOptions();
  }

  // A dialog (the design-page double) after its initialisation.
  ScriptedDesignPage& Open() {
    m_dialogs.push_back(std::make_unique<ScriptedDesignPage>());
    ScriptedDesignPage& dialog = *m_dialogs.back();
    dialog.BeginModal();
    m_drivers.push_back(std::make_unique<DialogDriver>(dialog));
    return dialog;
  }
  DialogDriver& Driver() { return *m_drivers.back(); }
  SheetDriver& Grid() { return Driver().grid(kGrid); }
  CSpreadSheetZOLT& Sheet() { return m_dialogs.back()->Sheet(); }
  std::string Cell(int row, int col) { return Sheet().GetText(row, col); }
  int Row(const std::string& label) { return Grid().findRow(label); }
  // The last row with the label (a sub-heading and its input row share it), -1 when none.
  int LastRow(const std::string& label) {
    for (int r = Sheet().GetRowCount() - 1; r >= 0; --r)
      if (Cell(r, 0) == label) return r;
    return -1;
  }
  // The value cell of the last row with the label.
  std::string ValueOf(const std::string& label) {
    const int r = LastRow(label);
    return r < 0 ? "<no row " + label + ">" : Cell(r, 1);
  }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> texts;
    for (int r = 0; r < Sheet().GetRowCount(); ++r) texts.push_back(Cell(r, col));
    return texts;
  }
  // The texts of columns 0 and 1 from the row on, "label|value" each.
  std::vector<std::string> RowsFrom(int first) {
    std::vector<std::string> texts;
    for (int r = first; r < Sheet().GetRowCount(); ++r)
      texts.push_back(Cell(r, 0) + "|" + Cell(r, 1));
    return texts;
  }
  // Culvert 0 of the crossing at flow row 0 gets the outlet Froude number and tailwater.
  static void SetOutlet(int crossing, int row, double froude, double tailwater, double flow = 100.0,
                        int culvert = 0) {
    energy_test::SetRow(g_crossings[static_cast<size_t>(crossing)], row,
                        energy_test::FroudeRow(flow, froude, tailwater), culvert);
  }
  static qv7Energy::EnergyDissipationData& Stored(int crossing, int culvert) {
    return g_crossings[static_cast<size_t>(crossing)]
        .m_culverts[static_cast<size_t>(culvert)]
        .m_energyDissipation;
  }

  std::vector<std::unique_ptr<ScriptedDesignPage>> m_dialogs;
  std::vector<std::unique_ptr<DialogDriver>> m_drivers;
};

}  // namespace energy_dialog_test
