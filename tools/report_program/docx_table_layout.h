#pragma once
// The Word document's table layout: font sizes, cell margins and column widths from the
// measured text of a table's columns, the cut of a table too wide for the page into parts, and
// the shared measure of tables of one kind.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/report_program/document_builder.h"
#include "tools/report_program/report_script.h"

namespace report_program::docx {

constexpr int kBodyHalfPoints = 22;  // the document's default font size (11 pt)
// Table font sizes tried, largest first (half points), until every word fits its column.
constexpr int kLargestTableHalfPoints = kBodyHalfPoints;
constexpr int kSmallestTableHalfPoints = 16;  // 8 pt: nothing printed smaller
constexpr int kFontStep = 2;                  // 1 pt
constexpr int kCellMargin = 108;              // twips: each side's cell margin of TableNormal
constexpr int kNarrowCellMargin =
    45;  // twips: what a wide table's cells keep before its font shrinks

// A table's font sizes and column widths (twips, summing to the text width).
struct TableLayout {
  int cellHalfPoints = kBodyHalfPoints;
  int headerHalfPoints = kBodyHalfPoints;
  int cellMargin = kCellMargin;  // twips, left and right alike
  std::vector<int> widths;
};

// A column's widest word and line at 1 pt, in its header (bold) and in its cells: text widths
// grow in proportion to the size, so each size tried is a product.
struct ColumnText {
  double headerWord = 0, headerLine = 0, cellWord = 0, cellLine = 0;  // pt
};

std::vector<ColumnText> MeasureColumns(const std::vector<std::string>* header, const Rows& rows,
                                       std::size_t columns);

// Every column at least as wide as its widest word, what is left shared out in proportion to
// the text. Where a table is wide, its header is a step smaller, then its cell margins narrower,
// and where the words still do not fit, its font a step smaller at a time. Past the smallest
// size the words must break: the columns then keep the proportions of their widest words.
TableLayout LayOutTable(const std::vector<std::string>* header, const Rows& rows,
                        std::size_t columns, int textWidth,
                        const std::vector<ColumnText>* measured = nullptr,
                        int largest = kLargestTableHalfPoints);

// Whether the columns' widest words fit the width at the smallest size and narrow margins.
bool FitsAtSmallest(const std::vector<ColumnText>& text, int textWidth);

// A table too wide for the smallest size is cut into parts of consecutive columns, each led by
// the first column so that a part still reads by its row names. As few parts as fit, of about
// equal size so that they share a rhythm. One part (all columns) when the table fits.
std::vector<std::vector<std::size_t>> ColumnGroups(const std::vector<ColumnText>& text,
                                                   int textWidth);

// Tables of one kind on the same pages (as many columns under the same first header cell, as the
// slice tables of both flows) are laid out over the text of them all, so that they share one
// font size and one set of column widths. One entry per table command, in the script's order.
std::vector<std::vector<ColumnText>> KinTableTexts(const ReportScript& script);

}  // namespace report_program::docx
