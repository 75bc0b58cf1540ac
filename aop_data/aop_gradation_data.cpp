// The five-diameter gradation table and the cohesive-soil class coefficients.

#include "aop_data/aop_gradation_data.h"

#include <vector>

#include "aop_data/aop_editors.h"

namespace AOP {

namespace {

const char* const kRowNames[5] = {"D5", "D16", "D50", "D84", "D95"};
// The fraction finer that names each row (D16: 16 % of the bed is finer).
const double kFractionsPassing[5] = {0.05, 0.16, 0.5, 0.84, 0.95};

// Ratios to D50 of a gradation known only by its D50; D5 is the fine end of sand
// (0.006562 in, 0.167 mm) whatever the D50.
constexpr double kDerivedD5 = 0.006562;  // in
constexpr double kD16OverD50 = 0.1;
constexpr double kD84OverD50 = 1.4;
constexpr double kD95OverD50 = 1.9;

void SetUpTable(XYSeries::EXYSeries& table) {
  table.m_showNames = true;
  table.m_enableSizing = false;
  table.m_enableIncremental = false;
  table.m_viewNameOnly = true;
  table.m_xName = "Sediment Diameter Particle";
  table.m_yName = "Percent Passing (0.0-1.0)";
  table.m_xUnits = "in";
  table.m_xConvert = "mm";
  table.m_yUnits = "%";
  table.m_yConvert = "%";
  table.m_logX = true;
}

// The five fixed rows with the given diameters.
void FillRows(XYSeries::EXYSeries& table, const std::vector<double>& diameters) {
  table.SetNameVec(std::vector<std::string>(kRowNames, kRowNames + 5));
  table.SetXValues(diameters);
  table.SetYValues(std::vector<double>(kFractionsPassing, kFractionsPassing + 5));
}

// The diameter a row name stands for; null for any other name.
double* DiameterOfRow(AOPGradationData& g, const std::string& name) {
  double* const diameters[5] = {&g.m_d5, &g.m_d16, &g.m_d50, &g.m_d84, &g.m_d95};
  for (int k = 0; k < 5; ++k) {
    if (name == kRowNames[k]) return diameters[k];
  }
  return nullptr;
}

std::string RowName(const XYSeries::EXYSeries& table, int i) {
  std::string name(static_cast<std::size_t>(table.GetNameVecEntryLength(i)), ' ');
  table.GetNameVecEntry(i, name);
  return name;
}

}  // namespace

AOPGradationData::AOPGradationData() {
  SetUpTable(m_gradationTable);
  m_gradationTable.m_viewYOnly = true;
  FillRows(m_gradationTable, std::vector<double>(5, 0.0));
  SetUpTable(m_dValueView);
}

bool AOPGradationData::UpdateDValuesFromSeries() {
  const int n = m_gradationTable.GetNumPoints();
  for (int i = 0; i < n; ++i) {
    if (i >= m_gradationTable.GetXSize()) continue;
    if (double* d = DiameterOfRow(*this, RowName(m_gradationTable, i))) {
      *d = m_gradationTable.m_xValues[static_cast<std::size_t>(i)];
    }
  }
  return true;
}

bool AOPGradationData::UpdateSeriesFromDValues() {
  const int n = m_gradationTable.GetNumPoints();
  for (int i = 0; i < n; ++i) {
    if (i >= m_gradationTable.GetXSize()) continue;
    if (const double* d = DiameterOfRow(*this, RowName(m_gradationTable, i))) {
      m_gradationTable.SetXValue(i, *d);
    }
  }
  return true;
}

bool AOPGradationData::EditGradation() {
  m_gradationTable.m_viewOnly = false;
  const bool ok = GetAopEditors().EditXYSeries(m_gradationTable);
  UpdateDValuesFromSeries();
  return ok;
}

bool AOPGradationData::ShowDValues() {
  FillRows(m_dValueView, {m_d5, m_d16, m_d50, m_d84, m_d95});
  m_dValueView.m_viewOnly = true;
  return GetAopEditors().EditXYSeries(m_dValueView);
}

std::string AOPGradationData::GetName() const { return m_gradationTable.GetSeriesName(); }

void AOPGradationData::DeriveFromD50() {
  m_d5 = kDerivedD5;
  m_d16 = kD16OverD50 * m_d50;
  m_d84 = kD84OverD50 * m_d50;
  m_d95 = kD95OverD50 * m_d50;
}

namespace {

// Coefficients of the cohesive-soil critical-shear fit by Unified Soil Classification
// class, as the roadside-channel flexible-lining design manual, 3rd ed. (2005), tables
// them for the permissible shear of cohesive soils: c4 and c5 for every
// plasticity index, c1, c2, c3 and c6 for PI of 20 or less, and c3 for PI above 20
// (where c1 = c2 = 0 and c6 = 1). CH has one set for any PI.
struct SoilClassRow {
  const char* name;
  double c4, c5;
  double lowC1, lowC2, lowC3, lowC6;
  double highC3;
};

constexpr SoilClassRow kSoilClasses[8] = {
    {"Silty gravels, gravel-sand silt mixtures", 1.42, -0.61, 1.07, 14.3, 47.7, 1e-4, 0.076},  // GM
    {"Clayey gravels, gravel-sand-clay mixtures", 1.42, -0.61, 0.0477, 2.86, 42.9, 1e-3,
     0.119},                                                                           // GC
    {"Silty sands, sand-silt mixtures", 1.42, -0.61, 1.07, 7.15, 11.9, 1e-4, 0.058},   // SM
    {"Clayey sands, sand-clay mixtures", 1.42, -0.61, 1.07, 14.3, 47.7, 1e-4, 0.076},  // SC
    {"Inorganic silts, very fine sands, rock flour, silty or clayey fine sands", 1.48, -0.57, 1.07,
     7.15, 11.9, 1e-4, 0.058},  // ML
    {"Inorganic clays of low to medium plasticity, gravelly clays, sandy clays, silty clays, lean "
     "clays",
     1.48, -0.57, 1.07, 14.3, 47.7, 1e-4, 0.076},  // CL
    {"Inorganic silts, micaceous or diatomaceous fine sands or silts, elastic silts", 1.38, -0.373,
     0.0477, 1.43, 10.7, 1e-3, 0.058},  // MH
    {"Inorganic clays of high plasticity, fat clays", 1.38, -0.373, 0.0, 0.0, 0.097, 1.0,
     0.097},  // CH
};

constexpr double kLowPlasticityLimit = 20.0;  // % PI: at or below it the low-PI set applies

}  // namespace

void CohesiveSoilData::SetSoilClass(int soilClass) {
  m_soilClass = soilClass;
  if (soilClass < 0 || soilClass > 7) return;
  const SoilClassRow& row = kSoilClasses[soilClass];
  m_c4 = row.c4;
  m_c5 = row.c5;
  if (m_plasticityIndex <= kLowPlasticityLimit) {
    m_c1 = row.lowC1;
    m_c2 = row.lowC2;
    m_c3 = row.lowC3;
    m_c6 = row.lowC6;
  } else {
    m_c1 = 0.0;
    m_c2 = 0.0;
    m_c3 = row.highC3;
    m_c6 = 1.0;
  }
}

std::string CohesiveSoilData::GetSoilClassName(int soilClass) {
  if (soilClass < 0 || soilClass > 7) return std::string();
  return kSoilClasses[soilClass].name;
}

}  // namespace AOP
