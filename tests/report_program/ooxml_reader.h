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
  std::string style;                               // paragraph style id
  std::string text;                                // runs joined, '\n' for each w:br
  std::vector<std::vector<std::string>> rows;      // table: cell texts
  std::vector<bool> headerRows;                    // table: rows marked to repeat
  std::vector<std::vector<bool>> bold;             // table: every run of the cell bold
  long long cx = 0, cy = 0;                        // picture extent (EMU)
  std::string embed;                               // picture relationship id
};

struct DocxSection {
  int width = 0, height = 0;  // twips
  bool landscape = false;
  int top = 0, bottom = 0, left = 0, right = 0;  // twips
};

struct DocxDocument {
  std::string error;  // empty when read
  std::vector<DocxBlock> blocks;
  std::vector<DocxSection> sections;            // in document order
  std::map<std::string, std::string> targets;   // relationship id -> target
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
  bool landscape = false;
};

struct XlsxWorkbook {
  std::string error;
  std::vector<XlsxSheet> sheets;
};

XlsxWorkbook ReadXlsx(const std::string& path);

}  // namespace ooxml
