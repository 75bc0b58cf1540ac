// The culvert report's culvert sections (input, barrel and results), the input grids' tables,
// and the tailwater and roadway sections.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/crossing_plots.h"
#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/broken_back/section_geometry.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "reports/culvert_report.h"
#include "reports/culvert_report_text.h"
#include "ui/grid/spreadsheet.h"

using namespace culvertreport;

namespace {

// Culvert types of the broken-back record.
constexpr int kSingleBrokenBack = 1;
constexpr int kDoubleBrokenBack = 2;
// Decimals of every printed slope (ft/ft, m/m): with two, a 0.005 channel reads 0.01.
constexpr int kSlopeDecimals = 4;

// Names the section whose depths a broken-back culvert's summary table shows.
const char* const kRunoutDepthsNote = "Normal and critical depths are those of the runout section.";

// Marks the culvert summary's last row when no names column can say so.
const char* const kOvertoppingRowNote =
    "The last row is the culvert at the crossing's overtopping discharge.";

int CulvertType(const EQV7CulvertCalcs& c) {
  const int type = c.m_brokenBackData.m_brokenBackType;
  return type == kSingleBrokenBack || type == kDoubleBrokenBack ? type : 0;
}

std::string ShapeName(int code) {
  const std::vector<std::string> names = GetShapeNames();
  // A code the loaded database does not know is shown as itself.
  if (code >= 1 && code <= static_cast<int>(names.size()))
    return names[static_cast<size_t>(code - 1)];
  return Printf("%d", code);
}

// The value in ft (U.S.) or converted to mm (SI); value in ft.
std::string FeetOrMillimetres(double feet, bool si) {
  const char* units = si ? "mm" : "ft";
  return Printf("%1.*lf %s", EReportWriter::SizeDecimals(units),
                ECulvertReport::ConvertToReportUnits(feet, "ft", "mm"), units);
}

// The same in inches (U.S.).
std::string InchesOrMillimetres(double feet, bool si) {
  const double inches = ConvertUnitsCString("ft", "in", feet);
  const char* units = si ? "mm" : "in";
  return Printf("%1.*lf %s", EReportWriter::SizeDecimals(units),
                ECulvertReport::ConvertToReportUnits(inches, "in", "mm"), units);
}

std::string SiteLength(double feet, bool si) {
  return Printf("%-1.2lf %s", ECulvertReport::ConvertToReportUnits(feet, "ft", "m"),
                si ? "m" : "ft");
}

std::string Converted(double value, const char* from, const char* to) {
  return Printf("%1.2lf", ECulvertReport::ConvertToReportUnits(value, from, to));
}

// Cell texts of grid rows 1.. (row 0 is the grid's title row). A line break inside a cell
// would end the script line, so it becomes a blank.
ReportRows GridRows(const CSpreadSheetZOLT& grid) {
  ReportRows rows;
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    ReportRow cells;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      std::string text = grid.GetText(r, c);
      std::replace(text.begin(), text.end(), '\n', ' ');
      // The units column of a parameter grid.
      if (c == 2) text = PrintedUnit(text);
      cells.push_back(std::move(text));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The input grids are the windows' own: a button caption stands where the report wants a value,
// and the slope cells carry the editor's "_:1" hint. The discharge list becomes its flows; a
// curve or outline drawn or tabled elsewhere in the report leaves the value empty.
// A decimal number as the input grids show it ("-12.500"): its value.
bool ReadsAsDecimal(const std::string& text, double& value) {
  if (text.find('.') == std::string::npos ||
      text.find_first_not_of("-0123456789.") != std::string::npos)
    return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

void ReplaceEditorTexts(ReportRows& rows, const std::string& flows) {
  for (ReportRow& row : rows) {
    if (row.size() < 2) continue;
    // The grids show 3 to 6 decimals; on paper a quantity has the report's: slopes and
    // Manning's n at 4, every other measure at 2.
    double value = 0;
    if (ReadsAsDecimal(row[1], value)) {
      const std::string units = row.size() > 2 ? row[2] : std::string();
      const bool fine =
          units == "ft/ft" || units == "m/m" || row[0].find("Manning") != std::string::npos;
      row[1] = Printf("%.*f", fine ? 4 : EReportWriter::SizeDecimals(units), value);
    }
    if (row[1] == kDefineCaption || row[1] == kViewCaption) {
      row[1] = row[0] == kDischargeListLabel ? flows : std::string();
    }
    for (std::size_t c = 1; c < row.size(); ++c) {
      if (row[c] == "_:1" || row[c] == "(_:1)") row[c].clear();
    }
  }
}

// A paved or gravel road has no coefficient of its own to print: how the analysis takes it at
// each flow, and from what (parameter, value, units), in rows short enough not to widen the
// workbook's columns. An entered coefficient prints itself.
ReportRows RoadwayWeirRows(const RoadwayData& road, bool si) {
  if (road.m_surface != 1 && road.m_surface != 2) return {};
  return {
      {std::string(kWeirCoefficientLabel) + (si ? " (m^0.5/s)" : " (ft^0.5/s)"),
       "At each flow, in the flow summary", ""},
      {"Weir Coefficient Curve",
       std::string(road.m_surface == 1 ? "Paved" : "Gravel") + ", by the head over the crest", ""},
      {"Weir Coefficient Reduced for", "The tailwater's submergence", ""},
      {"Weir Coefficient Chart", "Roadway overtopping coefficients", ""},
      {"Weir Coefficient Source", "Highway culvert manual, 2nd ed. (2001)", ""}};
}

}  // namespace

// ---------------------------------------------------------------- culvert input sections

void ECulvertReport::WriteCulvertNotes(const int& level) {
  if (!m_currentCulvert || IsBlank(m_currentCulvert->m_notes)) return;
  WriteHeading("Culvert Notes", level);
  WriteParagraph(m_currentCulvert->m_notes, "", "");
}

void ECulvertReport::WriteCulvertData(const bool& si, int culvertIndex, const int& level) {
  EQV7CulvertCalcs* culvert = Culvert(culvertIndex);
  if (!culvert) return;
  const EQV7CulvertCalcs& c = *culvert;
  const int type = CulvertType(c);
  const brokenBack::BrokenBackData& bb = c.m_brokenBackData;
  WriteHeading("Culvert Data Summary - " + c.m_name, level);

  ReportRows rows;
  WriteParagraph("Barrel Shape", ShapeName(c.m_shapeCode), "", &rows);
  if (c.m_shapeCode == 1) {
    WriteParagraph("Barrel Diameter", FeetOrMillimetres(c.m_span, si), "", &rows);
  } else if (c.m_shapeCode == 3 || c.m_shapeCode == 4) {
    WriteParagraph("Barrel Span", InchesOrMillimetres(c.m_span, si), "", &rows);
    WriteParagraph("Barrel Rise", InchesOrMillimetres(c.m_rise, si), "", &rows);
  } else {
    WriteParagraph("Barrel Span", FeetOrMillimetres(c.m_span, si), "", &rows);
    WriteParagraph("Barrel Rise", FeetOrMillimetres(c.m_rise, si), "", &rows);
  }
  const std::string notes = GetSelectedShapeNotes(c.GetShapeDbSelection());
  if (!notes.empty()) WriteParagraph("Notes about selected shape", notes, "", &rows);
  // A project file may store the runout's material by number only: its name is the database's.
  const std::string runoutMaterial = bb.m_runoutMaterialName.empty()
                                         ? GetShapeMaterialName(c, bb.m_runoutMaterial)
                                         : bb.m_runoutMaterialName;
  if (type == kDoubleBrokenBack) {
    WriteParagraph("Upper & Middle Section Material", c.m_materialName, "", &rows);
    WriteParagraph("Lower Section Material", runoutMaterial, "", &rows);
  } else if (type == kSingleBrokenBack) {
    WriteParagraph("Upper Section Material", c.m_materialName, "", &rows);
    WriteParagraph("Lower Section Material", runoutMaterial, "", &rows);
  } else {
    WriteParagraph("Barrel Material", c.m_materialName, "", &rows);
  }
  WriteConvertedValue("Embedment", c.m_embedmentDepth, "in", "mm",
                      EReportWriter::SizeDecimals(si ? "mm" : "in"), &rows);

  const bool separateBottom = c.m_shapeCode >= 5 || c.m_embedmentDepth > 0.0;
  // A stored bed n of 0 under a stream-simulation or low-flow record is not a roughness: the
  // analysis takes the bed's n from the record's streambed.
  const bool bedFromRecord = m_currentCrossing && (m_currentCrossing->m_output.m_reachData ||
                                                   m_currentCrossing->m_output.m_lowFlowData);
  // One roughness, or the top-and-sides value then the bottom's under the second label.
  // The bottom's n is the one the analysis computes with: a bed left at 0 takes the engine's
  // default for its barrel (an embedded bed's own n, else the barrel's).
  auto roughness = [&](const char* label, const char* bottomLabel, double n,
                       const EQV7CulvertCalcs& part) {
    if (!separateBottom) {
      WriteParagraph(label, Printf("%1.4lf", n), "", &rows);
      return;
    }
    WriteParagraph(label, Printf("%1.4lf (top and sides)", n), "", &rows);
    WriteParagraph(bottomLabel,
                   part.m_bottomManningsN <= 0.0 && bedFromRecord
                       ? std::string("from the streambed (bottom)")
                       : Printf("%1.4lf (bottom)", part.GetBedManningsN()),
                   "", &rows);
  };
  // The runout computes as a copy of the barrel with the runout's own n where one is given.
  auto runout = [&] {
    EQV7CulvertCalcs lower = c;
    if (bb.m_runoutManningsN > 0.0) lower.m_manningsN = bb.m_runoutManningsN;
    if (bb.m_runoutBottomManningsN > 0.0) lower.m_bottomManningsN = bb.m_runoutBottomManningsN;
    return lower;
  };
  if (type == kDoubleBrokenBack) {
    roughness("Upper & Middle Section Manning's n", "Upper & Middle Section Manning's n",
              c.m_manningsN, c);
    roughness("Lower Section Manning's n", "Lower Section Manning's n", bb.m_runoutManningsN,
              runout());
  } else if (type == kSingleBrokenBack) {
    roughness("Upper Section Manning's n", "Upper Section Manning's n", c.m_manningsN, c);
    roughness("Lower Section Manning's n", "Lower Section Manning's n", bb.m_runoutManningsN,
              runout());
  } else {
    roughness("Barrel Manning's n", "Manning's n", c.m_manningsN, c);
  }
  const char* culvertType = type == kDoubleBrokenBack   ? "Double Broken-back"
                            : type == kSingleBrokenBack ? "Single Broken-back"
                                                        : nullptr;
  WriteParagraph("Culvert Type", culvertType ? std::string(culvertType) : c.m_inletTypeName, "",
                 &rows);
  WriteParagraph("Inlet Configuration", c.m_inletConfigurationName, "", &rows);
  WriteParagraph("Inlet Depression", c.m_inletDepression ? "Yes" : "None", "", &rows);
  // The coefficients the analysis takes from the shape database for this barrel and inlet.
  WriteParagraph("Entrance Loss Coefficient (Ke)", Printf("%1.2lf", c.m_entranceLossCoefficient),
                 "", &rows);
  WriteParagraph("Inlet Control Slope Correction Ks (HW/D - Ks S)",
                 Printf("%.4g", c.m_slopeCorrection), "", &rows);
  // The unsubmerged and submerged inlet-control curve: the shape database's fifth-degree
  // polynomial of HW/D in X (its coefficients for X in U.S. customary units), else its table.
  if (c.UsesInletPolynomial()) {
    std::string coefficients;
    for (const double a : {c.m_inletCoefA, c.m_inletCoefB, c.m_inletCoefC, c.m_inletCoefD,
                           c.m_inletCoefE, c.m_inletCoefF})
      coefficients += (coefficients.empty() ? "" : ", ") + Printf("%.6g", a);
    WriteParagraph(
        "Inlet Control Coefficients a0 to a5 (HW/D = a0 + a1 X + ... + a5 X\u2075, "
        "U.S. customary units)",
        coefficients, "", &rows);
  } else {
    WriteParagraph("Inlet Control Curve",
                   Printf("the shape database's HW/D table, %d points",
                          static_cast<int>(c.m_inletControlTable.size())),
                   "", &rows);
  }
  if (m_collectRows) WriteTable({"Parameter", "Value", "Units"}, std::move(rows), std::string());
}

void ECulvertReport::WriteSiteData(const bool& si, int culvertIndex, const int& level) {
  EQV7CulvertCalcs* culvert = Culvert(culvertIndex);
  if (!culvert) return;
  const EQV7CulvertCalcs& c = *culvert;
  const SiteData& s = c.m_siteData;
  const int type = CulvertType(c);
  WriteHeading("Site Data - " + c.m_name, level);

  ReportRows rows;
  auto length = [&](const char* label, double feet) {
    WriteParagraph(label, SiteLength(feet, si), "", &rows);
  };
  auto embankment = [&](const char* label, double slope) {
    WriteParagraph(label, Printf("%-1.2lf (H:V)", slope), "", &rows);
  };
  if (s.m_siteDataOption == 1) {
    WriteParagraph("Site Data Option", "Embankment Toe Data", "", &rows);
    length("Upstream Station", s.m_upstreamStation);
    length("Upstream Elevation", s.m_upstreamElevation);
    embankment("Upstream Embank Slope", s.m_upstreamEmbankmentSlope);
    length("Downstream Station", s.m_downstreamStation);
    length("Downstream Elevation", s.m_downstreamElevation);
    embankment("Downstream Embank Slope", s.m_downstreamEmbankmentSlope);
    WriteParagraph("Number of Barrels", Printf("%-d", s.m_numberOfBarrels), "", &rows);
  } else if (s.m_siteDataOption == 2) {
    WriteParagraph("Site Data Option", "Culvert Invert Data", "", &rows);
    // An embedded barrel's bed stands in the barrel data: here its invert is named so.
    const bool embedded = c.m_embedmentDepth > 0.0;
    length("Inlet Station", s.m_inletStation);
    length(embedded ? "Inlet Elevation (barrel invert)" : "Inlet Elevation", s.m_inletElevation);
    if (type == kDoubleBrokenBack) {
      length("Upper Break Station", s.m_upperBreakStation);
      length("Upper Break Elevation", s.m_upperBreakElevation);
      length("Lower Break Station", s.m_lowerBreakStation);
      length("Lower Break Elevation", s.m_lowerBreakElevation);
    } else if (type == kSingleBrokenBack) {
      length("Break Station", s.m_breakStation);
      length("Break Elevation", s.m_breakElevation);
    }
    length("Outlet Station", s.m_outletStation);
    length(embedded ? "Outlet Elevation (barrel invert)" : "Outlet Elevation", s.m_outletElevation);
    WriteParagraph("Number of Barrels", Printf("%-d", s.m_numberOfBarrels), "", &rows);
  }
  if (m_collectRows) WriteTable({"Parameter", "Value"}, std::move(rows), std::string());
}

void ECulvertReport::WriteCulvertBarrelData(const bool&, int culvertIndex, const int& level) {
  EQV7CulvertCalcs* culvert = Culvert(culvertIndex);
  if (!culvert) return;
  const EQV7CulvertCalcs& c = *culvert;
  const SiteData& s = c.m_siteData;
  const EQV7Output& out = m_currentCrossing->m_output;
  const int type = CulvertType(c);
  WriteHeading("Culvert Barrel Data", level);

  ReportRows rows;
  WriteParagraph("Culvert Barrel Type",
                 type == kDoubleBrokenBack   ? "Double Broken-back Culvert"
                 : type == kSingleBrokenBack ? "Single Broken-back Culvert"
                                             : "Straight Culvert",
                 "", &rows);
  // An embedded barrel computes from its bed, the invert raised by the embedment: both
  // elevations of its inlet are printed, each named (the invert in the site data).
  const bool embedded = c.m_embedmentDepth > 0.0;
  WriteLength(embedded ? "Inlet Elevation (embedded bed)" : "Inlet Elevation (invert)",
              At(out.m_inletInvertElev, culvertIndex), 2, &rows);
  if (type == kDoubleBrokenBack) {
    WriteLength("Upper Break Elevation (invert)", s.m_upperBreakElevation, 2, &rows);
    WriteLength("Lower Break Elevation (invert)", s.m_lowerBreakElevation, 2, &rows);
  } else if (type == kSingleBrokenBack) {
    WriteLength("Break Elevation (invert)", s.m_breakElevation, 2, &rows);
  }
  WriteLength(embedded ? "Outlet Elevation (embedded bed)" : "Outlet Elevation (invert)",
              At(out.m_outletInvertElev, culvertIndex), 2, &rows);
  // A broken-back barrel is as long as its sections, not as the line from inlet to outlet.
  WriteLength("Culvert Length", brokenBack::BarrelLengthAlongSections(c, out, culvertIndex), 2,
              &rows);

  const std::vector<double> slopes = brokenBack::SectionSlopes(c);
  if (type == kDoubleBrokenBack && slopes.size() == 3) {
    WriteSlope("Upper Culvert Section Slope", slopes[0], kSlopeDecimals, &rows);
    WriteSlope("Steep Culvert Section Slope", slopes[1], kSlopeDecimals, &rows);
    WriteSlope("Runout Culvert Section Slope", slopes[2], kSlopeDecimals, &rows);
  } else if (type == kSingleBrokenBack && slopes.size() == 2) {
    // A single break leaves an upper barrel and a runout, no steep middle barrel.
    WriteSlope("Upper Culvert Section Slope", slopes[0], kSlopeDecimals, &rows);
    WriteSlope("Runout Culvert Section Slope", slopes[1], kSlopeDecimals, &rows);
  } else {
    WriteSlope("Culvert Slope", At(out.m_barrelSlope, culvertIndex), kSlopeDecimals, &rows);
  }
  if (out.m_throatElevSet || out.m_crestElevSet) {
    WriteLength("Inlet Throat Elevation", out.m_throatElev, 2, &rows);
    WriteLength("Inlet Crest Elevation", out.m_crestElev, 2, &rows);
  }
  if (m_collectRows) WriteTable({"Parameter", "Value", "Units"}, std::move(rows), std::string());
}

// ---------------------------------------------------------------- culvert result sections

// Where the culvert at the crossing's overtopping point is read: the output block's last
// row when it holds that point (the flow balance leaves its working row there), else the
// crossing computed for its overtopping discharge, whose row 1 is every culvert at it. That
// analysis is the same for every culvert of the crossing and costs a whole one: it is kept for
// the crossing's other culverts. The flow row, or -1 when the computation found no overtopping
// discharge.
int ECulvertReport::OvertoppingPoint(ECrossing*& from) {
  ECrossing& x = *m_currentCrossing;
  const double q = x.m_overtoppingDischarge;  // cfs
  if (!(q > 0.0) || !std::isfinite(q)) return -1;
  const EQV7Output& out = x.m_output;
  const int last = out.m_crossingFlow.GetNumFlows() - 1;
  bool stored = last >= 1 && out.m_crossingFlow.GetFlowFromIndex(last) == q;
  for (int c = 0; stored && c < static_cast<int>(x.m_culverts.size()); ++c)
    stored = At(out.m_QP, last, c) == At(out.m_QOVERTOP, c);
  if (stored) {
    from = &x;
    return last;
  }
  if (!x.m_computed) return -1;
  OvertoppingAnalysis& kept = m_overtoppingAnalysis;
  const int units = GetUnitSystemFlag();
  if (kept.of != &x || kept.flow != q || kept.units != units) {
    kept = OvertoppingAnalysis{&x, q, units, nullptr};
    auto at = std::make_shared<ECrossing>(false);
    *at = x;
    // The balance takes a flow before the one reported: half of it.
    crossingFlow::ECrossingFlow two;
    two.SetMethod(crossingFlow::kUserDefined);
    two.m_userSeries.SetSize(2);
    two.SetFlowAtRow(0, 0.5 * q);
    two.SetFlowAtRow(1, q);
    at->m_output.m_crossingFlow = two;
    at->m_computed = false;
    if (AnalyzeCrossing(*at, false) && at->m_output.m_QP.size() >= 2) kept.crossing = at;
  }
  if (!kept.crossing) return -1;
  from = kept.crossing.get();
  return 1;
}

void ECulvertReport::WriteCulvertSummaryTable(const bool& si, int culvertIndex, const int& level,
                                              bool nextIsTable, std::string& pendingTitle) {
  EQV7CulvertCalcs* culvert = Culvert(culvertIndex);
  if (!culvert) return;
  const int c = culvertIndex;
  const EQV7Output& out = m_currentCrossing->m_output;
  const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
  const bool names = flows.HasDischargeNames();

  OpenResultTable(names, pendingTitle);
  WriteHeading(Printf("Table %d - Culvert Summary Table: %s", NextTable(), culvert->m_name.c_str()),
               level);

  const std::string lengthUnit = si ? "(m)" : "(ft)";
  const std::string velocityUnit = si ? "(m/s)" : "(ft/s)";
  ReportRow header;
  if (names) header.push_back("Discharge Names");
  AppendControlTitles(header, si);
  header.push_back("Flow Type");
  AppendDepthTitles(header, si);
  header.push_back("Tailwater Depth " + lengthUnit);
  // Beside the depth over the channel invert, the level to set against the outlet's.
  header.push_back("Tailwater Elevation " + lengthUnit);
  header.push_back("Outlet Velocity " + velocityUnit);
  header.push_back("Tailwater Velocity " + velocityUnit);

  auto flowType = [](const EQV7Output& o, int i, int col) {
    const auto& codes = o.m_flowTypeCodeTable;
    const auto& texts = o.m_flowTypeTextTable;
    const bool hasCode =
        i < static_cast<int>(codes.size()) && col < static_cast<int>(codes[i].size());
    const bool hasText =
        i < static_cast<int>(texts.size()) && col < static_cast<int>(texts[i].size());
    return Printf("%d-", hasCode ? codes[i][col] : 0) + (hasText ? texts[i][col] : std::string());
  };

  bool footnote = false;
  auto resultRow = [&](const ECrossing& from, int i, const std::string& name) {
    const EQV7Output& o = from.m_output;
    ReportRow row;
    if (names) row.push_back(name);
    AppendControlCells(row, o, i, c, footnote);
    row.push_back(flowType(o, i, c));
    AppendDepthCells(row, from, i, c);
    row.push_back(FormatLength(At(o.m_TWDEPTH, i), 2));
    row.push_back(FormatLength(At(o.m_TWELEV, i), 2));
    row.push_back(FormatLength(At(o.m_TVEL, i, c), 2));  // ft/s: the same factor as ft
    row.push_back(FormatLength(At(o.m_VEL, i), 2));
    return row;
  };
  // The output block's last flow row is the balance's working row, not a result.
  const int n = std::min(flows.GetNumFlows() - 1, static_cast<int>(out.m_QP.size()));
  ReportRows table;
  for (int i = 0; i < n; ++i)
    table.push_back(resultRow(*m_currentCrossing, i, flows.GetFlowNameFromIndex(i)));

  std::string note = CulvertType(*culvert) != 0 ? kRunoutDepthsNote : std::string();
  ECrossing* from = nullptr;
  const int point = OvertoppingPoint(from);
  if (point >= 0) {
    ReportRow row = resultRow(*from, point, "Overtopping");
    // Flows and headwater as the crossing summary's overtopping column gives them.
    const std::size_t first = names ? 1 : 0;
    row[first] = FormatFlow(m_currentCrossing->m_overtoppingDischarge, 2);
    row[first + 1] = FormatFlow(At(out.m_QOVERTOP, c), 2);
    // The roadway column of the inlet inverts holds the crest the road overtops at.
    row[first + 2] =
        FormatLength(At(out.m_inletInvertElev, GetCulvertCount(*m_currentCrossing)), 2);
    table.push_back(std::move(row));
    if (!names) note = note.empty() ? kOvertoppingRowNote : note + " " + kOvertoppingRowNote;
  }
  CloseResultTable(header, std::move(table), footnote, nextIsTable, note);
  m_flowTypesPrinted = true;
}

void ECulvertReport::WriteFlowTypeKey() {
  if (!m_flowTypesPrinted) return;
  // The number is the flow type the barrel's profile makes, the letters the profile: its class,
  // then the depth it ends at the outlet.
  static const char* const kKey[][2] = {
      {"0", "No flow through the culvert"},
      {"1",
       "Steep barrel: supercritical flow from critical depth at the inlet (an S1 profile "
       "where the tailwater backs into the barrel)"},
      {"2", "Mild barrel: drawdown to critical depth at the outlet"},
      {"3", "Mild barrel: subcritical flow set by the tailwater"},
      {"4", "Barrel flowing full, outlet submerged by the tailwater"},
      {"5", "Steep barrel with the inlet submerged: part-full barrel under inlet control"},
      {"6", "Barrel flowing full, free outlet"},
      {"7", "Inlet submerged over a mild barrel, or a horizontal or adverse barrel"},
      {"M1, M2", "Mild-slope profiles (above, below normal depth)"},
      {"S1, S2, S3",
       "Steep-slope profiles (above critical, between critical and normal, below "
       "normal depth)"},
      {"H2, H3, A2, A3", "Horizontal and adverse barrel profiles"},
      {"FF, NF", "Full flow; no flow"},
      {"J (first letter)", "A hydraulic jump forms in the barrel"},
      {"n, c, t, f (last letter)",
       "The outlet depth: normal depth, critical depth, tailwater depth, barrel full"},
  };
  WriteHeading("Key to the Flow Type Codes", 1);
  WriteParagraph(
      "A flow type such as \"1-S2n\" is the flow type number, then the water surface profile "
      "through the barrel and the depth it ends at the outlet",
      "", "");
  ReportRows rows;
  for (const auto& entry : kKey) rows.push_back({entry[0], entry[1]});
  WriteTable({"Code", "Meaning"}, std::move(rows), std::string());
}

void ECulvertReport::WriteCulvertPerformancePlot(const bool&, const int& level) {
  if (!m_currentCrossing || !m_currentCulvert) return;
  WriteHeading("Culvert Performance Curve Plot: " + m_currentCulvert->m_name, level);
  AddPlotPicture(kPlotPerformanceCurve, -1);
}

void ECulvertReport::WriteWaterSurfaceProfilePlot(const bool&, const int& level) {
  if (!m_currentCrossing || !m_currentCulvert) return;
  WriteHeading("Water Surface Profile Plot for Culvert: " + m_currentCulvert->m_name, level);
  const crossingFlow::ECrossingFlow& flows = m_currentCrossing->m_output.m_crossingFlow;
  const int shown = DesignFlowIndex(flows);
  if (!DesignFlowGiven(flows) && shown >= 0) {
    std::string name = flows.GetFlowNameFromIndex(shown);
    if (name.empty()) name = "Discharge";
    WriteParagraph("No design flow is given: the profile is drawn for the last flow listed (" +
                       name + ", " + FormatFlow(flows.GetFlowFromIndex(shown), 2) + " " +
                       PrintedUnit(GetFlowUnits()) + ")",
                   "", "");
  }
  AddPlotPicture(kPlotProfile, -1);
}

void ECulvertReport::WriteOvertoppingProfilePlot(const bool&, const int& level) {
  if (!m_currentCrossing || !m_currentCulvert) return;
  ECrossing* from = nullptr;
  const int point = OvertoppingPoint(from);
  if (point < 0) return;
  WriteHeading("Water Surface Profile Plot at Overtopping for Culvert: " + m_currentCulvert->m_name,
               level);
  // The picture analyses the crossing it draws again: the kept analysis stays as the tables
  // read it.
  ECrossing drawn(false);
  if (from != m_currentCrossing) {
    drawn = *from;
    from = &drawn;
  }
  ECrossing* crossing = m_currentCrossing;
  m_currentCrossing = from;
  AddPlotPicture(kPlotProfile, point);
  m_currentCrossing = crossing;
}

// ---------------------------------------------------------------- input data

void ECulvertReport::WriteCrossingInput(const bool& si) {
  if (!m_currentCrossing) return;
  CSpreadSheetZOLT grid;
  WriteHeading("Crossing Input: " + m_currentCrossing->m_name, 2);
  FillCrossingInputGrid(*m_currentCrossing, grid, false, false, false, false);
  const crossingFlow::ECrossingFlow& flow = m_currentCrossing->m_output.m_crossingFlow;
  std::string flows;
  // The last entry is the overtopping discharge, a result.
  for (int i = 0; i + 1 < flow.GetNumFlows(); ++i) {
    const std::string name = flow.GetFlowNameFromIndex(i);
    flows += (i ? ", " : "") + (name.empty() ? std::string() : name + " ") +
             FormatFlow(flow.GetFlowFromIndex(i), 2);
  }
  if (!flows.empty()) flows += ' ' + PrintedUnit(GetFlowUnits());
  ReportRows rows = GridRows(grid);
  ReplaceEditorTexts(rows, flows);
  // The rows whose points the grid holds behind a button name the table that shows them.
  const ECrossing& x = *m_currentCrossing;
  const int channel = x.m_tailwaterChannel.m_channelType;
  const bool irregularRoad = x.m_roadway.m_roadwayType != 1;
  for (ReportRow& row : rows) {
    if (row.size() < 2 || !row[1].empty()) continue;
    if (row[0] == kIrregularChannelLabel && channel == kTailwaterIrregular)
      row[1] = "the points below";
    else if (row[0] == kRatingCurveLabel)
      row[1] = channel == kTailwaterRatingCurve ? "the points below" : "computed from the channel";
    else if (row[0] == kIrregularShapeLabel && irregularRoad)
      row[1] = "the points below";
  }
  const auto surfaceRow = std::find_if(rows.begin(), rows.end(), [](const ReportRow& row) {
    return !row.empty() && row[0] == kRoadwaySurfaceLabel;
  });
  if (surfaceRow != rows.end()) {
    const ReportRows weir = RoadwayWeirRows(x.m_roadway, si);
    rows.insert(surfaceRow + 1, weir.begin(), weir.end());
  }
  WriteTable({"Parameter", "Value", "Units"}, std::move(rows), std::string());
  if (channel == kTailwaterIrregular) WriteChannelPoints(si);
  if (channel == kTailwaterRatingCurve) WriteEnteredRatingCurve(si);
  if (irregularRoad) WriteRoadwayPoints(si);
}

void ECulvertReport::WriteCulvertInput(const bool&, int culvertIndex) {
  EQV7CulvertCalcs* culvert = Culvert(culvertIndex);
  if (!culvert) return;
  CSpreadSheetZOLT grid;
  WriteHeading("Culvert Input: " + culvert->m_name, 2);
  bool reloadGeometry = true;
  FillCulvertInputGrid(*culvert, grid, reloadGeometry, false);
  ReportRows rows = GridRows(grid);
  ReplaceEditorTexts(rows, std::string());
  WriteTable({"Parameter", "Value", "Units"}, std::move(rows), std::string());
}

// ---------------------------------------------------------------- tailwater and roadway

void ECulvertReport::WriteChannelPoints(const bool& si) {
  if (!m_currentCrossing) return;
  const TailwaterChannelData& tw = m_currentCrossing->m_tailwaterChannel;
  const std::string length = si ? "m" : "ft";
  WriteHeading("User Defined Channel Cross-Section", 3);
  const ChannelCrossSection& section = tw.m_crossSection;
  const int count = std::min({section.m_numPoints, static_cast<int>(section.m_stations.size()),
                              static_cast<int>(section.m_elevations.size()),
                              static_cast<int>(section.m_manningsN.size())});
  ReportRows table;
  for (int k = 0; k < count; ++k) {
    const size_t p = static_cast<size_t>(k);
    table.push_back({Printf("%d", k + 1), Converted(section.m_stations[p], "ft", "m"),
                     Converted(section.m_elevations[p], "ft", "m"),
                     Printf("%1.4lf", section.m_manningsN[p])});
  }
  WriteTable({"Coord No.", "Station (" + length + ")", "Elevation (" + length + ")", "Manning's n"},
             std::move(table), std::string());
}

void ECulvertReport::WriteEnteredRatingCurve(const bool& si) {
  if (!m_currentCrossing) return;
  const TailwaterRatingCurve& curve = m_currentCrossing->m_output.m_tailwaterRatingCurve;
  const std::string length = si ? "(m)" : "(ft)";
  WriteHeading("Entered Tailwater Rating Curve", 3);
  ReportRows table;
  for (int r = 0; r < curve.m_numRows; ++r) {
    table.push_back({Converted(At(curve.m_flows, r), "cfs", "cms"),
                     Converted(At(curve.m_elevations, r), "ft", "m"),
                     Converted(At(curve.m_velocities, r), "ft", "m")});
  }
  WriteTable({si ? "Flow (cms)" : "Flow (cfs)", "Water Surface Elev " + length,
              si ? "Velocity (m/s)" : "Velocity (ft/s)"},
             std::move(table), std::string());
}

void ECulvertReport::WriteRoadwayPoints(const bool& si) {
  if (!m_currentCrossing) return;
  const RoadwayData& road = m_currentCrossing->m_roadway;
  const char* length = si ? "m" : "ft";
  WriteHeading("Irregular Roadway Cross-Section", 3);
  const int count = std::min({road.GetNumPoints(), static_cast<int>(road.m_stations.size()),
                              static_cast<int>(road.m_elevations.size())});
  ReportRows table;
  for (int i = 0; i < count; ++i) {
    const size_t p = static_cast<size_t>(i);
    table.push_back({Printf("%d", i), Converted(road.m_stations[p], "ft", "m"),
                     Converted(road.m_elevations[p], "ft", "m")});
  }
  WriteTable({std::string("Coord No."), std::string("Station (") + length + ")",
              std::string("Elevation (") + length + ")"},
             std::move(table), std::string());
}

void ECulvertReport::WriteTailwaterData(const bool& si, const std::vector<std::string>& typeNames) {
  if (!m_currentCrossing) return;
  const ECrossing& x = *m_currentCrossing;
  const TailwaterChannelData& tw = x.m_tailwaterChannel;
  const int type = tw.m_channelType;
  const std::string length = si ? "m" : "ft";
  WriteHeading("Tailwater Channel Data for Crossing: " + x.m_name, 2);

  ReportRows rows;
  const bool named = type >= 1 && type <= 6 && type <= static_cast<int>(typeNames.size());
  // A type without a name shows its number and no type rows.
  WriteParagraph("Tailwater Channel Option",
                 named ? typeNames[static_cast<size_t>(type - 1)] : Printf("%d", type), "", &rows);
  bool threeColumns = false;
  if (!named) {
  } else if (type == kTailwaterRatingCurve) {
    WriteLength("Channel Invert Elevation", tw.m_invertElevation, 2, &rows);
  } else if (type == kTailwaterConstantElevation) {
    WriteLength("Constant Tailwater Elevation", At(x.m_output.m_TWELEV, 0), 2, &rows);
  } else if (type == kTailwaterIrregular) {
    WriteSlope("Channel Slope", tw.m_channelSlope, kSlopeDecimals, &rows);
  } else {
    threeColumns = true;
    if (type != kTailwaterTriangular)
      WriteParagraph("Bottom Width", Converted(tw.m_bottomWidth, "ft", "m"), length, &rows);
    if (type != kTailwaterRectangular)
      WriteParagraph("Side Slope (H:V)", Printf("%1.2lf", tw.m_sideSlope), "", &rows);
    WriteSlope("Channel Slope", tw.m_channelSlope, kSlopeDecimals, &rows);
    WriteParagraph("Channel Manning's n", Printf("%1.4lf", tw.m_manningsN), "", &rows);
    WriteParagraph("Channel Invert Elevation", Converted(tw.m_invertElevation, "ft", "m"), length,
                   &rows);
  }
  if (m_collectRows) {
    WriteTable(
        threeColumns ? ReportRow{"Parameter", "Value", "Units"} : ReportRow{"Parameter", "Value"},
        std::move(rows), std::string());
  }
  if (named && type == kTailwaterIrregular) WriteChannelPoints(si);
}

void ECulvertReport::WriteTailwaterRatingCurve(const bool& si) {
  if (!m_currentCrossing) return;
  const ECrossing& x = *m_currentCrossing;
  const EQV7Output& out = x.m_output;
  const int type = x.m_tailwaterChannel.m_channelType;
  // At the level of every other table caption of a crossing.
  WriteHeading(Printf("Table %d - Downstream Channel Rating Curve (crossing: %s)", NextTable(),
                      x.m_name.c_str()),
               3);

  const std::string length = si ? "(m)" : "(ft)";
  ReportRow header{si ? "Flow (cms)" : "Flow (cfs)", "Water Surface Elev " + length,
                   "Depth " + length};
  ReportRows table;
  if (type == kTailwaterRatingCurve) {
    header.push_back(si ? "Velocity (m/s)" : "Velocity (ft/s)");
    const TailwaterRatingCurve& curve = out.m_tailwaterRatingCurve;
    for (int r = 0; r < curve.m_numRows; ++r) {
      const double elevation = At(curve.m_elevations, r);
      table.push_back({Converted(At(curve.m_flows, r), "cfs", "cms"),
                       Converted(elevation, "ft", "m"),
                       Converted(elevation - curve.m_invertElevation, "ft", "m"),
                       Converted(At(curve.m_velocities, r), "ft", "m")});
    }
  } else {
    const bool constant = type == kTailwaterConstantElevation;
    if (!constant) {
      header.push_back(si ? "Velocity (m/s)" : "Velocity (ft/s)");
      header.push_back(si ? "Shear (Pa)" : "Shear (psf)");
      header.push_back("Froude Number");
    }
    const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
    for (int k = 0; k + 1 < flows.GetNumFlows(); ++k) {
      ReportRow row{Converted(flows.GetFlowFromIndex(k), "cfs", "cms"),
                    Converted(At(out.m_TWELEV, k), "ft", "m"),
                    Converted(At(out.m_TWDEPTH, k), "ft", "m")};
      if (!constant) {
        row.push_back(Converted(At(out.m_VEL, k), "ft", "m"));
        row.push_back(Converted(At(out.m_TWSHEAR, k), "psf", "Pa"));
        row.push_back(Printf("%1.2lf", At(out.m_TWFROUDE, k)));
      }
      table.push_back(std::move(row));
    }
  }
  WriteTable(header, std::move(table), std::string());
}

void ECulvertReport::WriteTailwaterRatingCurvePlot(const bool&) {
  if (!m_currentCrossing) return;
  const int type = m_currentCrossing->m_tailwaterChannel.m_channelType;
  if (type == kTailwaterConstantElevation) return;
  WriteHeading("Tailwater Rating Curve Plot for crossing: " + m_currentCrossing->m_name, 3);
  AddPlotPicture(
      type == kTailwaterRatingCurve ? kPlotTailwaterRatingVelocity : kPlotTailwaterRatingCurve, -1);
}

void ECulvertReport::WriteRoadwayData(const bool& si) {
  if (!m_currentCrossing) return;
  const ECrossing& x = *m_currentCrossing;
  const RoadwayData& road = x.m_roadway;
  const char* length = si ? "m" : "ft";
  auto withUnit = [length](double feet) {
    return Printf("%1.2lf %s", ECulvertReport::ConvertToReportUnits(feet, "ft", "m"), length);
  };
  WriteHeading("Roadway Data for crossing: " + x.m_name, 2);

  ReportRows rows;
  const bool constant = road.m_roadwayType == 1;
  WriteParagraph("Roadway Profile Shape",
                 constant ? "Constant Roadway Elevation" : "Irregular Roadway Shape (coordinates)",
                 "", &rows);
  if (constant) {
    WriteParagraph("Crest Length", withUnit(road.m_crestLength), "", &rows);
    WriteParagraph("Crest Elevation", withUnit(road.m_crestElevation), "", &rows);
    if (m_collectRows) WriteTable({"Parameter", "Value", "Units"}, rows, std::string());
  } else {
    if (m_collectRows) {
      WriteTable({"Parameter", "Value"}, rows, std::string());
      WriteParagraph("", "", "");
    }
    WriteRoadwayPoints(si);
    WriteParagraph("", "", "");
  }
  rows.clear();
  if (road.m_surface == 3) {
    // As the input grid shows it: entered in U.S. units in every project, so it says so.
    WriteParagraph("Coefficient of Discharge", Printf("%1.4lf ft^0.5/s", road.m_weirCoefficient),
                   "", &rows);
  } else {
    WriteParagraph("Roadway Surface", road.m_surface == 1 ? "Paved" : "Gravel", "", &rows);
    for (const ReportRow& row : RoadwayWeirRows(road, si))
      WriteParagraph(row[0], row[1], "", &rows);
  }
  WriteParagraph("Roadway Top Width", withUnit(road.m_topWidth), "", &rows);
  if (m_collectRows) WriteTable({"Parameter", "Value", "Units"}, std::move(rows), std::string());
}
