// The timer-paced search of the alternative designs: the odometer over the choice tree and the
// size tables, the size steps, one analysis per tick, the log and the result rows.
#include "dialogs/alternatives/optimize_alternate.h"

#include <chrono>

#include "engine/barrel/shape_db_apply.h"
#include "engine/barrel/site_geometry.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/shown_length.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/text/text_helpers.h"
#include "reports/report_writer.h"
#include "ui/dialog/modal.h"

namespace Alternatives {

namespace {

// Raising a size for a free outlet stops here, as if no larger size existed (a guard: the
// steps of a sensible input end long before).
constexpr int kMaxRaisingSteps = 100000;

// Replacements for the clock and the analysis, shared by all searches; while one is empty the real
// function is used.
TrialClock g_clock;
TrialAnalysis g_analysis;

// Nanoseconds from a steady clock, so a change of the system time does not disturb the elapsed
// time. A replacement clock must count in nanoseconds too, because FinishSearch divides by 1e9.
int64_t Now() {
  if (g_clock) return g_clock();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Analyze(ECrossing& crossing) {
  // The size or the discharges may have changed since the last analysis, so the crossing no longer
  // counts as computed. This holds for a replacement analysis as well.
  crossing.m_computed = false;
  if (g_analysis) return g_analysis(crossing);
  return AnalyzeCrossing(crossing, false);
}

// A missing entry reads as a default value, 0 for a number and empty for a text, so a short output
// table does not stop the search.
template <class T>
T At(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T();
}

template <class T>
T At(const std::vector<std::vector<T>>& table, int row, int col) {
  return row >= 0 && static_cast<size_t>(row) < table.size()
             ? At(table[static_cast<size_t>(row)], col)
             : T();
}

// Both indices are 0-based here, whereas the lookup of the same name in the results dialog takes
// 1-based numbers.
const ShapeDbMaterial* DbMaterial(int shape, int material) {
  if (shape < 0 || static_cast<size_t>(shape) >= g_shapeDatabase.size()) return nullptr;
  const std::vector<ShapeDbMaterial>& materials =
      g_shapeDatabase[static_cast<size_t>(shape)].m_materials;
  if (material < 0 || static_cast<size_t>(material) >= materials.size()) return nullptr;
  return &materials[static_cast<size_t>(material)];
}

const ShapeDbCategory* DbCategory(const ShapeDbMaterial* material, int category) {
  if (!material || category < 0 || static_cast<size_t>(category) >= material->m_categories.size())
    return nullptr;
  return &material->m_categories[static_cast<size_t>(category)];
}

const ShapeDbSizeTable* DbTable(const ShapeDbCategory* category, int table) {
  if (!category || table < 0 || static_cast<size_t>(table) >= category->m_englishTables.size())
    return nullptr;
  return &category->m_englishTables[static_cast<size_t>(table)];
}

// A missing category counts as having no tables, so FindNextAlternative passes over it.
int TableCount(const ShapeDbCategory* category) {
  return category ? static_cast<int>(category->m_englishTables.size()) : 0;
}

// Group names of the material's first category and of that category's first size table.
std::string FirstCategoryGroup(const ShapeDbMaterial* material) {
  const ShapeDbCategory* c = DbCategory(material, 0);
  return c ? c->m_groupName : std::string();
}

std::string FirstTableGroup(const ShapeDbMaterial* material) {
  const ShapeDbSizeTable* t = DbTable(DbCategory(material, 0), 0);
  return t ? t->m_groupName : std::string();
}

template <class T>
const T* Item(const std::vector<T>& items, int i) {
  return i >= 0 && static_cast<size_t>(i) < items.size() ? &items[static_cast<size_t>(i)] : nullptr;
}

// Sizing by shape index (the culvert's shape code less one).
bool IsSizedByRise(int shapeIndex) {
  return shapeIndex == 0 || shapeIndex == 1 || shapeIndex == 10;
}
// Index 4 and those above 10 are in neither group. SetMinimumSize finds no size for them, so their
// alternatives are skipped.
bool IsTabulated(int shapeIndex) {
  return shapeIndex == 2 || shapeIndex == 3 || (shapeIndex >= 5 && shapeIndex <= 9);
}

}  // namespace

void SetTrialClock(TrialClock clock) { g_clock = std::move(clock); }
void SetTrialAnalysis(TrialAnalysis analysis) { g_analysis = std::move(analysis); }

// The search works on its own copy of the calculation, so the trial sizes and discharges do not
// reach the caller's crossing.
CDlgOptimizeAlternate::CDlgOptimizeAlternate(const AlternativesCalc& calc, CDialogZOLT* parent)
    : CDlgTrialLog(parent), m_calc(calc) {}

// Needs a culvert at m_culvertIndex. OnInitDialog ends the search at once for a crossing without
// culverts, before anything calls this.
EQV7CulvertCalcs& CDlgOptimizeAlternate::Culvert() {
  return m_calc.m_trialCrossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
}

bool CDlgOptimizeAlternate::SizedByRise() const { return IsSizedByRise(m_shapeIndex); }
bool CDlgOptimizeAlternate::Tabulated() const { return IsTabulated(m_shapeIndex); }

bool CDlgOptimizeAlternate::OnInitDialog() {
  CDlgTrialLog::OnInitDialog();
  m_startTime = Now();
  SetTitle("Computing Alternate Designs");
  SetButtonText("Cancel");
  AppendLogLine("Running the optimizing routine");

  // A remembered index outside this crossing's discharges takes the last listed one.
  crossingFlow::ECrossingFlow& flows = m_calc.m_trialCrossing.m_output.m_crossingFlow;
  // With 5 flows the last index taken is 3, so a remembered 7 becomes 3. With a single flow last
  // is -1 and index 0 is used.
  const int last = flows.GetNumFlows() - 2;
  int selected = m_calc.m_input.m_selectedFlowIndex;
  if (selected < 0 || selected > last) selected = last < 0 ? 0 : last;
  // The discharge must be read before the series is replaced below. After that the crossing has
  // just two flows, 0 and q, and the trials look at row 1.
  const double q = flows.GetFlowFromIndex(selected);  // cfs
  flows.m_userSeries.SetSize(2);
  flows.SetMethod(crossingFlow::kUserDefined);
  flows.SetFlowAtRow(0, 0.0);
  flows.SetFlowAtRow(1, q);
  m_flowIndex = 1;

  if (m_calc.m_trialCrossing.m_culverts.empty()) {
    FinishSearch();
    return true;
  }
  // This analysis of the crossing as it stands supplies the invert and tailwater elevations that
  // SetMinimumSize needs before the first trial has run.
  if (!Analyze(m_calc.m_trialCrossing)) {
    AppendLogLine("The crossing analysis failed; no alternative can be tried.");
    FinishSearch();
    return true;
  }
  // Zero is the place just before the first alternative: FindNextAlternative always advances
  // first, which makes it 1 barrel for a shape sized by rise.
  m_numBarrels = 0;
  StartNextAlternative();
  return true;
}

// Looks for the next alternative until one can be tried or none is left. Skipped ones are passed
// in the loop, so a long run of them needs no timer ticks and no recursion. The first trial itself
// runs on the timer, not here.
void CDlgOptimizeAlternate::StartNextAlternative() {
  for (;;) {
    const int r = FindNextAlternative();
    if (m_finished) return;
    if (r == 2) continue;  // skipped and logged
    if (r == 1) {
      AppendLogLine("");
      AppendLogLine("");
      AppendLogLine("Starting next alternative design computation.");
      ++m_computation;
      ArmTimer(m_computation, m_timerPeriod);
      return;
    }
    FinishSearch();
    return;
  }
}

void CDlgOptimizeAlternate::FinishSearch() {
  // The time itself: whole units would read 0.00 for a search shorter than a second.
  double value = static_cast<double>(Now() - m_startTime) / 1e9;  // s
  std::string unit = " second(s)";
  // Exactly 60 still counts as the smaller unit. 90 s reads 1.50 minute(s), and 7200 s becomes 120
  // minutes and then 2.00 hour(s).
  if (value > 60.0) {
    value /= 60.0;
    unit = " minute(s)";
    if (value > 60.0) {
      value /= 60.0;
      unit = " hour(s)";
    }
  }
  AppendLogLine("");
  AppendLogLine("Alternative Design computations are complete.");
  AppendLogLine("Calculations took " + DoubleToStringFixed(value, 2) + unit);
  m_finished = true;
  SetButtonText("Close");
}

// The counts of a carry are those of the current shape and material items.
void CDlgOptimizeAlternate::CarryBarrels() {
  // Works like an odometer with the barrels as the fastest wheel, then inlet, material and shape.
  // With at most 3 barrels and 2 inlets, a fourth barrel on inlet 1 becomes 1 barrel on inlet 0 of
  // the next material.
  if (m_numBarrels <= m_calc.m_input.m_maxNumBarrels) return;
  m_numBarrels = 1;
  ++m_inletIndex;
  const ShapeItem* shape = Item(m_calc.m_input.m_shapes, m_shapeIndex);
  const MaterialItem* material = shape ? Item(shape->m_materials, m_materialIndex) : nullptr;
  // A shape or material that is not in the list counts as having no entries, so the carry runs
  // straight on to the next level.
  const int inlets = material ? static_cast<int>(material->m_inletConfigs.size()) : 0;
  if (m_inletIndex < inlets) return;
  m_inletIndex = 0;
  ++m_materialIndex;
  const int materials = shape ? static_cast<int>(shape->m_materials.size()) : 0;
  if (m_materialIndex < materials) return;
  m_materialIndex = 0;
  ++m_shapeIndex;
}

// Moves one place on from the last alternative without asking whether the new place is chosen or
// exists; FindNextAlternative does that. For shapes not sized by rise, the size table and category
// turn faster than the barrels, provided the database gives them group names.
void CDlgOptimizeAlternate::AdvanceOneStep() {
  if (SizedByRise()) {
    ++m_numBarrels;
    CarryBarrels();
    return;
  }
  const ShapeDbMaterial* material = DbMaterial(m_shapeIndex, m_materialIndex);
  bool categoryRaised = false;
  if (!FirstTableGroup(material).empty()) {
    ++m_sizeTableIndex;
    // With 2 categories of 3 tables each, category 0, table 2 is followed by category 1, table 0.
    // After category 1, table 2 both return to 0 and one barrel is added.
    if (m_sizeTableIndex >= TableCount(DbCategory(material, m_categoryIndex))) {
      m_sizeTableIndex = 0;
      ++m_categoryIndex;
      categoryRaised = true;
    }
  } else if (!FirstCategoryGroup(material).empty()) {
    ++m_categoryIndex;
    categoryRaised = true;
  } else {
    // Without group names there is no choice of size table to go through, so the barrels are the
    // next wheel.
    ++m_numBarrels;
    CarryBarrels();
    return;
  }
  const int categories = material ? static_cast<int>(material->m_categories.size()) : 0;
  if (categoryRaised && m_categoryIndex >= categories) {
    m_categoryIndex = 0;
    ++m_numBarrels;
    CarryBarrels();
  }
}

// Answers 1 when an alternative is set up and ready for its first trial, 2 when it was skipped as
// too large, and 0 when the choices are used up.
int CDlgOptimizeAlternate::FindNextAlternative() {
  AdvanceOneStep();
  const std::vector<ShapeItem>& shapes = m_calc.m_input.m_shapes;
  const int maxBarrels = m_calc.m_input.m_maxNumBarrels;
  // Each level resumes from its stored index only the first time the search enters it.
  bool materialsEntered = false, inletsEntered = false, barrelsEntered = false,
       sizesEntered = false;
  for (int s = m_shapeIndex; s < static_cast<int>(shapes.size()); ++s) {
    const ShapeItem& shape = shapes[static_cast<size_t>(s)];
    if (!shape.IsChosen()) {
      // The stored lower indices belonged to the shape being passed over, so the next shape starts
      // from its first material, first inlet and 1 barrel.
      m_materialIndex = 0;
      m_inletIndex = 0;
      m_numBarrels = 1;
      continue;
    }
    const int firstMaterial = materialsEntered ? 0 : m_materialIndex;
    materialsEntered = true;
    for (int m = firstMaterial; m < static_cast<int>(shape.m_materials.size()); ++m) {
      const MaterialItem& material = shape.m_materials[static_cast<size_t>(m)];
      if (!material.IsChosen()) {
        m_inletIndex = 0;
        m_numBarrels = 1;
        continue;
      }
      const int firstInlet = inletsEntered ? 0 : m_inletIndex;
      inletsEntered = true;
      for (int i = firstInlet; i < static_cast<int>(material.m_inletConfigs.size()); ++i) {
        if (!material.m_inletConfigs[static_cast<size_t>(i)].IsChosen()) {
          m_numBarrels = 1;
          continue;
        }
        // If the search resumes at inlet 2 with 3 barrels and finds nothing there, the next inlet
        // starts again with 1 barrel.
        const int firstBarrels = barrelsEntered ? 1 : m_numBarrels;
        barrelsEntered = true;
        for (int b = firstBarrels; b <= maxBarrels; ++b) {
          bool hit = IsSizedByRise(s);
          if (!hit) {
            // The stored category and table hold for the first barrel count looked at; each later
            // one goes through the tables from the start.
            if (sizesEntered) {
              m_categoryIndex = 0;
              m_sizeTableIndex = 0;
            }
            sizesEntered = true;
            const ShapeDbMaterial* dbMaterial = DbMaterial(s, m);
            const int categories =
                dbMaterial ? static_cast<int>(dbMaterial->m_categories.size()) : 0;
            for (int c = m_categoryIndex; c < categories; ++c) {
              // Takes the first category from the stored one on that has a table at the stored
              // index; a category without tables is never taken.
              if (TableCount(DbCategory(dbMaterial, c)) > m_sizeTableIndex) {
                m_categoryIndex = c;
                hit = true;
                break;
              }
            }
          }
          if (!hit) continue;
          // The place is stored in the members because the next call advances from it and the
          // trial, the log and the result row read it.
          m_shapeIndex = s;
          m_materialIndex = m;
          m_inletIndex = i;
          m_numBarrels = b;
          m_found = false;
          return SetUpAlternative() ? 2 : 1;
        }
      }
    }
  }
  // Past the last shape, where the loop above has nothing to visit.
  m_shapeIndex = static_cast<int>(shapes.size());
  return 0;
}

// True means that no size of this alternative can be tried. The shape code is set first, because
// the material and inlet calls get the shape only through the culvert.
bool CDlgOptimizeAlternate::SetUpAlternative() {
  EQV7CulvertCalcs& culvert = Culvert();
  culvert.m_shapeCode = m_shapeIndex + 1;
  ApplyShapeMaterial(culvert, m_materialIndex + 1);
  ApplyShapeInlet(culvert, m_inletIndex);
  // The choice of table is kept in the culvert as well, and RecordResult takes it from there for
  // the result row.
  culvert.m_sizeCategory = m_categoryIndex;
  culvert.m_sizeTable = m_sizeTableIndex;
  culvert.m_siteData.m_numberOfBarrels = m_numBarrels;
  DescribeAlternative();  // refreshes the three names
  if (!SetMinimumSize()) {
    NotifyChanged();
    return false;
  }
  AppendLogLine("");
  AppendLogLine("Skipping culvert because it is too large at minimum size.");
  AppendLogLine(DescribeAlternative());
  return true;
}

// The barrel's top plus the cover may reach the crest but not pass it. With an inlet invert at 100
// ft, 2 ft of cover and the crest at 108 ft, a rise of 6 ft fits and 6.5 ft does not.
bool CDlgOptimizeAlternate::TooLargeForRoadway() const {
  const EQV7CulvertCalcs& culvert =
      m_calc.m_trialCrossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
  const double invert =
      At(m_calc.m_trialCrossing.m_output.m_inletInvertElev, m_culvertIndex);  // ft
  return culvert.m_rise + invert + m_calc.m_input.m_minCover >
         m_calc.m_input.m_roadwayCrestElevation;
}

bool CDlgOptimizeAlternate::TooLarge() const {
  if (TooLargeForRoadway()) return true;
  // The input check refuses such a barrel: its ends would cross and its length hide it.
  const EQV7CulvertCalcs& culvert =
      m_calc.m_trialCrossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
  const SiteData& site = culvert.m_siteData;
  return site.m_siteDataOption == 1 && !EmbankmentHoldsBarrel(site, culvert.m_rise);
}

// Compares the tailwater with the top of the barrel at the outlet. For a tailwater at 103 ft and
// an outlet invert at 99 ft, a rise of 3.5 ft is submerged, while 4 ft is just free.
bool CDlgOptimizeAlternate::OutletSubmerged() const {
  const EQV7Output& output = m_calc.m_trialCrossing.m_output;
  const EQV7CulvertCalcs& culvert =
      m_calc.m_trialCrossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
  return At(output.m_TWELEV, m_flowIndex) >
         At(output.m_outletInvertElev, m_culvertIndex) + culvert.m_rise;
}

// True means there is nothing to try. Otherwise the culvert is left at the smallest size to
// analyse, which for a free outlet can be several steps above the first one.
bool CDlgOptimizeAlternate::SetMinimumSize() {
  EQV7CulvertCalcs& culvert = Culvert();
  const AlternativesInputCalc& input = m_calc.m_input;
  if (SizedByRise()) {
    culvert.m_rise = input.m_riseIncrement;
    // The smallest rise is one increment. An increment of 0.5 ft with a ratio of 2 starts at a
    // rise of 0.5 ft and a span of 1 ft; for shape index 0 the span equals the rise.
    culvert.m_span =
        m_shapeIndex == 0 ? input.m_riseIncrement : input.m_spanToRiseRatio * input.m_riseIncrement;
    // An increment or ratio that is not positive gives no barrel to try (and no size to step to).
    if (!(culvert.m_rise > 0.0) || !(culvert.m_span > 0.0)) return true;
  } else if (Tabulated()) {
    culvert.m_sizeIndex = 0;
    ApplyTabulatedSize(0);
  } else {
    return true;
  }
  if (input.m_outletNotSubmerged) {
    // No size that fits can keep the outlet free when the raising ends submerged.
    for (int step = 0; OutletSubmerged(); ++step) {
      // Only the rise changes in this loop. The tailwater is still that of the last analysis, so
      // each step costs no analysis.
      if (step >= kMaxRaisingSteps || StepSize()) return true;
    }
  }
  return TooLarge();
}

// True means that no larger size can be tried. The culvert may by then already hold the size that
// was refused, so a result must be recorded before this is called.
bool CDlgOptimizeAlternate::StepSize() {
  EQV7CulvertCalcs& culvert = Culvert();
  const AlternativesInputCalc& input = m_calc.m_input;
  if (SizedByRise()) {
    const double before = culvert.m_rise;  // ft
    culvert.m_rise += input.m_riseIncrement;
    culvert.m_span = m_shapeIndex == 0 ? culvert.m_rise : culvert.m_rise * input.m_spanToRiseRatio;
    // Written as a negated test so that a NaN stops the steps as well, along with an increment too
    // small to change the rise.
    if (!(culvert.m_rise > before)) return true;
  } else if (Tabulated()) {
    const int next = culvert.m_sizeIndex + 1;
    // Size indices start at 0: with 12 sizes, index 11 is the last and 12 ends the steps. The
    // culvert then keeps its last size.
    if (next >= GetShapeDbSizeCount(m_shapeIndex + 1, m_materialIndex + 1, m_categoryIndex,
                                    m_sizeTableIndex))
      return true;
    culvert.m_sizeIndex = next;
    ApplyTabulatedSize(next);
  } else {
    return true;
  }
  return TooLarge();
}

// The database calls take shape and material as 1-based numbers, but category, table and size as
// 0-based indices.
void CDlgOptimizeAlternate::ApplyTabulatedSize(int size) {
  EQV7CulvertCalcs& culvert = Culvert();
  ApplyShapeGeometry(m_shapeIndex + 1, m_materialIndex + 1, m_categoryIndex, m_sizeTableIndex, size,
                     culvert, m_culvertIndex);
  ApplyShapeSize(m_shapeIndex + 1, m_materialIndex + 1, m_categoryIndex, m_sizeTableIndex, size,
                 culvert);
}

// Builds the log line and, as a side effect, refreshes the three name members, so SetUpAlternative
// calls it even without using the text.
std::string CDlgOptimizeAlternate::DescribeAlternative() {
  const ShapeDbMaterial* material = DbMaterial(m_shapeIndex, m_materialIndex);
  m_shapeName = m_shapeIndex >= 0 && static_cast<size_t>(m_shapeIndex) < g_shapeDatabase.size()
                    ? g_shapeDatabase[static_cast<size_t>(m_shapeIndex)].m_name
                    : std::string();
  m_materialName = material ? material->m_name : std::string();
  const ShapeDbEntranceType* entrance = material ? Item(material->m_entranceTypes, 0) : nullptr;
  const ShapeDbInlet* inlet = entrance ? Item(entrance->m_inlets, m_inletIndex) : nullptr;
  m_inletName = inlet ? PrintedText(inlet->m_name) : std::string();  // the angle sign as printed

  std::string line = "\t" + m_shapeName + "; " + m_materialName + "; " + m_inletName + "; " +
                     IntToString(m_numBarrels) + " barrel(s);";
  if (!SizedByRise() && material && !material->m_categories.empty()) {
    const ShapeDbCategory* category = DbCategory(material, m_categoryIndex);
    const ShapeDbSizeTable* table = DbTable(category, m_sizeTableIndex);
    const std::string categoryName = category ? category->m_name : std::string();
    const std::string tableName = table ? table->m_name : std::string();
    std::string sizes;
    // The group names come from the first category and its first table, the names themselves from
    // the current ones. An empty name drops its whole part, and the semicolon appears only between
    // two parts.
    if (!categoryName.empty()) sizes += FirstCategoryGroup(material) + ": " + categoryName;
    if (!categoryName.empty() && !tableName.empty()) sizes += "; ";
    if (!tableName.empty()) sizes += FirstTableGroup(material) + ": " + tableName;
    if (!sizes.empty()) line += " " + sizes;
  }
  return line;
}

void CDlgOptimizeAlternate::OnTimer(int) { RunTrial(); }

// One size per timer tick: log it, analyse it, then either record it, step to the next size and
// arm the timer, or end the alternative. Doing one analysis at a time leaves the window free to
// take input between trials.
void CDlgOptimizeAlternate::RunTrial() {
  if (m_shapeIndex >= static_cast<int>(g_shapeDatabase.size())) return;
  EQV7CulvertCalcs& culvert = Culvert();
  AppendLogLine(DescribeAlternative() + " Trial " + IntToString(m_trialCount + 1) +
                "; Computation " + IntToString(m_computation + 1));
  AppendLogLine("\tCulvert Rise: " + ShownLength(culvert.m_rise));
  // For shape code 1 the span is the same as the rise, so one line is enough.
  if (culvert.m_shapeCode != 1) AppendLogLine("\tCulvert Span: " + ShownLength(culvert.m_span));

  // A failed analysis leaves the previous trial's results: they say nothing of this size.
  if (!Analyze(m_calc.m_trialCrossing)) {
    AppendLogLine("\tThe crossing analysis failed at this size.");
    EndAlternative(false);
    return;
  }
  // Sizes are tried in rising steps or in table order, so the first one that meets the limits and
  // the criterion ends the alternative and no larger one is analysed.
  if (m_calc.MeetsHWDLimits(m_flowIndex) && m_calc.MeetsHeadwaterCriterion(m_flowIndex)) {
    RecordResult();
    m_calc.m_results.push_back(m_currentResult);
    EndAlternative(true);
    return;
  }
  if (StepSize()) {
    EndAlternative(false);
    return;
  }
  // The computation number runs through the whole search, while the trial number starts again with
  // each alternative.
  ++m_computation;
  ++m_trialCount;
  ArmTimer(m_computation, m_timerPeriod);
}

// Ends the current alternative either way and goes straight on to the next, which arms the timer
// again or finishes the search.
void CDlgOptimizeAlternate::EndAlternative(bool found) {
  ++m_computation;
  m_trialCount = 0;
  AppendLogLine(found ? "QV7 found the smallest culvert size that fulfills requirements"
                      : "QV7 failed to find a culvert size that fulfills requirements");
  StartNextAlternative();
}

// Must run directly after a successful analysis, while the culvert and the output tables still
// belong to the same size.
void CDlgOptimizeAlternate::RecordResult() {
  m_found = true;
  const EQV7CulvertCalcs& culvert = Culvert();
  const EQV7Output& output = m_calc.m_trialCrossing.m_output;
  const int f = m_flowIndex;
  const int c = m_culvertIndex;
  AlternativesResultsCalc& r = m_currentResult;
  // Shape and material are stored as 1-based numbers and the inlet as a 0-based index, as the
  // results table's name lookups expect.
  r.m_shape = m_shapeIndex + 1;
  r.m_material = m_materialIndex + 1;
  r.m_inletConfig = m_inletIndex;
  r.m_numBarrels = m_numBarrels;
  r.m_category = culvert.m_sizeCategory;
  r.m_sizeTable = culvert.m_sizeTable;
  r.m_sizeIndex = culvert.m_sizeIndex;
  r.m_rise = culvert.m_rise;
  r.m_span = culvert.m_span;
  r.m_culvertFlow = At(output.m_QP, f, c);
  // What the culvert does not carry goes over the road: a discharge of 200 cfs with 180 cfs
  // through the culvert leaves 20 cfs.
  r.m_roadwayFlow = output.m_crossingFlow.GetFlowFromIndex(f) - r.m_culvertFlow;
  r.m_hwElevation = At(output.m_headwaterElev, f);
  r.m_inletControlDepth = At(output.m_TICH, f, c);
  r.m_outletControlDepth = At(output.m_TOCH, f, c);
  r.m_flowType = IntToString(At(output.m_flowTypeCodeTable, f, c)) + "-" +
                 At(output.m_flowTypeTextTable, f, c);
  r.m_outletDepth = At(output.m_TDOUT, f, c);
  r.m_outletVelocity = At(output.m_TVEL, f, c);
  // Uses the headwater elevation stored in the row above, so that must be set first.
  r.m_hwOverD = m_calc.TrialHeadwaterRatio(r.m_hwElevation);
}

// Only the result rows go back to the caller, and only after OK. A cancelled search leaves its
// earlier rows as they were, and the caller's crossing keeps its own size and discharges in both
// cases.
bool RunAlternativeTrials(AlternativesCalc& calc) {
  CDlgOptimizeAlternate dialog(calc);
  if (RunModal(dialog) != IDOK) return false;
  calc.m_results = dialog.Calc().m_results;
  return true;
}

}  // namespace Alternatives
