// The wizards' grids typed into as a person types: a click frames the cell, typing opens it,
// and Enter (which reaches the wizard first, as it does from a page inside a tab control)
// commits the cell and moves on without closing the wizard; Tab commits and moves without
// opening a drop-down list. Every value typed is found in the cell and in the page's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/aop_wizards.h"
#include "dialogs/data_validation.h"
#include "scripted_messages.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/grid/spreadsheet_driver.h"

namespace wizard_keys_test_file {

namespace {

using AOP::WizardFrame;
using AOP::AOPDlg::CDlgAOP;
using AOP::LowFlowDlg::CDlgLowFlow;

class WizardKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    ResetDialogEntries();
  }
  void TearDown() override {
    CloseDataValidateDialog();
    ResetDialogEntries();
    qv7test::ClearAopPageStore();
  }
  qv7test::ScriptedMessages m_messages;  // any message not expected fails the test
};

// The page of a step, its grid control and the record the page keeps.
struct GridPage {
  zrs::CPropertyPageZOLT* page;
  int gridId;
};

// The grid control of the page that holds the model.
int GridIdOf(zrs::CPropertyPageZOLT& page, const CSpreadSheetZOLT& grid) {
  for (const auto& control : page.Controls())
    if (page.Grid(control->Id()) == &grid) return control->Id();
  return 0;
}

// The value typed over a number shown: a quarter more, or one more for a whole number.
std::string NewValueFor(const std::string& shown) {
  double value = 0.0;
  if (std::sscanf(shown.c_str(), "%lf", &value) != 1) return "";
  if (shown.find('.') == std::string::npos) return std::to_string(static_cast<long>(value) + 1);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value == 0.0 ? 0.5 : value * 1.25);
  return text;
}

double Number(const std::string& text) {
  double value = NAN;
  std::sscanf(text.c_str(), "%lf", &value);
  return value;
}

// A click on the cell, the characters typed (the first opens the editor), then the key pressed
// as the wizard receives it.
void ClickTypeAndPress(WizardFrame& w, zrs::CTabDialogZOLT& host, zrs::CPropertyPageZOLT& page,
                       int gridId, CellId cell, const std::string& text, int key) {
  CSpreadSheetZOLT& grid = *page.Grid(gridId);
  w.UserFocus(host.Id());
  page.UserFocus(gridId);
  SheetDriver(grid).click(cell.row, cell.col);
  ASSERT_EQ(grid.GetFocusCell(), cell);
  grid.OnChar(static_cast<unsigned char>(text.at(0)));  // the first key opens the cell
  ASSERT_TRUE(grid.IsEditing()) << "typing opens the cell " << cell.row;
  ASSERT_EQ(grid.GetInPlaceEdit().editor, InPlaceEditor::kLine);
  grid.SetEditText(text);  // the line editor's text as typed
  if (key == kKeyReturn)
    w.PressEnter();
  else
    grid.OnKeyDown(key, 0);
}

// The value cells of a grid that take typed numbers: column 1 rows, in order.
std::vector<CellId> TypedCells(const CSpreadSheetZOLT& grid) {
  std::vector<CellId> cells;
  for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c) {
      const CGridCellBase* cell = grid.GetCell(r, c);
      if (cell && grid.IsCellEditable(r, c) && cell->GetLook() == CellLook::kText &&
          !cell->IsMergedIntoOther() && !NewValueFor(grid.GetText(r, c)).empty())
        cells.push_back(CellId{r, c});
    }
  return cells;
}

// Every typed cell of the grid given a new value by click, typing and Enter: the wizard stays
// open, the cell shows the number, and a value the page refuses says so in the grid.
void EnterEveryCell(WizardFrame& w, int step, zrs::CPropertyPageZOLT& page, CSpreadSheetZOLT& grid,
                    const std::function<std::string()>& record) {
  zrs::CTabDialogZOLT& host = w.Host(step);
  const int gridId = GridIdOf(page, grid);
  ASSERT_NE(gridId, 0);
  const std::vector<CellId> cells = TypedCells(grid);
  ASSERT_FALSE(cells.empty()) << SheetDriver(grid).dump();
  int kept = 0;
  for (const CellId cell : cells) {
    if (!grid.IsValid(cell.row, cell.col) || !grid.IsCellEditable(cell.row, cell.col)) continue;
    const std::string value = NewValueFor(grid.GetText(cell.row, cell.col));
    SCOPED_TRACE("row " + std::to_string(cell.row) + " typed " + value);
    const std::string before = record();
    const int refusals = grid.GetRefusalCount();
    ClickTypeAndPress(w, host, page, gridId, cell, value, kKeyReturn);
    ASSERT_FALSE(w.IsEnded()) << "Enter commits the cell, not the wizard";
    EXPECT_FALSE(grid.IsEditing());
    if (grid.GetRefusalCount() > refusals) continue;  // refused, with its reason beside the cell
    EXPECT_NEAR(Number(grid.GetText(cell.row, cell.col)), Number(value), 1e-9);
    EXPECT_NE(record(), before) << "the page's record holds the value";
    const bool lastInColumn = std::none_of(cells.begin(), cells.end(), [&cell](CellId other) {
      return other.col == cell.col && other.row > cell.row;
    });
    if (!lastInColumn) {
      EXPECT_NE(grid.GetFocusCell(), cell) << "Enter moves on";
    }
    ++kept;
  }
  EXPECT_GT(kept, 0);
}

}  // namespace

