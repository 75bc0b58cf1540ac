/*
 * Sizes the crossing's result block, builds and reads its tailwater rating curve, and saves and
 * restores a single flow row around a rerun. A new block has only its per-flow and per-column
 * vectors; SizeForFlows must give the tables their rows before a computation indexes them. The
 * curve is filled once from the block's discharges and tailwater elevations, then read by linear
 * interpolation over its counted rows. A snapshot relies on the member lists below to know which
 * parts are indexed by flow: for those it keeps one row, and the rest of the block it copies.
 */
#include "engine/records/qv7_output.h"

#include <algorithm>

#include "foundation/numbers/xy_interpolate.h"

namespace {

// Only new rows get the fill and the full column width; rows already there keep their contents,
// and a smaller count drops rows from the end. The count must not be negative, because the cast
// would turn it into a huge size.
template <typename T>
void SizeTable(std::vector<std::vector<T>>& table, int rows, const T& fill) {
  table.resize(static_cast<size_t>(rows), std::vector<T>(kCulvertColumns, fill));
}

template <typename T>
void SizeVector(std::vector<T>& values, int count, const T& fill) {
  values.resize(static_cast<size_t>(count), fill);
}

}  // namespace

TailwaterRatingCurve::TailwaterRatingCurve() {
  const int rows = 3;
  SetNumRows(rows);
}

void TailwaterRatingCurve::SetNumRows(const int& n) {
  // Set before the columns grow, so that the invert pass below also covers the new rows: with an
  // invert of 100 ft, rows added at 0.0 end at 100. A smaller n only lowers the count and leaves
  // the old rows behind it.
  m_numRows = n;
  if (n > static_cast<int>(m_flows.size())) {
    const size_t size = static_cast<size_t>(n);
    m_flows.resize(size, 0.0);
    m_elevations.resize(size, 0.0);
    m_velocities.resize(size, 0.0);
    const double invert = m_invertElevation;
    SetInvertElevation(invert);
  }
}

void TailwaterRatingCurve::SetInvertElevation(const double& elevation) {
  m_invertElevation = elevation;
  // A count below zero is taken as no rows, and a count beyond the column is cut to its length.
  const size_t rows = std::min(static_cast<size_t>(std::max(m_numRows, 0)), m_elevations.size());
  for (size_t i = 0; i < rows; ++i) {
    // Elevations are only raised. Lowering the invert later does not bring back the values that an
    // earlier, higher one replaced.
    if (m_elevations[i] < m_invertElevation) {
      m_elevations[i] = m_invertElevation;
    }
  }
}

void TailwaterRatingCurve::InitFromFlows(EQV7Output& output) {
  if (m_filled) {
    return;
  }
  crossingFlow::ECrossingFlow& flows = output.m_crossingFlow;
  flows.UpdateFlowLists();
  const int a = flows.GetNumFlows();
  m_filled = true;
  // The last flow row is not counted as a point of the curve: 12 flows give 11 rows. With no flows
  // the count becomes -1, which the readers take as zero rows.
  const int rows = a - 1;
  SetNumRows(rows);

  // The columns get one length that covers both the flows and the tailwater rows, and this can
  // also shorten them. It may exceed the counted rows, so readers must go by m_numRows.
  const int count = std::max(a, static_cast<int>(output.m_TWELEV.size()));
  const size_t size = static_cast<size_t>(std::max(count, 0));
  m_flows.resize(size, 0.0);
  m_elevations.resize(size, 0.0);
  m_velocities.resize(size, 0.0);
  // Makes the elevations long enough for the copy below. New critical elevations are marked
  // undefined, since 0.0 could be a real elevation.
  if (output.m_TWELEV.size() < size) {
    output.m_TWELEV.resize(size, 0.0);
    output.m_TWCRITELEV.resize(size, kUndefinedValue);
    output.m_VEL.resize(size, 0.0);
    output.m_TWSHEAR.resize(size, 0.0);
    output.m_TWFROUDE.resize(size, 0.0);
  }
  if (count <= 1) {
    return;
  }
  const int seriesRows = flows.GetActiveSeries().GetYSize();
  for (int i = 0; i + 1 < count; ++i) {
    const size_t row = static_cast<size_t>(i);
    // Rows past the active series keep the flow they had, or 0.0 if the resize made them.
    if (i < seriesRows) {
      m_flows[row] = flows.GetFlowFromIndex(i);
    }
    m_elevations[row] = output.m_TWELEV[row];
    // The tailwater velocities are not carried over, so GetVelocity gives 0 on a curve just built
    // here.
    m_velocities[row] = 0.0;
  }
}

