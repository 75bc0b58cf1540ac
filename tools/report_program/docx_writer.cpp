// The Word document: WordprocessingML parts built as text and zipped in memory with libzip.

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <memory>

#include "foundation/files/files_folders.h"
#include "tools/report_program/document_builder.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/text_metrics.h"

namespace report_program {

namespace {

// A number as the tables print it, perhaps with a note mark after it ("0.366~", "0.0*").
bool IsMarkedNumber(std::string text) {
  while (!text.empty() && (text.back() == '*' || text.back() == '~' || text.back() == ' '))
    text.pop_back();
  double value = 0.0;
  return ReadsAsNumber(text, value);
}

constexpr int kTwipsPerInch = 1440;
constexpr double kEmuPerInch = 914400;
constexpr int kEmuPerTwip = 635;
// US Letter, portrait (twips).
constexpr int kLetterWidth = 12240;
constexpr int kLetterHeight = 15840;
// Margins of a new document (in): top, bottom, left, right.
constexpr double kStartMargins[4] = {1.00, 1.00, 1.25, 1.25};
constexpr int kMaxHeadingLevel = 9;
constexpr int kKeptRun = 12;         // paragraphs in a row kept on one page
constexpr int kBodyHalfPoints = 22;  // the document's default font size (11 pt)
// Table font sizes tried, largest first (half points), until every word fits its column.
constexpr int kLargestTableHalfPoints = kBodyHalfPoints;
constexpr int kSmallestTableHalfPoints = 16;  // 8 pt: nothing printed smaller
constexpr int kFontStep = 2;                  // 1 pt
constexpr int kCellMargin = 108;              // twips: each side's cell margin of TableNormal
constexpr int kNarrowCellMargin =
    45;  // twips: what a wide table's cells keep before its font shrinks
// A word's measured width is widened by this much for what the measure leaves out: rounding to
// device units, kerning differences and the cell borders.
constexpr double kWordSlack = 1.04;
constexpr int kWordSlackTwips = 30;
constexpr int kTwipsPerPoint = 20;

const char* const kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kImageRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const kFooterRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
const char* const kFooterRelId = "rIdFooter";  // apart from rId1 (styles) and rIdN (pictures)

// Escapes markup characters and drops what XML 1.0 cannot hold (C0 controls other than
// tab, line feed and carriage return; U+FFFE and U+FFFF). The text is UTF-8.
void AppendXml(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
          i += 2;
          break;
        }
        out += static_cast<char>(c);
    }
  }
}

std::string Xml(const std::string& text) {
  std::string out;
  AppendXml(out, text);
  return out;
}

int Twips(double inches) { return static_cast<int>(std::lround(inches * kTwipsPerInch)); }

// The runs of one paragraph's text: line breaks become <w:br/>. A size in half points other
// than the body's is given to the run.
void AppendRuns(std::string& out, const std::string& text, bool bold,
                int halfPoints = kBodyHalfPoints) {
  out += "<w:r>";
  if (bold || halfPoints != kBodyHalfPoints) {
    out += "<w:rPr>";
    if (bold) out += "<w:b/>";
    if (halfPoints != kBodyHalfPoints) {
      const std::string size = std::to_string(halfPoints);
      out += "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
    }
    out += "</w:rPr>";
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty()) {
      out += "<w:t xml:space=\"preserve\">";
      AppendXml(out, part);
      out += "</w:t>";
    }
    if (end == std::string::npos) break;
    out += "<w:br/>";
    start = end + 1;
  }
  out += "</w:r>";
}

// A table's font sizes and column widths (twips, summing to the text width).
struct TableLayout {
  int cellHalfPoints = kBodyHalfPoints;
  int headerHalfPoints = kBodyHalfPoints;
  int cellMargin = kCellMargin;  // twips, left and right alike
  std::vector<int> widths;
};

