// Input validation: every rule that fires adds one title and one message; nothing stops early.

#include "project/validation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/barrel/shape_db_apply.h"
#include "engine/barrel/site_geometry.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/tailwater/tailwater.h"
#include "foundation/settings/shown_length.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "foundation/numbers/xy_series.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/message_service.h"

const char* const kDischargeDataTitle = "Discharge Data";
const char* const kTailwaterDataTitle = "Tailwater Data";
const char* const kIrregularTailwaterTitle = "Tailwater Data (Irregular Channel)";
const char* const kRoadwayDataTitle = "Roadway Data";
const char* const kShapeDatabaseTitle = "Shape Database";
const char* const kEmbankmentTooNarrowText =
    "Embankment toes are too close together for the culvert barrel to pass through the embankment";
const char* const kShapeDatabaseUnreadText =
    "The culvert shape database could not be read: \"ShapeDB.dat\" must be in the program's folder";

namespace {

class Problems {
 public:
  Problems(std::vector<std::string>& titles, std::vector<std::string>& messages)
      : m_titles(titles), m_messages(messages) {}
  void Add(const std::string& title, const std::string& message) {
    m_titles.push_back(title);
    m_messages.push_back(message);
  }

 private:
  std::vector<std::string>& m_titles;
  std::vector<std::string>& m_messages;
};

void CheckDischarge(ECrossing& crossing, int n, Problems& p) {
  const crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  const std::string title = kDischargeDataTitle;
  switch (flow.m_dischargeMethod) {
    case crossingFlow::kMinDesignMax: {
      const double qmin = flow.m_minimumFlow;
      const double qdes = flow.m_designFlow;
      const double qmax = flow.m_maximumFlow;
      if (qmin < 0) p.Add(title, "Minimum flow must be greater than or equal to zero");
      if (qdes <= 0) p.Add(title, "Design and maximum flow must be greater than zero");
      if (qdes > qmax || qmin > qmax || qmin > qdes)
        p.Add(title, "Design flow must be between minimum and maximum flow");
      if (qmin == qmax) p.Add(title, "Minimum and maximum flows need to be different");
      break;
    }
    case crossingFlow::kUserDefined: {
      const XYSeries::EXYSeries& user = flow.m_userSeries;
      const int size = user.GetYSize();
      const int usable = user.GetNumPoints();  // the user series is the active one here
      // The series copies its values only into a list of its own length.
      std::vector<double> y(static_cast<std::size_t>(size));
      user.GetYValues(y);
      int count = 0;
      for (int i = 0; i <= size - 2; ++i) {
        if (i < usable && static_cast<std::size_t>(i) < y.size() &&
            y[static_cast<std::size_t>(i)] > 0.0001)
          ++count;
      }
      if (count < 2) p.Add(title, "Must define two or more flows");
      break;
    }
    case crossingFlow::kRecurrence:
      if (n < 3) p.Add(title, "Must define two or more flows");
      break;
    default: break;
  }
}

// Reads the crossing only: the capacity test of each flow runs in the tailwater's given-discharge
// mode, which stores nothing, so a check never changes a computed record. The channel is held in
// feet in either unit system, so the Manning constant is always the U.S. one.
void CheckTailwater(const ECrossing& crossing, int n, Problems& p) {
  const TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  const int type = ch.m_channelType;
  const std::string title = kTailwaterDataTitle;
  if ((type == 1 || type == 2) && ch.m_bottomWidth <= 0)
    p.Add(title, "Bottom width must be greater than zero");
  if (type >= 1 && type <= 3) {
    if (ch.m_channelSlope <= 0) p.Add(title, "Tailwater channel slope must be greater than zero");
    if (ch.m_manningsN <= 0 || ch.m_manningsN > 0.2)
      p.Add(title, "Manning's n value in the channel must be between 0 and 0.2");
  }
  if ((type == 2 || type == 3) && ch.m_sideSlope <= 0)
    p.Add(title, "Channel sideslope must be greater than zero");
  if (type == 4) {
    const crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
    EQV7Output scratch;
    for (int i = 0; i <= n - 2; ++i) {
      double velocity = 0.0, depth = 0.0;
      if (ComputeTailwater(-1, ch, scratch, flow.GetFlowFromIndex(i), &velocity, &depth)) continue;
      const double maxFlow = GetIrregularChannelMaxFlow(ch);
      const bool si = IsSIUnits() != 0;
      const double shown = si ? ConvertUnits("cfs", "cms", maxFlow) : maxFlow;
      p.Add(kIrregularTailwaterTitle,
            std::string("Irregular tailwater channel is not big enough to convey flow. ") +
                "Channel's max flow is " + DoubleToString(shown) + (si ? " cms" : " cfs"));
      break;
    }
  }
}

double InletInvert(const EQV7CulvertCalcs& c) {
  return c.m_siteData.m_siteDataOption == 1 ? c.m_siteData.m_upstreamElevation
                                            : c.m_siteData.m_inletElevation;
}

double OutletInvert(const EQV7CulvertCalcs& c) {
  return c.m_siteData.m_siteDataOption == 1 ? c.m_siteData.m_downstreamElevation
                                            : c.m_siteData.m_outletElevation;
}

void CheckRoadway(const ECrossing& crossing, Problems& p) {
  const RoadwayData& road = crossing.m_roadway;
  const std::string title = kRoadwayDataTitle;
  if (road.m_roadwayType == 1 && road.m_crestLength <= 0)
    p.Add(title, "Roadway crest length must be greater than zero");
  if (road.m_topWidth <= 0) p.Add(title, "Roadway top width must be greater than zero");
  if (road.m_surface == 3 && (road.m_weirCoefficient < 2.5 || road.m_weirCoefficient > 3.095))
    p.Add(title, "Roadway weir coefficient must be between 2.5 and 3.095");
  if (road.m_roadwayType == 1 && !crossing.m_culverts.empty()) {
    // The highest inlet invert, with no floor at 0: sites below datum are valid.
    double highest = InletInvert(crossing.m_culverts.front());
    for (const EQV7CulvertCalcs& c : crossing.m_culverts)
      highest = std::max(highest, InletInvert(c));
    if (highest > road.m_crestElevation)
      p.Add(title, "Roadway Elevation must be above the inlet inverts of the culverts");
    else if (crossing.m_tailwaterChannel.m_invertElevation > road.m_crestElevation)
      p.Add(title, "The tailwater invert must be below the roadway elevation");
  }
}

bool AllSameStation(const EQV7CulvertCalcs& c, std::size_t column) {
  const EQV7CulvertCalcs::Table& x = c.m_shapeStations;
  if (x.size() < 2) return true;
  const double first = column < x[0].size() ? x[0][column] : 0.0;
  for (const std::vector<double>& row : x) {
    const double v = column < row.size() ? row[column] : 0.0;
    if (v != first) return false;
  }
  return true;
}

enum InletCheck { kFace, kTaper, kSlopeT, kSlopeD, kThroat, kCrest };

void RunInletCheck(InletCheck check, const EQV7CulvertCalcs& c, const std::string& title,
                   Problems& p) {
  switch (check) {
    case kFace:
      if (c.m_span > c.m_faceWidth) p.Add(title, "Face width must be greater than culvert span");
      break;
    case kTaper:
      if (c.m_sideTaper < 4 || c.m_sideTaper > 6)
        p.Add(title, "Side taper must be between 4:1 and 6:1");
      break;
    case kSlopeT:
      if (c.m_faceDepressionSlope < 2 || c.m_faceDepressionSlope > 3)
        p.Add(title, "Depression slope must be between 2:1 and 3:1");
      break;
    case kSlopeD:
      if (c.m_depressionSlope < 2 || c.m_depressionSlope > 3)
        p.Add(title, "Depression slope must be between 2:1 and 3:1");
      break;
    case kThroat: {
      const double fall = InletInvert(c) - OutletInvert(c);
      if (c.m_depression >= fall)
        p.Add(title, "Throat depression must be less than available fall (" +
                         ShownLengthFixed(fall, 2) + ")");
      break;
    }
    case kCrest:
      if (c.m_span > c.m_crestWidth) p.Add(title, "Crest width must be greater than culvert span");
      break;
  }
}

std::vector<InletCheck> InletChecks(int shape, const EQV7CulvertCalcs& c) {
  const int entrance = c.m_inletType;
  if (shape == 1) {
    if (entrance == 2 || entrance == 3) return {kFace, kTaper};
    if (entrance == 4) return {kFace, kTaper, kSlopeT, kThroat};
    return {};
  }
  if (shape == 2) {
    if (entrance == 2) return {kFace, kTaper};
    if (entrance == 3) return {kFace, kTaper, kSlopeT, kThroat};
    return {};
  }
  if (entrance == 3 || entrance == 4) return {};
  if (c.m_inletDepression) return {kThroat, kSlopeD, kCrest};
  return {};
}

std::string OnlyEntrances(const std::vector<ShapeDbEntranceType>& entrances) {
  std::string names;
  for (std::size_t k = 0; k < entrances.size(); ++k)
    names += (k == 0 ? "" : k + 1 == entrances.size() ? " or " : ", ") + entrances[k].m_name;
  return "An embedded culvert can only have a " + names + " entrance";
}

// An embedded barrel other than a box takes its inlet coefficients from the embedded-culvert
// table, whose entrances are the straight ones: a tapered inlet has none there, and the
// analysis would decline the crossing. The message names the entrances the table has.
// An embedded box keeps its own coefficients, but it runs as a barrel on its bed: its site
// geometry gives a tapered inlet no taper length or throat fall, and no rule checks its face
// width (a face width of 0 left the barrel without flow). Its tapered entrances are refused
// too, naming its straight one.
std::string EmbeddedEntranceProblem(const EQV7CulvertCalcs& c) {
  if (!c.IsEmbedded() || c.m_shapeCode == 11) return "";
  if (c.m_shapeCode == 2) {
    if (c.m_inletType <= 1 || g_shapeDatabase.size() < 2) return "";
    const std::vector<ShapeDbMaterial>& box = g_shapeDatabase[1].m_materials;
    const int m = c.m_material - 1;
    if (m < 0 || static_cast<std::size_t>(m) >= box.size()) return "";
    const std::vector<ShapeDbEntranceType>& entrances =
        box[static_cast<std::size_t>(m)].m_entranceTypes;
    if (entrances.empty()) return "";
    return OnlyEntrances({entrances.front()});
  }
  if (g_shapeDatabase.size() <= static_cast<std::size_t>(kEmbeddedShapeIndex)) return "";
  const std::vector<ShapeDbMaterial>& materials = g_shapeDatabase[kEmbeddedShapeIndex].m_materials;
  const int m = GetEmbeddedMaterialNumber(c.GetShapeDbSelection()) - 1;
  if (m < 0 || static_cast<std::size_t>(m) >= materials.size()) return "";
  const std::vector<ShapeDbEntranceType>& entrances =
      materials[static_cast<std::size_t>(m)].m_entranceTypes;
  if (c.m_inletType >= 1 && static_cast<std::size_t>(c.m_inletType) <= entrances.size()) return "";
  return OnlyEntrances(entrances);
}

bool StrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

// The breaks of a broken-back barrel lie on the barrel, between its inlet and outlet stations.
void CheckBreakStations(int type, double inlet, double outlet, const SiteData& s,
                        const std::string& site, Problems& p) {
  if (type == 1 && !StrictlyBetween(s.m_breakStation, inlet, outlet))
    p.Add(site, "Break station must be between inlet and outlet stations");
  if (type == 2) {
    const double b = s.m_upperBreakStation, d = s.m_lowerBreakStation;
    const bool ascending = inlet < b && b < d && d < outlet;
    const bool descending = inlet > b && b > d && d > outlet;
    if (!ascending && !descending)
      p.Add(site, "Broken back stations must ascend or descend in value");
  }
}

void CheckCulvert(const EQV7CulvertCalcs& c, std::size_t column, const bool& skipSpanRiseWarning,
                  const bool& skipBarrelSize, Problems& p) {
  const std::string name = c.m_name;
  const std::string title = "Culvert Data (" + name + ")";
  const int shape = c.IsEmbedded() ? 5 : c.m_shapeCode;
  if (!skipBarrelSize) {
    if (shape == 1) {
      if (c.m_rise <= 0) p.Add(title, "Culvert diameter must be greater than zero");
    } else if (c.m_span <= 0 || c.m_rise <= 0) {
      p.Add(title, "Culvert span and rise must be greater than zero");
    }
    if (c.m_shapeCode == 5 && (c.m_shapeStations.size() < 2 || AllSameStation(c, column)))
      p.Add(title, "No culvert points were defined");
  }
  if (c.m_manningsN <= 0 || c.m_manningsN > 1.0 || c.m_bottomManningsN < 0 ||
      c.m_bottomManningsN > 1.0)
    p.Add(title, "Manning's n values in the culvert must be between 0 and 1.0)");
  for (InletCheck check : InletChecks(shape, c)) RunInletCheck(check, c, title, p);
  const std::string entrance = EmbeddedEntranceProblem(c);
  if (!entrance.empty()) p.Add(title, entrance);

  if (!skipSpanRiseWarning && shape == 11) {
    const double ratio = c.m_span / c.m_rise;
    const int e = c.m_inletType;
    const int i = c.m_inletConfiguration;
    if (((e == 1 && (i == 1 || i == 4)) || (e == 2 && i == 2)) && (ratio < 1.5 || ratio > 4.0)) {
      ShowMessage(kSeverityNone,
                  title + ": The culvert selected has a span-to-rise ratio of " +
                      DoubleToStringFixed(ratio, 2) +
                      ", but the condition selected specifies a span-to-rise ratio of 4:1.");
    }
  }

  const std::string site = "Site Data (" + name + ")";
  const SiteData& s = c.m_siteData;
  const int type = c.m_brokenBackData.m_brokenBackType;
  if (s.m_siteDataOption == 1) {
    if (s.m_upstreamStation >= s.m_downstreamStation)
      p.Add(site, "Downstream station must be greater than the upstream station");
    // The barrel's ends would cross, and its length would hide it: a barrel the analysis
    // cannot hold. The rise is the barrel size's, left to the caller that skips those.
    else if (!skipBarrelSize && !EmbankmentHoldsBarrel(s, c.m_rise))
      p.Add(site, kEmbankmentTooNarrowText);
    // The barrel begins and ends at the faces, not at the toes: a break between a toe and its
    // end would give a segment that runs backwards.
    else if (!skipBarrelSize) {
      const BarrelEndStations ends = EmbankmentBarrelEndStations(s, type, c.m_rise);
      CheckBreakStations(type, ends.inlet, ends.outlet, s, site, p);
    }
  } else if (s.m_siteDataOption == 2) {
    if (s.m_inletStation == s.m_outletStation)
      p.Add(site, "Outlet station must be different than the inlet station");
    CheckBreakStations(type, s.m_inletStation, s.m_outletStation, s, site, p);
  }
}

}  // namespace

