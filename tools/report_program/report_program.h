#pragma once
// The report program: reads a report script and writes the document it names. Exit
// statuses: 0 the document was written; 1 the script is unreadable or malformed, or names
// a document it may not write (itself, one of its pictures); 2 the document could not be
// written; 3 the document is not whole: a picture of the script could not be read (the
// document is then not written and an earlier one stays), or content past a sheet's last
// row or column was left out (written). It never opens or deletes a document.

#include <iosfwd>
#include <string>
#include <vector>

namespace report_program {

constexpr int kExitWritten = 0;
constexpr int kExitBadScript = 1;
constexpr int kExitNotWritten = 2;
constexpr int kExitIncomplete = 3;

// Arguments after the program name: "-filename" and the script path. Warnings and
// failures go to err, one line each.
int RunReportProgram(const std::vector<std::string>& args, std::ostream& err);

// Writes the script's document; the same statuses.
int WriteReportDocument(const std::string& scriptPath, std::ostream& err);

}  // namespace report_program
