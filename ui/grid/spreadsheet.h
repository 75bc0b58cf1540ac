#pragma once
// CSpreadSheetZOLT, the grid of every input and result screen, as a model: cells with kinds
// and states, geometry in client pixels, selection and focus, the in-place edit, and the
// notifications with their veto replies. The Qt view (gui/views/sheet_view.h) and the test driver
// (ui/grid/spreadsheet_driver.h) feed it input through the same entry points (OnLButtonDown ...
// OnChar) and read it back; nothing here draws.
//
// Notifications go to one handler per grid; only user input sends them. Changes made by
// code (SetText, SetData, ApplyColumnType, the row builders) never do. A handler may change
// the grid, even rebuild it: the grid reads its cells again after every notification.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/popup_menu.h"
#include "ui/grid/grid_cell.h"

class TextMetricsService;
struct ColType;
using ColTypePtr = std::shared_ptr<ColType>;

// Notification codes (row and column as each says).
constexpr int GVN_SELCHANGING =
    -100;  // a press on another cell, or a navigation key, is about to move the focus
constexpr int GVN_SELCHANGED =
    -101;  // after a left release (not one that opens an editor or ends a sizing) and after key moves
constexpr int GVN_BEGINLABELEDIT =
    -105;  // before a user change of a cell's text; a negative reply cancels an edit, a paste or a clear of the cell
constexpr int GVN_ENDLABELEDIT =
    -106;  // after it; for edits, pastes and clears only when the text changed, and a negative reply restores the old text
constexpr int GN_BEGINMULTIEDIT = -135;  // before a paste, cut or clear (row and column 0)
constexpr int GN_ENDMULTIEDIT = -136;    // after it
constexpr int NM_CLICK = -2;             // after a left release, with the pressed cell
constexpr int NM_DBLCLK = -3;
constexpr int NM_RCLICK =
    -5;  // after a right click, when the menu has closed; -1, -1 outside the cells
constexpr int GN_CELLBUTTONCLICK = 1025;  // a check box toggled or a button cell pressed
// The command the grid gives its owner after every left release over a cell (with the
// pressed cell); it always comes after the release's own notifications.
constexpr int kGridReleaseCommand = 0;

// Key codes of the input entry points. Tab, Return, Escape, Backspace and Space are their
// characters; the other keys lie beyond the code points, so a starting key of an edit is
// either a key or a typed character (any code point from 32 on).
enum GridKey : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyC = 'C',           // with Ctrl: copy
  kKeyV = 'V',           // with Ctrl: paste
  kKeyX = 'X',           // with Ctrl: cut
  kKeyMouse = 0x110000,  // an edit started by the mouse
  kKeyPageUp,
  kKeyPageDown,
  kKeyEnd,
  kKeyHome,
  kKeyLeft,
  kKeyUp,
  kKeyRight,
  kKeyDown,
  kKeyDelete,
  kKeyF2,
};
inline bool IsTypedCharacter(int key) { return key >= 32 && key != 127 && key < kKeyMouse; }
inline bool IsNavigationKey(int key) { return key >= kKeyPageUp && key <= kKeyDown; }
constexpr unsigned kModShift = 1;
constexpr unsigned kModCtrl = 2;

// What a key did: the view moves the keyboard focus to the next or previous control.
enum class KeyResult { kIgnored, kHandled, kFocusNext, kFocusPrevious };

// The context menu's commands.
constexpr int kMenuCut = 1;
constexpr int kMenuCopy = 2;
constexpr int kMenuPaste = 3;

enum class InPlaceEditor { kNone, kLine, kList };

// The open in-place edit. The view shows a line editor or an open option list over the
// edit rectangle, mirrors what the user types with SetEditText (or SelectEditOption), and
// hands the edit back with EndInPlaceEdit or CancelInPlaceEdit.
struct InPlaceEdit {
  InPlaceEditor editor = InPlaceEditor::kNone;
  CellId cell;
  std::string text;       // the editor's text (list: the selected option's text)
  std::string startText;  // the cell's text when the edit began
  int startKey = 0;
  std::vector<std::string> options;  // list only
  int selected = -1;                 // list only: the selected option
};

