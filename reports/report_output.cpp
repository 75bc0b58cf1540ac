// Choosing the document and opening it once written: the save-file dialog and the
// document opener services.

#include "reports/report_writer.h"

#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/document_opener.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"

// Settles where the report document goes and shows it once it is written. ChooseOutputFile gets a
// proposal from ProposeOutputFile, passes it through the save dialog and hands the choice to
// AcceptOutputFile. All of them work on m_documentPath, which BeginReport later puts into the
// script and OpenDocument reads after the report program succeeds.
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
  // A project name replaces any document path set before; without one, the path from
  // SetOutputExtension stands.
  if (!m_projectPath.empty()) {
    m_documentPath = RemoveKnownExtension(m_projectPath) + request.defaultExtension;
  }
  request.proposedPath = m_documentPath;
  return request;
}

bool EReportWriter::AcceptOutputFile(const std::string& chosen) {
  m_documentPath = chosen;
  // Run before the check, so the file tested is the one the report will use, whatever extension
  // was typed.
  SetOutputExtension();
  return CheckFileWritable(m_documentPath);
}

bool EReportWriter::ChooseOutputFile(const std::string& title) {
  const OutputFileRequest proposal = ProposeOutputFile(title);
  FileDialogRequest request;
  request.title = proposal.title;
  request.filter = proposal.filter;
  request.initialPath = proposal.proposedPath;
  request.defaultExtension = proposal.defaultExtension;
  request.confirmOverwrite = proposal.confirmOverwrite;
  std::string chosen;
  // On cancel the proposed path stays in m_documentPath.
  if (!ShowSaveFileDialog(request, chosen)) return false;
  return AcceptOutputFile(chosen);
}

void EReportWriter::OpenDocument() {
  // The leading :: reaches the platform function; the bare name would find this method.
  if (::OpenDocument(m_documentPath)) return;
  // The report program said the document was written; only the viewer is missing.
  ShowMessage(kSeverityNone, "The report was written to " + m_documentPath +
                                 ".  No program could be started to open it.");
}
