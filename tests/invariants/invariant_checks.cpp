// The invariants over the result tables, the flow records and the stored file.
#include "invariant_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/flow_at_headwater.h"
#include "forward_headwater.h"
#include "foundation/text/text_helpers.h"
#include "project/project_store.h"

namespace invariants {

namespace {

// The flow balance accepts a row once its culvert and roadway flows are within one per cent
// of the total (the balance's convergence rule).
constexpr double kBalanceFlowShare = 0.01;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

std::string Fmt(const char* format, double a, double b = 0.0, double c = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The unit in the label's last parentheses, "" when none.
std::string LabelUnit(const std::string& label) {
  const size_t open = label.rfind('(');
  const size_t close = label.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return label.substr(open + 1, close - open - 1);
}

std::string LabelWithoutUnit(const std::string& label) {
  const size_t open = label.rfind('(');
  std::string s = open == std::string::npos ? label : label.substr(0, open);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Factor that turns a shown SI value into U.S. units; 1 for a unit of its own.
double ToUs(const std::string& unit) {
  if (unit == "m" || unit == "m/s") return kFeetPerMetre;
  if (unit == "cms") return kCfsPerCms;
  if (unit == "m^2" || unit == "m2") return kFeetPerMetre * kFeetPerMetre;
  return 1.0;
}

std::vector<double> Numbers(const ResultTable::Row* row, std::vector<bool>* present = nullptr) {
  std::vector<double> v;
  if (present) present->clear();
  if (!row) return v;
  for (const std::string& cell : row->cells) {
    double x = 0.0;
    const bool ok = CellNumber(cell, x);
    v.push_back(ok ? x : NAN);
    if (present) present->push_back(ok);
  }
  return v;
}

// The crossing summary row of a culvert's discharge: the culverts come in order after the
// total (and the discharge names, when shown), the roadway last.
const ResultTable::Row* CulvertFlowRow(const ResultTable& summary, size_t culvert) {
  size_t seen = 0;
  bool afterTotal = false;
  for (const ResultTable::Row& r : summary.rows) {
    if (r.label.rfind("Total Discharge", 0) == 0) {
      afterTotal = true;
      continue;
    }
    if (!afterTotal || r.label.rfind("Roadway Discharge", 0) == 0) continue;
    if (r.label.find("Discharge") == std::string::npos) continue;
    if (seen++ == culvert) return &r;
  }
  return nullptr;
}

// Headwater change per cfs across the crossing's rating (its mean slope), for tolerances
// that follow from the balance's flow rule.
double RatingSlope(const std::vector<double>& q, const std::vector<double>& hw) {
  double qLow = INFINITY, qHigh = -INFINITY, hLow = INFINITY, hHigh = -INFINITY;
  for (size_t i = 0; i < q.size() && i < hw.size(); ++i) {
    if (!std::isfinite(q[i]) || !std::isfinite(hw[i])) continue;
    qLow = std::min(qLow, q[i]);
    qHigh = std::max(qHigh, q[i]);
    hLow = std::min(hLow, hw[i]);
    hHigh = std::max(hHigh, hw[i]);
  }
  return qHigh > qLow ? (hHigh - hLow) / (qHigh - qLow) : 0.0;
}

// The value the engine leaves where it computed nothing (kUndefinedValue), as shown.
bool IsUndefinedMarker(double v) { return std::fabs(v + 9999.99) < 0.01; }

// Area and top width of a circular (shape 1) or box (shape 2) barrel at a depth, ft and ft^2.
struct Section {
  double area = 0.0;
  double top = 0.0;
  double perimeter = 0.0;
};
Section SectionAt(int shape, double span, double rise, double y) {
  Section s;
  y = std::min(std::max(y, 0.0), rise);
  if (shape == 2) {
    s.area = span * y;
    s.top = y < rise ? span : 0.0;
    s.perimeter = span + 2.0 * y + (y >= rise ? span : 0.0);
    return s;
  }
  const double r = 0.5 * rise;
  const double theta = 2.0 * std::acos(std::min(1.0, std::max(-1.0, 1.0 - y / r)));
  s.area = 0.5 * r * r * (theta - std::sin(theta));
  s.top = 2.0 * r * std::sin(0.5 * theta);
  s.perimeter = r * theta;
  return s;
}

// The critical flow at a depth, between the two values of g the engine uses (ft/s^2).
void CriticalFlowRange(int shape, double span, double rise, double y, double& low, double& high) {
  const Section s = SectionAt(shape, span, rise, y);
  const double base = s.top > 0.0 ? std::sqrt(s.area * s.area * s.area / s.top) : INFINITY;
  low = base * std::sqrt(32.174);
  high = base * std::sqrt(32.2);
}

// Manning's constant of the formulas (ft^(1/3)/s) and the one the normal-flow table was
// established with.
constexpr double kManningK = 1.486;
constexpr double kTableManningK = 1.489;

double ManningFlow(int shape, double span, double rise, double y, double n, double slope,
                   double k = kManningK) {
  const Section s = SectionAt(shape, span, rise, y);
  if (s.perimeter <= 0.0 || slope <= 0.0) return 0.0;
  return k / n * s.area * std::pow(s.area / s.perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

// The barrel's depth tables hold rows - 1 equal divisions of the rise; between two rows the
// engine reads a section's area, and the normal depth of a flow, on the straight line.
double TableDivision(double rise, int rows) { return rise / std::max(rows - 1, 1); }

// The area on the straight line between the two rows around y; within the top 0.05 ft (or
// one division, when less) the table gives its last row, the full barrel.
double TableArea(int shape, double span, double rise, double y, int rows) {
  const double h = TableDivision(rise, rows);
  if (y <= 0.0) return 0.0;
  if (y > rise - std::min(h, 0.05)) return SectionAt(shape, span, rise, rise).area;
  const double k = std::floor(y / h);
  const double a0 = SectionAt(shape, span, rise, k * h).area;
  const double a1 = SectionAt(shape, span, rise, (k + 1.0) * h).area;
  return a0 + (y / h - k) * (a1 - a0);
}

// kind: the invariant and a short fixed class of what was seen, as the long run counts them.
void Add(std::vector<Violation>& list, int invariant, const char* what,
         const std::string& observed) {
  list.push_back(
      {invariant, std::string(InvariantName(invariant)) + "/" + what, observed, "", 0.0});
}

}  // namespace

std::string CulvertFeature(const EQV7CulvertCalcs& k) {
  const int bb = k.m_brokenBackData.m_brokenBackType;
  if (bb == 1 || bb == 2) return "broken-back";
  const bool circle = k.m_shapeCode == 1, box = k.m_shapeCode == 2;
  const bool tapered = (circle && k.m_inletType >= 2 && k.m_inletType <= 4) ||
                       (box && (k.m_inletType == 2 || k.m_inletType == 3));
  if (tapered && k.m_embedmentDepth <= 0.0) return "tapered";
  if (k.m_embedmentDepth > 0.0) return "embedded";
  return "plain";
}

std::string CauseContext(const CheckedCrossing& c, size_t culvert) {
  const ProjectOptions& o = c.generated.options;
  const std::vector<EQV7CulvertCalcs>& culverts = c.generated.crossing.m_culverts;
  return std::string(o.exitLoss ? "USU" : "standard") + " " +
         (o.outletControl == 1 ? "full-flow" : "profiles") + " " +
         (culvert < culverts.size() ? CulvertFeature(culverts[culvert]) : "plain");
}

const ResultTable* FindTable(const std::vector<ResultTable>& tables, int type, int culvert) {
  for (const ResultTable& t : tables)
    if (t.type == type && (culvert < 0 || t.culvert == culvert)) return &t;
  return nullptr;
}

std::vector<double> SummaryRow(const std::vector<ResultTable>& tables, const std::string& label) {
  const ResultTable* summary = FindTable(tables, 0, -1);
  return summary ? Numbers(summary->Find(label)) : std::vector<double>{};
}

double OvertoppingRowShares(const std::vector<ResultTable>& tables, int culverts) {
  const std::vector<double> total = SummaryRow(tables, "Total Discharge");
  if (total.empty()) return NAN;
  const size_t last = total.size() - 1;
  const auto at = [&](const std::string& label) {
    const std::vector<double> row = SummaryRow(tables, label);
    return row.size() > last ? row[last] : NAN;
  };
  double shares =
      SummaryRow(tables, "Roadway Discharge").size() > last ? at("Roadway Discharge") : 0.0;
  for (int k = 1; k <= culverts; ++k) shares += at("Culvert " + std::to_string(k) + " Discharge");
  return shares;
}

const char* InvariantName(int invariant) {
  switch (invariant) {
    case kUnits: return "units";
    case kOneAnswer: return "one-answer";
    case kConservation: return "conservation";
    case kPhysics: return "physics";
    case kOrder: return "order";
    case kState: return "state";
    case kInverse: return "inverse";
    case kMonotone: return "monotone";
    case kRuntime: return "runtime";
    default: return "?";
  }
}

// Every table in both unit systems, the SI values converted back: each shown value is off by
// at most half a unit of its last place, so two shown values differ by at most the sum.
std::vector<Violation> CheckUnits(const CheckedCrossing& c) {
  std::vector<Violation> found;
  ProjectOptions us = c.generated.options, si = c.generated.options;
  us.units = 0;
  si.units = 1;
  const RunOutput a = c.generated.options.units == 0 ? c.base : Compute(c.generated.crossing, us);
  const RunOutput b = c.generated.options.units == 1 ? c.base : Compute(c.generated.crossing, si);
  if (a.computed != b.computed) {
    Add(found, kUnits, "one-system",
        a.computed ? "computed in U.S. units only" : "computed in SI units only");
    return found;
  }
  const std::vector<ResultTable> ta = ParseTables(a.rst), tb = ParseTables(b.rst);
  if (ta.size() != tb.size()) {
    Add(found, kUnits, "table-count", "table count differs");
    return found;
  }
  for (size_t t = 0; t < ta.size(); ++t) {
    const ResultTable& x = ta[t];
    const ResultTable& y = tb[t];
    if (x.rows.size() != y.rows.size()) {
      Add(found, kUnits, "rows", "rows differ in " + x.dialog);
      continue;
    }
    for (size_t r = 0; r < x.rows.size(); ++r) {
      const ResultTable::Row& rx = x.rows[r];
      const ResultTable::Row& ry = y.rows[r];
      if (LabelWithoutUnit(rx.label) != LabelWithoutUnit(ry.label) ||
          rx.cells.size() != ry.cells.size()) {
        Add(found, kUnits, "row-layout", "row layout differs: " + rx.label + " / " + ry.label);
        continue;
      }
      const double factor = ToUs(LabelUnit(ry.label));
      for (size_t k = 0; k < rx.cells.size(); ++k) {
        double vx = 0.0, vy = 0.0;
        std::string mx, my;
        const bool nx = CellNumber(rx.cells[k], vx, &mx), ny = CellNumber(ry.cells[k], vy, &my);
        if (nx != ny || (!nx && rx.cells[k] != ry.cells[k]) || mx != my) {
          Add(found, kUnits, "cell-text",
              x.dialog + " / " + rx.label + ": '" + rx.cells[k] + "' vs '" + ry.cells[k] + "'");
          break;
        }
        // The undefined marker is the physics check's to report, in either unit system.
        if (!nx || (IsUndefinedMarker(vx) && IsUndefinedMarker(vy))) continue;
        // Iterations are counts of the same balance: no rounding to allow for.
        const double tol = rx.label == "Iterations" ? 0.0 : kShownHalfUnit * (1.0 + factor);
        if (std::fabs(vx - vy * factor) > tol + 1e-9) {
          Add(found, kUnits, "value",
              x.dialog + " / " + rx.label +
                  Fmt(": %.4g (U.S.) vs %.4g (SI, converted)", vx, vy * factor));
          break;
        }
      }
    }
  }
  return found;
}

// The crossing summary, the culvert summaries, the profile tables and the flow records speak of
// the same headwaters, flows and flow types: the same shown text.
std::vector<Violation> CheckOneAnswer(const CheckedCrossing& c) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  const ResultTable* summary = FindTable(c.tables, 0, -1);
  if (!summary) return found;
  const ResultTable::Row* hw = summary->Find("Headwater Elevation");
  const size_t culverts = c.generated.crossing.m_culverts.size();
  for (size_t k = 0; k < culverts; ++k) {
    const ResultTable* table = FindTable(c.tables, 1, static_cast<int>(k));
    const ResultTable* profile = FindTable(c.tables, 2, static_cast<int>(k));
    if (!table) {
      Add(found, kOneAnswer, "no-culvert-summary",
          "no culvert summary for culvert " + std::to_string(k));
      continue;
    }
    const ResultTable::Row* chw = table->Find("Headwater Elevation");
    const ResultTable::Row* cq = table->Find("Culvert Discharge");
    const ResultTable::Row* sq = CulvertFlowRow(*summary, k);
    for (size_t j = 0; chw && hw && j < chw->cells.size() && j < hw->cells.size(); ++j) {
      if (chw->cells[j] != hw->cells[j]) {
        Add(found, kOneAnswer, "headwater",
            "headwater, crossing summary " + hw->cells[j] + " vs culvert " + std::to_string(k) +
                " summary " + chw->cells[j]);
        break;
      }
    }
    for (size_t j = 0; cq && sq && j < cq->cells.size() && j < sq->cells.size(); ++j) {
      if (cq->cells[j] != sq->cells[j]) {
        Add(found, kOneAnswer, "culvert-flow",
            "culvert " + std::to_string(k) + " flow, crossing summary " + sq->cells[j] +
                " vs culvert summary " + cq->cells[j]);
        break;
      }
    }
    // Rows the profile table shares with the culvert summary.
    for (size_t r = 0; profile && r < table->rows.size(); ++r) {
      const ResultTable::Row* same = profile->Find(table->rows[r].label);
      if (same && same->label == table->rows[r].label && same->cells != table->rows[r].cells) {
        Add(found, kOneAnswer, "profile-row",
            "culvert " + std::to_string(k) + " " + table->rows[r].label +
                " differs between culvert summary and profile table");
        break;
      }
    }
  }
  // The flow records' flow type of each profile they list.
  std::istringstream in(c.base.rsql);
  std::string line;
  int culvert = -1, profile = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Culvert: ", 0) == 0)
      culvert = std::atoi(line.c_str() + 9);
    else if (line.rfind("FlowProfile: ", 0) == 0)
      profile = std::atoi(line.c_str() + 13);
    else if (line.rfind("FlowType: ", 0) == 0 && culvert >= 0 && profile >= 0) {
      const ResultTable* table = FindTable(c.tables, 1, culvert);
      const ResultTable::Row* type = table ? table->Find("Flow Type") : nullptr;
      const std::string record = line.substr(10);
      if (type && static_cast<size_t>(profile) < type->cells.size() &&
          type->cells[static_cast<size_t>(profile)] != record) {
        Add(found, kOneAnswer, "flow-type",
            "culvert " + std::to_string(culvert) + " flow " + std::to_string(profile) +
                ": flow type " + type->cells[static_cast<size_t>(profile)] + " in the table, " +
                record + " in the flow records");
      }
    }
  }
  return found;
}

// Culvert flows and roadway flow make the total within the balance's rule (one per cent of the
// total) plus the rounding of every shown term, in every row shown as a result: a row whose
// balance did not converge shows the not-converged text in place of its iteration count, and
// only such a row may miss its total.
std::vector<Violation> CheckConservation(const CheckedCrossing& c) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  const ResultTable* summary = FindTable(c.tables, 0, -1);
  if (!summary) return found;
  const std::vector<double> total = Numbers(summary->Find("Total Discharge"));
  const std::vector<double> road = Numbers(summary->Find("Roadway Discharge"));
  const ResultTable::Row* iterations = summary->Find("Iterations");
  const size_t culverts = c.generated.crossing.m_culverts.size();
  for (size_t j = 0; j < total.size(); ++j) {
    const std::string cell = iterations && j < iterations->cells.size() ? iterations->cells[j] : "";
    const bool marked = cell == kFlowNotConvergedText;
    const bool unbalanced = total[j] > 0.0 && (j >= c.base.balanced.size() || !c.base.balanced[j]);
    if (marked != unbalanced && cell != "Overtopping") {
      Add(found, kConservation, "not-converged-mark",
          Fmt("flow %.2f: ", total[j]) + (marked ? "marked" : "not marked") +
              " as not converged, the balance " + (unbalanced ? "unbalanced" : "balanced"));
      continue;
    }
    double iter = 0.0;
    if (marked || !CellNumber(cell, iter)) continue;
    double sum = j < road.size() ? road[j] : NAN;
    for (size_t k = 0; k < culverts; ++k) {
      const std::vector<double> q = Numbers(CulvertFlowRow(*summary, k));
      sum += j < q.size() ? q[j] : NAN;
    }
    const double tol = kBalanceFlowShare * total[j] + kShownHalfUnit * (culverts + 2);
    if (!(std::fabs(sum - total[j]) <= tol)) {
      Add(found, kConservation, "flow-sum",
          Fmt("flow %.2f: culverts and roadway carry %.2f (row shown as a result)", total[j], sum));
    }
  }
  return found;
}

int CountNotConvergedRows(const CheckedCrossing& c) {
  const ResultTable* summary = c.base.computed ? FindTable(c.tables, 0, -1) : nullptr;
  const ResultTable::Row* iterations = summary ? summary->Find("Iterations") : nullptr;
  if (!iterations) return 0;
  return static_cast<int>(
      std::count(iterations->cells.begin(), iterations->cells.end(), kFlowNotConvergedText));
}

// No shown value is NaN, infinite or the undefined marker; the headwater stands at least the
// critical depth of the culvert's flow above its inlet invert (the least specific energy of a
// flow exceeds its critical depth).
std::vector<Violation> CheckPhysics(const CheckedCrossing& c) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  for (const ResultTable& t : c.tables) {
    for (const ResultTable::Row& r : t.rows) {
      for (const std::string& cell : r.cells) {
        double v = 0.0;
        std::string lower = cell;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        const bool bad = lower.find("nan") != std::string::npos ||
                         lower.find("inf") != std::string::npos ||
                         (CellNumber(cell, v) && (!std::isfinite(v) || IsUndefinedMarker(v)));
        if (bad) {
          Add(found, kPhysics, "shown-undefined",
              t.dialog + " / " + r.label + " shows '" + cell + "'");
          return found;
        }
      }
    }
  }
  const double lengthShown = c.generated.options.units ? kFeetPerMetre : 1.0;
  const double flowShown = c.generated.options.units ? kCfsPerCms : 1.0;
  for (size_t k = 0; k < c.generated.crossing.m_culverts.size(); ++k) {
    const EQV7CulvertCalcs& culvert = c.generated.crossing.m_culverts[k];
    const ResultTable* table = FindTable(c.tables, 1, static_cast<int>(k));
    if (!table) continue;
    const std::vector<double> hw = Numbers(table->Find("Headwater Elevation"));
    const std::vector<double> yc = Numbers(table->Find("Critical Depth"));
    const std::vector<double> q = Numbers(table->Find("Culvert Discharge"));
    // A depressed or slope-tapered inlet sits its depression below the barrel's invert. By
    // embankment toes the inlet lies somewhere on the barrel between the two toes.
    const SiteData& site = culvert.m_siteData;
    const double barrelInvert = site.m_siteDataOption == 1
                                    ? std::min(site.m_upstreamElevation, site.m_downstreamElevation)
                                    : site.m_inletElevation;
    double invert = barrelInvert - std::max(culvert.m_depression, 0.0);
    // A side-tapered inlet's throat lies the barrel's fall along the taper below its face.
    if (k < c.base.lowestInletInvert.size() && std::isfinite(c.base.lowestInletInvert[k]))
      invert = std::min(invert, c.base.lowestInletInvert[k]);
    for (size_t j = 0; j < hw.size() && j < yc.size() && j < q.size(); ++j) {
      if (!(q[j] * flowShown > 0.01) || !std::isfinite(yc[j])) continue;
      const double tol = 2.0 * kShownHalfUnit * lengthShown;
      if (hw[j] * lengthShown + tol < invert + yc[j] * lengthShown) {
        Add(found, kPhysics, "culvert-headwater-below-critical",
            Fmt("culvert headwater %.3f ft below inlet invert plus critical depth %.3f ft",
                hw[j] * lengthShown, invert + yc[j] * lengthShown) +
                " (culvert " + std::to_string(k) + ")");
        break;
      }
    }
  }
  return found;
}

// In a plain circular or box barrel (no embedment, break, depression or tapered inlet) the
// shown outlet velocity is the flow over the area at the shown outlet depth, and the shown
// critical and normal depths satisfy Q^2 T = g A^3 and Manning's equation: each within what
// the shown depth's half unit moves the flow, plus the shown flow's own half unit, and what
// the rule that gives each value leaves:
// - outlet velocity: the area may be the depth table's, on the straight line between its two
//   rows around the depth (the flow over it is what the stored cases give);
// - critical depth: the search stops at a change below 1e-4 ft in depth or 1e-4 cfs in flow;
//   each step scales the error by 1 - e/3 (e = d ln Qc / d ln y, 1.5 in a box, more in a
//   circle), at most 1/2 in size where it does not alternate, so the error left is at most the
//   last change;
// - normal depth: read on the straight line between two rows of the normal-flow table, whose
//   flows bracket the barrel's flow, so the shown depth lies in the table division whose ends'
//   Manning flows (by the table's constant or the formulas') bracket it.
std::vector<Violation> CheckSections(const CheckedCrossing& c) {
  constexpr double kCriticalStopDepth = 1e-4;  // ft
  constexpr double kCriticalStopFlow = 1e-4;   // cfs per barrel
  std::vector<Violation> found;
  const double ft = c.generated.options.units ? kFeetPerMetre : 1.0;
  const double cfs = c.generated.options.units ? kCfsPerCms : 1.0;
  const double hLen = kShownHalfUnit * ft, hFlow = kShownHalfUnit * cfs, hVel = kShownHalfUnit * ft;
  // The tables have a row per flow of the analysis (the overtopping row included) when there
  // are more flows than the set divisions.
  const ResultTable* summary = FindTable(c.tables, 0, -1);
  const ResultTable::Row* flowsRow = summary ? summary->Find("Total Discharge") : nullptr;
  const int rows =
      std::max(GetRiseNumDivisions(), flowsRow ? static_cast<int>(flowsRow->cells.size()) : 0);
  for (size_t k = 0; k < c.generated.crossing.m_culverts.size(); ++k) {
    const EQV7CulvertCalcs& culvert = c.generated.crossing.m_culverts[k];
    const int shape = culvert.m_shapeCode;
    if ((shape != 1 && shape != 2) || culvert.m_embedmentDepth > 0.0 || culvert.m_inletType != 1 ||
        culvert.m_inletDepression || culvert.m_brokenBackData.m_brokenBackType == 1 ||
        culvert.m_brokenBackData.m_brokenBackType == 2)
      continue;
    const ResultTable* table = FindTable(c.tables, 1, static_cast<int>(k));
    if (!table) continue;
    const std::vector<double> q = Numbers(table->Find("Culvert Discharge"));
    const std::vector<double> yo = Numbers(table->Find("Outlet Depth"));
    const std::vector<double> vo = Numbers(table->Find("Outlet Velocity"));
    const std::vector<double> yc = Numbers(table->Find("Critical Depth"));
    const std::vector<double> yn = Numbers(table->Find("Normal Depth"));
    const double barrels = std::max(culvert.m_siteData.m_numberOfBarrels, 1);
    const double span = shape == 1 ? culvert.m_rise : culvert.m_span, rise = culvert.m_rise;
    const SiteData& site = culvert.m_siteData;
    const double fall = site.m_inletElevation - site.m_outletElevation;
    const double run = std::fabs(site.m_outletStation - site.m_inletStation);
    // Rise over run or over the barrel's length: the shown depth may follow either.
    const double slopeHigh = run > 0.0 ? fall / run : 0.0;
    const double slopeLow = run > 0.0 ? fall / std::hypot(run, fall) : 0.0;
    for (size_t j = 0; j < q.size(); ++j) {
      const double flow = q[j] * cfs / barrels;
      if (!(flow > 0.05)) continue;
      const double qLow = (q[j] * cfs - hFlow) / barrels, qHigh = (q[j] * cfs + hFlow) / barrels;
      if (j < yo.size() && j < vo.size() && yo[j] * ft > 0.05) {
        // Both areas grow with depth: the least at the lower end of the shown depth's
        // rounding, the largest at its upper end.
        const double yLow = yo[j] * ft - hLen, yHigh = yo[j] * ft + hLen;
        const double aLow = std::min(SectionAt(shape, span, rise, yLow).area,
                                     TableArea(shape, span, rise, yLow, rows));
        const double aHigh = std::max(SectionAt(shape, span, rise, yHigh).area,
                                      TableArea(shape, span, rise, yHigh, rows));
        const double vMin = qLow / aHigh - hVel, vMax = aLow > 0.0 ? qHigh / aLow + hVel : INFINITY;
        const double v = vo[j] * ft;
        if (v < vMin || v > vMax) {
          Add(found, kPhysics, "outlet-velocity",
              Fmt("outlet velocity %.3f ft/s, flow over area at the outlet depth %.3f ft/s", v,
                  flow / SectionAt(shape, span, rise, yo[j] * ft).area) +
                  " (culvert " + std::to_string(k) + ")");
          break;
        }
      }
      if (j < yc.size() && yc[j] * ft > 0.05 && yc[j] * ft + hLen < 0.95 * rise) {
        double lowA, highA, lowB, highB;
        const double slack = hLen + kCriticalStopDepth;
        CriticalFlowRange(shape, span, rise, yc[j] * ft - slack, lowA, highA);
        CriticalFlowRange(shape, span, rise, yc[j] * ft + slack, lowB, highB);
        if (qHigh + kCriticalStopFlow < lowA || qLow - kCriticalStopFlow > highB) {
          Add(found, kPhysics, "critical-depth",
              Fmt("critical depth %.3f ft gives a critical flow of %.2f cfs, not %.2f", yc[j] * ft,
                  0.5 * (lowA + highB), flow) +
                  " (culvert " + std::to_string(k) + ")");
          break;
        }
      }
      if (j < yn.size() && slopeLow > 0.0 && yn[j] * ft > 0.05 && yn[j] * ft + hLen < 0.9 * rise) {
        const double n = culvert.m_manningsN;
        const double h = TableDivision(rise, rows);
        const double rowBelow = std::floor((yn[j] * ft - hLen) / h) * h;
        const double rowAbove = std::ceil((yn[j] * ft + hLen) / h) * h;
        const double low = ManningFlow(shape, span, rise, rowBelow, n, slopeLow);
        const double high = ManningFlow(shape, span, rise, rowAbove, n, slopeHigh, kTableManningK);
        if (qHigh < low || qLow > high) {
          Add(found, kPhysics, "normal-depth",
              Fmt("normal depth %.3f ft carries %.2f cfs by Manning, not %.2f", yn[j] * ft,
                  ManningFlow(shape, span, rise, yn[j] * ft, n, slopeHigh), flow) +
                  Fmt(" (the table's division from %.3f to %.3f ft carries %.2f", rowBelow,
                      rowAbove, low) +
                  Fmt(" to %.2f cfs)", high) + " (culvert " + std::to_string(k) + ")");
          break;
        }
      }
    }
  }
  return found;
}

ECrossing WithCulvertsReversed(const ECrossing& crossing) {
  ECrossing reversed = crossing;
  std::reverse(reversed.m_culverts.begin(), reversed.m_culverts.end());
  for (size_t i = 0; i < reversed.m_culverts.size(); ++i) {
    // Each outline lives in the column of its culvert's position.
    const size_t from = reversed.m_culverts.size() - 1 - i;
    EQV7CulvertCalcs& r = reversed.m_culverts[i];
    const EQV7CulvertCalcs& o = crossing.m_culverts[from];
    for (size_t row = 0; row < r.m_shapeStations.size(); ++row) {
      if (i < r.m_shapeStations[row].size() && from < o.m_shapeStations[row].size()) {
        r.m_shapeStations[row][i] = o.m_shapeStations[row][from];
        r.m_shapeCrowns[row][i] = o.m_shapeCrowns[row][from];
        r.m_shapeInverts[row][i] = o.m_shapeInverts[row][from];
      }
    }
  }
  return reversed;
}

// The culverts in reverse order give the same crossing headwater and the same flow per
// culvert, within what the balance's rule lets two solutions differ: each total is within one
// per cent of the target, so two may be two per cent apart, and the headwaters by that flow
// along the crossing's rating; two shown values add a unit of the last place. A row the
// balance closes in one order closes in the other; a row it leaves open in both (its
// evaluations ran out, or it was never reached) has no answer to compare.
std::vector<Violation> CheckOrder(const CheckedCrossing& c) {
  if (!c.base.computed || c.generated.crossing.m_culverts.size() < 2) return {};
  return CompareOrders(c, Compute(WithCulvertsReversed(c.generated.crossing), c.generated.options));
}

std::vector<Violation> CompareOrders(const CheckedCrossing& c, const RunOutput& other) {
  std::vector<Violation> found;
  if (!c.base.computed || c.generated.crossing.m_culverts.size() < 2) return found;
  if (!other.computed) {
    Add(found, kOrder, "not-computed", "not computed in reverse order");
    return found;
  }
  const std::vector<ResultTable> to = ParseTables(other.rst);
  const ResultTable* a = FindTable(c.tables, 0, -1);
  const ResultTable* b = FindTable(to, 0, -1);
  if (!a || !b) return found;
  const std::vector<double> qa = Numbers(a->Find("Total Discharge"));
  const std::vector<double> ha = Numbers(a->Find("Headwater Elevation"));
  const std::vector<double> hb = Numbers(b->Find("Headwater Elevation"));
  const double slope = RatingSlope(qa, ha);
  const size_t n = c.generated.crossing.m_culverts.size();
  const auto closed = [](const RunOutput& r, size_t j) {
    return j < r.balanced.size() && r.balanced[j];
  };
  // The overtopping row shows no iteration count: it is the crossing at its crest, not a row
  // the balance closes or leaves open, and is compared as it stands. A row left open shows the
  // not-converged text in place of its count.
  const ResultTable::Row* iterations = a->Find("Iterations");
  const auto counted = [&](size_t j) {
    double count = 0.0;
    return iterations && j < iterations->cells.size() &&
           (CellNumber(iterations->cells[j], count) ||
            iterations->cells[j] == kFlowNotConvergedText);
  };
  const auto comparable = [&](size_t j) {
    return !counted(j) || (closed(c.base, j) && closed(other, j));
  };
  for (size_t j = 0; j < qa.size(); ++j) {
    if (counted(j) && closed(c.base, j) != closed(other, j)) {
      Add(found, kOrder, "balanced",
          Fmt("flow %.2f: ", qa[j]) +
              (closed(c.base, j) ? "balanced, reversed not" : "not balanced, reversed balanced"));
      break;
    }
  }
  for (size_t j = 0; j < qa.size() && j < ha.size() && j < hb.size(); ++j) {
    if (!comparable(j)) continue;
    const double tol = 2.0 * kBalanceFlowShare * qa[j] * slope + 2.0 * kShownHalfUnit;
    if (!(std::fabs(ha[j] - hb[j]) <= tol)) {
      Add(found, kOrder, "headwater",
          Fmt("flow %.2f: headwater %.3f, reversed %.3f", qa[j], ha[j], hb[j]));
      break;
    }
  }
  for (size_t k = 0; k < n; ++k) {
    const std::vector<double> fa = Numbers(CulvertFlowRow(*a, k));
    const std::vector<double> fb = Numbers(CulvertFlowRow(*b, n - 1 - k));
    for (size_t j = 0; j < fa.size() && j < fb.size() && j < qa.size(); ++j) {
      if (!comparable(j)) continue;
      const double tol = 2.0 * kBalanceFlowShare * qa[j] + 2.0 * kShownHalfUnit;
      if (!(std::fabs(fa[j] - fb[j]) <= tol)) {
        Add(found, kOrder, "culvert-flow",
            Fmt("flow %.2f: culvert flow %.2f, reversed %.2f", qa[j], fa[j], fb[j]) + " (culvert " +
                std::to_string(k) + ")");
        k = n;
        break;
      }
    }
  }
  return found;
}

// The host link's flow for a headwater, analysed forward, gives that headwater within the
// tolerance at which the link ends its search (0.005 ft); a stop code is the link's answer
// that it found none, not a violation. Feet and cfs, as the link speaks.
std::vector<Violation> CheckInverse(const CheckedCrossing& c) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  ApplyOptions(c.generated.options);
  ResetProjectStore();
  g_crossings.push_back(c.generated.crossing);
  const GuidValue guid = g_crossings.back().GetCrossGuid();
  double inlet = INFINITY;
  for (const EQV7CulvertCalcs& k : c.generated.crossing.m_culverts)
    inlet = std::min(inlet, k.m_siteData.m_inletElevation);
  RoadwayData road = c.generated.crossing.m_roadway;
  const double crest = road.GetMinCrestElevation();
  {
    ESharedMemoryLink link;
    qv7test::DirectSums sums;
    // Halfway up to the crest: the range the host link serves most.
    for (double share : {0.5}) {
      const double target = inlet + share * (crest - inlet);
      const double q = link.search.Flow(guid, target);
      if (!(q > 0.0)) continue;
      // The sum at the headwater gives the answer back within 0.1 %, and the whole analysis
      // at it lands where its own sum lies within the 1 % the analysis accepts.
      const qv7test::DirectSums::Check check = sums.Hold(g_crossings.back(), target, nullptr, q);
      if (!check.Holds()) {
        Add(found, kInverse, "headwater",
            Fmt("headwater %.3f ft: the link's flow %.3f cfs is %.3f %% off its sum", target, q,
                100 * check.sumShare) +
                Fmt("; the analysis lands at %.3f ft, its sum %.3f %% off", check.forward,
                    100 * check.forwardShare));
        // The violating culvert: the one whose flow at the landing headwater misses its share
        // of the row the most. Its flow type in that row, or "unbalanced" where the analysis
        // marks the row as not converged; the size is how far the landing lies from the
        // asked headwater (ft, as the link speaks).
        size_t culprit = 0;
        double worst = -1.0;
        const std::vector<double>& shares = check.row.culvertFlows;
        for (size_t k = 0; k < shares.size() && k < check.forwardFlows.size(); ++k) {
          const double miss = std::fabs(check.forwardFlows[k] - shares[k]);
          if (miss > worst) worst = miss, culprit = k;
        }
        Violation& v = found.back();
        std::string type =
            culprit < check.row.flowTypes.size() ? check.row.flowTypes[culprit] : "-";
        if (type.empty()) type = "-";
        // A landing at (or a hair under) the tailwater of a drowned crossing, where the culvert
        // flow search gives none and the rating carries the row's share.
        if (culprit < check.forwardFlows.size() && culprit < shares.size() &&
            !(check.forwardFlows[culprit] > 0.0) && shares[culprit] > 0.0)
          type = "no-flow-at-landing";
        v.cause =
            (check.balanced ? type : std::string("unbalanced")) + " " + CauseContext(c, culprit);
        v.size = std::fabs(check.forward - target);
        if (worst >= 0.0)
          v.observed += "; culvert " + std::to_string(culprit) +
                        Fmt(" carries %.3f cfs in the row and %.3f cfs at that headwater",
                            shares[culprit], check.forwardFlows[culprit]);
        break;
      }
    }
  }
  ResetProjectStore();
  return found;
}

