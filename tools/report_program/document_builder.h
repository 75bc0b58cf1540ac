#pragma once
// What the two document writers share: the walk over the script's commands, the rows
// that DATA lines collect until a table command takes them, and pictures that cannot be
// read turned into a placeholder paragraph.

#include <string>
#include <vector>

#include "tools/report_program/report_pictures.h"
#include "tools/report_program/report_script.h"

namespace report_program {

using Rows = std::vector<std::vector<std::string>>;

class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::vector<std::string>& warnings) : m_warnings(warnings) {}
  virtual ~DocumentBuilder() = default;
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  // Every command in order, then Finish.
  void Run(const ReportScript& script);

 protected:
  virtual void Heading(const std::string& text, int level) = 0;
  virtual void Paragraph(const std::string& text) = 0;
  // WRITE_TABLE: the header, then the collected rows.
  virtual void Table(const std::vector<std::string>& header, Rows rows) = 0;
  // WRITE_TO_SHEET at a 1-based cell, or rows no table command took (row and column 0).
  virtual void Block(Rows rows, int row, int column) = 0;
  virtual void PlacePicture(ReportPicture picture, double inches, const std::string& path) = 0;
  virtual void Margins(const double (&margins)[4]) = 0;  // in: top, bottom, left, right
  virtual void TurnPage() = 0;                            // portrait <-> landscape
  virtual void Finish() = 0;

  void Warn(const std::string& text);

 private:
  void FlushRows();
  void Picture(const std::string& path, double inches);

  std::vector<std::string>& m_warnings;
  Rows m_rows;
  int m_line = 0;
};

// The text of the paragraph that stands for a picture that cannot be read.
std::string MissingPictureText(const std::string& path);

}  // namespace report_program
