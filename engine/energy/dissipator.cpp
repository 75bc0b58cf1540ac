/*
 * Gives the dissipator calculators their common ground: type words, two open-channel depth
 * solvers, the limit check and the lookups of culvert and channel values. The lookups take the
 * culvert index from the dissipator's data and read the crossing's inputs or its computed output
 * tables, with 0 standing for an entry that is not there. The crossing's output therefore has to
 * be filled before hydraulic values mean anything. CheckLimitations calls the virtual checks,
 * which pass unless a derived class overrides them, and collects the reasons for failure.
 */
#include "engine/energy/dissipator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/physical_constants.h"

namespace qv7Energy {

namespace {

// Shared cap on both depth solvers, so that they end even when the tolerance is not reached.
constexpr int kSolverRounds = 50001;
constexpr double kIrregularTolerance = 0.001;  // ft

// The position in this list is the type code, so entries cannot be moved or removed without
// changing what a code means. Code 3 has no word.
const char* const kTypeWords[18] = {
    "NONCOHESIVE", "COHESIVE",   "USBR9",    "",           "INCRESCIRC", "INCRESBOX",
    "TUMFLOWCIRC", "TUMFLOWBOX", "DSBOX",    "DSStraight", "SBUSBR3",    "SBUSBR4",
    "SBSAF",       "SLCSU",      "SLRIPRAP", "SLCONTRA",   "SLHOOK",     "SLUSBR6"};

// Tables are indexed by flow row, then by culvert, and rows may differ in length. The row is
// tested before its size is read, so an empty table gives 0 too.
double Cell(const std::vector<std::vector<double>>& t, int row, int col) {
  if (row < 0 || col < 0) return 0.0;
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(col);
  if (r >= t.size() || c >= t[r].size()) return 0.0;
  return t[r][c];
}

// The single-list counterpart of Cell, for values kept per culvert or per flow row.
double Entry(const std::vector<double>& v, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) return 0.0;
  return v[static_cast<std::size_t>(i)];
}

// Lowest point and the end of its flat run in an irregular section.
struct IrregularScan {
  int count = 0;
  int lowest = 0;
  int flatEnd = -1;  // -1: no flat run
};

// Elevations 10, 5, 5, 5, 9 give lowest 1 and flatEnd 3. Each point is compared with the lowest
// one so far, not with its neighbour, so a gentle rise cannot stretch the flat run step by step.
IrregularScan ScanSection(const ChannelCrossSection& s) {
  IrregularScan scan;
  scan.count = static_cast<int>(s.m_elevations.size());
  // A negative point count means that the whole list is in use; otherwise the shorter of the two
  // wins, which keeps the indices inside the list.
  if (s.m_numPoints >= 0) scan.count = std::min(scan.count, s.m_numPoints);
  for (int i = 1; i < scan.count; ++i) {
    const double e = s.m_elevations[static_cast<std::size_t>(i)];
    const double low = s.m_elevations[static_cast<std::size_t>(scan.lowest)];
    if (e < low - kIrregularTolerance) {
      scan.lowest = i;
      // A new low point discards the flat run found at a higher level.
      scan.flatEnd = -1;
    } else if (std::fabs(e - low) <= kIrregularTolerance) {
      scan.flatEnd = i;
    }
  }
  return scan;
}

}  // namespace

std::string GetDissipatorTypeWord(int type) {
  if (type < 0 || type > 17) return std::string();
  return kTypeWords[type];
}

// The match is exact, including case. The empty slot is skipped, and an unknown or empty word
// gives -1.
int GetDissipatorTypeFromWord(const std::string& word) {
  if (word.empty()) return -1;
  for (int i = 0; i < 18; ++i) {
    if (kTypeWords[i][0] != '\0' && word == kTypeWords[i]) return i;
  }
  return -1;
}

