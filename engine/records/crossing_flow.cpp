/*
 * Answers questions about a crossing's discharges from whichever of three series m_dischargeMethod
 * selects, and rebuilds those series from the flow settings. Each series has one row more than its
 * points, and that last row is for overtopping. Flow numbers equal row numbers except for
 * recurrence intervals, where blank rows are skipped and RowOfFlow translates between the two.
 * Changing the minimum, design or maximum flow has no effect on the list until UpdateFlowList
 * runs.
 */
#include "engine/records/crossing_flow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/text/text_helpers.h"

namespace crossingFlow {

namespace {

// Flows at or below this are recurrence intervals left empty; also the match tolerance.
const double kFlowTolerance = 0.001;
// Eleven points make ten equal intervals with both ends included: 0 to 100 cfs gives 0, 10, 20 and
// so on up to 100.
const int kMinDesignMaxSteps = 11;
const char* const kOvertoppingName = "Overtopping";
const char* const kRecurrenceNote = "Only enter values for recurrence years needed";
const char* const kRecurrenceNames[] = {"1 year",  "2 year",   "5 year",   "10 year", "25 year",
                                        "50 year", "100 year", "200 year", "500 year"};
// Counted from the array, so an added name is picked up here, but m_recurrenceRowCount must be
// raised as well for it to get a row.
const int kRecurrenceNameCount =
    static_cast<int>(sizeof(kRecurrenceNames) / sizeof(kRecurrenceNames[0]));

void ConfigureSeries(XYSeries::EXYSeries& series) {
  series.m_enableX = false;
  series.m_yName = "Flow";
  series.m_yUnits = "cfs";
  series.m_yConvert = "cms";
  series.m_showNames = true;
  series.m_enableIncremental = false;
  series.m_enableMin = true;
  series.m_yMustIncrease = true;
  // The extra row must be in place before MIN sizes the series.
  series.m_extraSizeInArrays = 1;
  series.SetMin(2);
  series.SetSize(2);
  series.m_pointCountLabel = "Number of flows:";
}

// A row outside the series reads as 0.0, which the recurrence code then treats as blank.
double YAt(const XYSeries::EXYSeries& series, int row) {
  if (row < 0 || row >= series.GetYSize()) {
    return 0.0;
  }
  return series.m_yValues[static_cast<size_t>(row)];
}

// Index of the overtopping row, or -1 when the series has no rows.
int LastRow(const XYSeries::EXYSeries& series) { return series.GetYSize() - 1; }

void NameLastRowOvertopping(XYSeries::EXYSeries& series) {
  if (series.GetNameVecSize() > 0) {
    series.SetNameVecEntry(LastRow(series), kOvertoppingName);
  }
}

// Keeps the first point whatever its flow and every later point with a positive flow,
// each with its name; the series then ends in a blank overtopping row.
void DropEmptyPoints(XYSeries::EXYSeries& series) {
  // The point count leaves out the overtopping row, so its old flow is not carried over as a
  // point. Flows 0, 50, 0, 80 become 0, 50, 80.
  const int points = series.GetNumPoints();
  std::vector<double> flows;
  std::vector<std::string> names;
  for (int i = 0; i < points; ++i) {
    const double q = YAt(series, i);
    if (i == 0 || q > 0.0) {
      flows.push_back(q);
      names.push_back(series.GetNameVecEntry(i));
    }
  }
  const int kept = static_cast<int>(flows.size());
  series.SetSize(kept);
  for (int i = 0; i < kept; ++i) {
    series.SetYValue(i, flows[static_cast<size_t>(i)]);
    series.SetNameVecEntry(i, names[static_cast<size_t>(i)]);
  }
  // Starts at the kept count, not at the last row, so that any further rows left by SetSize are
  // blanked too.
  for (int row = kept; row < series.GetYSize(); ++row) {
    series.SetYValue(row, 0.0);
    series.SetNameVecEntry(row, "");
  }
}

}  // namespace

ECrossingFlow::ECrossingFlow() {
  ConfigureSeries(m_designSeries);
  ConfigureSeries(m_userSeries);
  ConfigureSeries(m_recurrenceSeries);
  m_recurrenceSeries.SetNote(kRecurrenceNote);
  m_recurrenceSeries.m_showBlanksNotZeros = true;
  UpdateFlowLists();
}

ECrossingFlow::~ECrossingFlow() = default;

// Null for an unknown method, which is possible because m_dischargeMethod is a public int. Index
// lookups then give -1, single flows read as 0.0 and writes are ignored.
const XYSeries::EXYSeries* ECrossingFlow::ActiveSeries() const {
  switch (m_dischargeMethod) {
    case kMinDesignMax: return &m_designSeries;
    case kUserDefined: return &m_userSeries;
    case kRecurrence: return &m_recurrenceSeries;
    default: return nullptr;
  }
}

XYSeries::EXYSeries* ECrossingFlow::ActiveSeries() {
  // The cast is legitimate because this overload runs only on a non-const object, whose series are
  // therefore not const.
  return const_cast<XYSeries::EXYSeries*>(static_cast<const ECrossingFlow*>(this)->ActiveSeries());
}

int ECrossingFlow::RowOfFlow(int i) const {
  const XYSeries::EXYSeries* series = ActiveSeries();
  if (series == nullptr || i < 0) {
    return -1;
  }
  if (m_dischargeMethod != kRecurrence) {
    return i < series->GetYSize() ? i : -1;
  }
  // With recurrence rows 0, 50, 0, 80, flow 0 is row 1 and flow 1 is row 3. The overtopping row
  // takes part only once its flow exceeds the tolerance.
  int count = 0;
  for (int row = 0; row < series->GetYSize(); ++row) {
    if (YAt(*series, row) > kFlowTolerance) {
      if (count == i) {
        return row;
      }
      ++count;
    }
  }
  return -1;
}

int ECrossingFlow::GetNumFlows() const {
  const XYSeries::EXYSeries* series = ActiveSeries();
  if (series == nullptr) {
    return 0;
  }
  if (m_dischargeMethod != kRecurrence) {
    return series->GetNumPoints() + 1;
  }
  // Limited to the points so that the overtopping row is not counted here. It is added once below
  // even while blank, and GetFlowFromIndex then gives 0.0 for that last number.
  const int k = std::min(m_recurrenceRowCount, series->GetNumPoints());
  int n = 0;
  for (int row = 0; row < k; ++row) {
    if (YAt(*series, row) > kFlowTolerance) {
      ++n;
    }
  }
  return n + 1;
}

double ECrossingFlow::GetFlowFromIndex(int i) const {
  const int row = RowOfFlow(i);
  // A row of 0 or more implies an active series, so the dereference needs no null check of its
  // own.
  return row < 0 ? 0.0 : YAt(*ActiveSeries(), row);
}

std::string ECrossingFlow::GetFlowTextFromIndex(int i) const {
  return DoubleToString(GetFlowFromIndex(i));
}

std::string ECrossingFlow::GetFlowNameFromIndex(int i) const {
  const int row = RowOfFlow(i);
  return row < 0 ? std::string() : ActiveSeries()->GetNameVecEntry(row);
}

int ECrossingFlow::GetIndexFromFlow(double q) const {
  const XYSeries::EXYSeries* series = ActiveSeries();
  if (series == nullptr) {
    return -1;
  }
  int index = 0;
  for (int row = 0; row < series->GetYSize(); ++row) {
    const double f = YAt(*series, row);
    // Skips the same rows as RowOfFlow, so the index returned can be passed back to the getters.
    // With rows 0, 50, 0, 80, a flow of 80 gives 1.
    if (m_dischargeMethod == kRecurrence && !(f > kFlowTolerance)) {
      continue;
    }
    if (f - kFlowTolerance < q && q < f + kFlowTolerance) {
      return index;
    }
    ++index;
  }
  return -1;
}

XYSeries::EXYSeries ECrossingFlow::GetActiveSeries() const {
  const XYSeries::EXYSeries* series = ActiveSeries();
  // An unknown method yields a copy of the design series, not an empty one.
  return series == nullptr ? m_designSeries : *series;
}

void ECrossingFlow::SetActiveSeries(XYSeries::EXYSeries series) {
  XYSeries::EXYSeries* active = ActiveSeries();
  if (active != nullptr) {
    *active = std::move(series);
  }
}

void ECrossingFlow::SetFlowAtRow(int row, double q) {
  XYSeries::EXYSeries* active = ActiveSeries();
  if (active != nullptr) {
    active->SetYValue(row, q);
  }
}

void ECrossingFlow::SetFlowFromIndex(int i, double q) {
  if (m_dischargeMethod != kRecurrence) {
    SetFlowAtRow(i, q);
    return;
  }
  const int row = RowOfFlow(i);
  // A blank overtopping row has no flow number yet, so an index without a row is written there.
  // This is how the first overtopping flow gets in, but a negative index lands there as well.
  m_recurrenceSeries.SetYValue(row < 0 ? LastRow(m_recurrenceSeries) : row, q);
}

void ECrossingFlow::SetFlowNameAtRow(int row, const std::string& name) {
  XYSeries::EXYSeries* active = ActiveSeries();
  if (active != nullptr) {
    active->SetNameVecEntry(row, name);
  }
}

// Resizes all three lists, not just the active one. Here n leaves out the overtopping row, while
// GetNumFlows includes it.
void ECrossingFlow::SetNumFlows(int n) {
  for (XYSeries::EXYSeries* series : {&m_designSeries, &m_userSeries, &m_recurrenceSeries}) {
    // When a list grows, its old last row becomes an ordinary point and must lose the overtopping
    // name. The new last row stays unnamed until UpdateFlowList runs.
    if (series->GetNumPoints() < n && series->GetNameVecSize() > 0) {
      series->SetNameVecEntry(LastRow(*series), "");
    }
    series->SetSize(n);
  }
}

void ECrossingFlow::SetMethod(int method) {
  // Read before the assignment, because the test below needs the method being left.
  const int previous = m_dischargeMethod;
  m_dischargeMethod = method;
  if (previous == kRecurrence) {
    DropEmptyPoints(m_designSeries);
  } else if (method == kUserDefined) {
    DropEmptyPoints(m_userSeries);
  }
}

void ECrossingFlow::UpdateFlowLists() {
  UpdateFlowList(kMinDesignMax);
  UpdateFlowList(kUserDefined);
  UpdateFlowList(kRecurrence);
}

// The design list is recomputed in full, so edits to its flows and names are lost. The other two
// keep the flows entered and have only their size, names and settings renewed.
void ECrossingFlow::UpdateFlowList(int method) {
  if (method == kMinDesignMax) {
    XYSeries::EXYSeries& s = m_designSeries;
    s.SetNote("");
    s.m_enableSizing = true;
    s.m_viewNameOnly = false;
    s.SetSize(kMinDesignMaxSteps);
    const int lastStep = kMinDesignMaxSteps - 1;
    for (int i = 0; i < kMinDesignMaxSteps; ++i) {
      s.SetNameVecEntry(i, "");
      s.SetYValue(i, (m_maximumFlow - m_minimumFlow) / lastStep * i + m_minimumFlow);
    }
    // A later step wins a tie (and wins when no more than the tolerance farther away).
    double best = std::numeric_limits<double>::max();
    int index = 0;
    // With steps of 10 from 0 to 100, a design flow of 33 replaces 30. A design flow of 35 is 5
    // from both 30 and 40, so it replaces 40.
    for (int j = 0; j < kMinDesignMaxSteps; ++j) {
      const double d = std::fabs(m_designFlow - YAt(s, j));
      if (d <= best + kFlowTolerance) {
        best = d;
        index = j;
      }
    }
    // The maximum flow keeps the last step unless it is the design flow itself.
    const bool designIsMaximum = m_maximumFlow - kFlowTolerance < m_designFlow &&
                                 m_designFlow < m_maximumFlow + kFlowTolerance;
    // For a maximum of 100 and a design flow of 98, the nearest step is the last. Moving back one
    // turns 90 into 98 and keeps 100 in the list.
    if (index == lastStep && !designIsMaximum) {
      index = lastStep - 1;
    }
    s.SetYValue(index, m_designFlow);
    NameLastRowOvertopping(s);
  } else if (method == kUserDefined) {
    XYSeries::EXYSeries& s = m_userSeries;
    s.SetNote("");
    s.m_enableSizing = true;
    s.m_viewNameOnly = false;
    // Only a list that is too short is resized, so a longer one keeps its length.
    if (s.GetNumPoints() < s.m_min) {
      s.SetSize(s.m_min);
    }
    NameLastRowOvertopping(s);
  } else if (method == kRecurrence) {
    XYSeries::EXYSeries& s = m_recurrenceSeries;
    s.SetNote(kRecurrenceNote);
    s.SetSize(m_recurrenceRowCount);
    s.m_enableSizing = false;
    s.m_viewNameOnly = true;
    // Both limits are needed: the row count can be changed by callers, and rows past the ninth
    // have no name in the table.
    for (int i = 0; i < m_recurrenceRowCount && i < kRecurrenceNameCount; ++i) {
      s.SetNameVecEntry(i, kRecurrenceNames[i]);
    }
    NameLastRowOvertopping(s);
  }
}

bool ECrossingFlow::HasDischargeNames() const {
  const XYSeries::EXYSeries* active = ActiveSeries();
  const XYSeries::EXYSeries& series = active == nullptr ? m_designSeries : *active;
  // Stops before the last row, whose overtopping name would otherwise make the answer true for
  // every updated list.
  for (int row = 0; row + 1 < series.GetYSize(); ++row) {
    if (!series.GetNameVecEntry(row).empty()) {
      return true;
    }
  }
  return false;
}

}  // namespace crossingFlow
