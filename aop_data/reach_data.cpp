// The reach record: its lists and their parallel vectors, section editing, the input
// check, the reach gradation at a station and its average, and the reach n statistics.

#include "aop_data/reach_data.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "aop_data/aop_editors.h"

namespace AOP {

namespace {

// Serves twice: the n a new section starts with and the n the input check puts in place of one
// that is too small.
constexpr double kNewSectionN = 0.035;
constexpr double kSmallestSectionN = 0.001;  // below it the input check repairs the n
constexpr double kLargest = std::numeric_limits<double>::max();

ChannelCalcs::EChannelCalcs NewCrossSection(const char* name) {
  ChannelCalcs::EChannelCalcs section;
  section.m_name = name;
  section.m_channelType = ChannelCalcs::kCustomSection;
  section.m_useStationN = false;
  section.m_manningsN = kNewSectionN;
  return section;
}

// Lengthens a vector to size with copies of value. Existing entries keep their values, and a
// vector already long enough is left alone, so nothing is cut off.
template <typename T>
void GrowTo(std::vector<T>& values, std::size_t size, const T& value) {
  if (values.size() < size) values.resize(size, value);
}

// A negative count becomes 0 before the cast; cast directly, it would wrap to a huge unsigned
// size.
std::size_t CountOf(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// A list grows to n (and its parallel vectors to the list) only when n is at least the
// count; a smaller n changes only the count.
void SizeSectionList(int n, int& count, const char* name,
                     std::vector<ChannelCalcs::EChannelCalcs>& list, std::vector<double>& stations,
                     std::vector<double>& slopes, std::vector<ManningsNData> (&records)[3]) {
  const int wanted = std::max(n, 0);
  // With 3 sections, n = 5 appends two. A following n = 2 lowers the count alone and leaves five
  // entries stored, so n = 4 later brings the third and fourth back with their data.
  if (wanted >= count) {
    while (list.size() < CountOf(wanted)) list.push_back(NewCrossSection(name));
    // The parallel vectors are sized to the list, not to the wanted count, so entries beyond the
    // count in use have their station, slope and n records too.
    GrowTo(stations, list.size(), 0.0);
    GrowTo(slopes, list.size(), 0.0);
    for (std::vector<ManningsNData>& perFlow : records)
      GrowTo(perFlow, list.size(), ManningsNData());
  }
  count = wanted;
}

void AppendProblem(std::vector<std::string>& sections, std::vector<std::string>& messages,
                   const std::string& message) {
  // One entry goes into both vectors per problem, so sections[k] names the input page of
  // messages[k].
  sections.emplace_back("Cross Sections");
  messages.push_back(message);
}

void CheckSections(std::vector<ChannelCalcs::EChannelCalcs>& list, int count,
                   const std::vector<double>& slopes, const char* side,
                   std::vector<std::string>& sections, std::vector<std::string>& messages) {
  // The smaller of count and list size bounds the loop, because the count is a separate member and
  // may exceed the entries present.
  const std::size_t n = std::min(CountOf(count), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    ChannelCalcs::EChannelCalcs& section = list[i];
    // The repair changes the stored section and adds no message: 0.0005 becomes 0.035, while
    // exactly 0.001 stays. It comes before CheckInputs, which therefore sees the repaired n.
    if (section.m_manningsN < kSmallestSectionN) section.m_manningsN = kNewSectionN;
    const double slope = i < slopes.size() ? slopes[i] : 0.0;
    const std::string which = std::string(side) + " Cross Section #" + std::to_string(i + 1) +
                              " named: " + section.m_name;
    // The undefined marker is the lowest double and so negative itself; the second comparison
    // keeps a slope not yet determined from being reported as negative. A section yields at most
    // one message, as CheckInputs runs only when the slope passes.
    if (slope < 0.0 && slope > kUndefinedReachValue) {
      AppendProblem(sections, messages, which + " has negative slope");
    } else if (!section.CheckInputs(true)) {
      AppendProblem(sections, messages, "Enter all input data or Check Data for " + which);
    }
  }
}

// Visits section by section, and within a section in the order low, high, peak flow. A per-flow
// vector shorter than count is skipped for the missing sections, so the number of visits can be
// below three times count.
template <typename Visit>
void ForEachSectionRecord(const std::vector<ManningsNData> (&records)[3], std::size_t count,
                          Visit visit) {
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::vector<ManningsNData>& perFlow : records) {
      if (i < perFlow.size()) visit(perFlow[i]);
    }
  }
}

// The statistics of a method: 0 Limerinos, 1 Jarrett, 2 Blodgett, any other Mussetter.
int StatisticsSlot(int method) {
  // The result is always 0 to 3 and so a valid index into the four-element statistics arrays. The
  // fallback to Mussetter matches ManningsNData::SetMethod, which keeps the reach figures and the
  // records on the same relation.
  return method == kLimerinos || method == kJarrett || method == kBlodgett ? method : kMussetter;
}

}  // namespace

