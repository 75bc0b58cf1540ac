// The command-line full report: validation of every crossing before anything is written, the
// report beside the project, the document made by the report program and opened by nobody.
#include "app/full_report.h"

#include <iostream>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "app/flow_tables.h"
#include "app/gui_module.h"
#include "app/batch_project.h"
#include "app/command_line.h"
#include "app/shared_memory_link.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/document_opener.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/culvert_report_frame.h"

namespace {

// A batch run leaves the finished document where it is; the console binding names it.
class ScopedConsoleOpener {
 public:
  ScopedConsoleOpener() : m_previous(GetDocumentOpener()) { SetDocumentOpener(&m_console); }
  ~ScopedConsoleOpener() { SetDocumentOpener(m_previous); }
  ScopedConsoleOpener(const ScopedConsoleOpener&) = delete;
  ScopedConsoleOpener& operator=(const ScopedConsoleOpener&) = delete;

 private:
  ConsoleDocumentOpener m_console;
  DocumentOpener* m_previous;
};

}  // namespace

int RunCommandLineReport(const ESharedMemoryLink& a_link) {
  std::vector<ECrossing*> crossings;
  for (ECrossing& crossing : g_crossings) {
    std::vector<std::string> titles, messages;
    if (ValidateCrossingForRun(crossing, titles, messages, a_link.settings.checks)) {
      std::cerr << "The crossing " << crossing.m_name
                << " has input errors; no report was written:" << std::endl;
      for (size_t k = 0; k < titles.size() && k < messages.size(); ++k)
        std::cerr << titles[k] << ": " << messages[k] << std::endl;
      return kExitReportInputErrors;
    }
    AnalyzeCrossing(crossing, false);
    if (crossing.m_output.m_reachData) crossing.m_output.m_reachData->m_crossing = &crossing;
    if (crossing.m_output.m_lowFlowData) crossing.m_output.m_lowFlowData->m_crossing = &crossing;
    crossings.push_back(&crossing);
  }
  // The plot pictures are drawn off screen; without the drawing system the script still comes,
  // and the report program refuses to make a document without its pictures.
  if (!StartPictureRenderer())
    std::cerr << "The report's pictures cannot be drawn: the drawing system did not start"
              << std::endl;
  ScopedConsoleOpener opener;
  // The writer puts the type's extension in place of the last one: given one, it keeps the
  // project's whole stem ("a.txt.qv7" gives "a.txt.docx").
  const std::string document =
      a_link.settings.projectFolder + a_link.settings.projectName + ".docx";
  const bool written =
      WriteCulvertReport(document, a_link.settings.reportType, crossings, FullReportSectionNames(),
                         false, ScriptPlace::BesideDocument, a_link.settings.runReportProgram);
  return written ? kExitDone : kExitWriteFailed;
}

int RunFullReportMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link) {
  // Without any plain word the last word is the mode word itself.
  if (a_info.m_strFileName.empty()) {
    std::cerr << kNoProjectNamedText << std::endl;
    return kExitProjectUnreadable;
  }
  const std::string path = CommandLineProjectPath(a_info);
  if (!ReadWholeCommandLineProject(path, NewerVersionNoticeOf(a_info)))
    return kExitProjectUnreadable;
  SetProjectFileName(path);
  a_link.settings.projectFolder = GetDirectory(path, 0);
  a_link.settings.projectName = GetFileBaseName(path);
  a_link.settings.reportType = a_info.table.reportType != 0 ? 1 : 0;
  a_link.settings.runReportProgram = a_info.table.runReportProgram;
  a_link.settings.checks = a_info.checks;
  // Limits that no analysis converges within would fill the report with unconverged values.
  const std::string limits = CheckSearchLimits();
  if (!limits.empty()) {
    std::cerr << limits << std::endl;
    CloseProjectForBatch(CloseModesOf(a_info));
    return kExitBadTableSetting;
  }
  const int status = RunCommandLineReport(a_link);
  CloseProjectForBatch(CloseModesOf(a_info));
  return status;
}
