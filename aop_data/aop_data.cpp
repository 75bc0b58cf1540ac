// AOP base data: the culvert-bed tables, the bed-n hooks of the culvert computation,
// the automatic choice of the bed n method and the design-flow checks.

#include "aop_data/aop_data.h"

#include <cmath>

#include "aop_data/aop_editors.h"

namespace AOP {

namespace {

// Average bed n that the method tie-break aims at.
constexpr double kTypicalBedN = 0.035;

// Copies the whole profile, length included, so an empty input clears the target. When the caller
// passes back the record's own vector there is nothing to copy.
void ReplaceProfile(std::vector<double>& target, const std::vector<double>& values) {
  if (&target != &values) {
    target = values;
  }
}

// Adds to both lists together, so that entry i of one always belongs to entry i of the other.
void AppendProblem(std::vector<std::string>& sections, std::vector<std::string>& messages,
                   const char* section, const char* message) {
  sections.emplace_back(section);
  messages.emplace_back(message);
}

}  // namespace

// The tables start read-only; EditGradation on a gradation lifts that flag before it opens the
// editor.
AOPBaseData::AOPBaseData() {
  m_upperBedGradation.m_gradationTable.m_seriesName = "Upper Culvert Bed Gradation";
  m_upperBedGradation.m_gradationTable.m_viewOnly = true;
  m_lowerBedGradation.m_gradationTable.m_seriesName = "Lower Culvert Bed Gradation";
  m_lowerBedGradation.m_gradationTable.m_viewOnly = true;
}

// Hands the method on to each flow's record as well, so that the record and its flows agree. Code
// that writes m_manningMethod directly, as the block reader does, must call this afterwards.
void AOPBaseData::SetManningsNMethod(int method) {
  m_manningMethod = method;
  for (ManningsNData& record : m_bedManningsN) record.SetMethod(method);
}

// Works from the results already held in m_bedManningsN, so the n values must be computed first.
// The method constants serve as indexes into the four-entry arrays.
int AOPBaseData::SelectManningsNMethod() {
  int counts[4] = {0, 0, 0, 0};
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  for (const ManningsNData& r : m_bedManningsN) {
    counts[kLimerinos] += r.GetAcceptableLimerinos() ? 1 : 0;
    counts[kJarrett] += r.GetAcceptableJarrett() ? 1 : 0;
    counts[kBlodgett] += r.GetAcceptableBlodgett() ? 1 : 0;
    counts[kMussetter] += r.GetAcceptableMussetter() ? 1 : 0;
    sums[kLimerinos] += r.GetLimerinosN();
    sums[kJarrett] += r.GetJarrettN();
    sums[kBlodgett] += r.GetBlodgettN();
    sums[kMussetter] += r.GetMussetterN();
  }
  double averages[4];
  // The divisor is fixed rather than taken from m_bedManningsN. An n counts in its method's
  // average even for a flow where that method is not acceptable.
  for (int m = 0; m < 4; ++m) averages[m] = sums[m] / 3.0;
  int origin = kMethodByUser;
  const int method = ChooseReachManningsNMethod(counts, averages, origin);
  m_manningMethod = method;
  m_methodChosenBySystem = origin;
  SetManningsNMethod(method);
  return method;
}

// The method acceptable for the most flows wins; a tie goes to the tied method whose average n
// lies nearest kTypicalBedN. With counts {3, 3, 1, 0} and averages of 0.050 and 0.040 for the
// first two, the distances are 0.015 and 0.005, so method 1 wins.
int AOPBaseData::ChooseReachManningsNMethod(const int counts[4], const double averages[4],
                                            int& origin) {
  int top = counts[0];
  for (int m = 1; m < 4; ++m) top = counts[m] > top ? counts[m] : top;
  int tied = 0;
  int winner = kLimerinos;
  for (int m = 0; m < 4; ++m) {
    if (counts[m] == top) {
      if (tied == 0) winner = m;
      ++tied;
    }
  }
  // A sole leader wins on count alone, however far its average n is from the typical value.
  if (tied == 1) {
    origin = kMethodByCount;
    return winner;
  }
  origin = kMethodByAverage;
  double best = 0.0;
  bool first = true;
  // When no method is acceptable for any flow, all four tie at zero and the averages decide among
  // them.
  for (int m = 0; m < 4; ++m) {
    if (counts[m] != top) continue;
    const double distance = std::fabs(averages[m] - kTypicalBedN);
    // The flag lets the first tied method in, since no distance is below the starting 0.0. The
    // strict comparison leaves equal distances to the lower index.
    if (first || distance < best) {
      best = distance;
      winner = m;
      first = false;
    }
  }
  return winner;
}

// Switching on starts at the low flow; switching off deselects the flow, which turns the compute
// and set hooks below into no-ops.
void AOPBaseData::SetBedRoughnessIteration(bool on) {
  m_bedRoughnessIteration = on;
  m_currentFlow = on ? kLowFlow : kNoFlow;
}

// Guards the arrays indexed by m_currentFlow; kNoFlow must stay outside this range.
bool AOPBaseData::HasSelectedFlow() const {
  return m_currentFlow >= kLowFlow && m_currentFlow <= kPeakFlow;
}

bool AOPBaseData::ComputeCurrentManningsN(double& hydraulicRadius, double& slope, double& depth) {
  if (!HasSelectedFlow()) {
    return false;
  }
  return ComputeManningsNForFlow(m_currentFlow, hydraulicRadius, slope, depth);
}

// Returns -1.0 when no flow is selected, a value callers must not use as a roughness.
double AOPBaseData::GetCurrentManningsN() const {
  if (!HasSelectedFlow()) {
    return -1.0;
  }
  return GetManningsNForFlow(m_currentFlow);
}

void AOPBaseData::SetCurrentManningsN(double& n) {
  if (HasSelectedFlow()) {
    SetManningsNForFlow(m_currentFlow, n);
  }
}

void AOPBaseData::SetCurrentManningsNConverged(bool& converged) {
  if (HasSelectedFlow()) {
    m_manningsNConverged[m_currentFlow] = converged;
  }
}

// Unlike the hooks above, this has no "no flow" answer: anything but low or high flow reads the
// peak entry. GetCurrentUserManningsN does the same, so the flag and the value come from the same
// flow.
bool AOPBaseData::GetCurrentOverrideManningsN() const {
  if (m_currentFlow == kLowFlow || m_currentFlow == kHighFlow) {
    return m_overrideManningsN[m_currentFlow];
  }
  return m_overrideManningsN[kPeakFlow];
}

double AOPBaseData::GetCurrentUserManningsN() const {
  if (m_currentFlow == kLowFlow || m_currentFlow == kHighFlow) {
    return m_userManningsN[m_currentFlow];
  }
  return m_userManningsN[kPeakFlow];
}

// The flow is used as an index unchecked, so callers must pass a valid one. Only the peak flow
// sees the governing bed; low and high flow use the upper bed even when a lower bed is present.
bool AOPBaseData::ComputeManningsNForFlow(int flow, double& hydraulicRadius, double& slope,
                                          double& depth) {
  const AOPGradationData& bed =
      flow == kPeakFlow ? GetGoverningBedGradation() : m_upperBedGradation;
  return m_bedManningsN[flow].Compute(hydraulicRadius, slope, depth, bed.m_d50, bed.m_d84);
}

double AOPBaseData::GetManningsNForFlow(int flow) const { return m_bedManningsN[flow].m_manningsN; }

void AOPBaseData::SetManningsNForFlow(int flow, double n) { m_bedManningsN[flow].m_manningsN = n; }

// A specified lower bed takes precedence over the lower bed, and the upper bed governs when
// neither is in use. The reference is to a member and lives only as long as this record.
const AOPGradationData& AOPBaseData::GetGoverningBedGradation() const {
  if (m_useSpecifiedLowerBed) return m_specifiedLowerBedGradation;
  if (m_lowerBedNeeded) return m_lowerBedGradation;
  return m_upperBedGradation;
}

double AOPBaseData::GetGoverningBedD50() const { return GetGoverningBedGradation().m_d50; }

// True means problems were found, the opposite sense to ShowInputErrors. The lists are cleared
// first, so an extending check must call this before adding its own messages, as LowFlowData does.
bool AOPBaseData::ValidateInput(std::vector<std::string>& sections,
                                std::vector<std::string>& messages) {
  sections.clear();
  messages.clear();
  AppendFlowProblems(sections, messages);
  return !messages.empty();
}

// The checks are independent, so one input can raise several messages: three equal flows give
// three. A low flow above the peak needs no check of its own, because one of the two ordering
// checks then fails too.
void AOPBaseData::AppendFlowProblems(std::vector<std::string>& sections,
                                     std::vector<std::string>& messages) const {
  const char* const section = "Discharge Data";
  if (m_flowLow == m_flowHigh)
    AppendProblem(sections, messages, section, "Low Flow cannot be equal to the High Flow");
  if (m_flowHigh == m_flowPeak)
    AppendProblem(sections, messages, section, "High Flow cannot be equal to the Peak Flow");
  if (m_flowLow == m_flowPeak)
    AppendProblem(sections, messages, section, "Low Flow cannot be equal to the Peak Flow");
  if (m_flowLow > m_flowHigh)
    AppendProblem(sections, messages, section, "Low Flow must be less than the High Flow");
  if (m_flowHigh > m_flowPeak)
    AppendProblem(sections, messages, section, "High Flow must be less than the Peak Flow");
}

// True when the input is acceptable. The validation window is modeless and may still be open from
// an earlier check, so a clean result closes it.
bool AOPBaseData::ShowInputErrors() {
  EDataErrorList list;
  ValidateInput(list.m_sections, list.m_messages);
  AopEditors& editors = GetAopEditors();
  if (list.m_messages.empty()) {
    editors.CloseDataValidateDialog();
    return true;
  }
  editors.Beep();
  list.m_owner = m_crossing;
  list.m_hideIgnore = 1;
  editors.ShowDataValidateDialog(list);
  return false;
}

void AOPBaseData::SetLowShearProfile(const std::vector<double>& v) {
  ReplaceProfile(m_lowShearProfile, v);
}
void AOPBaseData::SetHighShearProfile(const std::vector<double>& v) {
  ReplaceProfile(m_highShearProfile, v);
}
void AOPBaseData::SetPeakShearProfile(const std::vector<double>& v) {
  ReplaceProfile(m_peakShearProfile, v);
}
void AOPBaseData::SetLowDepthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_lowDepthProfile, v);
}
void AOPBaseData::SetHighDepthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_highDepthProfile, v);
}
void AOPBaseData::SetPeakDepthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_peakDepthProfile, v);
}
void AOPBaseData::SetLowVelocityProfile(const std::vector<double>& v) {
  ReplaceProfile(m_lowVelocityProfile, v);
}
void AOPBaseData::SetHighVelocityProfile(const std::vector<double>& v) {
  ReplaceProfile(m_highVelocityProfile, v);
}
void AOPBaseData::SetPeakVelocityProfile(const std::vector<double>& v) {
  ReplaceProfile(m_peakVelocityProfile, v);
}
void AOPBaseData::SetLowFrictionSlopeProfile(const std::vector<double>& v) {
  ReplaceProfile(m_lowFrictionSlopeProfile, v);
}
void AOPBaseData::SetHighFrictionSlopeProfile(const std::vector<double>& v) {
  ReplaceProfile(m_highFrictionSlopeProfile, v);
}
void AOPBaseData::SetPeakFrictionSlopeProfile(const std::vector<double>& v) {
  ReplaceProfile(m_peakFrictionSlopeProfile, v);
}
void AOPBaseData::SetLowTopWidthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_lowTopWidthProfile, v);
}
void AOPBaseData::SetHighTopWidthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_highTopWidthProfile, v);
}
void AOPBaseData::SetPeakTopWidthProfile(const std::vector<double>& v) {
  ReplaceProfile(m_peakTopWidthProfile, v);
}

}  // namespace AOP
