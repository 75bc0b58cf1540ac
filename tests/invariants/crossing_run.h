#pragma once
// One crossing through the program's own paths: the input check, the analysis, the result
// files of open-run-save (kept in memory), and the project file written and read back.

#include <string>
#include <vector>

#include "crossing_generator.h"

namespace invariants {

// What open-run-save writes for one crossing.
struct RunOutput {
  bool computed = false;
  // Per flow row: the balance met its total (the mark the flow tables and host link read).
  std::vector<bool> balanced;
  // Per flow row, the tailwater elevation the analysis used (ft), for the coverage tags.
  std::vector<double> tailwater;
  // Per culvert, the inlet invert and rise (ft) the flow records' headwater ratio rests on.
  std::vector<double> inletInvert;
  std::vector<double> rise;
  // Per culvert, the lowest invert its inlet holds (ft): a tapered inlet's throat or a
  // depression's bottom below the face, as its site geometry puts them.
  std::vector<double> lowestInletInvert;
  std::string rst;
  std::string rsql;
  std::string plt;
};

// One table of the ".rst" file: its header lines and its rows as label and cells.
struct ResultTable {
  int type = -1;
  int culvert = -1;
  std::string dialog;
  struct Row {
    std::string label;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
  const Row* Find(const std::string& labelStart) const;
};

void ApplyOptions(const ProjectOptions& options);
// The input check every run path makes; its first message when it refuses.
bool PassesInputCheck(ECrossing& crossing, std::string* problem = nullptr);
// Analyses a copy of the crossing with the options and writes its result files.
RunOutput Compute(const ECrossing& crossing, const ProjectOptions& options);
// Writes the crossing as a one-crossing project under the options.
bool SaveProject(const std::string& path, const ECrossing& crossing, const ProjectOptions& options);
// Reads a project written by SaveProject back; false unless it was read whole.
bool ReopenProject(const std::string& path, ECrossing& crossing, ProjectOptions& options);

std::vector<ResultTable> ParseTables(const std::string& rst);
// A cell as a number, with the marker that may follow its digits; false for text
// ("Overtopping", flow types, empty).
bool CellNumber(const std::string& cell, double& value, std::string* marker = nullptr);

// Process-wide state back to its start (store, options, result-file names).
void ResetProgramState();

}  // namespace invariants