TEST_F(WizardKeysTest, TheReachDataGridKeepsWhatIsTypedWithEnter) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  EnterEveryCell(w, 0, w.m_reachPage, w.m_reachPage.Grid(),
                 [&w] { return qv7test::RecordCards(w.m_reachPage.m_reachData); });
  EXPECT_FALSE(w.IsEnded());
}

TEST_F(WizardKeysTest, TheGradationsGridKeepsWhatIsTypedWithEnter) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  w.m_reachPage.m_reachData.m_gradationsDefined = false;  // Next then stops at the gradations
  w.m_reachPage.m_reachData.m_streamEquilibrium = 2;
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  ASSERT_EQ(w.CurrentStep(), 1);
  EnterEveryCell(w, 1, w.m_gradationPage, w.m_gradationPage.ReachGrid(),
                 [&w] { return qv7test::RecordCards(w.m_gradationPage.m_reachData); });
  EXPECT_FALSE(w.IsEnded());
}

// The low-flow gradation page holds buttons only; its data page is typed into.
TEST_F(WizardKeysTest, TheLowFlowDataGridKeepsWhatIsTypedWithEnter) {
  SelectCrossing(1);
  CDlgLowFlow w;
  ASSERT_TRUE(w.BeginModal());
  EnterEveryCell(w, 0, w.m_dataPage, w.m_dataPage.Grid(),
                 [&w] { return qv7test::RecordCards(w.m_dataPage.m_lowFlowData); });
  EXPECT_FALSE(w.IsEnded());
}

// Five flows typed one after another with Enter, as the walkthrough typed them: each one is in
// the record the wizard's Close stores.
TEST_F(WizardKeysTest, LowFlowSpecifiedFlowsTypedWithEnterReachTheCrossing) {
  SelectCrossing(1);
  CDlgLowFlow w;
  ASSERT_TRUE(w.BeginModal());
  CSpreadSheetZOLT& grid = w.m_dataPage.Grid();
  SheetDriver driver(grid);
  const int gridId = GridIdOf(w.m_dataPage, grid);
  const int low = driver.findRow("  Specified Flow");
  ASSERT_GT(low, 0) << driver.dump();
  const double typed[] = {1.5, 1.75, 2.0, 2.25, 2.5};  // cfs
  for (const double q : typed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", q);
    ClickTypeAndPress(w, w.Host(0), w.m_dataPage, gridId, CellId{low, 1}, text, kKeyReturn);
    ASSERT_FALSE(w.IsEnded());
    EXPECT_DOUBLE_EQ(Number(grid.GetText(low, 1)), q);
  }
  ASSERT_TRUE(w.UserClick(IDOK));
  ASSERT_TRUE(g_crossings[1].m_output.m_lowFlowData);
  EXPECT_EQ(qv7test::RecordCards(*g_crossings[1].m_output.m_lowFlowData),
            qv7test::RecordCards(w.m_lowFlowData));
  EXPECT_NE(qv7test::RecordCards(w.m_lowFlowData).find("2.5"), std::string::npos);
}

// Tab from a typed cell: the value is kept and the focus moves; a drop-down cell it lands on
// stays closed.
TEST_F(WizardKeysTest, TabCommitsAndMovesWithoutOpeningAList) {
  for (const bool lowFlow : {false, true}) {
    SCOPED_TRACE(lowFlow ? "low flow" : "stream simulation");
    SelectCrossing(lowFlow ? 1 : 0);
    std::unique_ptr<WizardFrame> w;
    if (lowFlow)
      w = std::make_unique<CDlgLowFlow>();
    else
      w = std::make_unique<CDlgAOP>();
    ASSERT_TRUE(w->BeginModal());
    zrs::CPropertyPageZOLT& page =
        lowFlow ? static_cast<zrs::CPropertyPageZOLT&>(static_cast<CDlgLowFlow&>(*w).m_dataPage)
                : static_cast<CDlgAOP&>(*w).m_reachPage;
    CSpreadSheetZOLT& grid = lowFlow ? static_cast<CDlgLowFlow&>(*w).m_dataPage.Grid()
                                     : static_cast<CDlgAOP&>(*w).m_reachPage.Grid();
    const int gridId = GridIdOf(page, grid);
    int listsLandedOn = 0;
    for (const CellId from : TypedCells(grid)) {
      SCOPED_TRACE("row " + std::to_string(from.row));
      if (grid.IsEditing()) grid.CancelInPlaceEdit();
      if (!grid.IsValid(from.row, from.col) || !grid.IsCellEditable(from.row, from.col) ||
          grid.GetCell(from.row, from.col)->GetLook() != CellLook::kText)
        continue;  // the page rebuilt its rows after an earlier value
      const std::string value = NewValueFor(grid.GetText(from.row, from.col));
      const int refusals = grid.GetRefusalCount();
      ClickTypeAndPress(*w, w->Host(0), page, gridId, from, value, kKeyTab);
      ASSERT_FALSE(w->IsEnded());
      if (grid.GetRefusalCount() == refusals) {
        EXPECT_NEAR(Number(grid.GetText(from.row, from.col)), Number(value), 1e-9);
      }
      const CellId to = grid.GetFocusCell();
      if (to == from || !to.IsValid()) continue;  // the last Tab stop: on to the next control
      if (grid.GetCell(to.row, to.col)->GetLook() == CellLook::kCombo) {
        EXPECT_FALSE(grid.IsEditing()) << "no list opens on the drop-down";
        ++listsLandedOn;
      }
    }
    EXPECT_GT(listsLandedOn, 0) << SheetDriver(grid).dump();
  }
}

}  // namespace wizard_keys_test_file
