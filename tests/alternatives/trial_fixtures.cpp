// The alternatives suites' shape tables, crossing and stand-in analysis.
#include "trial_fixtures.h"

#include <stdexcept>

#include "crossing_fixtures.h"
#include "foundation/shape_db/shape_db.h"
#include "support/sheet_shape_db.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace qv7test {

namespace {

// Fixture coefficients: the stand-in analysis never reads them.
std::string Inlet(const std::string& name) { return FixtureInletText(name, "0.5"); }

// Each pair is span, then rise, in the order of the PARAM lines. An empty group leaves the
// GROUP_NAME line out altogether, which is how the ungrouped cases are made. Sizes are written
// with six decimals, so 1.5 becomes 1.500000.
std::string SpanRiseTable(const std::string& name, const std::string& group,
                          const std::vector<std::pair<double, double>>& sizes) {
  std::string t = "    TABLE " + name + "\n";
  if (!group.empty()) t += "      GROUP_NAME " + group + "\n";
  t += "      UNITS English\n      PARAM Span | ft | m\n      PARAM Rise | ft | m\n";
  for (const auto& s : sizes)
    t += "      SIZE " + std::to_string(s.first) + " " + std::to_string(s.second) + "\n";
  return t;
}

// Has no size table, as it is sized by rise. Inlet order matters: tests name inlets by position,
// with Headwall 0 and Projecting 1.
const std::string kCircle =
    "SHAPE 1 Circle\nMATERIAL Concrete\n  MANNINGS 0.012\n  ENTRANCE Straight\n" +
    Inlet("Headwall") + Inlet("Projecting") +
    "MATERIAL Plastic\n  MANNINGS 0.011\n  ENTRANCE Straight\n" + Inlet("Projecting");

// The results table test counts on this order: material 3 is Aluminum and its inlet 1 is Mitered.
const std::string kBox =
    "SHAPE 2 Box\nMATERIAL Concrete\n  MANNINGS 0.012\n  ENTRANCE Straight\n" + Inlet("Wingwall") +
    "MATERIAL Steel\n  MANNINGS 0.024\n  ENTRANCE Straight\n" + Inlet("Thin Wall") +
    "MATERIAL Aluminum\n  MANNINGS 0.024\n  ENTRANCE Straight\n" + Inlet("Headwall") +
    Inlet("Mitered");

// Categories and tables named in groups: every table is its own alternative.
const std::string kEllipse =
    "SHAPE 3 Ellipse\nMATERIAL Concrete\n  MANNINGS 0.012\n  ENTRANCE Straight\n" +
    Inlet("Headwall") + "  CATEGORY Horizontal\n    GROUP_NAME Orientation\n" +
    SpanRiseTable("Small", "Class", {{1.5, 1.0}, {2.0, 1.5}, {3.0, 2.0}}) +
    SpanRiseTable("Large", "Class", {{4.0, 3.0}, {5.0, 3.5}}) +
    "  CATEGORY Vertical\n    GROUP_NAME Orientation\n" +
    SpanRiseTable("Only", "Class", {{1.0, 1.5}, {1.5, 2.0}}) +
    "MATERIAL Steel\n  MANNINGS 0.024\n  ENTRANCE Straight\n" + Inlet("Projecting");

// No group names: the first category's first table only; then categories named in a group
// with unnamed-group tables: every category, its first table.
const std::string kArch =
    "SHAPE 4 Arch\nMATERIAL Plate\n  MANNINGS 0.024\n  ENTRANCE Straight\n" + Inlet("Projecting") +
    "  CATEGORY Standard\n" + SpanRiseTable("", "", {{2.0, 1.0}, {3.0, 1.5}, {4.0, 2.0}}) +
    SpanRiseTable("Unused", "", {{9.0, 9.0}}) +
    "MATERIAL Aluminum\n  MANNINGS 0.024\n  ENTRANCE Straight\n" + Inlet("Mitered") +
    "  CATEGORY Light\n    GROUP_NAME Gauge\n" + SpanRiseTable("T", "", {{2.0, 1.0}}) +
    SpanRiseTable("Unused", "", {{9.0, 9.0}}) + "  CATEGORY Heavy\n    GROUP_NAME Gauge\n" +
    SpanRiseTable("T", "", {{3.0, 2.0}});

// The smallest shape text used here: one material, one inlet and no categories.
const std::string kOutline =
    "SHAPE 5 Outline\nMATERIAL Any\n  MANNINGS 0.012\n  ENTRANCE Straight\n" + Inlet("Projecting");

bool g_standInInstalled = false;

}  // namespace

