// The host-link object start-up builds in every mode. For now it holds the settings the
// table, full-report and shared-memory modes fill before they run; the service joins it.
#pragma once

#include <string>

class ESharedMemoryLink {
 public:
  std::string memoryName;
  int initialTimeout = 21600;   // seconds
  int laterTimeout = 7200;      // seconds
  bool siUnits = false;
  bool gridMode = false;
  double flowCoefficient = 2.0;
  double flowConstant = 0.25;
  double headwaterIncrement = 0.25;
  double tailwaterIncrement = 0.25;
  double minHeadwaterDepth = 0.0;
  double maxElevationForTable = -999.0;
  std::string projectFolder;
  std::string projectName;
  int reportType = 0;
  bool runReportProgram = false;
};
