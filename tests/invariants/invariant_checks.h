#pragma once
// What must hold for any crossing, whatever its right numbers: each check returns the
// violations it found, each with the tolerance its own rounding or convergence rule gives.

#include <string>
#include <vector>

#include "crossing_run.h"

namespace invariants {

enum Invariant : int {
  kUnits = 1,
  kOneAnswer = 2,
  kConservation = 3,
  kPhysics = 4,
  kOrder = 5,
  kState = 6,
  kInverse = 7,
  kMonotone = 8,
  // Not a property of the results: a crossing whose checks end in a crash or outrun the
  // harness's time limit.
  kRuntime = 9,
};

const char* InvariantName(int invariant);

// The tables print two decimals: a shown value is within half a unit of the last place.
inline constexpr double kShownHalfUnit = 0.005;
inline constexpr double kCfsPerCms = 1.0 / 0.028316846592;

// The table of a type (0 crossing summary, 1 culvert summary, 2 profile table, ...) and of a
// culvert, or of any culvert for -1.
const ResultTable* FindTable(const std::vector<ResultTable>& tables, int type, int culvert);

// A row of the crossing summary by its label, NaN for a cell that is no number; empty when the
// summary or the row is missing.
std::vector<double> SummaryRow(const std::vector<ResultTable>& tables, const std::string& label);

// The overtopping point's culvert shares and roadway flow added up, from the summary's last
// column; NaN where a share is missing.
double OvertoppingRowShares(const std::vector<ResultTable>& tables, int culverts);

struct Violation {
  int invariant = 0;
  std::string kind;  // "<invariant>/<class>", e.g. "order/headwater": what the long run counts
  std::string observed;
  // For the kinds the reviewed list bounds by cause and size: what the checks see of the
  // violating culvert, "<flow types> <exit loss> <outlet control> <feature>" (the flow types
  // "S1t>S2n" across a step, or the one of a row), and the violation's size (ft).
  std::string cause;
  double size = 0.0;
};

// A crossing ready to check: as reopened from its saved project, with its first results.
struct CheckedCrossing {
  GeneratedCrossing generated;  // crossing and options as read back from the file
  RunOutput base;
  std::vector<ResultTable> tables;
};

// The culvert's feature as the reviewed list's classes name it: "broken-back", "tapered",
// "embedded" or "plain".
std::string CulvertFeature(const EQV7CulvertCalcs& culvert);
// "<exit loss> <outlet control> <feature>" of a culvert under the crossing's options.
std::string CauseContext(const CheckedCrossing& c, size_t culvert);

std::vector<Violation> CheckUnits(const CheckedCrossing& c);
std::vector<Violation> CheckOneAnswer(const CheckedCrossing& c);
// The same for the profile series, the flow records and the full report's tables of the run
// (the report's script written into the folder, no document built).
std::vector<Violation> CheckOneAnswerFiles(const CheckedCrossing& c,
                                           const std::string& scratchFolder);
std::vector<Violation> CheckConservation(const CheckedCrossing& c);
// Flow rows the crossing summary shows as not converged (their flows may miss the total).
int CountNotConvergedRows(const CheckedCrossing& c);
std::vector<Violation> CheckPhysics(const CheckedCrossing& c);
std::vector<Violation> CheckSections(const CheckedCrossing& c);
std::vector<Violation> CheckOrder(const CheckedCrossing& c);
// The crossing with its culverts listed in reverse order, each outline moved with its culvert.
ECrossing WithCulvertsReversed(const ECrossing& crossing);
// CheckOrder against the run of WithCulvertsReversed(c's crossing) already made.
std::vector<Violation> CompareOrders(const CheckedCrossing& c, const RunOutput& reversed);
// other: a different crossing computed in between.
std::vector<Violation> CheckState(const CheckedCrossing& c, const GeneratedCrossing& other,
                                  const std::string& scratchPath);
std::vector<Violation> CheckInverse(const CheckedCrossing& c);
std::vector<Violation> CheckMonotone(const CheckedCrossing& c);

// Reads found/<name>, a crossing the harness wrote out, and computes it as the checks see a
// crossing; false when it cannot be read or is not computed.
bool OpenFoundCrossing(const std::string& name, CheckedCrossing& c);
// The same in a unit system of the output (0 U.S., 1 SI) in place of the file's own.
bool OpenFoundCrossing(const std::string& name, int units, CheckedCrossing& c);
// The same under an outlet-control option too (1 full flow, 2 profiles).
bool OpenFoundCrossing(const std::string& name, int units, int outletControl, CheckedCrossing& c);

}  // namespace invariants
