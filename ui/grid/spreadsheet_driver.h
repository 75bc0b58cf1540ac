#pragma once
// The test driver of a grid model: user input addressed by cell (press, release, keys, the
// in-place editors) through the grid's own entry points, a log of the notifications with
// their replies, and DumpSheet, the stable text form that tests compare with golden files.
//
// Dump format: a header line, then one line per cell in row order:
//   grid rows=R cols=C fixed-rows=F fixed-cols=G[ disabled][ read-only][ editing=r,c]
//   r<row>c<col> kind=K text="..." bg=R,G,B|default fg=R,G,B|default weight=W
//     [prec=P][ maxdec=M][ single]   number cells
//     [ options="A"|"B"]             drop-down cells
//     [ checked=0|1]                 check boxes
//     [ align=center|right][ wrap][ image=I][ merge=r1,c1:r2,c2][ origin=r,c]
//     [ readonly][ disabled][ fixed][ hidden][ selected][ focused]
// Bracketed parts appear only when they apply; in texts \ " and tab, CR, LF are escaped.
// Column widths are left out (they follow the font); a hidden cell (zero width or height)
// says so.

#include <optional>
#include <string>
#include <vector>

#include "ui/grid/spreadsheet.h"

std::string DumpSheet(const CSpreadSheetZOLT& grid);

// The first row from `from` on whose cell in the column has exactly this text, -1 when none.
int FindSheetRow(const CSpreadSheetZOLT& grid, const std::string& label, int col = 0, int from = 0);

class SheetDriver {
 public:
  struct Notification {
    int code;
    int row;
    int col;
    int reply;
  };
  struct EditOutcome {
    std::optional<int> reply;  // the owner's reply to -106; none when no -106 was sent
    std::string text;          // the cell's text afterwards
  };

  // Watches the grid's notifications until destroyed.
  explicit SheetDriver(CSpreadSheetZOLT& grid);
  ~SheetDriver();
  SheetDriver(const SheetDriver&) = delete;
  SheetDriver& operator=(const SheetDriver&) = delete;

  // Press and release at the cell's centre (scrolled into view first).
  void click(int row, int col, unsigned mods = 0);
  // Focuses the cell, opens its line editor with F2, types the text and ends with Return.
  EditOutcome edit(int row, int col, const std::string& text);
  // Opens the cell's option list by a press on its arrow and chooses an option.
  EditOutcome choose(int row, int col, int index);
  EditOutcome choose(int row, int col, const std::string& option);
  // Press and release on a button's middle or a check box's square; true when
  // GN_CELLBUTTONCLICK was sent.
  bool clickButton(int row, int col);
  // A press, release, double click and release at a point of the cell (its centre by default).
  void doubleClick(int row, int col);
  void doubleClickFillHandle(int row, int col);
  void rightClick(int row, int col);
  // Presses the focus cell's fill handle, moves to the target cell's centre and releases there.
  void dragFill(int toRow, int toCol);
  KeyResult key(int key, unsigned mods = 0);
  void type(const std::string& text);  // ASCII characters, one OnChar each

  // The first row whose cell in the column has exactly this text, -1 when none.
  int findRow(const std::string& label, int col = 0) const;
  std::string dump() const { return DumpSheet(m_grid); }

  const std::vector<Notification>& notifications() const { return m_log; }
  std::vector<int> codes() const;  // the logged codes, in order
  void clearNotifications() { m_log.clear(); }

  GridPoint centre(int row, int col);  // scrolls the cell into view first
  GridPoint fillHandle(int row, int col);

 private:
  void DoubleClickAt(GridPoint at);
  std::optional<int> ReplyAfter(size_t from, int code) const;

  CSpreadSheetZOLT& m_grid;
  std::vector<Notification> m_log;
};