// What each column needs at the given sizes (twips, cell margins included): its widest word,
// below which a word breaks, and its widest line, at which nothing wraps.
struct ColumnNeed {
  double word = 0;
  double line = 0;
};

// A column's widest word and line at 1 pt, in its header (bold) and in its cells: text widths
// grow in proportion to the size, so each size tried is a product.
struct ColumnText {
  double headerWord = 0, headerLine = 0, cellWord = 0, cellLine = 0;  // pt
};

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

std::vector<ColumnNeed> TableColumnNeeds(const std::vector<ColumnText>& text, int headerHalfPoints,
                                         int cellHalfPoints, int cellMargin) {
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

// Every column at least as wide as its widest word, what is left shared out in proportion to
// the text. Where a table is wide, its header is a step smaller, then its cell margins narrower,
// and where the words still do not fit, its font a step smaller at a time. Past the smallest
// size the words must break: the columns then keep the proportions of their widest words.
TableLayout LayOutTable(const std::vector<std::string>* header, const Rows& rows,
                        std::size_t columns, int textWidth,
                        const std::vector<ColumnText>* measured = nullptr,
                        int largest = kLargestTableHalfPoints) {
  struct Try {
    int cell, header, margin;
  };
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
      widths[c] = n.line + (textWidth - lines) * n.line / lines;
    } else if (words <= textWidth) {
      widths[c] = n.word + (textWidth - words) * (n.line - n.word) / (lines - words);
    } else {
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

// Whether the columns' widest words fit the width at the smallest size and narrow margins.
bool FitsAtSmallest(const std::vector<ColumnText>& text, int textWidth) {
  double words = 0;
  for (const ColumnNeed& n : TableColumnNeeds(text, kSmallestTableHalfPoints,
                                              kSmallestTableHalfPoints, kNarrowCellMargin))
    words += n.word;
  return words <= textWidth;
}

// A table too wide for the smallest size is cut into parts of consecutive columns, each led by
// the first column so that a part still reads by its row names. As few parts as fit, of about
// equal size so that they share a rhythm. One part (all columns) when the table fits.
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
  if (columns < 3 || FitsAtSmallest(text, textWidth)) return {group(1, columns)};
  // Greedy from the left: the fewest parts. A column too wide even beside the first alone
  // gets a part of its own and breaks its words.
  std::vector<std::vector<std::size_t>> greedy;
  for (std::size_t from = 1; from < columns;) {
    std::size_t to = from + 1;
    while (to < columns && fits(from, to + 1)) ++to;
    greedy.push_back(group(from, to));
    from = to;
  }
  const std::size_t parts = greedy.size(), rest = columns - 1;
  std::vector<std::vector<std::size_t>> even;
  for (std::size_t p = 0, from = 1; p < parts; ++p) {
    const std::size_t to = from + rest / parts + (p < rest % parts ? 1 : 0);
    if (!fits(from, to)) return greedy;
    even.push_back(group(from, to));
    from = to;
  }
  return even;
}

// Tables of one kind on the same pages (as many columns under the same first header cell, as the
// slice tables of both flows) are laid out over the text of them all, so that they share one
// font size and one set of column widths. One entry per table command, in the script's order.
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
        tables.push_back({section, header.empty() ? std::string() : header.front(), columns,
                          MeasureColumns(header.empty() ? nullptr : &header, rows, columns)});
        rows.clear();
        break;
      }
      case CommandKind::kChangeOrientation:
      case CommandKind::kChangeMargin:
        ++section;
        rows.clear();
        break;
      default: rows.clear(); break;
    }
  }
  std::vector<std::vector<ColumnText>> merged;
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

// The table's own left and right cell margins where they differ from the style's.
std::string CellMargins(int margin) {
  if (margin == kCellMargin) return std::string();
  const std::string w = std::to_string(margin);
  return "<w:tblCellMar><w:left w:w=\"" + w + "\" w:type=\"dxa\"/><w:right w:w=\"" + w +
         "\" w:type=\"dxa\"/></w:tblCellMar>";
}

