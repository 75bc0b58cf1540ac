// What the grid tells the user about input it does not take (refused edits, typed letters in
// number cells) and about text it cannot show whole (title tips).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/text_metrics.h"
#include "scripted_desktop.h"
#include "scripted_menus.h"
#include "ui/grid/column_types.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace grid_feedback_test_file {

namespace {

constexpr int kNumberRow = 1;
constexpr int kIntegerRow = 2;
constexpr int kTextRow = 3;

// A heading row over a number, an integer and a text row, the values in column 1.
class GridFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetRowCount(4);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetClientSize(600, 400);
    grid.ApplyColumnType(kNumberRow, std::make_shared<ColTypeFLT>(1, kCellKindFloat, 2, -1, false));
    grid.ApplyColumnType(kIntegerRow, std::make_shared<ColTypeINT>(1, kCellKindInt));
    grid.SetText(kNumberRow, 1, "6.00");
    grid.SetText(kIntegerRow, 1, "2");
    grid.SetText(kTextRow, 1, "Mill Creek");
  }

  CSpreadSheetZOLT grid;
  SheetDriver driver{grid};
  qv7test::BeepCounter beeps;
};

TEST_F(GridFeedbackTest, ARefusedEditBeepsKeepsTheOldTextAndSaysWhy) {
  struct Case {
    int row;
    std::string typed;
    bool ownerRefuses;   // the owner's -106 reply is negative
    std::string reason;  // the owner's reason, "" for none
    std::string kept;
    std::string message;
  };
  const Case cases[] = {
      // Text that is no number, which the owner refuses: the grid says what was wrong with it.
      {kNumberRow, "abc", true, "", "6.00", "\"abc\" is not a number. The cell keeps 6.00."},
      {kNumberRow, "1.2.3", true, "", "6.00", "\"1.2.3\" is not a number. The cell keeps 6.00."},
      {kIntegerRow, "7x", true, "", "2", "\"7x\" is not a number. The cell keeps 2."},
      // A number the owner will not take, with and without its own reason.
      {kNumberRow, "-2", true, "Diameter cannot be negative.", "6.00",
       "Diameter cannot be negative. The cell keeps 6.00."},
      {kTextRow, "x", true, "", "Mill Creek",
       "\"x\" is not accepted here. The cell keeps Mill Creek."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    int endEdits = 0;
    grid.SetNotifyHandler([&](int code, int, int) {
      if (code != GVN_ENDLABELEDIT) return 0;
      ++endEdits;
      if (!c.ownerRefuses) return 0;
      if (!c.reason.empty()) grid.SetRefusalReason(c.reason);
      return -1;
    });
    const int beepsBefore = beeps.count();
    const int refusalsBefore = grid.GetRefusalCount();
    EXPECT_EQ(driver.edit(c.row, 1, c.typed).text, c.kept);
    EXPECT_EQ(beeps.count(), beepsBefore + 1);
    EXPECT_EQ(grid.GetRefusalCount(), refusalsBefore + 1);
    EXPECT_EQ(endEdits, 1);  // the owner always has its say
    ASSERT_TRUE(grid.GetLastRefusal().has_value());
    EXPECT_EQ(grid.GetLastRefusal()->cell, (CellId{c.row, 1}));
    EXPECT_EQ(grid.GetLastRefusal()->Message(), c.message);
  }
  // A reason is the refusal's own: the next refusal without one words its own again.
  grid.SetNotifyHandler([&](int code, int, int) { return code == GVN_ENDLABELEDIT ? -1 : 0; });
  driver.edit(kNumberRow, 1, "7");
  EXPECT_EQ(grid.GetLastRefusal()->Message(), "\"7\" is not accepted here. The cell keeps 6.00.");
}

TEST_F(GridFeedbackTest, AnIntegerCellThatCannotReadTheTextRefusesItWithoutAskingTheOwner) {
  int endEdits = 0;
  grid.SetNotifyHandler(
      [&](int code, int, int) { return code == GVN_ENDLABELEDIT ? ++endEdits, 0 : 0; });
  EXPECT_EQ(driver.edit(kIntegerRow, 1, "x7").text, "2");
  EXPECT_EQ(endEdits, 0);  // nothing changed to tell
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(grid.GetLastRefusal()->Message(), "\"x7\" is not a number. The cell keeps 2.");
}

TEST_F(GridFeedbackTest, AcceptedEditsAreSilent) {
  const struct {
    int row;
    std::string typed, shown;
  } cases[] = {{kNumberRow, "-2", "-2.00"},
               {kNumberRow, " 1.5e1 ", "15.00"},
               {kNumberRow, "", ""},
               {kIntegerRow, "12.7", "12"},
               {kTextRow, "abc", "abc"}};
  for (const auto& c : cases) {
    EXPECT_EQ(driver.edit(c.row, 1, c.typed).text, c.shown) << c.typed;
  }
  EXPECT_EQ(beeps.count(), 0);
  EXPECT_EQ(grid.GetRefusalCount(), 0);
  EXPECT_FALSE(grid.GetLastRefusal().has_value());
}

TEST_F(GridFeedbackTest, ALetterTypedOnANumberCellOpensNoEditor) {
  driver.click(kNumberRow, 1);
  driver.type("a");
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(beeps.count(), 1);
  ASSERT_TRUE(grid.GetLastRefusal().has_value());
  EXPECT_EQ(grid.GetLastRefusal()->Message(),
            "Only a number can be typed here. The cell keeps 6.00.");

  // A digit or a sign starts the edit as before; a letter on a text cell too.
  for (const auto& [row, typed] :
       {std::pair{kNumberRow, "-"}, {kIntegerRow, "7"}, {kTextRow, "q"}}) {
    grid.SetFocusCell(row, 1);  // a click on the focus cell would open its editor
    driver.type(typed);
    EXPECT_TRUE(grid.IsEditing()) << typed;
    EXPECT_EQ(grid.GetInPlaceEdit().text, typed);
    grid.CancelInPlaceEdit();
  }
  EXPECT_EQ(beeps.count(), 1);
}

TEST_F(GridFeedbackTest, PastedLettersAreRefusedCellByCell) {
  // An owner that needs a number in every cell.
  grid.SetNotifyHandler([&](int code, int row, int col) {
    return code == GVN_ENDLABELEDIT && grid.GetText(row, col).empty() ? -1 : 0;
  });
  qv7test::ScriptedClipboard clipboard("abc\r\n5\r\n");
  driver.click(kNumberRow, 1);
  driver.key(kKeyV, kModCtrl);
  EXPECT_EQ(grid.GetText(kNumberRow, 1), "6.00");
  EXPECT_EQ(grid.GetText(kIntegerRow, 1), "5");
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(grid.GetLastRefusal()->cell, (CellId{kNumberRow, 1}));
}

TEST_F(GridFeedbackTest, NumberCellsTakeOnlyNumberCharacters) {
  const CGridCellBase* number = grid.GetCell(kNumberRow, 1);
  const CGridCellBase* integer = grid.GetCell(kIntegerRow, 1);
  const CGridCellBase* text = grid.GetCell(kTextRow, 1);
  for (char32_t c : U"0123456789+-. ") {
    if (c == 0) continue;
    EXPECT_TRUE(number->AcceptsCharacter(c));
    EXPECT_TRUE(integer->AcceptsCharacter(c));
  }
  EXPECT_TRUE(number->AcceptsCharacter(U'e'));
  EXPECT_FALSE(integer->AcceptsCharacter(U'e'));
  for (char32_t c : U"aAxX,;/_") {
    if (c == 0) continue;
    EXPECT_FALSE(number->AcceptsCharacter(c));
    EXPECT_FALSE(integer->AcceptsCharacter(c));
    EXPECT_TRUE(text->AcceptsCharacter(c));
  }
  // "inf" and hex floats read as numbers with a scan, but are no input here.
  for (const char* refused : {"inf", "nan", "0x10", "-", "1-", "e5"})
    EXPECT_FALSE(number->AcceptsText(refused)) << refused;
  for (const char* taken : {"", "  ", "-0.5", "+3", "1e-3", ".5", "7."})
    EXPECT_TRUE(number->AcceptsText(taken)) << taken;
}

// The headless text metrics give every character 7 px.
TEST(GridTitleTipTest, ACellShowingPartOfItsTextOffersTheWholeTextAsATip) {
  constexpr int kChar = FixedTextMetrics::kCharacterWidth;
  CSpreadSheetZOLT grid;
  grid.SetRowCount(4);
  grid.SetColumnCount(2);
  grid.SetClientSize(600, 400);
  grid.SetDefaultRowHeight(20);
  const std::string longText = "Culvert must be either a Concrete Box or a Pipe";
  const int textWidth = static_cast<int>(longText.size()) * kChar;
  grid.SetColumnWidth(0, textWidth / 2);
  grid.SetColumnWidth(1, textWidth + 40);
  grid.SetText(0, 0, longText);  // cut at the right
  grid.SetText(0, 1, longText);  // whole
  grid.SetText(1, 0, "short");
  grid.SetText(2, 0, longText);  // wrapped into more lines than the row shows
  grid.SetFormat(2, 0, kTextWordBreak);
  grid.SetText(3, 0, longText);  // wrapped in a row tall enough
  grid.SetFormat(3, 0, kTextWordBreak);
  grid.SetRowHeight(3, 10 * FixedTextMetrics::kLineHeight);

  auto centre = [&](int row, int col) {
    GridRect r;
    grid.GetCellRect(row, col, r);
    return GridPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  EXPECT_EQ(grid.GetTitleTip(centre(0, 0)), longText);
  EXPECT_EQ(grid.GetTitleTip(centre(0, 1)), "");
  EXPECT_EQ(grid.GetTitleTip(centre(1, 0)), "");
  EXPECT_EQ(grid.GetTitleTip(centre(2, 0)), longText);
  EXPECT_EQ(grid.GetTitleTip(centre(3, 0)), "");
  EXPECT_EQ(grid.GetTitleTip(GridPoint{590, 390}), "");  // outside the cells

  grid.SetTitleTips(false);
  EXPECT_EQ(grid.GetTitleTip(centre(0, 0)), "");
}

}  // namespace

}  // namespace grid_feedback_test_file