// Must run before the first Add. The minimums are initialised to 0 as members, and from there no
// positive depth, velocity or shear could lower them. If no section follows, the minimums stay at
// the largest double.
void ReachFlowResults::Reset() {
  m_shallowestDepth = m_lowestVelocity = m_lowestShear = kLargest;
  m_deepestDepth = m_highestVelocity = m_highestShear = 0.0;
  m_depths.clear();
  m_velocities.clear();
  m_shears.clear();
}

void ReachFlowResults::Add(double depth, double velocity, double shear) {
  m_depths.push_back(depth);
  m_velocities.push_back(velocity);
  m_shears.push_back(shear);
  m_shallowestDepth = std::min(m_shallowestDepth, depth);
  m_deepestDepth = std::max(m_deepestDepth, depth);
  m_lowestVelocity = std::min(m_lowestVelocity, velocity);
  m_highestVelocity = std::max(m_highestVelocity, velocity);
  m_lowestShear = std::min(m_lowestShear, shear);
  m_highestShear = std::max(m_highestShear, shear);
}

// The three counts start at 0, so these calls take the growing branch and fill the lists together
// with their parallel vectors.
ReachData::ReachData() {
  SetNumUpstreamCrossSections(3);
  SetNumDownstreamCrossSections(3);
  SetNumReachGradations(2);
}

void ReachData::SetNumUpstreamCrossSections(const int& n) {
  SizeSectionList(n, m_numUpstreamCrossSections, "Upstream X-Sec", m_upstreamCrossSections,
                  m_upstreamStations, m_upstreamSlopes, m_upstreamManningsN);
}

void ReachData::SetNumDownstreamCrossSections(const int& n) {
  SizeSectionList(n, m_numDownstreamCrossSections, "Downstream X-Sec", m_downstreamCrossSections,
                  m_downstreamStations, m_downstreamSlopes, m_downstreamManningsN);
}

void ReachData::SetNumReachGradations(const int& n) {
  const int wanted = std::max(n, 0);
  if (wanted >= m_numReachGradations) {
    while (m_reachGradations.size() < CountOf(wanted)) {
      AOPGradationData gradation;
      gradation.m_gradationTable.m_seriesName = "Streambed Gradation";
      m_reachGradations.push_back(gradation);
    }
    const std::size_t size = m_reachGradations.size();
    GrowTo(m_reachGradationStart, size, 0.0);
    GrowTo(m_reachGradationStop, size, 0.0);
    // A new gradation counts as non-cohesive, so it qualifies for the reach n statistics as soon
    // as its D50 is positive.
    GrowTo(m_reachGradationNonCohesive, size, true);
    GrowTo(m_cohesiveSoils, size, CohesiveSoilData());
  }
  m_numReachGradations = wanted;
}

bool ReachData::EditUpstreamCrossSection(int i) {
  // The bound is the list size, not the count in use, so a section set aside by a smaller count
  // can still be edited.
  if (i < 0 || static_cast<std::size_t>(i) >= m_upstreamCrossSections.size()) return false;
  ChannelCalcs::EChannelCalcs& section = m_upstreamCrossSections[static_cast<std::size_t>(i)];
  return GetAopEditors().EditIrregularTailwaterChannel(section.m_channel, false,
                                                       section.m_useStationN);
}

bool ReachData::EditDownstreamCrossSection(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= m_downstreamCrossSections.size()) return false;
  ChannelCalcs::EChannelCalcs& section = m_downstreamCrossSections[static_cast<std::size_t>(i)];
  const bool last = i == m_numDownstreamCrossSections - 1;
  return GetAopEditors().EditIrregularTailwaterChannel(section.m_channel, last,
                                                       section.m_useStationN);
}

bool ReachData::ValidateInput(std::vector<std::string>& sections,
                              std::vector<std::string>& messages) {
  sections.clear();
  messages.clear();
  AppendFlowProblems(sections, messages);
  CheckSections(m_upstreamCrossSections, m_numUpstreamCrossSections, m_upstreamSlopes, "Upstream",
                sections, messages);
  CheckSections(m_downstreamCrossSections, m_numDownstreamCrossSections, m_downstreamSlopes,
                "Downstream", sections, messages);
  // True means that problems were found, not that the input is valid.
  return !messages.empty();
}

AOPGradationData ReachData::GetGradationAtStation(double station) {
  const std::size_t inUse = std::min({CountOf(m_numReachGradations), m_reachGradations.size(),
                                      m_reachGradationStart.size(), m_reachGradationStop.size()});
  for (std::size_t j = 0; j < inUse; ++j) {
    // Start and stop may be entered in either order: 120 to 40 covers 40 to 120. Both ends belong
    // to the range, so with ranges 0 to 50 and 50 to 100, station 50 takes the earlier gradation.
    const double low = std::min(m_reachGradationStart[j], m_reachGradationStop[j]);
    const double high = std::max(m_reachGradationStart[j], m_reachGradationStop[j]);
    if (station >= low && station <= high) return m_reachGradations[j];
  }
  if (m_reachGradations.empty()) {
    // The count is set to 0 for the moment because SetNumReachGradations appends only when the
    // wanted number reaches the count. With a count of 2 and an empty list, a request for 1 would
    // add nothing and front() would have no element to return.
    const int count = m_numReachGradations;
    m_numReachGradations = 0;
    SetNumReachGradations(1);
    m_numReachGradations = count;
  }
  return m_reachGradations.front();
}

