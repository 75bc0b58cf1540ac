// The per-flow run of one culvert: the run dispatcher with its four modes, around the set-up
// and restore of engine/barrel/run_set_up.cpp. The crossing's entry that chooses the
// tailwater of a run is in engine/crossing/run_culvert.cpp.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "aop_data/aop_data.h"
#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/broken_back/calc.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"
#include "engine/tailwater/tailwater.h"
#include "engine/profile/horizontal_adverse.h"
#include "foundation/settings/analysis_options.h"

namespace {

constexpr double kFlatSlope = 2e-6;
constexpr double kFlatFall = 0.01;

using qv7Tables::At;
using qv7Tables::Put;

void Put(std::vector<double>& values, int index, double value) {
  if (index >= 0 && static_cast<std::size_t>(index) < values.size())
    values[static_cast<std::size_t>(index)] = value;
}

// The present AOP records, the reach data first.
std::vector<AOP::AOPBaseData*> AopRecords(EQV7Output& output) {
  std::vector<AOP::AOPBaseData*> records;
  if (output.m_reachData) records.push_back(output.m_reachData.get());
  if (output.m_lowFlowData) records.push_back(output.m_lowFlowData.get());
  return records;
}

bool IsBrokenBack(const EQV7CulvertCalcs& culvert) {
  const int type = culvert.m_brokenBackData.m_brokenBackType;
  return type == 1 || type == 2;
}

// Horizontal and adverse barrels have no normal depth and take their own calculator.
bool IsFlatBarrel(const EQV7CulvertCalcs& culvert, const EQV7Output& output) {
  const SiteData& site = culvert.m_siteData;
  const double fall = site.m_siteDataOption == 1
                          ? site.m_upstreamElevation - site.m_downstreamElevation
                          : site.m_inletElevation - site.m_outletElevation;
  return At(output.m_barrelSlope, culvert.m_culvertIndex) <= kFlatSlope || fall < kFlatFall;
}

double ChannelInvert(const EQV7CulvertCalcs& culvert) {
  return culvert.m_channel ? culvert.m_channel->m_invertElevation : 0.0;
}

int BarrelCount(const EQV7CulvertCalcs& culvert) {
  return std::max(culvert.m_siteData.m_numberOfBarrels, 1);
}

void RunFlatBarrel(EQV7CulvertCalcs& culvert, EQV7Output& output, int flowIndex, double embedment) {
  culvert.m_culvertFlow = culvert.m_barrelFlow;
  culvert.m_normalDepth = -1.0;
  // The notes are the crossing's: another culvert's must not reach this one.
  output.m_currentSteepInletControlNote = false;
  output.m_currentMildInletControlNote = false;
  int column = culvert.m_culvertIndex;
  int flow = flowIndex;
  double inletDepth = -1.0;
  double tailwaterDepth = ChannelInvert(culvert) + output.m_currentTailwaterDepth -
                          At(output.m_outletInvertElev, column) - embedment;
  horizontalAdverse::horizontalAdverse calculator;
  calculator.Compute(culvert, output, column, flow, inletDepth, tailwaterDepth);
}

void CopyBrokenBackProfile(const brokenBack::BrokenBackCalc& calc, EQV7Output& output,
                           double stationShift) {
  output.m_profilePlotDistances = calc.m_profileStations;
  for (double& station : output.m_profilePlotDistances) station += stationShift;
  output.m_profilePlotElevations = calc.m_profileElevations;
}

// A segment's results of the flow; the culvert's per-flow lists of the segment stay,
// since they collect every flow of the pass.
void CopySegment(const brokenBack::BrokenBackCulvertData& from,
                 brokenBack::BrokenBackCulvertData& to) {
  to.TakeFlowResults(from);
}

void CopySegments(const brokenBack::BrokenBackCalc& calc, brokenBack::BrokenBackData& data) {
  CopySegment(calc.m_upperCalc.m_data, data.m_upperBarrel);
  CopySegment(calc.m_middleCalc.m_data, data.m_middleBarrel);
  CopySegment(calc.m_lowerCalc.m_data, data.m_lowerBarrel);
}

}  // namespace

