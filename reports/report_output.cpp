// Choosing the document and opening it once written: the save-file dialog and the
// document opener services.

#include "reports/report_writer.h"

// Placeholder until the file-dialog and opener services are in place.
bool EReportWriter::ChooseOutputFile(const std::string& title) {
  (void)title;
  return false;
}

void EReportWriter::OpenDocument() {}