struct Section {
  bool landscape = false;
  double margins[4] = {kStartMargins[0], kStartMargins[1], kStartMargins[2], kStartMargins[3]};

  int PageWidth() const { return landscape ? kLetterHeight : kLetterWidth; }
  int PageHeight() const { return landscape ? kLetterWidth : kLetterHeight; }
  int TextWidth() const {
    return std::max(kTwipsPerInch, PageWidth() - Twips(margins[2]) - Twips(margins[3]));
  }
  std::string Properties() const {
    // Every section carries the page-number footer, so no orientation is left unnumbered.
    std::string s = std::string("<w:sectPr><w:footerReference w:type=\"default\" r:id=\"") +
                    kFooterRelId + "\"/><w:pgSz w:w=\"" + std::to_string(PageWidth()) +
                    "\" w:h=\"" + std::to_string(PageHeight()) + "\"";
    if (landscape) s += " w:orient=\"landscape\"";
    s += "/><w:pgMar w:top=\"" + std::to_string(Twips(margins[0])) + "\" w:right=\"" +
         std::to_string(Twips(margins[3])) + "\" w:bottom=\"" + std::to_string(Twips(margins[1])) +
         "\" w:left=\"" + std::to_string(Twips(margins[2])) +
         "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>";
    return s;
  }
};

struct Media {
  std::string name;  // media/imageN.png
  std::string relId;
  std::string png;
};

class WordBuilder : public DocumentBuilder {
 public:
  using DocumentBuilder::DocumentBuilder;

  std::string Document() const {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
           "<w:document xmlns:w=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
           "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
           " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
           m_body + "</w:body></w:document>";
  }

  std::vector<Media>& media() { return m_media; }
  void SetTableTexts(std::vector<std::vector<ColumnText>> texts) {
    m_tableTexts = std::move(texts);
  }
  const std::string& title() const { return m_title; }

 private:
  void Heading(const std::string& text, int level) override {
    if (m_title.empty()) m_title = text;
    const std::string style = level <= 0
                                  ? std::string("Title")
                                  : "Heading" + std::to_string(std::min(level, kMaxHeadingLevel));
    // Each part at level 1 after the first opens a page, unless a turned page already did.
    const bool newPage = level == 1 && m_partHeadings++ > 0 && m_body.size() != m_pageTop;
    if (!newPage) KeepLastTableWithNext();
    m_body += "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/>" +
              (newPage ? "<w:pageBreakBefore/>" : "") + "</w:pPr>";
    AppendRuns(m_body, text, false);
    m_body += "</w:p>";
    m_lastWasTable = false;
  }

  // A short run of paragraphs (a section's labelled values) stays on one page: a page never
  // begins or ends with one line of it. A longer run may break.
  void Paragraph(const std::string& text) override {
    // Anything else written since appended to the body.
    const bool follows = m_paragraphEnd == m_body.size() && m_paragraphEnd > 0;
    m_runLength = follows ? m_runLength + 1 : 1;
    if (follows && m_runLength <= kKeptRun)
      m_body.insert(m_lastParagraph + 5, "<w:pPr><w:keepNext/></w:pPr>");
    m_lastParagraph = m_body.size();
    m_body += "<w:p>";
    AppendRuns(m_body, text, false);
    m_body += "</w:p>";
    m_paragraphEnd = m_body.size();
    m_lastWasTable = false;
  }

  void Table(const std::vector<std::string>& header, Rows rows) override {
    const std::size_t n = m_tables++;
    WriteTable(header.empty() ? nullptr : &header, rows,
               n < m_tableTexts.size() ? &m_tableTexts[n] : nullptr);
  }

  // A Word document has no cells to place a block at: it becomes a table of its rows.
  void Block(Rows rows, int, int) override { WriteTable(nullptr, rows); }

  void Margins(const double (&margins)[4]) override {
    std::copy(std::begin(margins), std::end(margins), m_section.margins);
  }