EQV7Output::EQV7Output() {
  // The per-flow tables stay empty until a computation sizes them (SizeForFlows): a read
  // crossing holds what its cards say, not 12 rows of 7 columns in some thirty tables.
  SizeFlowVectors(kDefaultFlowRows);
  // These are indexed by culvert column, not by flow, so they have their full length from the
  // start and SizeForFlows leaves them alone.
  m_inletInvertElev.assign(kCulvertColumns, 0.0);
  m_QOVERTOP.assign(kCulvertColumns, 0.0);
  m_outletInvertElev.assign(kCulvertColumns, 0.0);
  m_barrelLength.assign(kCulvertColumns, 0.0);
  m_barrelSlope.assign(kCulvertColumns, 0.0);
  m_barrelInletStation.assign(kCulvertColumns, 0.0);
  m_barrelOutletStation.assign(kCulvertColumns, 0.0);
}

void EQV7Output::SizeForFlows(int flowCount) {
  const int n = std::max(flowCount, 0);
  // A new flow-indexed table of doubles belongs both here, to get its rows, and in kDoubleTables,
  // to be saved by row. m_columnFlows is sized apart because it is one row longer.
  for (DoubleTable* table : {&m_culvertHeadwaterElev,
                             &m_TICH,
                             &m_TOCH,
                             &m_headwaterRatioTable,
                             &m_TDNO,
                             &m_TDCO,
                             &m_TVEL,
                             &m_TDOUT,
                             &m_outletHydraulicDepthTable,
                             &m_crestControlElevTable,
                             &m_faceControlElevTable,
                             &m_throatControlElevTable,
                             &m_ratingFlows,
                             &m_QP,
                             &m_ratingHeadwaters,
                             &m_outletReferenceElev,
                             &m_lengthFullTable,
                             &m_lengthFreeTable,
                             &m_lastStepTable,
                             &m_meanSlopeTable,
                             &m_firstDepthTable,
                             &m_lastDepthTable}) {
    SizeTable(*table, n, 0.0);
  }
  // For 12 flows this makes 13 rows of 7 columns.
  SizeTable(m_columnFlows, n + 1, 0.0);
  SizeTable(m_ratingControl, n, 0);
  SizeTable(m_flowTypeCodeTable, n, 0);
  SizeTable(m_flowTypeTextTable, n, std::string());
  SizeTable(m_steepInletControlFlags, n, false);
  SizeTable(m_mildInletControlFlags, n, false);
  // New entries count as converged until a computation writes otherwise.
  SizeTable(m_culvertBalanceConverged, n, true);
  SizeVector(m_refinementFlags, n, false);
  SizeFlowVectors(n);
}

void EQV7Output::DetachAopRecords() {
  // Drops only this block's share; the records live on while another block holds them.
  m_reachData.reset();
  m_lowFlowData.reset();
}

bool EQV7Output::SizedForFlows(int flowCount) const {
  const size_t n = static_cast<size_t>(std::max(flowCount, 0));
  // Tests one per-flow vector and two tables in place of all of them. A new block has 12 tailwater
  // rows but an empty m_QP, so it is not sized for 12 flows.
  return m_TWELEV.size() == n && m_QP.size() == n && m_columnFlows.size() == n + 1;
}