void EQV7CulvertCalcs::ReleaseBrokenBackCalc() { m_brokenBackCalc.reset(); }

void EQV7CulvertCalcs::RunForMode(EQV7Output& output, TailwaterChannelData& channel,
                                  CulvertRunMode mode, int culvertIndex, bool profile) {
  // The set-up saves first, so the restore is valid on every path out.
  struct RestoreGuard {
    EQV7CulvertCalcs& culvert;
    ~RestoreGuard() { culvert.RestoreRunValues(); }
  } guard{*this};
  SetUpForAllFlows(output, channel, culvertIndex);
  const double x = m_embedmentDepth / 12.0;
  switch (mode) {
    case kRunPrepare: PrepareTables(output, x); break;
    case kRunInletControl: RunInletControl(output); break;
    case kRunOutletControl: RunOutletControl(output, x); break;
    default: RunAllFlows(output, x, profile); break;
  }
}

void EQV7CulvertCalcs::RunInletControl(EQV7Output& output) {
  const double qb = m_culvertFlow / BarrelCount(*this);
  output.m_currentInletControlDepth = 0.0;
  if (qb > 0.0) {
    LoadInletControlLimits();
    m_barrelFlow = qb;
    ComputeInletControlHeadwater(output);
  }
}

void EQV7CulvertCalcs::RunOutletControl(EQV7Output& output, double embedment) {
  const int c = m_culvertIndex;
  const double qb = m_culvertFlow / BarrelCount(*this);
  m_barrelFlow = qb;
  output.m_currentOutletControlDepth = ChannelInvert(*this) + output.m_currentTailwaterDepth -
                                       (embedment + At(output.m_inletInvertElev, c));
  if (qb <= 0.0) {
    BuildNoFlowProfile(output);
    output.m_currentCriticalDepth = 0.0;
    m_outletHydraulicDepth = 0.0;
    m_outletDepth = 0.0;
    m_outletVelocity = 0.0;
    return;
  }
  // The last discharge before the overtopping row.
  m_flowIndex = output.m_crossingFlow.GetNumFlows() - 2;
  for (AOP::AOPBaseData* record : AopRecords(output)) record->m_currentFlow = AOP::kNoFlow;
  if (m_channel) ComputeTailwater(m_flowIndex, *m_channel, output, 0.0, nullptr, nullptr);

  if (IsBrokenBack(*this)) {
    m_culvertFlow = qb;
    if (!m_brokenBackCalc) m_brokenBackCalc = brokenBack::MakeBrokenBackCalc();
    int column = c;
    int flow = m_flowIndex;
    m_brokenBackCalc->Compute(*this, output, column, flow);
    CopyBrokenBackProfile(*m_brokenBackCalc, output, 0.0);
  } else if (IsFlatBarrel(*this, output)) {
    RunFlatBarrel(*this, output, m_flowIndex, m_embedmentDepth / 12.0);
  } else {
    ComputeOutletControlProfile(output);
  }
}

