// Reads the documents of the report program back for the tests: zip entries through
// libzip and the XML parts through QXmlStreamReader, into plain structures.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ooxml {

// False when the archive or the entry cannot be read.
bool ReadZipEntry(const std::string& zipPath, const std::string& name, std::string& bytes);
std::vector<std::string> ZipEntries(const std::string& zipPath);
// Empty when the XML is well formed, else the parser's message.
std::string XmlError(const std::string& xml);

struct DocxBlock {
  enum Kind { kParagraph, kTable, kPicture, kSectionBreak };
  Kind kind = kParagraph;
  std::string style;                           // paragraph style id
  std::string text;                            // runs joined, '\n' for each w:br
  std::vector<std::vector<std::string>> rows;  // table: cell texts
  std::vector<bool> headerRows;                // table: rows marked to repeat
  std::vector<std::vector<bool>> bold;         // table: every run of the cell bold
  std::vector<std::vector<int>> sizes;  // table: the cell's first run size (half points, 0: none)
  std::vector<int> gridColumns;         // table: column widths (twips)
  int tableWidth = 0;                   // table: w:tblW (twips when dxa)
  std::string tableLayout;              // table: w:tblLayout type
  long long cx = 0, cy = 0;             // picture extent (EMU)
  std::string embed;                    // picture relationship id
  int size = 0;                         // the first run's size (half points, 0: none)
};

struct DocxSection {
  int width = 0, height = 0;  // twips
  bool landscape = false;
  int top = 0, bottom = 0, left = 0, right = 0;  // twips
  std::string footer;                            // the default footer's relationship id
};

struct DocxDocument {
  std::string error;  // empty when read
  std::vector<DocxBlock> blocks;
  std::vector<DocxSection> sections;           // in document order
  std::map<std::string, std::string> targets;  // relationship id -> target
};

DocxDocument ReadDocx(const std::string& path);

struct XlsxCell {
  bool number = false;
  std::string text;  // the string, or the number's stored text
  bool bold = false;
};

struct XlsxSheet {
  std::string name;
  std::map<std::string, XlsxCell> cells;  // by reference, "A1"
  std::vector<int> pictureRows;           // 0-based top rows of the pictures
  // Each picture's own size (EMU) where it is anchored by it, not by the cells under it.
  std::vector<std::pair<long long, long long>> pictureSizes;
  bool landscape = false;
  bool fitToPage = false;
  int fitToWidth = 1, fitToHeight = 1;         // pages, as printed when fitted
  std::map<int, double> columnWidths;          // 0-based column -> width (characters)
  std::map<int, double> rowHeights;            // 0-based row -> height (pt), rows given one
  std::vector<int> rowBreaks;                  // page breaks: the 0-based rows that begin a page
  int scale = 100;                             // print scale (%), when not fitted
  double marginLeft = 0.7, marginRight = 0.7;  // in
  std::string header, footer;                  // the printed page's header and footer codes
};

struct XlsxWorkbook {
  std::string error;
  std::vector<double> fontPoints;  // the sizes of the workbook's fonts
  std::vector<XlsxSheet> sheets;
};

XlsxWorkbook ReadXlsx(const std::string& path);

// The smallest text a sheet prints, from its print settings: its columns as a reader lays them
// out (7 px per stored character, or 7.43 px where a reader does not round the digit; 96 px
// per inch)
// on the letter page inside its side margins, fitted one page wide or at its scale; and the
// same when it is fitted (what fitting would give).
double PrintedPoints(const XlsxWorkbook& book, const XlsxSheet& sheet, bool fitted);

}  // namespace ooxml