// A user's change of a cell the grid or its owner refused: the cell shows its old text again,
// and the view tells the user why.
struct EditRefusal {
  CellId cell;
  std::string text;     // what the user gave
  std::string oldText;  // what the cell keeps
  std::string reason;   // one sentence, the owner's or the grid's own
  // The reason and what the cell keeps, as the user reads it.
  std::string Message() const;
};

// A button or check box held down by the mouse (shown pushed until the release).
struct PressedButton {
  CellId cell;
  GridRect rect;  // client pixels
  bool checkBox = false;
  bool checked = false;  // check box: the state shown while pushed
};

enum class GridMouseMode {
  kNothing,
  kSelectCells,
  kSizingColumn,
  kSizingRow,
  kPrepareEdit,
  kDragFill,
};

// What the view shows under the mouse.
enum class GridCursor { kArrow, kFillHandle, kSizeColumn, kSizeRow };

// Colours of the grid that stand for the desktop's.
constexpr ColorRef kGridWindowColor = 0x00FFFFFF;  // background of normal cells
constexpr ColorRef kGridWindowTextColor = 0x00000000;
constexpr ColorRef kGridButtonFaceColor = 0x00F0F0F0;  // fixed and disabled cells
constexpr ColorRef kGridHighlightColor = 0x00D77800;   // selected cells (0, 120, 215)
constexpr ColorRef kGridHighlightTextColor = 0x00FFFFFF;
constexpr ColorRef kGridLineColor = 0x00C0C0C0;
// Desktop metrics the typed cells use (pixels).
constexpr int kGridScrollBarWidth = 17;   // also the drop-down arrow's width
constexpr int kGridScrollBarHeight = 17;  // also the drop-down arrow's height
constexpr int kGridEdgeWidth = 2;
constexpr int kGridEdgeHeight = 2;
constexpr int kGridCellMargin = 3;  // between a cell's edge and its text

// The next text of a drag-filled series from the previous text and the one before it:
// a number series goes on (2a - b; -b when a < 0 < b), any other text repeats the one before.
std::string ExtrapolateCellText(const std::string& previous, const std::string& before);

class CSpreadSheetZOLT {
 public:
  using NotifyHandler = std::function<int(int code, int row, int col)>;
  // Sees every notification after the handler, with its reply (the test driver's log).
  using NotifyObserver = std::function<void(int code, int row, int col, int reply)>;

  CSpreadSheetZOLT();  // 0 rows, 0 columns, 0 fixed rows, 0 fixed columns
  ~CSpreadSheetZOLT();
  CSpreadSheetZOLT(const CSpreadSheetZOLT&) = delete;
  CSpreadSheetZOLT& operator=(const CSpreadSheetZOLT&) = delete;

  void SetNotifyHandler(NotifyHandler handler) { m_handler = std::move(handler); }
  void SetNotifyObserver(NotifyObserver observer) { m_observer = std::move(observer); }
  // Called after every change that alters what is shown (the view repaints).
  void SetRedrawHook(std::function<void()> hook) { m_redrawHook = std::move(hook); }