// Side slope comes before bottom width here, the reverse of ComputeTrapezoidNormalDepth, and both
// are plain doubles, so the compiler will not catch a swap.
bool ComputeTrapezoidCriticalDepth(double Q, double z, double b, double& depth, double& velocity) {
  // Zero where the squared Froude number is 1. For Q = 100, a 10 ft bottom and vertical sides that
  // is at about 1.46 ft.
  auto f = [&](double y) {
    const double a = b * y + z * y * y;
    return 1.0 - Q * Q * (b + 2.0 * z * y) / (kGravity * a * a * a);
  };
  // The search covers depths from 0.01 to 15 ft.
  double yLo = 0.01, yHi = 15.0;
  double fLo = f(yLo), fHi = f(yHi);
  for (int round = 0; round < kSolverRounds; ++round) {
    if (std::fabs(yHi - yLo) <= 0.001) break;
    const double den = fHi - fLo;
    // A flat or undefined criterion has no next estimate: keep the bracket.
    if (!(den != 0.0) || !std::isfinite(den)) break;
    const double y = (fHi * yLo - fLo * yHi) / den;
    const double fy = f(y);
    if (!std::isfinite(fy)) break;
    if (fy * fHi < 0.0) {
      yLo = y;
      fLo = fy;
      // Halving the value at the end that stays put pulls the next estimate towards it. The
      // criterion near 0.01 ft can be millions below zero, and plain false position would then
      // creep down from 15 ft in tiny steps.
      fHi /= 2.0;
    } else {
      yHi = y;
      fHi = fy;
      fLo /= 2.0;
    }
  }
  // The upper end of the bracket is the answer, and the velocity is taken from the area at that
  // same depth.
  depth = yHi;
  const double area = b * yHi + z * yHi * yHi;
  velocity = area > 0.0 ? Q / area : 0.0;
  return true;
}

// False means unusable input, with the depth left at 0. Vertical sides or a zero bottom width are
// accepted, but not both together.
bool ComputeTrapezoidNormalDepth(double Q, double n, double S, double b, double z, double& depth) {
  depth = 0.0;
  if (!(Q > 0.0) || !(n > 0.0) || !(S > 0.0) || !(b > 0.0 || z > 0.0)) return false;
  // Manning's equation (Manning, 1891) solved for the trapezoid's normal depth.
  const double K = Q * n / (kManningK * std::sqrt(S));
  // Length of the sloping bank per foot of depth; a side slope of 2 gives 2.236, counted twice in
  // the wetted perimeter.
  const double k = std::sqrt(1.0 + z * z);
  // Starts far above ordinary depths and works down; the output follows each new estimate, so it
  // holds the latest one whenever the loop ends.
  double y = 50.0;
  depth = y;
  for (int round = 0; round < kSolverRounds; ++round) {
    const double A = z * y * y + b * y;
    const double P = 2.0 * y * k + b;
    const double F = std::pow(A, 5.0 / 3.0) / std::pow(P, 2.0 / 3.0) - K;
    // Quotient rule on the line above: the area grows by 2zy + b per foot of depth and the
    // perimeter by 2k, which is where 4/3 comes from.
    const double dF =
        ((5.0 / 3.0) * std::pow(A, 2.0 / 3.0) * std::pow(P, 2.0 / 3.0) * (2.0 * z * y + b) -
         (4.0 / 3.0) * std::pow(A, 5.0 / 3.0) * std::pow(P, -1.0 / 3.0) * k) /
        std::pow(P, 4.0 / 3.0);
    const double step = F / dF;
    if (!std::isfinite(step)) break;
    if (std::fabs(step) < 0.001) break;
    // Newton may overshoot past the invert on a flat criterion: halve instead.
    y = (y - step > 0.0) ? y - step : y / 2.0;
    depth = y;
  }
  return true;
}

// ---------------------------------------------------------------------------

bool EEnergyDissipator::CheckFroude(const ECrossing&, int, std::string&) const { return true; }
// The default hooks pass and leave the text alone, so a derived class overrides only the limits it
// has.
bool EEnergyDissipator::CheckTailwater(const ECrossing&, int, std::string&) const { return true; }
std::string EEnergyDissipator::GetOtherLimitText(int) const { return std::string(); }
bool EEnergyDissipator::CheckOtherLimit(const ECrossing&, int, int, std::string&) const {
  return true;
}

// Returns the number of failed limits, 0 when none applies. The reasons of an earlier call are
// dropped first, and they stay in the data in the order Froude, tailwater, others.
int EEnergyDissipator::CheckLimitations(const ECrossing& crossing, int row) {
  Data().m_reasons.clear();
  std::string text;
  if (!CheckFroude(crossing, row, text)) Data().m_reasons.push_back(text);
  text.clear();
  if (!CheckTailwater(crossing, row, text)) Data().m_reasons.push_back(text);
  const int others = GetNumOtherLimits();
  for (int i = 0; i < others; ++i) {
    // Keeps a message from one check from being stored as the reason of the next.
    text.clear();
    if (!CheckOtherLimit(crossing, row, i, text)) Data().m_reasons.push_back(text);
  }
  return static_cast<int>(Data().m_reasons.size());
}

