// Choosing the document and opening it once written: the save-file dialog and the
// document opener services.

#include "reports/report_writer.h"

#include "foundation/analysis_options.h"
#include "foundation/files_folders.h"
#include "project/project_store.h"

EReportWriter::OutputFileRequest EReportWriter::ProposeOutputFile(const std::string& title) {
  SetOutputExtension();
  OutputFileRequest request;
  request.title = title;
  if (m_reportType == kReportExcel) {
    request.filter = "Microsoft Excel Format (*.xlsx)|*.xlsx||";
    request.defaultExtension = ".xlsx";
  } else {
    request.filter = "Microsoft Word Format (*.docx)|*.docx||";
    request.defaultExtension = ".docx";
  }
  m_siUnits = IsSIUnits() != 0;
  m_projectPath = GetProjectFileName();
  if (!m_projectPath.empty()) {
    m_documentPath = RemoveKnownExtension(m_projectPath) + request.defaultExtension;
  }
  request.proposedPath = m_documentPath;
  return request;
}

bool EReportWriter::AcceptOutputFile(const std::string& chosen) {
  m_documentPath = chosen;
  SetOutputExtension();
  return CheckFileWritable(m_documentPath);
}

// The save-file dialog service is not part of this build yet: the dialog answers as the
// console binding does, with Cancel.
bool EReportWriter::ChooseOutputFile(const std::string& title) {
  ProposeOutputFile(title);
  return false;
}

void EReportWriter::OpenDocument() {}