// Counts above five load all five shapes. Any failure throws with the parser's or checker's text,
// so a broken fixture stops a test before it can give misleading results.
TrialShapeDatabase::TrialShapeDatabase(int count) {
  const std::string* const texts[] = {&kCircle, &kBox, &kEllipse, &kArch, &kOutline};
  std::vector<shapedb::ShapeSpec> shapes;
  std::string error;
  for (int i = 0; i < count && i < 5; ++i) {
    shapedb::ShapeSpec shape;
    // Validation runs only if parsing succeeded, so error holds the message of the step that
    // failed.
    if (!shapedb::ParseShapeTable(*texts[i], "trial_shape_db", shape, error) ||
        !shapedb::ValidateShape(shape, error))
      throw std::logic_error(error);
    shapes.push_back(shape);
  }
  if (!shapedb::OrderShapes(shapes, error)) throw std::logic_error(error);
  const std::string path = m_dir.path() + "ShapeDB.dat";
  shapedb::WriteDatabase(path, shapes);
  // Drops whatever an earlier test loaded, so the size check below counts only this file's shapes.
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(path);
  if (g_shapeDatabase.size() != shapes.size())
    throw std::logic_error("fixture shape database did not load");
}

// Runs before m_dir is destroyed, so the database is reset while its folder still exists.
TrialShapeDatabase::~TrialShapeDatabase() { ResetShapeDatabase(); }

ECrossing TrialCrossing(double crest) {
  ECrossing x(false);
  x.m_name = "Trial";
  SetUserFlows(x, {50.0, 100.0});
  SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.002, 0.035, 98.5);
  SetPavedRoadway(x.m_roadway, crest);
  x.m_culverts.push_back(CircularCulvert("Pipe", 3.0, kTrialInletInvert, kTrialOutletInvert));
  return x;
}

StandInAnalysis::StandInAnalysis(StandInRule rule, std::function<bool(int)> succeed)
    : m_rule(std::move(rule)), m_succeed(std::move(succeed)) {
  if (g_standInInstalled) throw std::logic_error("one stand-in analysis at a time");
  g_standInInstalled = true;
  // The hook keeps a pointer to this object, which is why copying is deleted and the destructor
  // clears the hook.
  Alternatives::SetTrialAnalysis([this](ECrossing& x) { return Run(x); });
}

StandInAnalysis::~StandInAnalysis() {
  Alternatives::SetTrialAnalysis(nullptr);
  g_standInInstalled = false;
}

// Calls are numbered from 1, and failing ones count too. A failure returns before any output is
// written, leaving the crossing's results as they were.
bool StandInAnalysis::Run(ECrossing& x) {
  ++m_calls;
  if (onCall) onCall();
  if (m_succeed && !m_succeed(m_calls)) return false;
  const EQV7CulvertCalcs& c = x.m_culverts.at(0);
  const StandInResult r = m_rule(c);
  EQV7Output& o = x.m_output;
  // Row 0 of each table is the zero-flow row; row 1 carries the design discharge. Two-level tables
  // are indexed by flow row, then by culvert.
  const double q = o.m_crossingFlow.GetFlowFromIndex(1);
  o.m_inletInvertElev = {kTrialInletInvert};
  o.m_outletInvertElev = {kTrialOutletInvert};
  o.m_TWELEV = {kTrialOutletInvert, r.tailwater};
  o.m_culvertHeadwaterElev = {{kTrialInletInvert}, {r.headwater}};
  o.m_headwaterElev = {kTrialInletInvert, r.headwater};
  // The whole discharge goes through the culvert, so nothing is left for the roadway.
  o.m_QP = {{0.0}, {q}};
  // Depths are measured from the inlet invert, with outlet control 0.1 ft lower so that inlet
  // control governs. A headwater of 104.5 gives 4.5 and 4.4.
  o.m_TICH = {{0.0}, {r.headwater - kTrialInletInvert}};
  o.m_TOCH = {{0.0}, {r.headwater - kTrialInletInvert - 0.1}};
  o.m_TDOUT = {{0.0}, {0.5 * c.m_rise}};
  o.m_TVEL = {{0.0}, {5.0}};
  o.m_flowTypeCodeTable = {{0}, {1}};
  o.m_flowTypeTextTable = {{""}, {"S2n"}};
  x.m_computed = true;
  return true;
}

FixedTrialClock::FixedTrialClock(int64_t ns) : now(ns) {
  // Reads the member at each call, so a test can move time on by assigning to now.
  Alternatives::SetTrialClock([this] { return now; });
}

FixedTrialClock::~FixedTrialClock() { Alternatives::SetTrialClock(nullptr); }

// Blank lines inside the log are kept: "a", CR LF, CR LF, "b" gives "a", "", "b". A last line
// without CR LF is kept too, and an empty log gives no lines.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = log.find("\r\n", start);
    if (end == std::string::npos) {
      if (start < log.size()) lines.push_back(log.substr(start));
      return lines;
    }
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace qv7test
