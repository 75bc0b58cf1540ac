/*
 * Chooses font sizes, cell margins and column widths for tables, and decides where a table too
 * wide for the page is cut. Text is measured once at 1 pt, and each size tried only scales those
 * figures to twips. LayOutTable steps down through the sizes until the widest words fit, then
 * shares out the width; ColumnGroups uses the same needs at the smallest size to form the parts.
 * KinTableTexts goes through the script before anything is written, so that similar tables get a
 * common measure. Nothing is kept between calls.
 */
#include "tools/report_program/docx_table_layout.h"

#include <algorithm>

#include "tools/report_program/text_metrics.h"

namespace report_program::docx {

namespace {

// A word's measured width is widened by this much for what the measure leaves out: rounding to
// device units, kerning differences and the cell borders.
constexpr double kWordSlack = 1.04;
constexpr int kWordSlackTwips = 30;
constexpr int kTwipsPerPoint = 20;

// What each column needs at the given sizes (twips, cell margins included): its widest word,
// below which a word breaks, and its widest line, at which nothing wraps.
struct ColumnNeed {
  double word = 0;
  double line = 0;
};

std::vector<ColumnNeed> TableColumnNeeds(const std::vector<ColumnText>& text, int headerHalfPoints,
                                         int cellHalfPoints, int cellMargin) {
  // A word of 50 pt with margins of 108 needs 50 * 20 * 1.04 + 30 + 216 = 1286 twips.
  auto twips = [cellMargin](double pt) {
    return pt * kTwipsPerPoint * kWordSlack + kWordSlackTwips + 2 * cellMargin;
  };
  const double header = headerHalfPoints / 2.0, cell = cellHalfPoints / 2.0;  // pt
  std::vector<ColumnNeed> needs;
  for (const ColumnText& t : text) {
    // An empty column still holds its cell margins.
    needs.push_back({twips(std::max(t.headerWord * header, t.cellWord * cell)),
                     twips(std::max(t.headerLine * header, t.cellLine * cell))});
  }
  return needs;
}

}  // namespace

// Only words are counted, since lines may wrap. The header is taken at the same size as the cells,
// as in the last layout tried.
bool FitsAtSmallest(const std::vector<ColumnText>& text, int textWidth) {
  double words = 0;
  for (const ColumnNeed& n : TableColumnNeeds(text, kSmallestTableHalfPoints,
                                              kSmallestTableHalfPoints, kNarrowCellMargin))
    words += n.word;
  return words <= textWidth;
}

// The column count must be no less than the header's or any row's length, because cells index the
// result unchecked. Columns a short row lacks simply add nothing.
std::vector<ColumnText> MeasureColumns(const std::vector<std::string>* header, const Rows& rows,
                                       std::size_t columns) {
  std::vector<ColumnText> text(columns);
  if (header != nullptr) {
    for (std::size_t c = 0; c < header->size(); ++c) {
      text[c].headerWord = WidestWordPoints((*header)[c], 1, true);
      text[c].headerLine = WidestLinePoints((*header)[c], 1, true);
    }
  }
  for (const auto& r : rows) {
    for (std::size_t c = 0; c < r.size(); ++c) {
      text[c].cellWord = std::max(text[c].cellWord, WidestWordPoints(r[c], 1, false));
      text[c].cellLine = std::max(text[c].cellLine, WidestLinePoints(r[c], 1, false));
    }
  }
  return text;
}

// Needs at least one column, as the last one takes the rounding remainder. A given measure with
// another number of columns is ignored and the text measured afresh.
TableLayout LayOutTable(const std::vector<std::string>* header, const Rows& rows,
                        std::size_t columns, int textWidth, const std::vector<ColumnText>* measured,
                        int largest) {
  struct Try {
    int cell, header, margin;
  };
  // From 22 the tries run, as cell/header/margin: 22/22/108, 22/20/108, 22/20/45, 20/18/108 and so
  // on, down to 16/16/45. The header never goes below the smallest size.
  std::vector<Try> tries = {{largest, largest, kCellMargin}};
  for (int cell = largest; cell >= kSmallestTableHalfPoints; cell -= kFontStep) {
    const int head = std::max(cell - kFontStep, kSmallestTableHalfPoints);
    tries.push_back({cell, head, kCellMargin});
    tries.push_back({cell, head, kNarrowCellMargin});
  }
  const std::vector<ColumnText> text = measured != nullptr && measured->size() == columns
                                           ? *measured
                                           : MeasureColumns(header, rows, columns);
  TableLayout layout;
  std::vector<ColumnNeed> needs;
  double words = 0, lines = 0;
  // If no try fits, the layout, needs and sums are left at the last one, the smallest size with
  // narrow margins, and the widths below start from there.
  for (const Try& t : tries) {
    layout.cellHalfPoints = t.cell;
    layout.headerHalfPoints = t.header;
    layout.cellMargin = t.margin;
    needs = TableColumnNeeds(text, t.header, t.cell, t.margin);
    words = lines = 0;
    for (const ColumnNeed& n : needs) {
      words += n.word;
      lines += n.line;
    }
    if (words <= textWidth) break;
  }
  std::vector<double> widths(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    const ColumnNeed& n = needs[c];
    if (lines <= textWidth) {
      // Nothing wraps, and the spare width is shared by line width: with lines of 4000 in 8000
      // twips, each column doubles.
      widths[c] = n.line + (textWidth - lines) * n.line / lines;
    } else if (words <= textWidth) {
      widths[c] = n.word + (textWidth - words) * (n.line - n.word) / (lines - words);
    } else {
      // Words of 10000 in 8000 twips leave each column 80% of what its widest word needs.
      widths[c] = textWidth * n.word / words;
    }
  }
  int used = 0;
  for (const double w : widths) {
    layout.widths.push_back(static_cast<int>(w));
    used += layout.widths.back();
  }
  layout.widths.back() += textWidth - used;  // what rounding down left over
  return layout;
}

std::vector<std::vector<std::size_t>> ColumnGroups(const std::vector<ColumnText>& text,
                                                   int textWidth) {
  const std::size_t columns = text.size();
  auto fits = [&](std::size_t from, std::size_t to) {  // column 0 and [from, to)
    std::vector<ColumnText> part = {text[0]};
    part.insert(part.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
                text.begin() + static_cast<std::ptrdiff_t>(to));
    return FitsAtSmallest(part, textWidth);
  };
  auto group = [](std::size_t from, std::size_t to) {
    std::vector<std::size_t> g = {0};
    for (std::size_t c = from; c < to; ++c) g.push_back(c);
    return g;
  };
  // With fewer than three columns there is nothing to cut, because column 0 is repeated in every
  // part.
  if (columns < 3 || FitsAtSmallest(text, textWidth)) return {group(1, columns)};
  // Greedy from the left: the fewest parts. A column too wide even beside the first alone
  // gets a part of its own and breaks its words.
  std::vector<std::vector<std::size_t>> greedy;
  // A part takes its first column without a test, so the loop moves on even when that column does
  // not fit.
  for (std::size_t from = 1; from < columns;) {
    std::size_t to = from + 1;
    while (to < columns && fits(from, to + 1)) ++to;
    greedy.push_back(group(from, to));
    from = to;
  }
  const std::size_t parts = greedy.size(), rest = columns - 1;
  std::vector<std::vector<std::size_t>> even;
  for (std::size_t p = 0, from = 1; p < parts; ++p) {
    // The first parts take the remainder: 7 columns in 3 parts become 3, 2 and 2.
    const std::size_t to = from + rest / parts + (p < rest % parts ? 1 : 0);
    // An even cut may put wide columns together that the greedy one kept apart; the greedy cut
    // then stands.
    if (!fits(from, to)) return greedy;
    even.push_back(group(from, to));
    from = to;
  }
  return even;
}

// The body writer picks entries by counting its table commands, so each kWriteTable must add
// exactly one entry here, even for a table without columns.
std::vector<std::vector<ColumnText>> KinTableTexts(const ReportScript& script) {
  struct Measured {
    std::size_t section;
    std::string key;
    std::size_t columns;
    std::vector<ColumnText> text;
  };
  std::vector<Measured> tables;
  Rows rows;
  std::size_t section = 0;
  // The rows a table command takes are collected as the document builder collects them.
  for (const ScriptCommand& c : script.commands) {
    switch (c.kind) {
      case CommandKind::kData:
      case CommandKind::kDataNextRow: rows.push_back(DocumentLineBreaks(c.cells)); break;
      case CommandKind::kTableStyle: break;
      case CommandKind::kWriteTable: {
        const std::vector<std::string> header = DocumentLineBreaks(c.cells);
        std::size_t columns = header.size();
        for (const auto& r : rows) columns = std::max(columns, r.size());
        // Tables without a header share the empty key, so those with equally many columns in one
        // section count as kin.
        tables.push_back({section, header.empty() ? std::string() : header.front(), columns,
                          MeasureColumns(header.empty() ? nullptr : &header, rows, columns)});
        rows.clear();
        break;
      }
      case CommandKind::kChangeOrientation:
      case CommandKind::kChangeMargin:
        // The number only goes up, so pages turned to landscape and back do not join the earlier
        // portrait section. Kin thus share one text width.
        ++section;
        rows.clear();
        break;
      default: rows.clear(); break;
    }
  }
  std::vector<std::vector<ColumnText>> merged;
  // Each table starts from a copy and reads the unmerged measures, itself among them, so the order
  // does not matter. Cell words of 30 and 42 give 42 for both tables.
  for (const Measured& t : tables) {
    std::vector<ColumnText> text = t.text;
    for (const Measured& kin : tables) {
      if (kin.section != t.section || kin.key != t.key || kin.columns != t.columns) continue;
      for (std::size_t c = 0; c < text.size(); ++c) {
        text[c].headerWord = std::max(text[c].headerWord, kin.text[c].headerWord);
        text[c].headerLine = std::max(text[c].headerLine, kin.text[c].headerLine);
        text[c].cellWord = std::max(text[c].cellWord, kin.text[c].cellWord);
        text[c].cellLine = std::max(text[c].cellLine, kin.text[c].cellLine);
      }
    }
    merged.push_back(std::move(text));
  }
  return merged;
}

}  // namespace report_program::docx
