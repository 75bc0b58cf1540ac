#include "tools/report_program/document_builder.h"

#include "foundation/files_folders.h"

namespace report_program {

namespace {

// The document shows one line break for each line end of a text, CR LF, CR or LF alike.
std::string DocumentLineBreaks(std::string text) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      text[out++] = '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      text[out++] = text[i];
    }
  }
  text.resize(out);
  return text;
}

std::vector<std::string> DocumentLineBreaks(std::vector<std::string> cells) {
  for (std::string& cell : cells) cell = DocumentLineBreaks(std::move(cell));
  return cells;
}

}  // namespace

std::string MissingPictureText(const std::string& path) {
  return "Picture not available: " + GetFileName(path);
}

void DocumentBuilder::Warn(const std::string& text) {
  m_warnings.push_back("line " + std::to_string(m_line) + ": " + text);
}

void DocumentBuilder::FlushRows() {
  if (!m_rows.empty()) Block(std::move(m_rows), 0, 0);
  m_rows.clear();
}

void DocumentBuilder::Picture(const std::string& path, double inches) {
  ReportPicture picture;
  std::string why;
  if (!LoadReportPicture(path, picture, why)) {
    Warn("picture " + path + ": " + why);
    Paragraph(MissingPictureText(path));
    return;
  }
  PlacePicture(std::move(picture), inches, path);
}

void DocumentBuilder::Run(const ReportScript& script) {
  for (const ScriptCommand& c : script.commands) {
    m_line = c.line;
    const bool continuesRows = c.kind == CommandKind::kDataNextRow ||
                               c.kind == CommandKind::kWriteTable ||
                               c.kind == CommandKind::kWriteToSheet ||
                               c.kind == CommandKind::kTableStyle;
    if (!continuesRows) FlushRows();
    switch (c.kind) {
      case CommandKind::kHeading: Heading(DocumentLineBreaks(c.text), c.level); break;
      case CommandKind::kParagraph: Paragraph(DocumentLineBreaks(c.text)); break;
      case CommandKind::kTableStyle: break;  // styles are the program's own
      case CommandKind::kData:
      case CommandKind::kDataNextRow: m_rows.push_back(DocumentLineBreaks(c.cells)); break;
      case CommandKind::kWriteTable: {
        Rows rows;
        rows.swap(m_rows);
        Table(DocumentLineBreaks(c.cells), std::move(rows));
        break;
      }
      case CommandKind::kWriteToSheet: {
        Rows rows;
        rows.swap(m_rows);
        if (!rows.empty()) Block(std::move(rows), c.row, c.column);
        break;
      }
      case CommandKind::kPicture: Picture(c.text, c.inches); break;
      case CommandKind::kChangeMargin: Margins(c.margins); break;
      case CommandKind::kChangeOrientation: TurnPage(); break;
    }
  }
  FlushRows();
  Finish();
}

}  // namespace report_program