  void TurnPage() override {
    // Before any text there is no page to close: the first section itself turns, so a report
    // that opens with a landscape table does not begin with a blank portrait page.
    if (!m_body.empty()) m_body += "<w:p><w:pPr>" + m_section.Properties() + "</w:pPr></w:p>";
    m_pageTop = m_body.size();
    m_lastWasTable = false;
    m_section.landscape = !m_section.landscape;
  }

  void Finish() override {
    if (m_lastWasTable) m_body += "<w:p/>";
    m_body += m_section.Properties();
  }

  // A short table right before a heading goes to the next page with the heading's run rather
  // than leave that run alone on a page (the heading keeps with its run, the run's lines with
  // one another).
  void KeepLastTableWithNext() {
    if (m_body.size() != m_tableEnd || m_tableRows > kKeptRun) return;
    std::string table = m_body.substr(m_tableStart);
    const std::string keep = "<w:p><w:pPr><w:keepNext/></w:pPr>";
    for (std::size_t at = 0; (at = table.find("<w:p>", at)) != std::string::npos; at += keep.size())
      table.replace(at, 5, keep);
    // The empty paragraphs between the parts of a cut table.
    for (std::size_t at = 0; (at = table.find("<w:p/>", at)) != std::string::npos;
         at += keep.size())
      table.replace(at, 6, keep + "</w:p>");
    m_body.replace(m_tableStart, std::string::npos, table);
    m_tableEnd = 0;
  }

