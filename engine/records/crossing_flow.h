#pragma once
// The discharges of a crossing: one flow list per discharge method, each ending in
// the overtopping row, whose flow the flow balance sets during a computation.
// Defined in engine/records/crossing_flow.cpp.

#include <string>

#include "foundation/numbers/xy_series.h"

namespace crossingFlow {

// Discharge methods.
constexpr int kMinDesignMax = 0;
constexpr int kUserDefined = 1;
constexpr int kRecurrence = 2;

class ECrossingFlow {
 public:
  ECrossingFlow();
  ECrossingFlow(const ECrossingFlow&) = default;
  ECrossingFlow& operator=(const ECrossingFlow&) = default;
  ECrossingFlow(ECrossingFlow&&) noexcept = default;
  ECrossingFlow& operator=(ECrossingFlow&&) noexcept = default;
  virtual ~ECrossingFlow();

  int GetNumFlows() const;
  double GetFlowFromIndex(int i) const;
  std::string GetFlowTextFromIndex(int i) const;
  std::string GetFlowNameFromIndex(int i) const;
  int GetIndexFromFlow(double q) const;
  XYSeries::EXYSeries GetActiveSeries() const;
  void SetActiveSeries(XYSeries::EXYSeries series);
  void SetFlowAtRow(int row, double q);
  void SetFlowFromIndex(int i, double q);
  void SetFlowNameAtRow(int row, const std::string& name);
  void SetNumFlows(int n);
  void SetMethod(int method);
  void UpdateFlowLists();
  void UpdateFlowList(int method);
  bool HasDischargeNames() const;

  int m_dischargeMethod = kMinDesignMax;
  double m_minimumFlow = 0.0;  // cfs
  double m_designFlow = 0.0;   // cfs
  double m_maximumFlow = 0.0;  // cfs
  int m_recurrenceRowCount = 9;
  XYSeries::EXYSeries m_designSeries;
  XYSeries::EXYSeries m_userSeries;
  XYSeries::EXYSeries m_recurrenceSeries;

 private:
  const XYSeries::EXYSeries* ActiveSeries() const;
  XYSeries::EXYSeries* ActiveSeries();
  // Row of the active series that holds flow number i; -1 when none.
  int RowOfFlow(int i) const;
};

}  // namespace crossingFlow
