#pragma once
// The report script as the report program reads it: the header values and the body
// commands in order, texts decoded to UTF-8.

#include <string>
#include <vector>

namespace report_program {

enum class CommandKind {
  kHeading,       // text, level
  kParagraph,     // text (style ignored)
  kTableStyle,    // style (ignored by the documents)
  kData,          // cells: starts the collected rows
  kDataNextRow,   // cells: one more collected row
  kWriteTable,    // cells: the header; the collected rows follow it
  kWriteToSheet,  // row, column (1-based; 0 when the position was unreadable)
  kPicture,       // text = path, inches (0: natural size)
  kChangeMargin,  // margins: top, bottom, left, right (in)
  kChangeOrientation,
};

struct ScriptCommand {
  CommandKind kind = CommandKind::kParagraph;
  std::string text;
  std::vector<std::string> cells;
  int level = 0;
  int row = 0;
  int column = 0;
  double inches = 0;
  double margins[4] = {0, 0, 0, 0};
  int line = 0;  // script line, for messages
};

enum class DocumentType { kUnknown, kDocx, kXlsx };

struct ReportScript {
  std::string documentPath;
  DocumentType type = DocumentType::kUnknown;
  double lineSpacing = -1;  // times single spacing; not set when <= 0
  double spaceBefore = -1;  // pt; not set when < 0
  double spaceAfter = -1;   // pt; not set when < 0
  std::vector<ScriptCommand> commands;
};

// Reads a script from its bytes (CR LF or LF; UTF-8, else Windows-1252 byte by byte; in
// table cells a lone byte 0x87 is '"'). False with the reason when REPORT_FILENAME,
// BEGIN_REPORT or END_REPORT is missing or the document type cannot be told. Commands
// that are unknown or malformed are skipped, each with a warning.
bool ParseReportScript(const std::string& bytes, ReportScript& script, std::string& error,
                       std::vector<std::string>& warnings);

// Text that reads wholly as one finite number in the C locale.
bool ReadsAsNumber(const std::string& text, double& value);

// Decodes script bytes to UTF-8 as ParseReportScript does.
std::string DecodeScriptText(const std::string& bytes, bool cell);

}  // namespace report_program
