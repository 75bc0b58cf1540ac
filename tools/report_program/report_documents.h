#pragma once
// The two documents the report program writes from a script: a Word document (Office
// Open XML, zipped with libzip) and an Excel workbook (libxlsxwriter).

#include <string>
#include <vector>

#include "tools/report_program/report_script.h"

namespace report_program {

// The .docx file's bytes. Pictures that cannot be read become a placeholder paragraph
// and a warning. False with the reason when the package cannot be built.
bool BuildDocx(const ReportScript& script, std::string& bytes, std::vector<std::string>& warnings,
               std::string& error);

// Writes the workbook to path. False with the reason when it cannot be written. leftOut
// tells whether content past a sheet's last row or column had to be left out.
bool WriteXlsx(const ReportScript& script, const std::string& path,
               std::vector<std::string>& warnings, std::string& error, bool& leftOut);

}  // namespace report_program