  // A table too wide for the smallest size becomes several tables, one per column group.
  void WriteTable(const std::vector<std::string>* header, const Rows& rows,
                  const std::vector<ColumnText>* measured = nullptr) {
    std::size_t columns = header ? header->size() : 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());
    if (columns == 0) return;
    const std::vector<ColumnText> text = measured != nullptr && measured->size() == columns
                                             ? *measured
                                             : MeasureColumns(header, rows, columns);
    const std::vector<std::vector<std::size_t>> groups = ColumnGroups(text, m_section.TextWidth());
    if (groups.size() == 1) {
      WriteOneTable(header, rows, columns, text);
      return;
    }
    // The parts share their column widths position by position where that still fits.
    std::vector<ColumnText> shared;
    for (const std::vector<std::size_t>& g : groups) {
      for (std::size_t i = 0; i < g.size(); ++i) {
        if (i == shared.size()) shared.push_back(text[g[i]]);
        ColumnText& t = shared[i];
        t.headerWord = std::max(t.headerWord, text[g[i]].headerWord);
        t.headerLine = std::max(t.headerLine, text[g[i]].headerLine);
        t.cellWord = std::max(t.cellWord, text[g[i]].cellWord);
        t.cellLine = std::max(t.cellLine, text[g[i]].cellLine);
      }
    }
    std::size_t start = std::string::npos;
    int tableRows = 0;
    for (const std::vector<std::size_t>& g : groups) {
      auto pick = [&g](const std::vector<std::string>& cells) {
        std::vector<std::string> part;
        for (const std::size_t c : g) part.push_back(c < cells.size() ? cells[c] : std::string());
        return part;
      };
      std::vector<std::string> partHeader;
      if (header != nullptr) partHeader = pick(*header);
      Rows partRows;
      for (const auto& r : rows) partRows.push_back(pick(r));
      std::vector<ColumnText> partText(shared.begin(),
                                       shared.begin() + static_cast<std::ptrdiff_t>(g.size()));
      if (!FitsAtSmallest(partText, m_section.TextWidth())) {
        partText.clear();
        for (const std::size_t c : g) partText.push_back(text[c]);
      }
      WriteOneTable(header != nullptr ? &partHeader : nullptr, partRows, g.size(), partText,
                    kSmallestTableHalfPoints);
      start = std::min(start, m_tableStart);
      tableRows += m_tableRows;
    }
    // The parts keep with a heading that follows as one table would.
    m_tableStart = start;
    m_tableRows = tableRows;
  }

  // The header (bold, repeated on every page) first, then the rows, over the text width in
  // columns that fit their words.
  // The parts of a cut table print at the size they were cut for, no larger, so that they stay
  // as compact as the whole table would be and the results around them keep their page.
  void WriteOneTable(const std::vector<std::string>* header, const Rows& rows, std::size_t columns,
                     const std::vector<ColumnText>& text, int largest = kLargestTableHalfPoints) {
    // Two tables in a row would merge into one.
    if (m_lastWasTable) m_body += "<w:p/>";
    const int textWidth = m_section.TextWidth();
    const TableLayout layout = LayOutTable(header, rows, columns, textWidth, &text, largest);
    m_tableStart = m_body.size();
    m_tableRows = static_cast<int>(rows.size()) + (header != nullptr ? 1 : 0);
    // A fixed layout, so every reader keeps the widths instead of fitting them anew.
    m_body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"" +
              std::to_string(textWidth) + "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>" +
              CellMargins(layout.cellMargin) +
              "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" "
              "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
    for (const int w : layout.widths) m_body += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    m_body += "</w:tblGrid>";
    // A column of numbers is right-aligned, so their places line up; one that holds any text
    // (a parameter table's values) stays as it reads.
    std::vector<bool> numeric(columns, false);
    for (std::size_t c = 0; c < columns; ++c) {
      bool any = false, all = true;
      for (const auto& r : rows) {
        if (c >= r.size() || r[c].empty()) continue;
        any = true;
        all = all && IsMarkedNumber(r[c]);
      }
      numeric[c] = any && all;
    }
    auto row = [&](const std::vector<std::string>& cells, bool isHeader) {
      m_body += isHeader ? "<w:tr><w:trPr><w:tblHeader/></w:trPr>" : "<w:tr>";
      for (std::size_t c = 0; c < columns; ++c) {
        m_body += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(layout.widths[c]) +
                  "\" w:type=\"dxa\"/></w:tcPr><w:p>";
        if (!isHeader && numeric[c]) m_body += "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
        if (c < cells.size() && !cells[c].empty()) {
          AppendRuns(m_body, cells[c], isHeader,
                     isHeader ? layout.headerHalfPoints : layout.cellHalfPoints);
        }
        m_body += "</w:p></w:tc>";
      }
      m_body += "</w:tr>";
    };
    if (header != nullptr) row(*header, true);
    for (const auto& r : rows) row(r, false);
    m_body += "</w:tbl>";
    m_tableEnd = m_body.size();
    m_lastWasTable = true;
  }

  // In its own paragraph: INCHES wide, or at its resolution but no wider than the text.
  void PlacePicture(ReportPicture picture, double inches, const std::string& path) override {
    double cx;
    if (inches > 0) {
      cx = inches * kEmuPerInch;
    } else {
      cx = picture.width / picture.dpi * kEmuPerInch;
      cx = std::min(cx, static_cast<double>(m_section.TextWidth()) * kEmuPerTwip);
    }
    const double cy = cx * picture.height / picture.width;
    const std::string ex = std::to_string(std::llround(cx));
    const std::string ey = std::to_string(std::llround(cy));
    const int n = static_cast<int>(m_media.size()) + 1;
    Media media{"media/image" + std::to_string(n) + ".png", "rId" + std::to_string(n + 1),
                std::move(picture.png)};
    const std::string id = std::to_string(n);
    const std::string name = Xml(GetFileName(path));
    m_body +=
        "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
        "<wp:extent cx=\"" +
        ex + "\" cy=\"" + ey + "\"/><wp:docPr id=\"" + id + "\" name=\"Picture " + id +
        "\" descr=\"" + name +
        "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
        "</wp:cNvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"" +
        id + "\" name=\"" + name +
        "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + media.relId +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        ex + "\" cy=\"" + ey +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    m_media.push_back(std::move(media));
    m_lastWasTable = false;
  }

  std::string m_body;
  std::string m_title;
  Section m_section;
  std::vector<Media> m_media;
  bool m_lastWasTable = false;
  std::size_t m_pageTop = 0;        // the body's length where the current page began after a turn
  int m_partHeadings = 0;           // level-1 headings so far
  std::size_t m_lastParagraph = 0;  // where the last paragraph begins ("<w:p>")
  std::size_t m_paragraphEnd = 0;   // the body's length after it
  int m_runLength = 0;              // paragraphs in a row up to it
  std::vector<std::vector<ColumnText>> m_tableTexts;  // per table command: what its columns hold
  std::size_t m_tables = 0;                           // table commands so far
  std::size_t m_tableStart = 0, m_tableEnd = 0;       // the last table's place in the body
  int m_tableRows = 0;                                // its rows, the header's included
};

