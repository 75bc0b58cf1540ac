/*
 * Turns the analysis results of a crossing into a report table in three stages that share the
 * object's members. First the column flags are chosen by table type or copied from a custom set;
 * then BuildTable turns them into headers, numeric rows in the current units, flow type notes and
 * remembered column positions; last, FormatCells makes the display text from those rows. No stage
 * calls the one before it, so after a change of table type, culvert, section or units the later
 * stages must be run again in that order. The two cell queries at the end read the numeric rows,
 * not the text.
 */
#include "reports/output_table_vector.h"

#include <cmath>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"

namespace {

// The column order of the culvert layout.
const int kColumnOrder[] = {kOptDischargeNames,
                            kOptTotalDischarge,
                            kOptCulvertDischarge,
                            kOptHeadwaterElevation,
                            kOptInletControlDepth,
                            kOptOutletControlDepth,
                            kOptHwRise,
                            kOptFlowType,
                            kOptNormalDepth,
                            kOptCriticalDepth,
                            kOptOutletDepth,
                            kOptTailwaterDepth,
                            kOptOutletVelocity,
                            kOptTailwaterVelocity,
                            kOptLengthFull,
                            kOptLengthFree,
                            kOptLastStep,
                            kOptMeanSlope,
                            kOptFirstDepth,
                            kOptLastDepth,
                            kOptCrestControlElevation,
                            kOptFaceControlElevation,
                            kOptThroatControlElevation,
                            kOptTailwaterElevation,
                            kOptUpstreamDepth,
                            kOptDownstreamDepth,
                            kOptUpstreamVelocity,
                            kOptDownstreamVelocity};

// Velocity columns use Length as well, since ft/s to m/s has the same factor as ft to m, 0.3048.
// None leaves ratios, codes, percentages and the names placeholder alone.
enum class Conv { None, Length, Flow };

// An entry is found by its option value, not by its place in the layout, so kColumns must stay in
// step with the enumeration while kColumnOrder can be rearranged on its own.
struct ColumnDef {
  const char* us;
  const char* si;
  Conv conv;
};

// Indexed by TableColumnOption.
const ColumnDef kColumns[kTableColumnFlags] = {
    {"Total Discharge\n(cfs)", "Total Discharge\n(cms)", Conv::Flow},
    {"Culvert Discharge\n(cfs)", "Culvert Discharge\n(cms)", Conv::Flow},
    {"Headwater Elevation\n(ft)", "Headwater Elevation\n(m)", Conv::Length},
    {"Inlet Control Depth(ft)", "Inlet Control Depth(m)", Conv::Length},
    {"Outlet Control Depth(ft)", "Outlet Control Depth(m)", Conv::Length},
    {"HW / D", "HW / D", Conv::None},
    {"Flow\nType", "Flow\nType", Conv::None},
    {"Normal Depth\n(ft)", "Normal Depth\n(m)", Conv::Length},
    {"Critical Depth\n(ft)", "Critical Depth\n(m)", Conv::Length},
    {"Outlet Depth\n(ft)", "Outlet Depth\n(m)", Conv::Length},
    {"Tailwater Depth\n(ft)", "Tailwater Depth\n(m)", Conv::Length},
    {"Outlet Velocity (ft/s)", "Outlet Velocity (m/s)", Conv::Length},
    {"Tailwater Velocity (ft/s)", "Tailwater Velocity (m/s)", Conv::Length},
    {"Length\nFull\n(ft)", "Length\nFull\n(m)", Conv::Length},
    {"Length\nFree\n(ft)", "Length\nFree\n(m) ", Conv::Length},
    {"Last\nStep\n(ft)", "Last\nStep\n(m)", Conv::Length},
    {"Mean\nSlope\n(%)", "Mean\nSlope\n(%)", Conv::None},
    {"First\nDepth\n(ft)", "First\nDepth\n(m)", Conv::Length},
    {"Last\nDepth\n(ft)", "Last\nDepth\n(m)", Conv::Length},
    {"Crest Control Elev(ft)", "Crest Control Elev(m)", Conv::Length},
    {"Face Control Elev(ft)", "Face Control Elev(m)", Conv::Length},
    {"Throat Control Elev(ft)", "Throat Control Elev(m)", Conv::Length},
    {"Tailwater Elevation (ft)", "Tailwater Elevation (m)", Conv::Length},
    {"", "", Conv::None},
    {"Upstream Depth (ft)", "Upstream Depth (m)", Conv::Length},
    {"Downstream Depth (ft)", "Downstream Depth (m)", Conv::Length},
    {"Upstream Velocity (ft/s)", "Upstream Velocity (m/s)", Conv::Length},
    {"Downstream Velocity (ft/s)", "Downstream Velocity (m/s)", Conv::Length},
    {"Discharge\nNames", "Discharge\nNames", Conv::None},
};

// Results the caller promised to size; an entry that is missing reads as undefined.
double At(const std::vector<double>& v, int i) {
  // The test covers negative indices too, so an unset culvert index reads as undefined instead of
  // reaching outside the vector.
  return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[i] : kUndefinedValue;
}
// The row is checked first and the inner call checks the column, so rows of unequal length are
// handled.
double At(const std::vector<std::vector<double>>& t, int i, int c) {
  return (i >= 0 && static_cast<size_t>(i) < t.size()) ? At(t[i], c) : kUndefinedValue;
}
// A missing flag reads as false, so a cell without a record simply gets no mark.
bool Bit(const std::vector<std::vector<bool>>& t, int i, int c) {
  return i >= 0 && static_cast<size_t>(i) < t.size() && c >= 0 &&
         static_cast<size_t>(c) < t[i].size() && t[i][c];
}

double Convert(Conv conv, double v, bool si) {
  // The undefined marker must pass through unconverted: -9999.99 ft would become about -3048.00 m,
  // and the exact comparison that yields "NA" in FormatCells would no longer match.
  if (!si || v == kUndefinedValue) return v;
  if (conv == Conv::Length) return ConvertUnits("ft", "m", v);
  if (conv == Conv::Flow) return ConvertUnits("cfs", "cms", v);
  return v;
}

std::string Fixed2(double v) {
  // Infinity and not-a-number are caught here, so that a failed computation shows as a word
  // instead of an odd number.
  if (!std::isfinite(v)) return "ERROR";
  return DoubleToStringFixed(v, 2);
}

std::string IntText(double v) {
  // The range is tested before the cast, because casting a double that does not fit an int is
  // undefined behaviour. Within range the fraction is cut off, so 3.9 gives "3".
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return "ERROR";
  return IntToString(static_cast<int>(v));
}

// Flow i's value in column f of culvert c (U.S. units); a broken-back table reads its
// segment's record where the segment has its own.
double CulvertColumnValue(int f, const EQV7Output& out,
                          const brokenBack::BrokenBackCulvertData* segment, int i, int c) {
  switch (f) {
    // A placeholder that keeps the row as long as the header list; FormatCells later replaces its
    // text with the discharge name.
    case kOptDischargeNames: return 0;
    case kOptTotalDischarge: return out.m_crossingFlow.GetFlowFromIndex(i);
    case kOptCulvertDischarge: return At(out.m_QP, i, c);
    case kOptHeadwaterElevation: return At(out.m_headwaterElev, i);
    case kOptInletControlDepth: return At(out.m_TICH, i, c);
    case kOptOutletControlDepth: return At(out.m_TOCH, i, c);
    case kOptHwRise: return At(out.m_headwaterRatioTable, i, c);
    case kOptFlowType:
      // A missing code becomes 0 here and in the straight-barrel case below, not the undefined
      // marker, which IntText would print as -9999.
      if (segment)
        return i < static_cast<int>(segment->m_flowTypeVec.size()) ? segment->m_flowTypeVec[i] : 0;
      return i < static_cast<int>(out.m_flowTypeCodeTable.size()) &&
                     c < static_cast<int>(out.m_flowTypeCodeTable[i].size())
                 ? out.m_flowTypeCodeTable[i][c]
                 : 0;
    // The segment's own depth wins when there is one; otherwise the table by flow and culvert is
    // read. Critical depth and tailwater velocity choose in the same way, while columns such as
    // outlet depth always come from the shared results.
    case kOptNormalDepth: return segment ? At(segment->m_normalDepthVec, i) : At(out.m_TDNO, i, c);
    case kOptCriticalDepth:
      return segment ? At(segment->m_criticalDepthVec, i) : At(out.m_TDCO, i, c);
    case kOptOutletDepth: return At(out.m_TDOUT, i, c);
    case kOptTailwaterDepth: return At(out.m_TWDEPTH, i);
    case kOptOutletVelocity: return At(out.m_TVEL, i, c);
    case kOptTailwaterVelocity:
      return segment ? At(segment->m_tailwaterVelocityVec, i) : At(out.m_VEL, i);
    case kOptLengthFull: return At(out.m_lengthFullTable, i, c);
    case kOptLengthFree: return At(out.m_lengthFreeTable, i, c);
    case kOptLastStep: return At(out.m_lastStepTable, i, c);
    case kOptMeanSlope: return At(out.m_meanSlopeTable, i, c) * 100.0;
    case kOptFirstDepth: return At(out.m_firstDepthTable, i, c);
    case kOptLastDepth: return At(out.m_lastDepthTable, i, c);
    case kOptCrestControlElevation: return At(out.m_crestControlElevTable, i, c);
    case kOptFaceControlElevation: return At(out.m_faceControlElevTable, i, c);
    case kOptThroatControlElevation: return At(out.m_throatControlElevTable, i, c);
    case kOptTailwaterElevation: return At(out.m_TWELEV, i);
    // A straight barrel has no segment records: these four read as undefined.
    case kOptUpstreamDepth: return segment ? At(segment->m_usDepthVec, i) : kUndefinedValue;
    case kOptDownstreamDepth: return segment ? At(segment->m_dsDepthVec, i) : kUndefinedValue;
    case kOptUpstreamVelocity: return segment ? At(segment->m_usVelocityVec, i) : kUndefinedValue;
    case kOptDownstreamVelocity: return segment ? At(segment->m_dsVelocityVec, i) : kUndefinedValue;
    default: break;
  }
  return 0;
}

}  // namespace