namespace {

// What every flow of one culvert's full run stands on.
struct FullRunSite {
  int column = 0;
  double embedment = 0.0;  // ft
  double rise = 0.0;       // ft
  double inletInvert = 0.0;
  double outletInvert = 0.0;
  double channelInvert = 0.0;
  bool brokenBack = false;
};

// Flow f of the full run at the barrel flow qb: inlet control, the barrel's profile, the
// headwater (written to the crossing's row) and the outlet's hydraulic depth. Returns the
// headwater elevation.
double RunFlowWithDischarge(EQV7CulvertCalcs& culvert, EQV7Output& output, const FullRunSite& site,
                            int f, double qb) {
  bool keepFullOutlet = false;
  // 4.4.1
  if (culvert.m_channel) ComputeTailwater(f, *culvert.m_channel, output, 0.0, nullptr, nullptr);
  output.m_currentTailwaterVelocity = At(output.m_VEL, f);
  culvert.ComputeInletControlHeadwater(output);
  culvert.m_barrelFlow = qb;
  if (site.brokenBack) {
    // 4.4.2
    culvert.m_culvertFlow = qb;
    if (!culvert.m_brokenBackCalc) culvert.m_brokenBackCalc = brokenBack::MakeBrokenBackCalc();
    int column = site.column;
    int flowIndex = f;
    culvert.m_brokenBackCalc->Compute(culvert, output, column, flowIndex);
    CopySegments(*culvert.m_brokenBackCalc, culvert.m_brokenBackData);
    const SiteData& data = culvert.m_siteData;
    const double shift = data.m_siteDataOption == 2 ? data.m_inletStation : 0.0;
    CopyBrokenBackProfile(*culvert.m_brokenBackCalc, output, shift);
  } else if (IsFlatBarrel(culvert, output)) {
    // 4.4.3
    RunFlatBarrel(culvert, output, f, culvert.m_embedmentDepth / 12.0);
  } else {
    culvert.ComputeOutletControlProfile(output);
    // The full-flow option sets no inlet-control note, yet a tailwater above the
    // crown fills the outlet whichever control sets the headwater: the full-barrel
    // computation has just left the rise and Q / full area there.
    keepFullOutlet = GetOutletControlOptionValue() == 1 &&
                     output.m_currentTailwaterDepth >= culvert.m_outletCrownDepth;
  }

  // 4.4.4 Outlet control only when strictly larger.
  const double x = site.embedment;
  const double hwi = output.m_currentInletControlDepth;
  const double hwo = output.m_currentOutletControlDepth;
  double e = 0.0;
  if (hwi < hwo) {
    e = hwo + site.inletInvert + x;
  } else {
    e = hwi + site.inletInvert + x;
    if (!output.m_currentSteepInletControlNote && !output.m_currentMildInletControlNote &&
        !keepFullOutlet) {
      culvert.ComputeTableGeometry();
      culvert.m_outletVelocity = culvert.m_area > 0.0 ? qb / culvert.m_area : 0.0;
      culvert.m_outletDepth = culvert.m_depth;
    }
  }
  // 4.4.5
  Put(output.m_headwaterElev, f, e);

  // 4.4.6 Hydraulic depth A/T, never more than the rise.
  const double keptDepth = culvert.m_depth;
  culvert.m_depth = culvert.m_outletDepth;
  culvert.ComputeTableGeometry();
  double hydraulicDepth = 0.0;
  if (culvert.m_topWidth > 0.0)
    hydraulicDepth = std::min(culvert.m_area / culvert.m_topWidth, site.rise);
  else
    hydraulicDepth = culvert.m_area == 0.0 ? 0.0 : site.rise;
  culvert.m_outletHydraulicDepth = hydraulicDepth;
  culvert.m_depth = keptDepth;
  culvert.ComputeTableGeometry();
  return e;
}

// Flow f of the full run without flow: the no-flow profile and outlet, a broken-back barrel's
// segments for no flow. Returns the headwater elevation.
double RunWithoutFlow(EQV7CulvertCalcs& culvert, EQV7Output& output, const FullRunSite& site, int f,
                      double qb, double tailwaterDepth) {
  const double x = site.embedment;
  culvert.BuildNoFlowProfile(output);
  const double e =
      output.m_crestElevSet && output.m_crestElev > site.inletInvert + x
          ? output.m_crestElev
          : site.inletInvert + x +
                std::max(output.m_currentInletControlDepth, output.m_currentOutletControlDepth);
  if (output.m_currentOutletControlDepth < -1e-5) output.m_currentOutletControlDepth = 0.0;
  culvert.m_outletHydraulicDepth = 0.0;
  culvert.m_outletVelocity = 0.0;
  culvert.m_faceControlElevation = x + site.inletInvert;
  culvert.m_throatControlElevation = output.m_throatElev;
  culvert.m_crestControlElevation = output.m_crestElev;
  culvert.m_flowTypeCode = 0;
  culvert.m_flowTypeText = "NF ";
  culvert.m_outletDepth = std::max(
      0.0, std::min(site.rise, site.channelInvert + tailwaterDepth - (x + site.outletInvert)));
  output.m_currentCriticalDepth = 0.0;
  culvert.m_normalDepth = 0.0;
  culvert.m_firstDepth = 0.0;
  culvert.m_lastDepth = 0.0;
  output.m_currentSteepInletControlNote = false;
  output.m_currentMildInletControlNote = false;
  culvert.m_profilePointCount = 0;
  if (!site.brokenBack) return e;
  culvert.m_culvertFlow = qb;
  // A temporary calculator: the culvert's own keeps its state for the flows.
  std::shared_ptr<brokenBack::BrokenBackCalc> zeroFlow = brokenBack::MakeBrokenBackCalc();
  const SiteData& data = culvert.m_siteData;
  const bool doubleBreak = culvert.m_brokenBackData.m_brokenBackType == 2;
  double tw = tailwaterDepth;
  double invert = site.channelInvert;
  double inlet = data.m_inletElevation;
  double upperBreak = doubleBreak ? data.m_upperBreakElevation : data.m_breakElevation;
  double lowerBreak = doubleBreak ? data.m_lowerBreakElevation : data.m_breakElevation;
  double outlet = data.m_outletElevation;
  double rise = culvert.m_rise;
  zeroFlow->ComputeZeroFlow(tw, invert, inlet, upperBreak, lowerBreak, outlet, rise);
  // The channel flows whether or not this barrel does: its segments carry the
  // crossing's tailwater velocity, as they do at a flow.
  const double channelVelocity = At(output.m_VEL, f);
  for (brokenBack::BrokenBackCulvertCalc* s :
       {&zeroFlow->m_upperCalc, &zeroFlow->m_middleCalc, &zeroFlow->m_lowerCalc})
    s->m_data.m_tailwaterVelocity = channelVelocity;
  CopySegments(*zeroFlow, culvert.m_brokenBackData);
  return e;
}

// 4.7: flow f's results of the culvert into the output block's lists and its column.
void StoreFlowResults(const EQV7CulvertCalcs& culvert, EQV7Output& output, const FullRunSite& site,
                      int f, double e) {
  const int c = site.column;
  const double d = site.rise;
  Put(output.m_culvertHeadwaterElevation, f, e);
  Put(output.m_culvertInletControlDepth, f, output.m_currentInletControlDepth);
  Put(output.m_culvertOutletControlDepth, f, output.m_currentOutletControlDepth);
  Put(output.m_culvertHeadwaterElev, f, c, e);
  Put(output.m_TICH, f, c, output.m_currentInletControlDepth);
  Put(output.m_TOCH, f, c, output.m_currentOutletControlDepth);
  // The inlet invert the run used, whatever the site-data option.
  Put(output.m_headwaterRatioTable, f, c, d > 0.0 ? (e - site.inletInvert) / d : 0.0);
  Put(output.m_crestControlElevTable, f, c, culvert.m_crestControlElevation);
  Put(output.m_faceControlElevTable, f, c, culvert.m_faceControlElevation);
  Put(output.m_throatControlElevTable, f, c, culvert.m_throatControlElevation);
  Put(output.m_TVEL, f, c, culvert.m_outletVelocity);
  Put(output.m_TDOUT, f, c, culvert.m_outletDepth);
  Put(output.m_outletHydraulicDepthTable, f, c, culvert.m_outletHydraulicDepth);
  Put(output.m_TDNO, f, c, culvert.m_normalDepth);
  Put(output.m_TDCO, f, c, output.m_currentCriticalDepth);
  Put(output.m_flowTypeCodeTable, f, c, culvert.m_flowTypeCode);
  Put(output.m_flowTypeTextTable, f, c, culvert.m_flowTypeText);
  Put(output.m_lengthFullTable, f, c, culvert.m_lengthFull);
  Put(output.m_lengthFreeTable, f, c, culvert.m_lengthFree);
  Put(output.m_lastStepTable, f, c, culvert.m_lastStep);
  Put(output.m_meanSlopeTable, f, c, culvert.m_meanSlope);
  Put(output.m_firstDepthTable, f, c, culvert.m_firstDepth);
  Put(output.m_lastDepthTable, f, c, culvert.m_lastDepth);
  Put(output.m_steepInletControlFlags, f, c, output.m_currentSteepInletControlNote);
  Put(output.m_mildInletControlFlags, f, c, output.m_currentMildInletControlNote);
}

}  // namespace