// Paragraph spacing of the document's defaults (twips; line in 240ths of single spacing).
std::string Styles(const ReportScript& script) {
  const long before = script.spaceBefore >= 0 ? std::lround(script.spaceBefore * 20) : 0;
  const long after = script.spaceAfter >= 0 ? std::lround(script.spaceAfter * 20) : 120;
  const long line = script.lineSpacing > 0 ? std::lround(script.lineSpacing * 240) : 240;
  std::string s = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                  "<w:styles xmlns:w=\"" + kMainNs +
                  "\"><w:docDefaults><w:rPrDefault><w:rPr>"
                  "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" "
                  "w:cs=\"Arial\"/><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
                  "<w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
                  "<w:spacing w:before=\"" +
                  std::to_string(before) + "\" w:after=\"" + std::to_string(after) +
                  "\" w:line=\"" + std::to_string(line) +
                  "\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
                  "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                  "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
                  "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr>"
                  "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"240\"/></w:pPr><w:rPr><w:b/>"
                  "<w:sz w:val=\"40\"/><w:szCs w:val=\"40\"/></w:rPr></w:style>";
  // Heading sizes in half points, level 1 to 9.
  static const int kSizes[kMaxHeadingLevel] = {32, 28, 26, 24, 24, 22, 22, 22, 22};
  for (int level = 1; level <= kMaxHeadingLevel; ++level) {
    const std::string n = std::to_string(level);
    const std::string size = std::to_string(kSizes[level - 1]);
    s += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " +
         n +
         "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr>"
         "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/><w:outlineLvl w:val=\"" +
         std::to_string(level - 1) + "\"/></w:pPr><w:rPr><w:b/>" + (level >= 4 ? "<w:i/>" : "") +
         "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/></w:rPr></w:style>";
  }
  s += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
       "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
       "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
       "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
       "</w:tblPr></w:style>"
       "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
       "<w:basedOn w:val=\"TableNormal\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
       "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblBorders>";
  for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    s += std::string("<w:") + edge +
         " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
  }
  s += "</w:tblBorders></w:tblPr></w:style></w:styles>";
  return s;
}

// One field run of a footer: its instruction, and the text shown until a reader updates it.
std::string FieldRuns(const char* instruction, const char* shown) {
  return std::string(
             "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> ") +
         instruction +
         " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" +
         shown + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// "Page N of M", centred: fields, so every reader numbers the pages it lays out.
std::string Footer() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<w:ftr xmlns:w=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
         "\"><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
         "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
         FieldRuns("PAGE", "1") + "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r>" +
         FieldRuns("NUMPAGES", "1") + "</w:p></w:ftr>";
}

std::string ContentTypes() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
}

std::string PackageRelationships() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"word/document.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
         "</Relationships>";
}

std::string DocumentRelationships(const std::vector<Media>& media) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"" +
      std::string(kFooterRelId) + "\" Type=\"" + kFooterRel + "\" Target=\"footer1.xml\"/>";
  for (const Media& m : media) {
    s += "<Relationship Id=\"" + m.relId + "\" Type=\"" + kImageRel + "\" Target=\"" + m.name +
         "\"/>";
  }
  return s + "</Relationships>";
}