bool ReachData::ComputeReachGradation() {
  // Only gradations with a positive D50 are averaged, in every D-value alike.
  double sums[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  int counted = 0;
  for (const AOPGradationData& g : m_reachGradations) {
    // Written as a negation so that a D50 that is not a number is skipped as well.
    if (!(g.m_d50 > 0.0)) continue;
    ++counted;
    sums[0] += g.m_d5;
    sums[1] += g.m_d16;
    sums[2] += g.m_d50;
    sums[3] += g.m_d84;
    sums[4] += g.m_d95;
  }
  // D50 values of 2, 0 and 4 in give 6 / 2 = 3 in, since the zero entry is not counted. The guard
  // avoids 0 / 0 when no gradation qualifies.
  if (counted > 0) {
    for (double& sum : sums) sum /= counted;
  }
  m_upperBedGradation.m_d5 = sums[0];
  m_upperBedGradation.m_d16 = sums[1];
  m_upperBedGradation.m_d50 = sums[2];
  m_upperBedGradation.m_d84 = sums[3];
  m_upperBedGradation.m_d95 = sums[4];
  m_bedD50 = sums[2];
  return true;
}

// Reads the n values and flags already held by the records, so those must be computed beforehand.
// Counts and averages are cleared first; an early return therefore leaves zeros rather than
// figures from a previous call.
void ReachData::ComputeReachManningsNStatistics() {
  std::fill(std::begin(m_acceptableCounts), std::end(m_acceptableCounts), 0);
  std::fill(std::begin(m_averageManningsN), std::end(m_averageManningsN), 0.0);
  m_manningsNRecordCount = 0;

  bool gravelBed = false;
  const std::size_t inUse = std::min({CountOf(m_numReachGradations), m_reachGradations.size(),
                                      m_reachGradationNonCohesive.size()});
  for (std::size_t j = 0; j < inUse; ++j) {
    // One non-cohesive gradation in use with a positive D50 is enough to admit the whole reach.
    if (m_reachGradationNonCohesive[j] && m_reachGradations[j].m_d50 > 0.0) gravelBed = true;
  }
  if (!gravelBed) return;

  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  auto count = [&](const ManningsNData& r) {
    m_acceptableCounts[kLimerinos] += r.GetAcceptableLimerinos() ? 1 : 0;
    m_acceptableCounts[kJarrett] += r.GetAcceptableJarrett() ? 1 : 0;
    m_acceptableCounts[kBlodgett] += r.GetAcceptableBlodgett() ? 1 : 0;
    m_acceptableCounts[kMussetter] += r.GetAcceptableMussetter() ? 1 : 0;
    ++m_manningsNRecordCount;
    // The n values are summed whether or not their relation applies. Six sections at three flows
    // give 18 records; if Limerinos is acceptable in 12, its count is 12 but its average still
    // divides by 18.
    sums[kLimerinos] += r.GetLimerinosN();
    sums[kJarrett] += r.GetJarrettN();
    sums[kBlodgett] += r.GetBlodgettN();
    sums[kMussetter] += r.GetMussetterN();
  };
  ForEachSectionRecord(
      m_upstreamManningsN,
      std::min(CountOf(m_numUpstreamCrossSections), m_upstreamCrossSections.size()), count);
  ForEachSectionRecord(
      m_downstreamManningsN,
      std::min(CountOf(m_numDownstreamCrossSections), m_downstreamCrossSections.size()), count);
  // Without records the averages stay 0.
  if (m_manningsNRecordCount == 0) return;
  for (int m = 0; m < 4; ++m) m_averageManningsN[m] = sums[m] / m_manningsNRecordCount;
}

double ReachData::GetReachManningsN() const {
  return m_averageManningsN[StatisticsSlot(m_reachManningMethod)];
}

int ReachData::GetAcceptableCount() const {
  return m_acceptableCounts[StatisticsSlot(m_reachManningMethod)];
}

// The statistics come first because the choice is made from their counts and averages. The chosen
// method is then applied to the records through SetReachManningMethod.
int ReachData::SelectReachManningMethod() {
  ComputeReachManningsNStatistics();
  int origin = m_reachMethodChosenBySystem;
  const int method = ChooseReachManningsNMethod(m_acceptableCounts, m_averageManningsN, origin);
  m_reachMethodChosenBySystem = origin;
  SetReachManningMethod(method);
  return method;
}

void ReachData::SetReachManningMethod(int method) {
  m_reachManningMethod = method;
  // Each array decays to a pointer to its first per-flow vector, hence the fixed loop over three.
  // Records beyond the count in use are switched too. SetMethod only copies a pair already
  // computed, so no n is recalculated here.
  for (std::vector<ManningsNData>* side : {m_upstreamManningsN, m_downstreamManningsN}) {
    for (int f = 0; f < 3; ++f) {
      for (ManningsNData& record : side[f]) record.SetMethod(method);
    }
  }
}

}  // namespace AOP