InputCheckSwitches InstalledInputChecks() {
  InputCheckSwitches checks;
  checks.noOverTopping = g_optNoOverTopping;
  checks.noFlow = g_optNoFlow;
  checks.noTailwater = g_optNoTailwater;
  return checks;
}

bool ValidateCrossingData(ECrossing& crossing, std::vector<std::string>& titles,
                          std::vector<std::string>& messages, const bool& skipSpanRiseWarning,
                          const bool& skipBarrelSize, const InputCheckSwitches& checks) {
  titles.clear();
  messages.clear();
  crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  flow.UpdateFlowLists();
  const int n = flow.GetNumFlows();
  // Callers read the results of a crossing without input errors; its stored rows may no longer
  // match its flows (they never do after a read).
  auto analyseWhenStale = [&crossing, n]() {
    if (static_cast<std::size_t>(std::max(n, 0)) == crossing.m_output.m_TWDEPTH.size()) return;
    crossing.m_computed = false;
    AnalyzeCrossing(crossing, false);
  };
  if (crossing.m_culverts.empty()) {
    analyseWhenStale();
    return false;
  }

  // Every rule reads the input only; an analysis of input with errors could reach the engine
  // with values it cannot hold.
  Problems problems(titles, messages);
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  if (g_shapeDatabase.empty()) problems.Add(kShapeDatabaseTitle, kShapeDatabaseUnreadText);
  if (!checks.noFlow) CheckDischarge(crossing, n, problems);
  if (!checks.noTailwater) CheckTailwater(crossing, n, problems);
  if (!checks.noOverTopping) CheckRoadway(crossing, problems);
  for (std::size_t k = 0; k < crossing.m_culverts.size(); ++k)
    CheckCulvert(crossing.m_culverts[k], k, skipSpanRiseWarning, skipBarrelSize, problems);
  if (!titles.empty()) return true;
  analyseWhenStale();
  return false;
}

bool ValidateCrossingForRun(ECrossing& crossing, std::vector<std::string>& titles,
                            std::vector<std::string>& messages, const InputCheckSwitches& checks) {
  const bool skipSpanRiseWarning = true;
  const bool skipBarrelSize = false;
  return ValidateCrossingData(crossing, titles, messages, skipSpanRiseWarning, skipBarrelSize,
                              checks);
}