std::string CoreProperties(const std::string& title) {
  char created[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc) != nullptr)
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
         "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" +
         Xml(title) +
         "</dc:title><dc:creator>QV-7</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
         created + "</dcterms:created></cp:coreProperties>";
}

// A zip archive built in memory.
class MemoryZip {
 public:
  MemoryZip() {
    zip_error_init(&m_error);
    m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
    if (m_source == nullptr) return;
    zip_source_keep(m_source);  // read back after zip_close
    m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
  }
  ~MemoryZip() {
    if (m_zip != nullptr) zip_discard(m_zip);
    if (m_source != nullptr) zip_source_free(m_source);
    zip_error_fini(&m_error);
  }
  MemoryZip(const MemoryZip&) = delete;
  MemoryZip& operator=(const MemoryZip&) = delete;

  bool ok() const { return m_zip != nullptr; }
  std::string Error() const { return zip_error_strerror(const_cast<zip_error_t*>(&m_error)); }

  // The archive keeps a reference to the data until Finish.
  bool Add(const std::string& name, std::string data, bool compress) {
    m_data.push_back(std::move(data));
    const std::string& kept = m_data.back();
    zip_source_t* src = zip_source_buffer(m_zip, kept.data(), kept.size(), 0);
    if (src == nullptr) return Fail();
    const zip_int64_t index = zip_file_add(m_zip, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(src);
      return Fail();
    }
    if (zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
      return Fail();
    }
    return true;
  }

  bool Finish(std::string& bytes) {
    if (zip_close(m_zip) != 0) return Fail();
    m_zip = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(m_source, &st) != 0 || zip_source_open(m_source) != 0) {
      zip_error_set(&m_error, ZIP_ER_READ, 0);
      return false;
    }
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t read = zip_source_read(m_source, bytes.data(), st.size);
    zip_source_close(m_source);
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) {
      zip_error_set(&m_error, ZIP_ER_READ, 0);
      return false;
    }
    return true;
  }

 private:
  bool Fail() {
    if (m_zip != nullptr)
      zip_error_set(&m_error, zip_error_code_zip(zip_get_error(m_zip)),
                    zip_error_code_system(zip_get_error(m_zip)));
    return false;
  }

  zip_error_t m_error;
  zip_source_t* m_source = nullptr;
  zip_t* m_zip = nullptr;
  std::deque<std::string> m_data;
};

}  // namespace

bool BuildDocx(const ReportScript& script, std::string& bytes, std::vector<std::string>& warnings,
               std::string& error, DocumentGaps& gaps) {
  gaps = DocumentGaps();
  WordBuilder builder(warnings);
  builder.SetTableTexts(KinTableTexts(script));
  builder.Run(script);
  gaps.leftOut = builder.LeftOut();
  gaps.missingPictures = builder.MissingPictures();
  MemoryZip zip;
  bool ok = zip.ok() && zip.Add("[Content_Types].xml", ContentTypes(), true) &&
            zip.Add("_rels/.rels", PackageRelationships(), true) &&
            zip.Add("word/document.xml", builder.Document(), true) &&
            zip.Add("word/styles.xml", Styles(script), true) &&
            zip.Add("word/footer1.xml", Footer(), true) &&
            zip.Add("word/_rels/document.xml.rels", DocumentRelationships(builder.media()), true) &&
            zip.Add("docProps/core.xml", CoreProperties(builder.title()), true);
  for (Media& m : builder.media()) {
    if (!ok) break;
    ok = zip.Add("word/" + m.name, std::move(m.png), false);  // PNG is compressed already
  }
  ok = ok && zip.Finish(bytes);
  if (!ok) error = "could not build the document package: " + zip.Error();
  return ok;
}

}  // namespace report_program
