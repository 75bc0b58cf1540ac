// The alternatives suites' fixtures: a small shape database written from shape tables (a
// circle and a box sized by rise, an ellipse whose categories and tables carry group names,
// an arch without them and with a category-only material, a material without categories, and
// a fifth shape), a one-culvert crossing, and a stand-in analysis whose headwater follows a
// rule the test gives, so that the search's order and texts are checked on known sizes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dialogs/alternatives/optimize_alternate.h"
#include "support/test_support.h"

namespace qv7test {

// Writes the fixture database (with `shapes` of its five shapes, in order) and loads it for the
// object's life; the database is reset afterwards.
class TrialShapeDatabase {
 public:
  explicit TrialShapeDatabase(int shapes = 5);
  ~TrialShapeDatabase();
  TrialShapeDatabase(const TrialShapeDatabase&) = delete;
  TrialShapeDatabase& operator=(const TrialShapeDatabase&) = delete;

 private:
  ScopedTempDir m_dir;
};

// Inlet invert 100 ft, outlet 99 ft, 100 ft long; a constant roadway at the crest; user flows
// 50 and 100 cfs. The culvert is the fixture's circle, first material, first inlet.
ECrossing TrialCrossing(double crest = 110.0);

// The fixture's inverts (ft).
constexpr double kTrialInletInvert = 100.0;
constexpr double kTrialOutletInvert = 99.0;

// What the stand-in analysis writes at the flow row 1: the headwater elevation and the
// tailwater elevation (ft) for the working culvert.
struct StandInResult {
  double headwater = 0.0;
  double tailwater = 0.0;
};
using StandInRule = std::function<StandInResult(const EQV7CulvertCalcs&)>;

// Installs the stand-in as the search's analysis until destroyed: it fills the inverts, the
// tailwater and the first culvert's headwater (HW/D and flows too) of a two-row discharge list
// and answers `succeed(call)` (true unless given), counting its calls.
class StandInAnalysis {
 public:
  explicit StandInAnalysis(StandInRule rule, std::function<bool(int call)> succeed = nullptr);
  ~StandInAnalysis();
  StandInAnalysis(const StandInAnalysis&) = delete;
  StandInAnalysis& operator=(const StandInAnalysis&) = delete;
  int calls() const { return m_calls; }
  // Called at the start of every analysis (checks of what holds during a trial).
  std::function<void()> onCall;

 private:
  bool Run(ECrossing& crossing);
  StandInRule m_rule;
  std::function<bool(int)> m_succeed;
  int m_calls = 0;
};

// The steady clock of the search, fixed at the value (ns) until destroyed.
class FixedTrialClock {
 public:
  explicit FixedTrialClock(int64_t ns = 0);
  ~FixedTrialClock();
  int64_t now = 0;
};

// The log's lines (split at CR LF, the last empty piece dropped).
std::vector<std::string> LogLines(const std::string& log);

}  // namespace qv7test