void EQV7Output::SizeFlowVectors(int flowCount) {
  const int n = std::max(flowCount, 0);
  for (std::vector<double>* values :
       {&m_TWELEV, &m_TWDEPTH, &m_TWFROUDE, &m_TWSHEAR, &m_VEL, &m_culvertInletControlDepth,
        &m_culvertOutletControlDepth, &m_culvertHeadwaterElevation, &m_headwaterElev,
        &m_roadwayHeadwaters}) {
    SizeVector(*values, n, 0.0);
  }
  SizeVector(m_TWCRITELEV, n, kUndefinedValue);
}

namespace {

// Linear in discharge over the counted rows only: rows beyond the count are left over from a
// longer curve. Below the first row the first value, above the last the last; no rows give 0.
double InterpolateCountedRows(const TailwaterRatingCurve& curve, const std::vector<double>& column,
                              double discharge) {
  // The shortest of the three lengths keeps the iterators below inside both columns.
  const std::size_t rows = std::min({static_cast<std::size_t>(std::max(curve.m_numRows, 0)),
                                     curve.m_flows.size(), column.size()});
  if (rows == 0) return 0.0;
  InterpolateXYQV::EXYInterpolate table;
  // Copies the counted rows, so that leftover rows do not become points of the curve.
  table.SetData(std::vector<double>(curve.m_flows.begin(), curve.m_flows.begin() + rows),
                std::vector<double>(column.begin(), column.begin() + rows));
  double value = 0.0;
  table.Interpolate(discharge, value, false);
  return value;
}

}  // namespace

double TailwaterRatingCurve::GetElevation(double discharge) const {
  return InterpolateCountedRows(*this, m_elevations, discharge);
}

double TailwaterRatingCurve::GetVelocity(double discharge) const {
  return InterpolateCountedRows(*this, m_velocities, discharge);
}

namespace {

using Out = EQV7Output;

// Every part of the block indexed by flow row. A part missing here is saved whole, which
// costs time, never a bit.
Out::DoubleTable Out::*const kDoubleTables[] = {
    &Out::m_culvertHeadwaterElev,
    &Out::m_TICH,
    &Out::m_TOCH,
    &Out::m_headwaterRatioTable,
    &Out::m_TDNO,
    &Out::m_TDCO,
    &Out::m_TVEL,
    &Out::m_TDOUT,
    &Out::m_outletHydraulicDepthTable,
    &Out::m_crestControlElevTable,
    &Out::m_faceControlElevTable,
    &Out::m_throatControlElevTable,
    &Out::m_columnFlows,
    &Out::m_ratingFlows,
    &Out::m_QP,
    &Out::m_ratingHeadwaters,
    &Out::m_outletReferenceElev,
    &Out::m_lengthFullTable,
    &Out::m_lengthFreeTable,
    &Out::m_lastStepTable,
    &Out::m_meanSlopeTable,
    &Out::m_firstDepthTable,
    &Out::m_lastDepthTable,
};
// In each of these lists a member's position is also the index of its saved row, so saving and
// restoring must walk the same list.
Out::IntTable Out::*const kIntTables[] = {&Out::m_ratingControl, &Out::m_flowTypeCodeTable};
Out::BoolTable Out::*const kBoolTables[] = {
    &Out::m_steepInletControlFlags, &Out::m_mildInletControlFlags, &Out::m_culvertBalanceConverged};
Out::TextTable Out::*const kTextTables[] = {&Out::m_flowTypeTextTable};
std::vector<double> Out::*const kFlowVectors[] = {
    &Out::m_TWELEV,
    &Out::m_TWCRITELEV,
    &Out::m_TWDEPTH,
    &Out::m_TWFROUDE,
    &Out::m_TWSHEAR,
    &Out::m_VEL,
    &Out::m_culvertInletControlDepth,
    &Out::m_culvertOutletControlDepth,
    &Out::m_culvertHeadwaterElevation,
    &Out::m_headwaterElev,
    &Out::m_roadwayHeadwaters,
};

// Moves every part indexed by flow, the discharge data and the tailwater rating curve from one
// block to another. The curve stays in place through a rerun: only the crossing's first pass
// builds it, which the rerun of a flow does not make.
void MoveFlowParts(Out& from, Out& to) {
  // Moving hands over the buffers without copying rows. The source must get its parts back before
  // it is used again.
  to.m_tailwaterRatingCurve = std::move(from.m_tailwaterRatingCurve);
  for (auto member : kDoubleTables) to.*member = std::move(from.*member);
  for (auto member : kIntTables) to.*member = std::move(from.*member);
  for (auto member : kBoolTables) to.*member = std::move(from.*member);
  for (auto member : kTextTables) to.*member = std::move(from.*member);
  for (auto member : kFlowVectors) to.*member = std::move(from.*member);
  to.m_refinementFlags = std::move(from.m_refinementFlags);
  to.m_crossingFlow = std::move(from.m_crossingFlow);
}

template <class Container, class Saved>
void SaveRow(const Container& container, std::size_t row, Saved& saved) {
  // Both pushes are made for every container, even one too short for the row, so that entry k
  // stays matched to member k. Row 12 of a 12-row table is saved as an empty value and is not
  // written back.
  saved.sizes.push_back(container.size());
  saved.rows.push_back(row < container.size() ? container[row] : typename Container::value_type());
}

template <class Container, class Saved>
void RestoreRow(Container& container, std::size_t row, const Saved& saved, std::size_t k) {
  // Restores the length first, then the row. If a table of 12 rows grew to 15, the last three go;
  // rows other than the saved one keep what they hold now.
  container.resize(saved.sizes[k]);
  if (row < container.size()) container[row] = saved.rows[k];
}

// The rows of every list of one kind, in the list's order.
template <class Member, std::size_t N, class Saved>
void SaveRows(const Out& output, Member const (&members)[N], std::size_t row, Saved& saved) {
  for (auto member : members) SaveRow(output.*member, row, saved);
}

template <class Member, std::size_t N, class Saved>
void RestoreRows(Out& output, Member const (&members)[N], std::size_t row, const Saved& saved) {
  for (std::size_t k = 0; k < N; ++k) RestoreRow(output.*members[k], row, saved, k);
}

}  // namespace

