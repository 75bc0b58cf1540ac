#pragma once
// The two documents the report program writes from a script: a Word document (Office
// Open XML, zipped with libzip) and an Excel workbook (libxlsxwriter).

#include <string>
#include <vector>

#include "tools/report_program/report_script.h"

namespace report_program {

// What a built document lacks of its script.
struct DocumentGaps {
  bool leftOut = false;                      // content past a sheet's last row or column
  std::vector<std::string> missingPictures;  // pictures that could not be read (a warning each)
};

// The .docx file's bytes. False with the reason when the package cannot be built.
bool BuildDocx(const ReportScript& script, std::string& bytes, std::vector<std::string>& warnings,
               std::string& error, DocumentGaps& gaps);

// Writes the workbook to path. False with the reason when it cannot be written.
bool WriteXlsx(const ReportScript& script, const std::string& path,
               std::vector<std::string>& warnings, std::string& error, DocumentGaps& gaps);

}  // namespace report_program
