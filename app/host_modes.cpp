#include "app/host_modes.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/flow_tables.h"
#include "app/batch_project.h"
#include "app/command_line.h"
#include "app/shared_memory_link.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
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
  if (!ReadWholeCommandLineProject(a_path)) return false;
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

  a_link.settings.gridMode = g_modeBuildHwTable;
  a_link.settings.projectFolder = GetDirectory(path, 0);
  a_link.settings.projectName = GetFileBaseName(path);
  a_link.settings.flowCoefficient = g_flowCoef;
  a_link.settings.flowConstant = g_flowConst;
  a_link.settings.headwaterIncrement = g_hwInc;
  a_link.settings.tailwaterIncrement = g_twInc;
  a_link.settings.maxElevationForTable = g_maxElevationForTable;
  a_link.settings.siUnits = g_tableUnitsSI;
  a_link.settings.minHeadwaterDepth = g_minHwDepth;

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
    status = kExitCrossingNotComputed;
  }
  CloseProjectForBatch();
  return status;
}

std::string CheckHostTimeouts() {
  HostLinkSettings given;
  given.initialTimeoutText = g_initialTimeoutText;
  given.timeoutText = g_timeoutText;
  return HostTimeoutProblem(given);
}

int RunSharedMemoryMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link) {
  const std::string timeouts = CheckHostTimeouts();
  if (!timeouts.empty()) {
    std::cerr << timeouts << std::endl;
    return kExitBadTableSetting;
  }
  std::string path;
  if (!ReadHostProject(a_info, path)) return kExitProjectUnreadable;

  if (g_cmdUnits >= 0) SetUnitSystemFlag(g_cmdUnits > 0 ? 1 : 0);
  if (g_initialTimeout >= 1) a_link.initialTimeout = g_initialTimeout;
  if (g_timeout >= 1) a_link.laterTimeout = g_timeout;
  a_link.memoryName = g_memoryName;

  const HostLinkEnd end = a_link.Run();
  CloseProjectForBatch();
  if (end == HostLinkEnd::OpenFailed) return kExitHostLinkUnavailable;
  std::cerr << "The host link ended: " << EndingText(end) << std::endl;
  return end == HostLinkEnd::RegionLost ? kExitHostLinkUnavailable : kExitDone;
}