// Points into the crossing's own list, so the result must not outlive the crossing or a change to
// that list. Null stands for an index outside it, which the callers turn into 0.
const EQV7CulvertCalcs* EEnergyDissipator::Culvert(const ECrossing& crossing) const {
  if (Data().m_culvertIndex < 0 ||
      static_cast<std::size_t>(Data().m_culvertIndex) >= crossing.m_culverts.size())
    return nullptr;
  return &crossing.m_culverts[static_cast<std::size_t>(Data().m_culvertIndex)];
}

bool EEnergyDissipator::IsCircularOrBox(const ECrossing& crossing) const {
  const int shape = GetCulvertShape(crossing);
  return shape == 1 || shape == 2;
}

int EEnergyDissipator::GetCulvertShape(const ECrossing& crossing) const {
  const EQV7CulvertCalcs* c = Culvert(crossing);
  // Code 0 is neither circular nor box, so a missing culvert also fails IsCircularOrBox.
  return c ? c->m_shapeCode : 0;
}

double EEnergyDissipator::GetCulvertSpan(const ECrossing& crossing) const {
  const EQV7CulvertCalcs* c = Culvert(crossing);
  return c ? c->m_span : 0.0;
}

double EEnergyDissipator::GetCulvertRise(const ECrossing& crossing) const {
  const EQV7CulvertCalcs* c = Culvert(crossing);
  return c ? c->m_rise : 0.0;
}

int EEnergyDissipator::GetNumberOfBarrels(const ECrossing& crossing) const {
  const EQV7CulvertCalcs* c = Culvert(crossing);
  return c ? c->m_siteData.m_numberOfBarrels : 0;
}

double EEnergyDissipator::GetCulvertManningsN(const ECrossing& crossing) const {
  const EQV7CulvertCalcs* c = Culvert(crossing);
  return c ? c->m_manningsN : 0.0;
}

// Invert, length and slope come from output lists with one entry per culvert, not from the
// culvert's own input.
double EEnergyDissipator::GetInletInvertElevation(const ECrossing& crossing) const {
  return Entry(crossing.m_output.m_inletInvertElev, Data().m_culvertIndex);
}

double EEnergyDissipator::GetOutletInvertElevation(const ECrossing& crossing) const {
  return Entry(crossing.m_output.m_outletInvertElev, Data().m_culvertIndex);
}

double EEnergyDissipator::GetBarrelLength(const ECrossing& crossing) const {
  return Entry(crossing.m_output.m_barrelLength, Data().m_culvertIndex);
}

double EEnergyDissipator::GetCulvertSlope(const ECrossing& crossing) const {
  return Entry(crossing.m_output.m_barrelSlope, Data().m_culvertIndex);
}

double EEnergyDissipator::GetCulvertWidth(const ECrossing& crossing) const {
  // The spans of all barrels side by side, without the gaps between them: three barrels of 5 ft
  // count as 15 ft.
  return GetCulvertSpan(crossing) * GetNumberOfBarrels(crossing);
}

double EEnergyDissipator::GetCulvertFlow(const ECrossing& crossing, int row) const {
  return Cell(crossing.m_output.m_QP, row, Data().m_culvertIndex);
}

double EEnergyDissipator::GetOutletDepth(const ECrossing& crossing, int row) const {
  return Cell(crossing.m_output.m_TDOUT, row, Data().m_culvertIndex);
}

double EEnergyDissipator::GetOutletVelocity(const ECrossing& crossing, int row) const {
  return Cell(crossing.m_output.m_TVEL, row, Data().m_culvertIndex);
}

// Uses the hydraulic depth from its own table, not the depth that GetOutletDepth returns. At 12
// ft/s and 1.5 ft the number is about 1.73.
double EEnergyDissipator::GetOutletFroudeNumber(const ECrossing& crossing, int row) const {
  if (!(GetCulvertFlow(crossing, row) > 0.0)) return 0.0;
  const double y = Cell(crossing.m_output.m_outletHydraulicDepthTable, row, Data().m_culvertIndex);
  // A hydraulic depth that is not positive has no Froude number.
  if (!(y > 0.0)) return 0.0;
  return GetOutletVelocity(crossing, row) / std::sqrt(kGravity * y);
}

int EEnergyDissipator::GetControlType(const ECrossing& crossing, int row) const {
  const double inlet = Cell(crossing.m_output.m_TICH, row, Data().m_culvertIndex);
  const double outlet = Cell(crossing.m_output.m_TOCH, row, Data().m_culvertIndex);
  // A tie gives 1, and so do two absent entries, since both read as 0.
  return inlet < outlet ? 2 : 1;
}