EOutputTableVector::EOutputTableVector() = default;

bool EOutputTableVector::IsBrokenBack() const {
  // The tests run from left to right, so the crossing is known to exist before its culverts are
  // counted. A true answer therefore also proves the culvert index valid, which BuildCulvertRows
  // relies on when it indexes without a further check.
  if (!m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return false;
  int type = m_crossing->m_culverts[m_culvertIndex].m_brokenBackData.m_brokenBackType;
  return type == 1 || type == 2;
}

bool EOutputTableVector::IsRunoutSection() const {
  // Section 2 is accepted without looking at the culvert. Section 1 depends on the type: a single
  // break has sections 0 upper and 1 runout, a double one 0 upper, 1 steep and 2 runout.
  if (m_sectionIndex == 2) return true;
  if (m_sectionIndex != 1 || !m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return false;
  return m_crossing->m_culverts[m_culvertIndex].m_brokenBackData.m_brokenBackType == 1;
}

// Must run before BuildTable, which takes the flags as it finds them. The culvert and section have
// to be set by then, because the broken-back tests below look at them.
void EOutputTableVector::SetColumnsForTableType() {
  bool names = m_crossing && m_crossing->m_output.m_crossingFlow.HasDischargeNames();
  if (m_tableType == kTableCustom) {
    // A custom selection is kept as given, except that the names column is dropped when the flows
    // have no names. It is not switched on here when names exist.
    if (!names) m_columnFlags[kOptDischargeNames] = 0;
    return;
  }
  // Cleared first, so that columns of the previous table type cannot linger in the new one.
  for (int& f : m_columnFlags) f = 0;
  auto on = [this](std::initializer_list<int> flags) {
    for (int f : flags) m_columnFlags[f] = 1;
  };
  switch (m_tableType) {
    // The summary has a fixed set of columns, so its single flag picks a layout rather than a
    // column.
    case kTableCrossingSummary: on({kOptCrossingSummaryLayout}); break;
    case kTableCulvertSummary:
      on({kOptTotalDischarge, kOptCulvertDischarge, kOptHeadwaterElevation, kOptInletControlDepth,
          kOptOutletControlDepth, kOptHwRise, kOptFlowType, kOptOutletDepth, kOptTailwaterDepth,
          kOptOutletVelocity, kOptTailwaterVelocity});
      // A broken-back culvert has a normal and a critical depth for each segment, so they are left
      // to its section tables.
      if (!IsBrokenBack()) on({kOptNormalDepth, kOptCriticalDepth});
      break;
    case kTableWaterSurfaceProfiles:
      on({kOptTotalDischarge, kOptCulvertDischarge, kOptHeadwaterElevation, kOptInletControlDepth,
          kOptOutletControlDepth, kOptHwRise, kOptFlowType, kOptLengthFull, kOptLengthFree});
      break;
    case kTableTaperedInlet:
      // One table type serves two tables: a broken-back culvert gets the results of a segment
      // here, a straight one the tapered inlet elevations. SetTitle makes the same distinction and
      // must stay in step.
      if (IsBrokenBack()) {
        on({kOptTotalDischarge, kOptCulvertDischarge, kOptHeadwaterElevation, kOptInletControlDepth,
            kOptOutletControlDepth, kOptHwRise, kOptFlowType, kOptNormalDepth, kOptCriticalDepth,
            kOptUpstreamDepth, kOptDownstreamDepth, kOptUpstreamVelocity, kOptDownstreamVelocity});
        // Tailwater columns are added for the last segment only, the one that meets the tailwater.
        if (IsRunoutSection()) on({kOptTailwaterDepth, kOptTailwaterVelocity});
      } else {
        on({kOptTotalDischarge, kOptCulvertDischarge, kOptHeadwaterElevation, kOptInletControlDepth,
            kOptOutletControlDepth, kOptHwRise, kOptFlowType, kOptCrestControlElevation,
            kOptFaceControlElevation, kOptThroatControlElevation, kOptTailwaterElevation});
        if (IsRunoutSection())
          on({kOptTailwaterDepth, kOptTailwaterVelocity, kOptUpstreamDepth, kOptDownstreamDepth,
              kOptUpstreamVelocity, kOptDownstreamVelocity});
      }
      break;
    // An unknown type leaves with every flag at 0 and skips the names column; SetTitle refuses the
    // same type, so BuildTable produces no rows.
    default: return;
  }
  // Placed after the switch so that the names join any of the fixed table types.
  if (names) m_columnFlags[kOptDischargeNames] = 1;
}

// The array parameter is really a pointer, so the caller must supply kTableColumnFlags values; the
// length cannot be checked here. To have an unusable names column removed, call
// SetColumnsForTableType afterwards with the custom type set.
void EOutputTableVector::SetCustomColumns(const int flags[kTableColumnFlags]) {
  for (int i = 0; i < kTableColumnFlags; ++i) m_columnFlags[i] = flags[i];
}

void EOutputTableVector::GetCustomColumns(int flags[kTableColumnFlags]) const {
  for (int i = 0; i < kTableColumnFlags; ++i) flags[i] = m_columnFlags[i];
}

void EOutputTableVector::BuildTable() {
  // Rebuilding starts from empty lists because the builders below append. The text cells are not
  // touched here, so FormatCells has to follow before they match the new rows.
  m_headers.clear();
  m_rows.clear();
  m_flowTypeNotes.clear();
  m_segmentOnlyColumns.clear();
  m_title.clear();
  // Stays at -1 for culvert tables, which no column index equals, so FormatCells cannot mistake
  // one of their columns for the iterations.
  m_iterationsColumn = -1;
  m_columnWidth = 63;
  // The header row counts as one. With no crossing or an unknown type the table ends as this
  // single row with no columns.
  m_gridRowCount = 1;
  m_columnCount = 0;
  if (!m_crossing) return;
  if (!SetTitle()) return;
  // The flag decides the layout, not the table type, so a custom selection that carries it also
  // gets the crossing summary.
  if (m_columnFlags[kOptCrossingSummaryLayout])
    BuildCrossingSummaryRows();
  else
    BuildCulvertRows();
  // The width comes from the first row, not from the headers, so a table with headers but no rows
  // reports 0 columns. Eleven rows give a grid row count of 12.
  m_columnCount = m_rows.empty() ? 0 : static_cast<int>(m_rows.front().size());
  m_gridRowCount = static_cast<int>(m_rows.size()) + 1;
}

// Besides the title it sets the wider column of the crossing summary. An invalid culvert index
// leaves the name empty but is no failure; only an unknown table type returns false.
bool EOutputTableVector::SetTitle() {
  const ECrossing& x = *m_crossing;
  const bool validCulvert =
      m_culvertIndex >= 0 && static_cast<size_t>(m_culvertIndex) < x.m_culverts.size();
  const std::string culvertName = validCulvert ? x.m_culverts[m_culvertIndex].m_name : "";
  switch (m_tableType) {
    case kTableCrossingSummary:
      m_title = "Summary of Flows at Crossing - " + x.m_name;
      m_columnWidth = 73;
      break;
    case kTableCulvertSummary: m_title = "Culvert Summary Table - " + culvertName; break;
    case kTableWaterSurfaceProfiles:
      m_title = "Water Surface Profile Table - " + culvertName;
      break;
    case kTableTaperedInlet:
      m_title = "Tapered Inlet Table - " + culvertName;
      if (IsBrokenBack()) {
        int type = x.m_culverts[m_culvertIndex].m_brokenBackData.m_brokenBackType;
        // Section 1 is the steep one for a double break and the runout for a single one.
        // BuildCulvertRows picks its segment by the same rule, so title and data agree only while
        // both are changed together.
        std::string section = m_sectionIndex == 0                  ? "Upper Section"
                              : (type == 2 && m_sectionIndex == 1) ? "Steep Section"
                                                                   : "Runout Section";
        m_title = "Broken-Back Section Table - " + section;
      }
      break;
    case kTableCustom: m_title = "Custom Table - " + culvertName; break;
    default: return false;
  }
  return true;
}

// Headers and values are appended separately, so each change to the header sequence needs the same
// change in the flow rows and in the closing overtopping row, including the optional names column.
void EOutputTableVector::BuildCrossingSummaryRows() {
  const ECrossing& x = *m_crossing;
  const EQV7Output& out = x.m_output;
  const bool si = IsSIUnits() != 0;
  const int n = out.m_crossingFlow.GetNumFlows();
  const int numCulverts = static_cast<int>(x.m_culverts.size());
  const char* flowUnit = si ? "(cms)" : "(cfs)";
  auto flow = [si](double v) { return Convert(Conv::Flow, v, si); };
  auto length = [si](double v) { return Convert(Conv::Length, v, si); };
  m_headers.push_back(si ? "Headwater Elevation\n(m)" : "Headwater Elevation\n(ft)");
  if (m_columnFlags[kOptDischargeNames]) {
    m_dischargeNamesColumn = static_cast<int>(m_headers.size());
    m_headers.push_back("Discharge\nNames");
  }
  m_headers.push_back(std::string("Total Discharge\n") + flowUnit);
  for (const auto& c : x.m_culverts) m_headers.push_back(c.m_name + " Discharge" + "\n" + flowUnit);
  m_headers.push_back(std::string("Roadway Discharge\n") + flowUnit);
  m_iterationsColumn = static_cast<int>(m_headers.size());
  m_headers.push_back("Iterations");
  // The last flow index is left out and the overtopping row takes its place: 12 flows give rows
  // for indices 0 to 10 plus that row, 12 in all. With 0 or 1 flows only the overtopping row
  // remains.
  for (int i = 0; i + 1 < n; ++i) {
    std::vector<double> row;
    row.push_back(length(At(out.m_headwaterElev, i)));
    if (m_columnFlags[kOptDischargeNames]) row.push_back(0);
    row.push_back(flow(out.m_crossingFlow.GetFlowFromIndex(i)));
    for (int k = 0; k < numCulverts; ++k) row.push_back(flow(At(out.m_QP, i, k)));
    // The roadway discharge is stored one place past the last culvert: with three culverts,
    // indices 0 to 2 are the culverts and 3 is the road.
    row.push_back(flow(At(out.m_QP, i, numCulverts)));
    row.push_back(i < static_cast<int>(x.m_balanceIterations.size()) ? x.m_balanceIterations[i]
                                                                     : 0);
    m_rows.push_back(row);
  }
  std::vector<double> row;
  // As with the roadway discharge, the entry one past the culverts is read, not that of any
  // culvert.
  row.push_back(length(At(out.m_inletInvertElev, numCulverts)));
  if (m_columnFlags[kOptDischargeNames]) row.push_back(0);
  row.push_back(flow(x.m_overtoppingDischarge));
  for (int k = 0; k < numCulverts; ++k) row.push_back(flow(At(out.m_QOVERTOP, k)));
  row.push_back(0);
  // The value is only a filler: FormatCells shows "Overtopping" in the iterations column of the
  // last row.
  row.push_back(1);
  m_rows.push_back(row);
}

void EOutputTableVector::BuildCulvertRows() {
  const ECrossing& x = *m_crossing;
  const EQV7Output& out = x.m_output;
  const bool si = IsSIUnits() != 0;
  const int n = out.m_crossingFlow.GetNumFlows();
  const int c = m_culvertIndex;
  const bool bb = IsBrokenBack();
  // Stays null for a straight barrel, which makes CulvertColumnValue fall back on the tables by
  // flow and culvert.
  const brokenBack::BrokenBackCulvertData* segment = nullptr;
  const brokenBack::BrokenBackCulvertData* noteSegment = nullptr;
  if (bb) {
    const auto& data = x.m_culverts[c].m_brokenBackData;
    segment = m_sectionIndex == 0                                   ? &data.m_upperBarrel
              : (data.m_brokenBackType == 2 && m_sectionIndex == 1) ? &data.m_middleBarrel
                                                                    : &data.m_lowerBarrel;
    // The section table takes its flow type notes from the segment it shows; the other tables take
    // them from the upper barrel.
    noteSegment = m_tableType == kTableTaperedInlet ? segment : &data.m_upperBarrel;
  }
  // This loop and the value loop below walk the same order and skip the same flags; that is what
  // makes a header index valid as a cell index too.
  for (int f : kColumnOrder) {
    if (!m_columnFlags[f]) continue;
    // Taken before the header is appended, so it is the position the column is about to get. With
    // names, total discharge and inlet control depth switched on, the last is remembered as column
    // 2.
    int index = static_cast<int>(m_headers.size());
    switch (f) {
      case kOptInletControlDepth: m_inletControlColumn = index; break;
      case kOptOutletControlDepth: m_outletControlColumn = index; break;
      case kOptFlowType: m_flowTypeColumn = index; break;
      case kOptNormalDepth: m_normalDepthColumn = index; break;
      case kOptDownstreamDepth: m_downstreamDepthColumn = index; break;
      case kOptDownstreamVelocity: m_downstreamVelocityColumn = index; break;
      case kOptDischargeNames: m_dischargeNamesColumn = index; break;
      default: break;
    }
    // The range test relies on the four segment options having consecutive values. On a straight
    // barrel they are listed here so that FormatCells can show "NA" for their undefined values.
    if (f >= kOptUpstreamDepth && f <= kOptDownstreamVelocity && !bb)
      m_segmentOnlyColumns.push_back(index);
    m_headers.push_back(si ? kColumns[f].si : kColumns[f].us);
  }
  for (int i = 0; i + 1 < n; ++i) {
    std::vector<double> row;
    for (int f : kColumnOrder) {
      if (!m_columnFlags[f]) continue;
      const double v = CulvertColumnValue(f, out, segment, i, c);
      row.push_back(Convert(kColumns[f].conv, v, si));
    }
    // With no column flag set nothing is added, so the table stays empty instead of gaining blank
    // rows.
    if (row.empty()) continue;
    m_rows.push_back(row);
    if (m_columnFlags[kOptFlowType]) {
      std::string note;
      if (noteSegment) {
        if (i < static_cast<int>(noteSegment->m_flowTypeNameVec.size()))
          note = noteSegment->m_flowTypeNameVec[i];
      } else {
        const auto& t = out.m_flowTypeTextTable;
        if (i < static_cast<int>(t.size()) && c < static_cast<int>(t[i].size())) note = t[i][c];
      }
      // A note is appended even when it is empty, which keeps notes and rows at the same index.
      m_flowTypeNotes.push_back(note);
    }
  }
}

// Reads the rows and column positions left by BuildTable and can be repeated, since it clears its
// output first. The three marks record whether at least one cell got the matching sign.
void EOutputTableVector::FormatCells() {
  m_cells.clear();
  m_zeroOutletDepthMarked = false;
  m_jumpMarked = false;
  m_fullFlowMarked = false;
  // Without the flow type column this is false and the cells take the plain path: the "0.0*", "**"
  // and "~" signs and the "NA" for a negative normal depth then do not appear.
  const bool notes = !m_columnFlags[kOptCrossingSummaryLayout] && m_columnFlags[kOptFlowType];
  const bool culvertKind = m_tableType >= kTableCulvertSummary && m_tableType <= kTableCustom;
  const int c = m_culvertIndex;
  auto isSegmentOnly = [this](int col) {
    for (int k : m_segmentOnlyColumns)
      if (k == col) return true;
    return false;
  };
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const auto& row = m_rows[r];
    std::vector<std::string> cells;
    const int i = static_cast<int>(r);
    for (size_t k = 0; k < row.size(); ++k) {
      const int col = static_cast<int>(k);
      const double v = row[k];
      std::string cell;
      // Tested before any number formatting. The exact comparison works because Convert hands the
      // undefined marker through unchanged.
      if (isSegmentOnly(col) && v == kUndefinedValue) {
        cell = "NA";
      } else if (!notes) {
        // The last row is tested first, as it is the overtopping row and not a flow whose
        // convergence could be asked for.
        if (col == m_iterationsColumn)
          cell = (r + 1 == m_rows.size())                            ? "Overtopping"
                 : m_crossing && FlowRowNotConverged(*m_crossing, i) ? kFlowNotConvergedText
                                                                     : IntText(v);
        else
          cell = Fixed2(v);
      } else if (col == m_flowTypeColumn) {
        // Joins code and note, so code 1 with the note "S2n" reads "1-S2n"; without a note the
        // dash remains.
        cell = IntText(v) + "-" + (r < m_flowTypeNotes.size() ? m_flowTypeNotes[r] : "");
      } else if (culvertKind && col == m_outletControlColumn &&
                 m_columnFlags[kOptOutletControlDepth] && v < 1e-6) {
        // Read from the stored results, not from the row, so the limit below is in cfs whatever
        // units are shown. If the record is missing it stays 0 and the cell gets no star.
        double q = 0;
        if (m_crossing) {
          const auto& qp = m_crossing->m_output.m_QP;
          if (i < static_cast<int>(qp.size()) && c >= 0 && c < static_cast<int>(qp[i].size()))
            q = qp[i][c];
        }
        // Sets a zero depth under real flow apart from one without flow: 50 cfs gives "0.0*" and
        // raises the mark, 0 cfs gives a bare "0.0".
        if (q > 0.001) {
          cell = "0.0*";
          m_zeroOutletDepthMarked = true;
        } else {
          cell = "0.0";
        }
      } else if (col == m_inletControlColumn && m_columnFlags[kOptInletControlDepth] &&
                 m_crossing) {
        const auto& out = m_crossing->m_output;
        cell = Fixed2(v);
        // The first flag wins, so a cell with both set gets "**" and not "~".
        if (Bit(out.m_steepInletControlFlags, i, c)) {
          cell += "**";
          m_jumpMarked = true;
        } else if (Bit(out.m_mildInletControlFlags, i, c)) {
          cell += "~";
          m_fullFlowMarked = true;
        }
      } else {
        cell = Fixed2(v);
      }
      // Comes after the chain because it overrides the number already formatted there; an
      // undefined normal depth is negative and ends here as well.
      if (notes && col == m_normalDepthColumn && m_columnFlags[kOptNormalDepth] && v < 0)
        cell = "NA";
      cells.push_back(cell);
    }
    m_cells.push_back(cells);
  }
  // Done last, since the numeric rows hold just a 0 in this column and the loop above has printed
  // it as a number. The row index serves as the flow index.
  if (m_columnFlags[kOptDischargeNames] && m_dischargeNamesColumn >= 0 && m_crossing) {
    for (size_t r = 0; r < m_cells.size(); ++r) {
      if (static_cast<size_t>(m_dischargeNamesColumn) < m_cells[r].size())
        m_cells[r][m_dischargeNamesColumn] =
            m_crossing->m_output.m_crossingFlow.GetFlowNameFromIndex(static_cast<int>(r));
    }
  }
}

// Compares neighbouring columns, which works because inlet control comes directly before outlet
// control in kColumnOrder. With 5.2 for inlet and 4.8 for outlet the inlet cell answers true and
// the outlet cell false; equal depths give false for both. Custom tables are excluded, as they may
// show just one of the two.
bool EOutputTableVector::IsControllingDepth(int row, int column) const {
  if (m_tableType < kTableCulvertSummary || m_tableType > kTableTaperedInlet) return false;
  if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return false;
  const auto& r = m_rows[row];
  // A missing neighbour reads as not-a-number, and any comparison with that is false, so no cell
  // is called controlling without a partner.
  auto at = [&r](int k) { return (k >= 0 && static_cast<size_t>(k) < r.size()) ? r[k] : NAN; };
  if (column == m_inletControlColumn) return at(column) > at(column + 1);
  if (column == m_outletControlColumn) return at(column) > at(column - 1);
  return false;
}

// Unlike the controlling test this accepts custom tables. It looks at the depth alone and ignores
// the discharge, so it is true for cells shown as "0.0" as well as "0.0*".
bool EOutputTableVector::IsZeroOutletControlDepth(int row, int column) const {
  if (m_tableType < kTableCulvertSummary || m_tableType > kTableCustom) return false;
  if (column != m_outletControlColumn || row < 0 || static_cast<size_t>(row) >= m_rows.size())
    return false;
  if (column < 0 || static_cast<size_t>(column) >= m_rows[row].size()) return false;
  return m_rows[row][column] < 1e-6;
}
