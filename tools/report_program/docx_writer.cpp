// The Word document's body: headings, kept paragraph runs, tables laid out to the page and
// pictures, as WordprocessingML text; the package around it is docx_package.cpp's.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/files/files_folders.h"
#include "tools/report_program/document_builder.h"
#include "tools/report_program/docx_package.h"
#include "tools/report_program/docx_table_layout.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/text_metrics.h"

namespace report_program {

using namespace docx;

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
constexpr int kKeptRun = 12;  // paragraphs in a row kept on one page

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

}  // namespace

bool BuildDocx(const ReportScript& script, std::string& bytes, std::vector<std::string>& warnings,
               std::string& error, DocumentGaps& gaps) {
  gaps = DocumentGaps();
  WordBuilder builder(warnings);
  builder.SetTableTexts(KinTableTexts(script));
  builder.Run(script);
  gaps.leftOut = builder.LeftOut();
  gaps.missingPictures = builder.MissingPictures();
  return PackDocx(script, builder.Document(), builder.media(), builder.title(), bytes, error);
}

}  // namespace report_program