// A negative row is taken as row 0. The block is not const because its flow parts are moved out
// for a moment, but it has them again at the end.
OutputRowSnapshot::OutputRowSnapshot(EQV7Output& output, int row)
    : m_row(static_cast<std::size_t>(std::max(row, 0))) {
  // The rows must be read before MoveFlowParts takes the tables away.
  SaveRows(output, kDoubleTables, m_row, m_doubleRows);
  SaveRows(output, kIntTables, m_row, m_intRows);
  SaveRows(output, kBoolTables, m_row, m_boolRows);
  SaveRows(output, kTextTables, m_row, m_textRows);
  SaveRows(output, kFlowVectors, m_row, m_flowValues);
  SaveRow(output.m_refinementFlags, m_row, m_refinement);
  EQV7Output flowParts;
  MoveFlowParts(output, flowParts);
  // Copied while the flow parts are out, so the copy does not grow with the number of flows. The
  // AOP and low-flow records are shared by this copy, so changes to their contents are not undone
  // by Restore.
  m_rest = std::make_unique<EQV7Output>(output);
  MoveFlowParts(flowParts, output);
}

void OutputRowSnapshot::Restore(EQV7Output& output) const {
  EQV7Output flowParts;
  // The assignment below would overwrite the tables with the stripped ones of m_rest, so they are
  // set aside and put back before their row is restored.
  MoveFlowParts(output, flowParts);
  output = *m_rest;
  MoveFlowParts(flowParts, output);
  RestoreRows(output, kDoubleTables, m_row, m_doubleRows);
  RestoreRows(output, kIntTables, m_row, m_intRows);
  RestoreRows(output, kBoolTables, m_row, m_boolRows);
  RestoreRows(output, kTextTables, m_row, m_textRows);
  RestoreRows(output, kFlowVectors, m_row, m_flowValues);
  // The refinement flags are a single vector outside the lists, so their saved entry is the first.
  RestoreRow(output.m_refinementFlags, m_row, m_refinement, 0);
}