// Tailwater belongs to the crossing as a whole, so these lists are indexed by flow row alone.
double EEnergyDissipator::GetTailwaterDepth(const ECrossing& crossing, int row) const {
  return Entry(crossing.m_output.m_TWDEPTH, row);
}

double EEnergyDissipator::GetTailwaterVelocity(const ECrossing& crossing, int row) const {
  return Entry(crossing.m_output.m_VEL, row);
}

double EEnergyDissipator::GetTailwaterFroudeNumber(const ECrossing& crossing, int row) const {
  const double tw = GetTailwaterDepth(crossing, row);
  // A dry channel gives 0 instead of a division by zero, and callers then see it as subcritical.
  if (!(tw > 0.0)) return 0.0;
  return GetTailwaterVelocity(crossing, row) / std::sqrt(kGravity * tw);
}

// For an irregular section the width is the length of the flat run at its lowest level. With
// stations 0, 10, 22, 30 at elevations 10, 5, 5, 9 that is 12 ft. A section without a flat run,
// like the remaining channel types, takes the culvert width.
double EEnergyDissipator::GetChannelBottomWidth(const ECrossing& crossing) const {
  const TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  switch (ch.m_channelType) {
    case kTailwaterRectangular:
    case kTailwaterTrapezoidal: return ch.m_bottomWidth;
    case kTailwaterIrregular: {
      const ChannelCrossSection& s = ch.m_crossSection;
      const IrregularScan scan = ScanSection(s);
      // Stations and elevations are separate lists, so both indices are checked against the
      // stations before use.
      if (scan.count >= 2 && scan.flatEnd >= 0 &&
          static_cast<std::size_t>(scan.flatEnd) < s.m_stations.size() &&
          static_cast<std::size_t>(scan.lowest) < s.m_stations.size()) {
        return std::fabs(s.m_stations[static_cast<std::size_t>(scan.flatEnd)] -
                         s.m_stations[static_cast<std::size_t>(scan.lowest)]);
      }
      return GetCulvertWidth(crossing);
    }
    default: return GetCulvertWidth(crossing);
  }
}

// Horizontal run per foot of rise, measured from the lowest point to the last point of the
// section. Stations 10 and 30 at elevations 5 and 15 give 20 / 10 = 2.
double EEnergyDissipator::GetChannelSideSlope(const ECrossing& crossing) const {
  const TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  if (ch.m_channelType != kTailwaterIrregular) return ch.m_sideSlope;
  const ChannelCrossSection& s = ch.m_crossSection;
  const IrregularScan scan = ScanSection(s);
  if (scan.count < 1 || static_cast<std::size_t>(scan.count) > s.m_stations.size())
    return ch.m_sideSlope;
  const auto last = static_cast<std::size_t>(scan.count - 1);
  const auto low = static_cast<std::size_t>(scan.lowest);
  const double rise = std::fabs(s.m_elevations[last] - s.m_elevations[low]);
  // The lowest point at the end of the section has no bank to measure.
  if (!(rise > 0.0)) return 0.0;
  return std::fabs(s.m_stations[last] - s.m_stations[low]) / rise;
}

double EEnergyDissipator::GetChannelManningsN(const ECrossing& crossing) const {
  const TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  if (ch.m_channelType != kTailwaterIrregular) return ch.m_manningsN;
  const ChannelCrossSection& s = ch.m_crossSection;
  const IrregularScan scan = ScanSection(s);
  if (scan.count < 1) return ch.m_manningsN;
  // Takes the entry just before the lowest point, so lowest 3 reads entry 2; a section that is
  // lowest at its first point uses the first entry.
  const int index = scan.lowest > 0 ? scan.lowest - 1 : 0;
  if (static_cast<std::size_t>(index) >= s.m_manningsN.size()) return ch.m_manningsN;
  return s.m_manningsN[static_cast<std::size_t>(index)];
}

double EEnergyDissipator::GetChannelSlope(const ECrossing& crossing) const {
  return crossing.m_tailwaterChannel.m_channelSlope;
}

double EEnergyDissipator::GetChannelLowestElevation(const ECrossing& crossing) const {
  const TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  if (ch.m_channelType != kTailwaterIrregular) return ch.m_invertElevation;
  const IrregularScan scan = ScanSection(ch.m_crossSection);
  if (scan.count < 1) return ch.m_invertElevation;
  const std::vector<double>& e = ch.m_crossSection.m_elevations;
  // A plain minimum over the points in use, because the scan ignores drops within its tolerance
  // and its lowest point may lie slightly above the true one.
  return *std::min_element(e.begin(), e.begin() + scan.count);
}

}  // namespace qv7Energy
