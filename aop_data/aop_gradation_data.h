#pragma once
// Grain sizes of one bed material as five characteristic diameters (D5, D16, D50, D84,
// D95) in a five-row table, and the coefficients of the cohesive-soil classes.

#include <string>

#include "foundation/numbers/xy_series.h"

namespace AOP {

class AOPGradationData {
 public:
  AOPGradationData();

  // Rows are found by their exact, case-sensitive names, not by position; a row of
  // another name is skipped and a missing row leaves its diameter as it was.
  bool UpdateDValuesFromSeries();
  bool UpdateSeriesFromDValues();
  // The editable table in the series editor; the diameters are read back from the
  // table after OK and after Cancel alike. True on OK.
  bool EditGradation();
  // The five values in the read-only table, shown in the series editor. True on OK.
  bool ShowDValues();
  std::string GetName() const;
  // The other four diameters from D50 by fixed ratios; D5 is a fixed fine size.
  void DeriveFromD50();

  XYSeries::EXYSeries m_gradationTable;  // x diameter (in), y fraction passing
  XYSeries::EXYSeries m_dValueView;      // filled only when shown
  double m_d50 = 0.0;                    // in
  double m_d84 = 0.0;                    // in
  double m_d5 = 0.0;                     // in
  double m_d16 = 0.0;                    // in
  double m_d95 = 0.0;                    // in
};

// Soil-class coefficients of a reach gradation's cohesive material.
class CohesiveSoilData {
 public:
  // Classes 0 to 7 (GM, GC, SM, SC, ML, CL, MH, CH) set the coefficients for the
  // plasticity index; any other class stores only the index.
  void SetSoilClass(int soilClass);
  // The class's description as the pages list it; empty outside 0 to 7.
  static std::string GetSoilClassName(int soilClass);

  double m_plasticityIndex = 0.0;  // %
  double m_voidRatio = 0.0;        // no unit
  double m_c1 = 0.0;               // no unit, as tabled
  double m_c2 = 0.0;               // no unit, as tabled
  double m_c3 = 0.0;               // no unit, as tabled
  double m_c4 = 0.0;               // no unit, as tabled
  double m_c5 = 0.0;               // no unit, as tabled
  double m_c6 = 0.0;               // no unit, as tabled
  int m_soilClass = 0;
};

}  // namespace AOP
