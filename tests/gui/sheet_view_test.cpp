// The grid view with real Qt input: drop-down lists, check boxes, typing and Tab, a drag from
// the fill handle, and the parameter sheet of the standard crossing shown whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "gui/views/sheet_view.h"
#include "sheet_fixtures.h"
#include "test_support.h"
#include "ui/grid/column_types.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet_driver.h"

namespace sheet_view_test_file {

namespace {

struct Seen {
  int code;
  int row;
  int col;
  std::string text;  // the cell's text when the notification came
};

// A window holding the view and, after it, a line edit that Tab reaches next.
class SheetViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSheetGlobals();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    view = new SheetView(grid, window.get());
    after = new QLineEdit(window.get());
    layout->addWidget(view);
    layout->addWidget(after);
    window->resize(520, 420);
    grid.SetNotifyHandler([this](int code, int row, int col) {
      seen.push_back(Seen{code, row, col, grid.GetText(row, col)});
      return 0;
    });
  }
  void TearDown() override {
    window.reset();
    ResetSheetGlobals();
  }
  void Show() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->setFocus();
  }
  void Grid(int rows, int cols) {
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 120);
  }
  QPoint Centre(int row, int col) const { return view->cellRect(row, col).center(); }
  void Click(const QPoint& at) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  std::vector<int> Codes(int code) const {
    std::vector<int> rows;
    for (const Seen& s : seen)
      if (s.code == code) rows.push_back(s.row);
    return rows;
  }

  CSpreadSheetZOLT grid;  // outlives the view
  std::unique_ptr<QWidget> window;
  SheetView* view = nullptr;
  QLineEdit* after = nullptr;
  std::vector<Seen> seen;
};

TEST_F(SheetViewTest, DropDownListOpensFromTheArrowOrADoubleClickAndEscKeepsTheText) {
  Grid(3, 3);
  grid.ApplyColumnType(
      1, std::make_shared<ColTypeCBX>(1, kCellKindCombo,
                                      std::vector<std::string>{"Concrete", "Steel"}, true, true));
  Show();
  Click(Centre(1, 1));
  Click(Centre(1, 1));
  EXPECT_EQ(view->optionList(), nullptr) << "a plain click opened the list";

  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(1, 1));
  ASSERT_NE(view->optionList(), nullptr);
  QTest::keyClick(view->optionList(), Qt::Key_Escape);
  EXPECT_EQ(view->optionList(), nullptr);
  EXPECT_EQ(grid.GetText(1, 1), "");
  EXPECT_TRUE(Codes(GVN_ENDLABELEDIT).empty());

  const QRect cell = view->cellRect(1, 1);
  Click(QPoint(cell.right() - 3, cell.top() + 3));  // on the arrow
  QListWidget* list = view->optionList();
  ASSERT_NE(list, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(view->optionList(), nullptr);
  EXPECT_EQ(grid.GetText(1, 1), "Steel");
  ASSERT_EQ(Codes(GVN_ENDLABELEDIT).size(), 1u);
  for (const Seen& s : seen) {
    if (s.code == GVN_ENDLABELEDIT) {
      EXPECT_EQ(s.text, "Steel");
    }
  }
}

TEST_F(SheetViewTest, SpaceTogglesACheckBoxAndADisabledOneOnlySelects) {
  Grid(3, 3);
  grid.ApplyColumnType(1, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 0, "Depressed inlet"));
  grid.ApplyColumnType(2, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 0, "Locked"));
  grid.EnableCell(2, 1, false);
  Show();
  const QRect box = view->cellRect(1, 1);
  Click(QPoint(box.left() + 60, box.center().y()));  // on the caption: selects
  EXPECT_EQ(grid.GetData(1, 1), 0.0);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(grid.GetData(1, 1), 1.0);
  EXPECT_EQ(Codes(GN_CELLBUTTONCLICK), std::vector<int>{1});

  const QRect locked = view->cellRect(2, 1);
  Click(QPoint(locked.left() + 6, locked.top() + 6));  // on the square
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 1}));
  EXPECT_EQ(grid.GetData(2, 1), 0.0);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(grid.GetData(2, 1), 0.0);
  EXPECT_EQ(Codes(GN_CELLBUTTONCLICK), std::vector<int>{1});
}

TEST_F(SheetViewTest, TypingANumberAndTabCommitsAndEditsTheNextEditableCell) {
  Grid(3, 3);
  for (int r = 1; r <= 2; ++r) {
    grid.ApplyColumnType(r, std::make_shared<ColTypeFLT>(1, kCellKindFloat, -1, -1, false));
    grid.SetReadOnly(r, 0, true);
    grid.SetReadOnly(r, 2, true);
  }
  grid.SetReadOnly(0, 0, true);
  grid.SetReadOnly(0, 1, true);
  grid.SetReadOnly(0, 2, true);
  Show();
  Click(Centre(1, 1));
  QTest::keyClicks(view, "2");
  QLineEdit* editor = view->lineEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, ".5");
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(grid.GetText(1, 1), "2.5");
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 1}));
  ASSERT_NE(view->lineEditor(), nullptr);
  EXPECT_EQ(view->lineEditor()->geometry(), view->cellRect(2, 1));
  EXPECT_EQ(Codes(GVN_ENDLABELEDIT), std::vector<int>{1});

  QTest::keyClick(view->lineEditor(), Qt::Key_Tab);  // past the last editable cell
  EXPECT_TRUE(after->hasFocus());
}