void EQV7CulvertCalcs::RunAllFlows(EQV7Output& output, double embedment, bool profile) {
  FullRunSite site;
  site.column = m_culvertIndex;
  site.embedment = embedment;
  site.rise = m_rise;
  site.inletInvert = At(output.m_inletInvertElev, site.column);
  site.outletInvert = At(output.m_outletInvertElev, site.column);
  site.channelInvert = ChannelInvert(*this);
  site.brokenBack = IsBrokenBack(*this);
  const int c = site.column;
  brokenBack::BrokenBackData& segments = m_brokenBackData;

  // 1. and 2.
  if (!profile) LoadInletControlLimits();
  const int flows = output.m_crossingFlow.GetNumFlows();
  int first = 0;
  int last = -1;
  if (m_runAllFlows) {
    last = flows - 1;
  } else if (m_flowIndex < flows) {
    first = last = m_flowIndex;
  }
  // A pass over the flows starts at flow 0 and rebuilds the segments' per-flow lists; the
  // profile of one flow, flow 0 included, leaves them as the analysis wrote them.
  const bool allFlowsPass = m_runAllFlows || (m_flowIndex == 0 && !profile);

  // 3.
  output.m_currentInletControlDepth = 0.0;
  output.m_currentOutletControlDepth = 0.0;
  m_outletVelocity = 0.0;
  m_faceControlElevation = 0.0;
  m_throatControlElevation = 0.0;
  m_crestControlElevation = 0.0;
  if (site.brokenBack && allFlowsPass) {
    segments.m_upperBarrel.ClearFlowLists();
    segments.m_middleBarrel.ClearFlowLists();
    segments.m_lowerBarrel.ClearFlowLists();
  }

  for (int f = first; f <= last && f >= 0; ++f) {
    // 4.1
    for (AOP::AOPBaseData* record : AopRecords(output))
      if (record->m_bedRoughnessIteration) record->m_currentFlow = f;
    m_flowIndex = f;
    m_lengthFull = m_lengthFree = m_lastStep = m_meanSlope = m_firstDepth = m_lastDepth = 0.0;

    // 4.2
    const std::size_t row = static_cast<std::size_t>(f);
    const double flow = row < output.m_columnFlows.size() &&
                                static_cast<std::size_t>(c) < output.m_columnFlows[row].size()
                            ? output.m_columnFlows[row][static_cast<std::size_t>(c)]
                            : 0.0;
    m_culvertFlow = flow;
    const double qb = flow / BarrelCount(*this);
    m_barrelFlow = qb;

    // 4.3
    const double tailwaterDepth = std::max(0.0, At(output.m_TWELEV, f) - site.channelInvert);
    output.m_currentTailwaterDepth = tailwaterDepth;
    output.m_currentInletControlDepth = 0.0;
    output.m_currentOutletControlDepth =
        tailwaterDepth + site.channelInvert - (embedment + site.inletInvert);

    // 4.4 and 4.5
    const double e = qb > 0.0 ? RunFlowWithDischarge(*this, output, site, f, qb)
                              : RunWithoutFlow(*this, output, site, f, qb, tailwaterDepth);

    // 4.6
    if (site.brokenBack) {
      if (allFlowsPass) {
        for (brokenBack::BrokenBackCulvertData* segment :
             {&segments.m_upperBarrel, &segments.m_middleBarrel, &segments.m_lowerBarrel}) {
          segment->m_rise = m_rise;
          segment->AppendFlowResults();
        }
      }
      m_outletHydraulicDepth = segments.m_lowerBarrel.m_outletHydraulicDepth;
      m_outletDepth = segments.m_lowerBarrel.m_downstreamDepth;
      m_outletVelocity = segments.m_lowerBarrel.m_downstreamVelocity;
    }

    StoreFlowResults(*this, output, site, f, e);

    // 4.8 Whatever the switch.
    for (AOP::AOPBaseData* record : AopRecords(output)) ++record->m_currentFlow;
  }
}