  // ---- structure ----
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return m_columnCount; }
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  // New cells are plain and take the default row height and column width.
  void SetRowCount(int rows);
  void SetColumnCount(int cols);
  void SetFixedRowCount(int rows);  // grows the grid when it has fewer rows
  void SetFixedColumnCount(int cols);
  // Removes every cell; rows, columns and the fixed counts become 0.
  void DeleteAllItems();
  // Removes one row; the rows below move up.
  void DeleteRow(int row);
  bool IsValid(int row, int col) const {
    return row >= 0 && row < GetRowCount() && col >= 0 && col < m_columnCount;
  }
  bool IsCellFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

  // ---- cells ----
  CGridCellBase* GetCell(int row, int col);  // nullptr outside the grid
  const CGridCellBase* GetCell(int row, int col) const;
  // Puts a cell in place of the one there (ApplyColumnType does this for typed cells).
  void SetCell(int row, int col, std::unique_ptr<CGridCellBase> cell);
  // The cell the grid's factory makes for a column type (none: a plain cell); fixed cells
  // stay plain but take the record's kind. Defined in ui/grid/column_types.cpp.
  std::unique_ptr<CGridCellBase> CreateTypedCell(int row, int col, const ColType* type) const;
  // Replaces the cell at the row and the record's column by a new typed cell with the
  // default attributes: set text, colours and state afterwards.
  void ApplyColumnType(int row, const ColTypePtr& type);

  // The cell's text (normalised by typed cells); "" outside the grid.
  void SetText(int row, int col, const std::string& text);
  std::string GetText(int row, int col) const;
  void SetData(int row, int col, std::optional<double> value);
  std::optional<double> GetData(int row, int col) const;
  int GetCellKind(int row, int col) const;  // -1 outside the grid
  // The state flags, with the fixed, focus and selection flags the grid gives the cell.
  unsigned GetItemState(int row, int col) const;
  // Sets the stored flags (read-only, disabled, modified, ...).
  void SetItemState(int row, int col, unsigned state);
  void SetReadOnly(int row, int col, bool readOnly);
  // Clears GVIS_DISABLED when enabled, sets it otherwise; a column of -1 does nothing.
  void EnableCell(int row, int col, bool enabled);
  bool IsCellReadOnly(int row, int col) const;
  bool IsCellDisabled(int row, int col) const;
  // The grid is editable and the cell is neither read-only nor disabled.
  bool IsCellEditable(int row, int col) const;
  void SetBackColor(int row, int col, ColorRef color);
  void SetTextColor(int row, int col, ColorRef color);
  void SetFontWeight(int row, int col, int weight);
  void SetFormat(int row, int col, unsigned format);
  void SetImage(int row, int col, int image);
  // Merges the rectangle: the top-left cell shows over the whole range.
  void MergeCells(int minRow, int minCol, int maxRow, int maxCol);
  // The range a cell belongs to (itself alone when not merged).
  CellRange GetMergedRange(int row, int col) const;

  // The default cell: colours of new cells and the text colour the builders set.
  ColorRef GetDefaultTextColor() const { return m_defaultTextColor; }
  void SetDefaultTextColor(ColorRef color);
  ColorRef GetDefaultBackColor() const { return m_defaultBackColor; }
  void SetDefaultBackColor(ColorRef color);
  int GetDefaultRowHeight() const { return m_defaultRowHeight; }
  void SetDefaultRowHeight(
      int height);  // the four default cells: normal, fixed row, column and corner
  int GetDefaultColumnWidth() const { return m_defaultColumnWidth; }
  void SetDefaultColumnWidth(int width);
  // The image list's image size; 0 when the grid has none.
  void SetImageListSize(int width, int height);
  int GetImageWidth() const { return m_imageWidth; }
  int GetImageHeight() const { return m_imageHeight; }

  // ---- sizes ----
  int GetColumnWidth(int col) const;  // 0 hides the column
  void SetColumnWidth(int col, int width);
  int GetRowHeight(int row) const;
  void SetRowHeight(int row, int height);
  void AutoSizeColumn(int col);
  void AutoSizeColumns();
  void AutoSizeRow(int row);
  void AutoSizeRows();
  void AutoSize();
  // Shares the room right of the last column among the shown columns (fixed ones included).
  void ExpandColumnsToFit();
  // Gives that room to the last shown column.
  void ExpandLastColumn();
  // Measurement of auto-sizing; the process's text metrics service.
  const TextMetricsService& GetTextMetrics() const;

  // ---- geometry (client pixels; fixed rows and columns stay put while the rest scrolls) ----
  void SetClientSize(int width, int height);
  int GetClientWidth() const { return m_clientWidth; }
  int GetClientHeight() const { return m_clientHeight; }
  // The row height fitted to the window: among the default height h and h - 1, h + 1, h + 2,
  // h + 3 the one leaving the smallest remainder of the client height (ties to the earlier);
  // set on the default cells, and the client height shrinks by that remainder, which is
  // answered (the view shrinks itself as much).
  int PreSubclassWindow();
  // Where the client area's top-left lies on screen (for the context menu).
  void SetScreenOrigin(ScreenPoint origin) { m_screenOrigin = origin; }
  int GetScrollX() const { return m_scrollX; }
  int GetScrollY() const { return m_scrollY; }
  void SetScrollPos(int x, int y);  // clamped to the content
  int GetMaxScrollX() const;
  int GetMaxScrollY() const;
  int GetFixedWidth() const;   // of the fixed columns
  int GetFixedHeight() const;  // of the fixed rows
  int GetTotalWidth() const;
  int GetTotalHeight() const;
  // False outside the grid; hidden rows and columns give an empty rectangle.
  bool GetCellRect(int row, int col, GridRect& rect) const;
  // The rectangle a merged range is drawn over (the cell's own when not merged).
  bool GetMergedRect(int row, int col, GridRect& rect) const;
  // The cell under a point (the origin of a merged range for its cells); invalid outside.
  CellId HitTest(GridPoint point) const;
  // The square around a cell's bottom-right corner where drag-fill starts.
  bool IsInFillHandle(GridPoint point, int row, int col) const;
  // The cells shown in the scrolled part: first and last non-fixed row and column in view.
  CellRange GetVisibleNonFixedRange() const;
  void EnsureVisible(int row, int col);
  GridCursor GetCursorAt(GridPoint point) const;

  // ---- focus and selection ----
  CellId GetFocusCell() const { return m_focus; }
  // Moves the focus (without notifications); an invalid cell clears it.
  void SetFocusCell(int row, int col);
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
  void ClearSelection();
  bool IsCellSelected(int row, int col) const;
  // The bounding range of the selected cells (invalid when none).
  CellRange GetSelectedRange() const;
  // Every cell inside the bounding range is selected.
  bool IsSelectionRectangle() const;

  // ---- settings ----
  void SetEditable(bool editable) { m_editable = editable; }
  bool IsEditable() const { return m_editable; }
  // Whether the grid window takes input (a disabled grid is drawn under a dotted mask).
  void EnableGrid(bool enabled);
  bool IsGridEnabled() const { return m_enabled; }
  // List mode: a whole row is selected at a time; single-row selection keeps one row.
  void SetListMode(bool on) { m_listMode = on; }
  bool GetListMode() const { return m_listMode; }
  void SetSingleRowSelection(bool on) { m_singleRowSelection = on; }
  // Tab walks over the cells (and leaves the grid after the last); off: Tab leaves at once.
  void SetHandleTabKey(bool on) { m_handleTab = on; }
  // Pressing a fixed row (column) cell selects its column (row).
  void SetFixedRowSelection(bool on) { m_fixedRowSelection = on; }
  void SetFixedColumnSelection(bool on) { m_fixedColumnSelection = on; }
  void SetFrameFocusCell(bool on) { m_frameFocus = on; }
  bool GetFrameFocusCell() const { return m_frameFocus; }
  void SetTrackFocusCell(bool on) {
    m_trackFocus = on;
  }  // highlight the focus row's and column's fixed cells
  bool GetTrackFocusCell() const { return m_trackFocus; }
  void SetTitleTips(bool on) { m_titleTips = on; }
  bool GetTitleTips() const { return m_titleTips; }
  // The title tip at a client point: the whole text of the cell under it when the cell shows
  // only part of it (cut at the right, or wrapped lines beyond its height); empty otherwise,
  // while editing and with title tips off.
  std::string GetTitleTip(GridPoint point) const;
  // Whether the cell's text is shown only in part.
  bool IsTextClipped(int row, int col) const;
  void SetRowResize(bool on) { m_rowResize = on; }
  void SetColumnResize(bool on) { m_columnResize = on; }
  void SetScrollBarsShown(bool shown);
  bool GetScrollBarsShown() const { return m_scrollBars; }
  // Asks the view to repaint.
  void Redraw() { Invalidate(); }

  // ---- what the view draws ----
  struct DrawColors {
    ColorRef back;
    ColorRef text;
  };
  // Selection, fixed and disabled looks resolved: disabled cells that are not fixed show on
  // the button face; a disabled button's caption is the face darkened by 0x444450.
  DrawColors GetDrawColors(int row, int col) const;
  // The text's rectangle within a cell rectangle (after image, margin and combo arrow).
  GridRect GetTextRect(int row, int col, const GridRect& cellRect) const;
  const std::optional<CellRange>& GetFillBand() const { return m_fillBand; }
  const std::optional<PressedButton>& GetPressedButton() const { return m_pressedButton; }
  GridMouseMode GetMouseMode() const { return m_mouseMode; }

  // ---- user input (the only sources of notifications) ----
  void OnLButtonDown(GridPoint point, unsigned mods);
  void OnMouseMove(GridPoint point, unsigned mods);  // with the left button down
  void OnLButtonUp(GridPoint point, unsigned mods);
  void OnLButtonDblClk(GridPoint point, unsigned mods);
  // A right press and release: focus, the cell's context menu, NM_RCLICK.
  void OnRightClick(GridPoint point, unsigned mods);
  KeyResult OnKeyDown(int key, unsigned mods);
  // A typed character (a code point); opens the focus cell's editor with it.
  void OnChar(char32_t character);

  // ---- the in-place edit ----
  const InPlaceEdit& GetInPlaceEdit() const { return m_edit; }
  bool IsEditing() const { return m_edit.editor != InPlaceEditor::kNone; }
  // The line editor's rectangle (the cell's); the list's closed field is the same.
  GridRect GetEditRect() const;
  // The open list: the cell's rectangle extended down by four cell heights and a scroll
  // bar, and the width the dropped list takes (widest option, a scroll bar and "0"; at most 200).
  GridRect GetListRect() const;
  int GetListDroppedWidth() const;
  void SetEditText(const std::string& text);  // line editor
  void SelectEditOption(int index);           // list
  // Ends the edit with the editor's text: the cell's SetText normalises it; -106 when the text
  // changed (a negative reply restores the old one); then Tab and the navigation keys move
  // the focus as they do and open the editor of the new focus cell.
  KeyResult EndInPlaceEdit(std::string text, int lastKey,
                           unsigned mods = 0);  // by value: callers pass the edit's own text
  // Ends the edit with the cell's text as it was (Esc).
  void CancelInPlaceEdit();

  // ---- refused input ----
  // A negative reply to -106 refuses a change the owner will not take, and a letter typed on a
  // number cell opens no editor. Each refusal beeps and is kept here for the view to show. A
  // handler that refuses may first say why (one sentence); otherwise the grid words the reason.
  void SetRefusalReason(std::string reason) { m_refusalReason = std::move(reason); }
  const std::optional<EditRefusal>& GetLastRefusal() const { return m_lastRefusal; }
  // Counts the refusals: the view shows each new one once.
  int GetRefusalCount() const { return m_refusalCount; }

  // ---- operations run by the platform grid behaviour (also from the context menu) ----
  // The grid's handling of an edit request: Space on check boxes and buttons, else
  // -105 and the cell's Edit.
  void OnEditCell(int row, int col, int startKey);
  // The context menu of a cell: "Cut", "Copy", "Paste" (Cut and Paste disabled on a
  // read-only cell), run on the selection.
  void ShowCellContextMenu(int row, int col, GridPoint point);
  // Tab-separated text of the selection's bounding range, a line break after each row.
  std::string CopySelectionText() const;
  void CopySelection();
  void CutSelection();
  void PasteAtFocus();
  // Empties the selected editable cells (the Delete key), between -135 and -136.
  void ClearSelectedCells();

  // ---- for the typed cells ----
  void OpenLineEditor(int row, int col, int startKey);
  void OpenListEditor(int row, int col, int startKey, const std::vector<std::string>& options);
  void PressInPlaceButton(const PressedButton& button);
  // Sends a notification to the handler; answers its reply (0 without a handler).
  int Notify(int code, int row, int col);

 private:
  struct Row {
    std::vector<std::unique_ptr<CGridCellBase>> cells;
    int height = 0;
  };

  void Invalidate();
  // Applies a change to the cell, when there is one, and asks for a repaint.
  template <class Change>
  void UpdateCell(int row, int col, Change&& change) {
    if (CGridCellBase* cell = GetCell(row, col)) {
      change(cell);
      Invalidate();
    }
  }
  void EndEditBeforeInput();
  int RowTop(int row) const;   // client y of the row's top (scrolled when not fixed)
  int ColLeft(int col) const;  // client x
  int RowFromY(int y) const;   // -1 outside
  int ColFromX(int x) const;
  void SelectOnly(CellId cell);
  void SelectRangeTo(CellId cell);  // from the selection's start cell
  void MoveFocusByKey(CellId to, bool extend);
  // Enter's move after a commit: to the next cell below in the column that takes typed input.
  void MoveFocusBelow(CellId from);
  CellId NextTabCell(CellId from, bool backwards) const;
  CellId NextVisibleCell(CellId from, int dRow, int dCol) const;
  void FinishRelease(GridPoint point);
  void DragFillBand(GridPoint point);
  void DragFillRelease(GridPoint point);
  void FillDown(CellId cell);
  void SetFillText(int row, int col, const std::string& text);
  void SetTextByUser(int row, int col, const std::string& text, bool vetoable);
  // A user's text into a cell: set, and -106 sent when it changed, its veto honoured. False
  // when refused.
  bool ApplyUserText(int row, int col, const std::string& text, bool vetoable);
  void Refuse(CellId cell, const std::string& text, const std::string& oldText, std::string reason);
  int ColumnDividerAt(
      GridPoint point) const;  // column whose right edge is under the point, -1 none
  int RowDividerAt(GridPoint point) const;
  void ClampScroll();
  void InvalidateRowTops() { m_rowTopsValid = false; }
  void EnsureRowTops() const;

  std::vector<Row> m_rows;
  int m_columnCount = 0;
  std::vector<int> m_colWidths;
  int m_fixedRows = 0;
  int m_fixedCols = 0;

  ColorRef m_defaultTextColor = kGridWindowTextColor;
  ColorRef m_defaultBackColor = kGridWindowColor;
  int m_defaultRowHeight = 0;
  int m_defaultColumnWidth = 0;
  int m_imageWidth = 0;
  int m_imageHeight = 0;

  int m_clientWidth = 0;
  int m_clientHeight = 0;
  int m_scrollX = 0;
  int m_scrollY = 0;
  ScreenPoint m_screenOrigin;
  mutable std::vector<int> m_rowTops;  // unscrolled top of every row, and the total at the end
  mutable bool m_rowTopsValid = false;

  CellId m_focus;
  CellId m_selectionStart;
  CellId m_leftClickDownCell;
  GridPoint m_leftClickDownPoint;
  GridMouseMode m_mouseMode = GridMouseMode::kNothing;
  int m_sizingIndex = -1;
  std::optional<CellRange> m_fillBand;
  std::optional<PressedButton> m_pressedButton;
  InPlaceEdit m_edit;

  bool m_editable = true;
  bool m_enabled = true;
  bool m_listMode = false;
  bool m_singleRowSelection = false;
  bool m_handleTab = true;
  bool m_fixedRowSelection = true;
  bool m_fixedColumnSelection = true;
  bool m_frameFocus = true;
  bool m_trackFocus = true;
  bool m_titleTips = true;
  bool m_rowResize = true;
  bool m_columnResize = true;
  bool m_scrollBars = true;

  std::string m_refusalReason;
  std::optional<EditRefusal> m_lastRefusal;
  int m_refusalCount = 0;

  NotifyHandler m_handler;
  NotifyObserver m_observer;
  std::function<void()> m_redrawHook;
};