TEST_F(SheetViewTest, HoveringACutCellShowsItsWholeTextAndAWholeOneShowsNone) {
  Grid(2, 2);
  const std::string note = "Enter all required input before computing the energy dissipator";
  grid.SetText(0, 0, note);
  grid.SetText(1, 0, "short");
  grid.SetText(0, 1, note);
  grid.SetColumnWidth(
      1, QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(note)) + 20);
  Show();
  auto tipAt = [&](int row, int col) {
    QToolTip::hideText();
    QTest::qWait(500);  // the tip goes after a short delay
    const QPoint at = Centre(row, col);
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  EXPECT_EQ(tipAt(0, 0), note);  // 120 px show a part of it
  EXPECT_EQ(tipAt(1, 0), "");
  EXPECT_EQ(tipAt(0, 1), "");  // wide enough for all of it
}

TEST_F(SheetViewTest, ColumnsFilledToTheOwnersWidthFollowTheViewportAndTheWindow) {
  // The owner filled 600 px, its control's reckoning; the view's viewport is narrower.
  Grid(6, 3);
  for (int r = 0; r < 6; ++r) grid.SetText(r, 1, "12.5");
  grid.SetClientSize(600, 300);
  grid.ExpandLastColumn();
  ASSERT_EQ(grid.GetTotalWidth(), 600);
  view->setFitColumnsToText(true);
  Show();
  QApplication::processEvents();
  const int client = view->viewport()->width();
  ASSERT_LT(client, 600);
  EXPECT_EQ(grid.GetTotalWidth(), client);  // the last column gave up the difference
  EXPECT_EQ(grid.GetMaxScrollX(), 0);
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());  // a bar that would scroll nothing
  EXPECT_EQ(grid.GetColumnWidth(0), 120);
  EXPECT_EQ(grid.GetColumnWidth(1), 120);
  // A wider window: the last column takes it all.
  window->resize(window->width() + 150, window->height());
  QApplication::processEvents();
  EXPECT_EQ(grid.GetTotalWidth(), view->viewport()->width());
  EXPECT_EQ(grid.GetColumnWidth(2), view->viewport()->width() - 240);
}

TEST(SheetViewWrapTest, AWrappedTextBreaksOnlyAtItsBlanks) {
  const QFontMetrics metrics(QApplication::font());
  struct Case {
    QString text;
    int lines;  // at the width of its widest word
  };
  const Case cases[] = {
      {"Velocity (ft/s)", 2}, {"Tail-water depth", 2}, {"(ft/s)", 1}, {"Flow Type", 2}};
  for (const Case& c : cases) {
    int widest = 0;
    for (const QString& word : c.text.split(' '))
      widest = std::max(widest, metrics.horizontalAdvance(word));
    // A hair narrower than the widest word: the word overflows, it is never split.
    const QRect box = metrics.boundingRect(QRect(0, 0, widest - 1, 1000), Qt::TextWordWrap,
                                           WrapAtBlanksOnly(c.text));
    EXPECT_EQ(box.height() / metrics.lineSpacing(), c.lines) << c.text.toStdString();
  }
}

TEST_F(SheetViewTest, DragFromTheFillHandleFillsTheCellsBelow) {
  Grid(6, 3);
  grid.SetText(1, 1, "3");
  Show();
  Click(Centre(1, 1));
  const QRect cell = view->cellRect(1, 1);
  const QPoint handle = cell.bottomRight() - QPoint(1, 1);
  const QPoint target = Centre(4, 1);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, handle);
  QMouseEvent move(QEvent::MouseMove, QPointF(target),
                   view->viewport()->mapToGlobal(QPointF(target)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  ASSERT_TRUE(grid.GetFillBand().has_value());
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, target);
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(grid.GetText(r, 1), "3.0") << r;
  EXPECT_EQ(grid.GetText(5, 1), "");
  EXPECT_FALSE(grid.GetFillBand().has_value());
}

TEST_F(SheetViewTest, StandardCrossingSheetShowsItsValuesAndMatchesItsDump) {
  qv7test::BuildParameterSheet(grid, qv7test::StandardCircularCrossing(), false);
  grid.AutoSizeColumns();
  Show();
  const QRect shown = view->viewport()->rect();
  struct Row {
    const char* label;
    const char* value;
    const char* units;
  };
  const Row rows[] = {
      {"Diameter", "3.00", "ft"},
      {"Inlet Invert Elevation", "100.00", "ft"},
      {"Outlet Invert Elevation", "99.00", "ft"},
      {"Horizontal Length", "100.00", "ft"},
  };
  SheetDriver driver(grid);
  for (const Row& row : rows) {
    const int r = driver.findRow(row.label);
    ASSERT_GE(r, 0) << row.label;
    EXPECT_EQ(grid.GetText(r, 1), row.value);
    EXPECT_EQ(grid.GetText(r, 2), row.units);
    EXPECT_TRUE(shown.contains(view->cellRect(r, 2))) << row.label << " is not in view";
  }
  const std::string golden =
      qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/gui/data/parameter_sheet.dump");
  EXPECT_EQ(driver.dump(), golden);
}

}  // namespace

}  // namespace sheet_view_test_file
