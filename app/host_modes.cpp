/*
 * Runs the table modes and the shared-memory mode of start-up. Each reads the project named on the
 * command line, copies the command line's settings into the caller's ESharedMemoryLink, lets that
 * object do the work and turns the outcome into an exit status. The link works on the project in
 * memory, so the read comes first; once it has succeeded, no return goes past
 * CloseProjectForBatch.
 */
#include "app/host_modes.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/flow_tables.h"
#include "app/batch_project.h"
#include "app/command_line.h"
#include "app/shared_memory_link.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "project/project_store.h"

namespace {

// Reads the command-line project; false (the reason on standard error) when there is
// none or it cannot be read.
bool ReadHostProject(const CQv7CommandLineInfo& a_info, std::string& a_path) {
  // Without any plain word the last word is the mode word itself.
  if (a_info.m_strFileName.empty()) {
    std::cerr << kNoProjectNamedText << std::endl;
    return false;
  }
  a_path = CommandLineProjectPath(a_info);
  if (!ReadWholeCommandLineProject(a_path, NewerVersionNoticeOf(a_info))) return false;
  SetProjectFileName(a_path);
  return true;
}

const char* EndingText(HostLinkEnd a_end) {
  switch (a_end) {
    case HostLinkEnd::Stopped: return "the host sent QV7STOP";
    case HostLinkEnd::UnknownCommand: return "the shared memory held no command word";
    case HostLinkEnd::TimedOut: return "the host sent no request within the time-out";
    case HostLinkEnd::NoView: return "the shared memory was not open";
    case HostLinkEnd::OpenFailed: return "the shared memory could not be opened";
    case HostLinkEnd::RegionLost: return "the host removed the shared memory or made it smaller";
  }
  return "";
}

}  // namespace

int RunTableModes(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link) {
  std::string path;
  if (!ReadHostProject(a_info, path)) return kExitProjectUnreadable;

  const TableModeSettings& given = a_info.table;
  TableModeSettings& settings = a_link.settings;
  settings.gridMode = a_info.Gave(CommandLineMode::BuildHwTable);
  settings.projectFolder = GetDirectory(path, 0);
  settings.projectName = GetFileBaseName(path);
  settings.flowCoefficient = given.flowCoefficient;
  settings.flowConstant = given.flowConstant;
  settings.headwaterIncrement = given.headwaterIncrement;
  settings.tailwaterIncrement = given.tailwaterIncrement;
  settings.maxElevationForTable = given.maxElevationForTable;
  settings.siUnits = given.siUnits;
  settings.minHeadwaterDepth = given.minHeadwaterDepth;
  settings.noFlattening = a_info.noFlattening;
  settings.checks = a_info.checks;

  // Both checks answer with an empty text for success, so crossings are selected only under
  // settings that passed, and tables are built only when both passed.
  std::string problem = CheckTableSettings(a_link);
  if (problem.empty()) problem = a_link.SelectTableCrossings();
  int status = kExitDone;
  if (!problem.empty()) {
    std::cerr << problem << std::endl;
    status = kExitBadTableSetting;
  } else if (!a_link.BuildFlowTables()) {
    status = kExitWriteFailed;
  } else if (std::find(a_link.crossingsWithoutTables.begin(), a_link.crossingsWithoutTables.end(),
                       true) != a_link.crossingsWithoutTables.end()) {
    // BuildFlowTables can succeed and still leave crossings out; a single true entry in
    // crossingsWithoutTables is enough for this status. A failed write is tested first and hides
    // it.
    status = kExitCrossingNotComputed;
  }
  CloseProjectForBatch(CloseModesOf(a_info));
  return status;
}

std::string CheckHostTimeouts(const CQv7CommandLineInfo& a_info) {
  return HostTimeoutProblem(a_info.host);
}

int RunSharedMemoryMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link) {
  // Checked before the project is read, so that a refused time-out leaves nothing to close.
  const std::string timeouts = CheckHostTimeouts(a_info);
  if (!timeouts.empty()) {
    std::cerr << timeouts << std::endl;
    return kExitBadTableSetting;
  }
  std::string path;
  if (!ReadHostProject(a_info, path)) return kExitProjectUnreadable;

  const HostLinkSettings& host = a_info.host;
  // A negative value means that no units were given and leaves the flag alone; 0 sets 0, anything
  // above sets 1.
  if (a_info.units >= 0) SetUnitSystemFlag(a_info.units > 0 ? 1 : 0);
  // Given values below 1 were refused above, so a smaller one here means "not given" and the link
  // keeps its own time-out.
  if (host.initialTimeout >= 1) a_link.initialTimeout = host.initialTimeout;
  if (host.timeout >= 1) a_link.laterTimeout = host.timeout;
  a_link.memoryName = host.memoryName;
  a_link.settings.checks = a_info.checks;

  const HostLinkEnd end = a_link.Run();
  CloseProjectForBatch(CloseModesOf(a_info));
  if (end == HostLinkEnd::OpenFailed) return kExitHostLinkUnavailable;
  std::cerr << "The host link ended: " << EndingText(end) << std::endl;
  // A time-out or an unknown command word ends with status 0, just as QV7STOP does; only the line
  // on standard error tells them apart.
  return end == HostLinkEnd::RegionLost ? kExitHostLinkUnavailable : kExitDone;
}
