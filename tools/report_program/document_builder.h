#pragma once
// What the two document writers share: the walk over the script's commands, the rows
// that DATA lines collect until a table command takes them, pictures that cannot be read
// listed (the document is then not whole), and picture sizes and margins kept on the page.

#include <string>
#include <vector>

#include "tools/report_program/report_pictures.h"
#include "tools/report_program/report_script.h"

namespace report_program {

using Rows = std::vector<std::vector<std::string>>;

// A picture as read for a picture command, or why it could not be.
struct LoadedPicture {
  bool ok = false;
  ReportPicture picture;
  std::string error;
};

class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::vector<std::string>& warnings) : m_warnings(warnings) {}
  virtual ~DocumentBuilder() = default;
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  // Every command in order, then Finish.
  void Run(const ReportScript& script);
  // Whether some of the script's content could not be put into the document.
  bool LeftOut() const { return m_leftOut; }
  // The pictures that could not be read, in script order: a document without them would
  // pass for whole, so it must not take the place of an earlier one.
  const std::vector<std::string>& MissingPictures() const { return m_missingPictures; }

 protected:
  virtual void Heading(const std::string& text, int level) = 0;
  virtual void Paragraph(const std::string& text) = 0;
  // WRITE_TABLE: the header, then the collected rows.
  virtual void Table(const std::vector<std::string>& header, Rows rows) = 0;
  // WRITE_TO_SHEET at a 1-based cell, or rows no table command took (row and column 0).
  virtual void Block(Rows rows, int row, int column) = 0;
  virtual void PlacePicture(ReportPicture picture, double inches, const std::string& path) = 0;
  virtual void Margins(const double (&margins)[4]) = 0;  // in: top, bottom, left, right
  virtual void TurnPage() = 0;                           // portrait <-> landscape
  virtual void Finish() = 0;

  void Warn(const std::string& text);
  // A warning about the whole document, not one line of the script.
  void WarnDocument(const std::string& text);
  // Content of the script that the document could not hold: the document is incomplete.
  void MarkLeftOut() { m_leftOut = true; }

 private:
  void FlushRows();
  void Picture(const std::string& path, double inches, LoadedPicture loaded);
  void SetMargins(const double (&requested)[4]);
  double PageWidth() const;   // in
  double PageHeight() const;  // in

  std::vector<std::string>& m_warnings;
  Rows m_rows;
  std::vector<std::string> m_missingPictures;
  int m_line = 0;
  bool m_leftOut = false;
  // The page as the script has set it: orientation and the margins asked for (in: top,
  // bottom, left, right) and those in force, which fit the page.
  bool m_landscape = false;
  double m_requested[4] = {1.00, 1.00, 1.25, 1.25};
  double m_margins[4] = {1.00, 1.00, 1.25, 1.25};
};

// A script text with each line end (CR LF, CR or LF) as one line break of the document.
std::string DocumentLineBreaks(std::string text);
std::vector<std::string> DocumentLineBreaks(std::vector<std::string> cells);

}  // namespace report_program