// Computing again, after another crossing, or after save and reopen writes the same files.
std::vector<Violation> CheckState(const CheckedCrossing& c, const GeneratedCrossing& other,
                                  const std::string& scratchPath) {
  std::vector<Violation> found;
  const auto same = [&](const RunOutput& r, const char* what, const char* when) {
    if (r.computed != c.base.computed || r.rst != c.base.rst || r.rsql != c.base.rsql ||
        r.plt != c.base.plt) {
      const char* file = r.rst != c.base.rst ? ".rst" : r.rsql != c.base.rsql ? ".rsql" : ".plt";
      Add(found, kState, what, std::string(file) + " differs " + when);
    }
  };
  same(Compute(c.generated.crossing, c.generated.options), "again", "when computed again");
  Compute(other.crossing, other.options);
  same(Compute(c.generated.crossing, c.generated.options), "after-other", "after another crossing");
  ECrossing reopened(false);
  ProjectOptions options;
  if (!SaveProject(scratchPath, c.generated.crossing, c.generated.options) ||
      !ReopenProject(scratchPath, reopened, options)) {
    Add(found, kState, "reopen", "project not written and read back whole");
    return found;
  }
  same(Compute(reopened, options), "after-reopen", "after save and reopen");
  return found;
}

// The crossing headwater does not fall as the total flow rises, beyond what two rows each
// balanced within one per cent of their flow may differ along the rating, and two roundings.
std::vector<Violation> CheckMonotone(const CheckedCrossing& c) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  const ResultTable* summary = FindTable(c.tables, 0, -1);
  if (!summary) return found;
  const std::vector<double> q = Numbers(summary->Find("Total Discharge"));
  const std::vector<double> hw = Numbers(summary->Find("Headwater Elevation"));
  // (flow, headwater, column) of every row with both, shown as a result: a row shown as not
  // converged is none (the conservation check counts them).
  const ResultTable::Row* counts = summary->Find("Iterations");
  const auto notConverged = [&](size_t j) {
    return counts && j < counts->cells.size() && counts->cells[j] == kFlowNotConvergedText;
  };
  std::vector<std::tuple<double, double, size_t>> points;
  for (size_t j = 0; j < q.size() && j < hw.size(); ++j)
    if (std::isfinite(q[j]) && std::isfinite(hw[j]) && !notConverged(j))
      points.emplace_back(q[j], hw[j], j);
  std::stable_sort(points.begin(), points.end());
  const double slope = RatingSlope(q, hw);
  // A culvert's flow type in a column, without its code ("5-JS1f" is "JS1f"); the crossing
  // summary's last column, the overtopping point, has none.
  const ResultTable::Row* iterations = summary->Find("Iterations");
  const auto overtoppingPoint = [&](size_t column) {
    return iterations && column < iterations->cells.size() &&
           iterations->cells[column] == "Overtopping";
  };
  const size_t culverts = c.generated.crossing.m_culverts.size();
  const auto type = [&](size_t k, size_t column) {
    if (overtoppingPoint(column)) return std::string("overtopping");
    const ResultTable* table = FindTable(c.tables, 1, static_cast<int>(k));
    const ResultTable::Row* row = table ? table->Find("Flow Type") : nullptr;
    std::string cell = row && column < row->cells.size() ? row->cells[column] : "-";
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    const size_t dash = cell.find('-');
    if (dash != std::string::npos && dash + 1 < cell.size()) cell = cell.substr(dash + 1);
    return cell.empty() ? std::string("-") : cell;
  };
  // The culverts' flow types in a column, "/"-separated: a fall may be a regime switch.
  const auto types = [&](size_t column) {
    if (overtoppingPoint(column)) return std::string("the overtopping point");
    std::string text;
    for (size_t k = 0; k < culverts; ++k) text += (k ? "/" : "") + type(k, column);
    return text;
  };
  // The largest fall of the rating: its size is what the reviewed list bounds.
  double largest = 0.0;
  Violation worst;
  for (size_t j = 1; j < points.size(); ++j) {
    const auto& [qLow, hLow, low] = points[j - 1];
    const auto& [qHigh, hHigh, high] = points[j];
    if (qHigh <= qLow) continue;
    const double tol = kBalanceFlowShare * (qLow + qHigh) * slope + 2.0 * kShownHalfUnit;
    if (!(hHigh < hLow - tol) || hLow - hHigh <= largest) continue;
    largest = hLow - hHigh;
    worst = Violation{};
    worst.invariant = kMonotone;
    worst.kind = std::string(InvariantName(kMonotone)) + "/headwater-falls";
    worst.observed = Fmt("headwater falls from %.3f at %.2f", hLow, qLow) + " (" + types(low) +
                     ")" + Fmt(" to %.3f at %.2f", hHigh, qHigh) + " (" + types(high) + ")";
    // The violating culvert: the first whose flow type changes across the step, else the
    // first that carries flow in both rows.
    size_t culprit = 0;
    bool changed = false;
    for (size_t k = 0; k < culverts && !changed; ++k)
      if (type(k, low) != type(k, high)) culprit = k, changed = true;
    if (!changed) {
      for (size_t k = 0; k < culverts; ++k) {
        const std::string t = type(k, low);
        if (t != "NF" && t != "-") {
          culprit = k;
          break;
        }
      }
    }
    worst.cause = type(culprit, low) + ">" + type(culprit, high) + " " + CauseContext(c, culprit);
    worst.size = (hLow - hHigh) * (c.generated.options.units == 1 ? kFeetPerMetre : 1.0);
  }
  if (largest > 0.0) found.push_back(worst);
  return found;
}

bool OpenFoundCrossing(const std::string& name, CheckedCrossing& c) {
  qv7test::EnsureShapeDatabase();
  const std::string path = std::string(QV7_SOURCE_DIR) + "/tests/invariants/found/" + name;
  if (!ReopenProject(path, c.generated.crossing, c.generated.options)) return false;
  c.base = Compute(c.generated.crossing, c.generated.options);
  c.tables = ParseTables(c.base.rst);
  return c.base.computed;
}

bool OpenFoundCrossing(const std::string& name, int units, CheckedCrossing& c) {
  return OpenFoundCrossing(name, units, 0, c);
}

bool OpenFoundCrossing(const std::string& name, int units, int outletControl, CheckedCrossing& c) {
  if (!OpenFoundCrossing(name, c)) return false;
  c.generated.options.units = units;
  if (outletControl > 0) c.generated.options.outletControl = outletControl;
  c.base = Compute(c.generated.crossing, c.generated.options);
  c.tables = ParseTables(c.base.rst);
  return c.base.computed;
}

}  // namespace invariants
