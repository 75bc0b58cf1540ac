/*
 * Sizes energy dissipators at a culvert outlet for one flow row: two drop structures and three
 * stilling basins, with inputs and results held together in the object's Data(). A drop
 * structure's Compute first runs the new-channel slope check, which also loads flow and channel
 * depth, then derives its dimensions from critical depth and restores the saved data on failure. A
 * basin's Compute calls DesignBasinWidth, which starts from ComputeSequentDepth and lowers the
 * floor until the jump balances the tailwater, and only then sizes blocks and sills from the
 * resulting depths. A failed basin run is not rolled back; its warning text stays in the data, and
 * the status queries read it by its opening words.
 */
#include "engine/energy/basins.h"

#include <algorithm>
#include <cmath>

#include "engine/crossing/crossing.h"
#include "foundation/settings/shown_length.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/text/text_helpers.h"

namespace qv7Energy {

namespace {

// Box-inlet drop structure: table T1, weir coefficient C (dimensionless) by Ho/W2 = 0.0, 0.1, ..., 1.0.
const double kWeirTable[11] = {0.34, 0.34, 0.35, 0.35, 0.35, 0.36, 0.36, 0.37, 0.39, 0.40, 0.43};
// Table T2, wall term F (dimensionless) by L1/Ho = 0.1, 0.2, ..., 5.4 (entry k - 1 for k = 10 L1/Ho).
const double kWallTable[54] = {0.07, 0.13, 0.20, 0.25, 0.30, 0.35, 0.39, 0.42, 0.46, 0.49, 0.52,
                               0.54, 0.56, 0.59, 0.61, 0.63, 0.65, 0.67, 0.68, 0.70, 0.71, 0.72,
                               0.74, 0.75, 0.76, 0.77, 0.79, 0.80, 0.81, 0.82, 0.83, 0.84, 0.85,
                               0.86, 0.87, 0.87, 0.88, 0.89, 0.90, 0.90, 0.91, 0.91, 0.92, 0.92,
                               0.92, 0.92, 0.92, 0.92, 0.92, 0.92, 0.92, 0.92, 0.92, 0.93};
// Floor lowerings of one width design before it gives up, beside its floor bound.
constexpr int kMaxFloorPasses = 1000000;

// k counts from 1, so it must stay within 1 to 54. The averaging caller also reads k + 1 and
// therefore stops at k = 53.
double WallTable(int k) { return kWallTable[k - 1]; }

// Depth at which flow in a rectangular section has a Froude number of 1. The argument is flow per
// unit width, so callers divide by the width of the section they mean.
double CriticalDepth(double unitFlow) { return std::cbrt(unitFlow * unitFlow / kGravity); }

// Count of blocks over a width; width and spacing 0 when there is none.
void Blocks(double width, double divisor, double widthDivisor, int& count, double& blockWidth) {
  // The count is rounded first and the block width is then refitted, so that blocks and gaps fill
  // the width exactly. Width 12, divisor 1.8 and widthDivisor 2 give 6.67, hence 7 blocks of 12 /
  // 14 = 0.857. A ratio below one half rounds to no blocks, which the next line must catch before
  // dividing.
  count = divisor > 0.0 ? static_cast<int>(std::round(width / divisor)) : 0;
  blockWidth = count > 0 ? width / (widthDivisor * count) : 0.0;
}

// The two warning openings double as status flags: IsBasinFroudeOutOfRange and
// GetAdjustedMaximumWidth compare the start of m_warning with them. Text put in front of either
// one would make those queries miss the state.
constexpr char kAdjustedWidthWarningStart[] =
    "Warning: IN ORDER TO CONVERGE ON A SOLUTION, THE INITIAL MAXIMUM ALLOWABLE WIDTH WAS ADJUSTED TO ";
constexpr char kFroudeWarningStart[] = "Warning: THE BASIN FROUDE NUMBER ";

std::string AdjustedWidthWarning(double width) {
  return kAdjustedWidthWarningStart + ShownLength(width) +
         ".  You will need to re-enter the Basin Width parameter.";
}

}  // namespace

// ---------------------------------------------------------------------------
// Drop structures

bool EDissDropStructure::CheckTailwater(const ECrossing& crossing, int row,
                                        std::string& text) const {
  if (GetTailwaterDepth(crossing, row) > 0.0) return true;
  text = "TW NEEDED";
  return false;
}

std::string EDissDropStructure::GetOtherLimitText(int index) const {
  return index == 0 ? std::string("FROUDE < 1") : std::string();
}

bool EDissDropStructure::CheckOtherLimit(const ECrossing& crossing, int row, int index,
                                         std::string& text) const {
  // Only index 0 carries a limit; other indexes pass. An outlet Froude number of exactly 1 already
  // fails.
  if (index != 0 || GetOutletFroudeNumber(crossing, row) < 1.0) return true;
  text = "FR OUT OF RANGE";
  return false;
}

// The result is inverted against the other checks: true means the slope is supercritical and text
// holds the warning. Flow, bottom width, normal depth and velocity are written to the data
// whatever the verdict, and both drop-structure Compute methods rely on that to obtain their flow.
bool EDissDropStructure::CheckNewChannelSlope(const ECrossing& crossing, int row, std::string& text,
                                              bool siUnits) {
  Data().m_flow = GetCulvertFlow(crossing, row);
  const double n = GetChannelManningsN(crossing);
  const double z = GetChannelSideSlope(crossing);
  Data().m_bottomWidth = GetChannelBottomWidth(crossing);
  double yn = 0.0;
  ComputeTrapezoidNormalDepth(Data().m_flow, n, Data().m_newSlope, Data().m_bottomWidth, z, yn);
  const double a = z * yn * yn + Data().m_bottomWidth * yn;
  Data().m_channelDepth = yn;
  Data().m_channelVelocity = a > 0.0 ? Data().m_flow / a : 0.0;
  // Squared Froude number of a trapezoid, Q²T / (gA³), with top width T = 2zy + b. For b = 10, z =
  // 2 and y = 1 the area is 12 and T is 14. A zero area yields 0 and so counts as not
  // supercritical, which is why EDissDsBox::Compute tests the channel depth as well.
  const double froude2 = a > 0.0
                             ? Data().m_flow * Data().m_flow *
                                   (2.0 * z * yn + Data().m_bottomWidth) / (kGravity * a * a * a)
                             : 0.0;
  if (!(froude2 >= 1.0)) return false;
  text =
      "Warning: The new channel slope of " + DoubleToString(Data().m_newSlope) +
      (siUnits ? "m/m" : "ft/ft") +
      "that you have previously entered is a supercritical slope.  Please enter a flatter slope.";
  return true;
}

// The Limit methods do more than report a bound: they also pull the stored value inside it.
// Compute does not apply them, it only requires positive inputs.
double EDissDsBox::LimitDropHeightMin() {
  Data().m_firstValue = std::max(Data().m_firstValue, 2.0);
  return 2.0;
}

double EDissDsBox::LimitDropHeightMax() {
  Data().m_firstValue = std::min(Data().m_firstValue, 12.0);
  return 12.0;
}

// The inlet width may run from one to four times the drop height, so the drop height has to be
// limited first. A drop height of 1.5 raised to 2 gives a width range of 2 to 8, not 1.5 to 6.
double EDissDsBox::LimitBoxInletWidthMin() {
  Data().m_inletWidth = std::max(Data().m_inletWidth, Data().m_firstValue);
  return Data().m_firstValue;
}

double EDissDsBox::LimitBoxInletWidthMax() {
  Data().m_inletWidth = std::min(Data().m_inletWidth, 4.0 * Data().m_firstValue);
  return 4.0 * Data().m_firstValue;
}

double EDissDsBox::LimitFlareMin() {
  Data().m_flare = std::max(Data().m_flare, 2.0);
  return 2.0;
}

bool EDissDsBox::Compute(const ECrossing& crossing, int row) {
  const double ho = Data().m_firstValue, l1 = Data().m_firstLength, w2 = Data().m_inletWidth,
               w3 = Data().m_exitWidth;
  if (!(ho > 0.0) || !(l1 > 0.0) || !(Data().m_newSlope > 0.0) || !(w2 > 0.0) || !(w3 > 0.0) ||
      !(Data().m_flare > 0.0) || !(Data().m_toeToBox > 0.0))
    return false;
  // The slope check overwrites channel fields before it gives its verdict, so this copy is what
  // lets a rejected design leave the data unchanged.
  const EDissDsBoxData saved = Data();
  std::string warning;
  if (CheckNewChannelSlope(crossing, row, warning, false) || !(Data().m_channelDepth > 0.0)) {
    Data() = saved;
    return false;
  }
  const double q = Data().m_flow;

  // Water enters the box over three sides, the end and both flanks. With w2 = 4 and l1 = 3 the
  // crest is 10, and a flow of 100 gives a head of (100 / 34.3)^(2/3) = 2.04.
  const double crest = w2 + 2.0 * l1;
  Data().m_weirControlDepth = std::pow(q / (3.43 * crest), 2.0 / 3.0);

  // Takes the mean of the two table entries around the ratio rather than interpolating. For ho = 3
  // and w2 = 4, x is 7.5 and the coefficient is (0.37 + 0.39) / 2 = 0.38. Below 10 the index is at
  // most 9, so k + 1 stays inside the eleven entries.
  const double x = 10.0 * ho / w2;
  if (x < 10.0) {
    const int k = static_cast<int>(x);
    Data().m_weirCoefficient = (kWeirTable[k] + kWeirTable[k + 1]) / 2.0;
  } else {
    Data().m_weirCoefficient = 0.43;
  }

  // The wall table starts at L1/Ho = 0.1 and has one entry for 5.4: below it the
  // first entry holds, from 5.4 on the last.
  const double r = 10.0 * l1 / ho;
  // The same averaging serves the wall term, which is then scaled by ho into a length. With l1 =
  // ho = 3, k is 10 and the term is 3 × (0.49 + 0.52) / 2 = 1.515.
  const int k = static_cast<int>(r);
  if (r >= 55.0 || k >= 54)
    Data().m_wallTerm = 0.93 * ho;
  else if (k < 1)
    Data().m_wallTerm = 0.07 * ho;
  else
    Data().m_wallTerm = ho * (WallTable(k) + WallTable(k + 1)) / 2.0;

  // Solves Q = C W2 √(2g) (H + F)^(3/2) for the head H, which is why the wall term is subtracted
  // after the power is taken.
  Data().m_wallControlDepth =
      std::pow(q / (w2 * Data().m_weirCoefficient * std::sqrt(kTwoG)), 2.0 / 3.0) -
      Data().m_wallTerm;
  const double yc3 = CriticalDepth(q / w3);
  const double yc2 = CriticalDepth(q / w2);
  Data().m_secondLength = yc2 * (1.0 + 0.2 * w2 / l1);
  const double candidate = (w2 + 2.0 * l1) * w2 / (2.0 * l1);
  const double flareLength = (w3 - w2) * Data().m_flare / 2.0;
  // The candidate length counts only when it covers the flare and the box is not too short for its
  // width. With w2 = 4, l1 = 3, w3 = 8 and a flare of 2, the candidate is 6.67 against a flare
  // length of 4, so 6.67 is used. Below l1 / w2 = 0.25 the flare length is taken regardless.
  Data().m_thirdLength = (candidate >= flareLength && l1 / w2 >= 0.25) ? candidate : flareLength;
  // The two formulas nearly meet at the switch: at w3 = 11.5 yc3 the second gives 1.598 yc3
  // against 1.6 yc3. Changing one constant alone would open a jump in the exit depth, and with it
  // in the end sill and side wall.
  Data().m_exitDepth = w3 <= 11.5 * yc3 ? 1.6 * yc3 : yc3 + 0.052 * w3;
  Data().m_endSill = Data().m_exitDepth / 6.0;
  Data().m_sideWall = Data().m_exitDepth / 3.0;
  Data().m_numSills = w3 <= 2.5 * w2 ? 2 : 4;
  Data().m_totalLength = l1 + Data().m_secondLength + Data().m_thirdLength;
  return true;
}

bool EDissDsStraight::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_estimatedDrop > 0.0) || !(Data().m_newSlope > 0.0)) return false;
  const EDissDsStraightData saved = Data();
  std::string warning;
  if (CheckNewChannelSlope(crossing, row, warning, false) || !(Data().m_bottomWidth > 0.0)) {
    Data() = saved;
    return false;
  }
  const double q = Data().m_flow;
  const double b = Data().m_bottomWidth;
  const double yc = CriticalDepth(q / b);
  // Heights here are signed, with negative values pointing down. An outlet depth of 2, a drop of 8
  // and yc = 2 give d = -6 and ho = -10.3, the floor lying 2.15 yc below d. m_firstValue keeps
  // this sign.
  const double d = GetOutletDepth(crossing, row) - Data().m_estimatedDrop;
  const double ho = d - 2.15 * yc;
  // Straight-drop nappe lengths Ld and Lb in critical depths (dimensionless fits).
  const double rootD = 3.195 - 4.368 * d / yc;
  // Both roots must be tested before they are used: they turn negative once d or ho rises above
  // about 0.73 yc, and a zero flow makes yc zero and the ratios meaningless.
  const double rootH = 3.195 - 4.368 * ho / yc;
  // A drop too small for the nappe equations has no design.
  if (!(yc > 0.0) || !(rootD >= 0.0) || !(rootH >= 0.0)) {
    Data() = saved;
    return false;
  }
  const double ld = (std::sqrt(rootD) - 0.406) * yc;
  const double lb = (std::sqrt(rootH) - 0.406) * yc;
  // Averages lb with a second length worked out from ld. Continuing the figures above, ld is 7.26,
  // lb is 9.33, the second length is 9.61 and l1 is 9.47.
  const double l1 =
      (lb + yc * (0.691 + 0.228 * (ld / yc) * (ld / yc) - ho / yc) / (0.185 + 0.456 * ld / yc)) /
      2.0;

  Data().m_weirDepth = yc;
  Data().m_weirVelocity = q / (yc * b);
  Data().m_firstValue = ho;
  Data().m_firstLength = l1;
  Data().m_secondLength = 0.8 * yc;
  Data().m_thirdLength = 1.75 * yc;
  Data().m_dropToBlock = l1 + Data().m_secondLength;
  Data().m_totalLength = l1 + Data().m_secondLength + Data().m_thirdLength;
  Data().m_basinWidth = b;
  Data().m_blockHeight = 0.8 * yc;
  Data().m_blockWidth = 0.4 * yc;
  Data().m_blockSpacing = 0.4 * yc;
  // A block and its gap together take 0.8 yc, and the count is rounded to the nearest whole: b =
  // 10 and yc = 2 give 6.25, hence 6. Unlike in Blocks, the block width stays at 0.4 yc and is not
  // refitted to the basin.
  Data().m_numBlocks = static_cast<int>(std::floor(b / (0.8 * yc) + 0.5));
  Data().m_endSill = 0.4 * yc;
  Data().m_sideWall = 0.85 * yc;
  return true;
}

// ---------------------------------------------------------------------------
// Stilling basins

bool EDissStillingBasin::CheckTailwater(const ECrossing& crossing, int row,
                                        std::string& text) const {
  if (GetTailwaterDepth(crossing, row) > 0.0) return true;
  text = "TW NEEDED";
  return false;
}

namespace {

// Runs a full design on a copy of the data, so the const basin being checked keeps its own
// results. The cast is valid only if Basin matches GetType(), which the switch in CheckFroude
// ensures.
template <class Basin>
bool TrialOutOfRange(const EDissStillingBasin& basin, const ECrossing& crossing, int row) {
  auto data = static_cast<const Basin&>(basin).Data();
  Basin trial(data);
  trial.Compute(crossing, row);
  return trial.IsBasinFroudeOutOfRange();
}

}  // namespace

// Fails only on the Froude warning. A trial that stops for another reason, such as high tailwater
// or no convergence, still passes this check.
bool EDissStillingBasin::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  bool outOfRange = false;
  switch (GetType()) {
    case kSbUsbr3: outOfRange = TrialOutOfRange<EDissSbUsbr3>(*this, crossing, row); break;
    case kSbUsbr4: outOfRange = TrialOutOfRange<EDissSbUsbr4>(*this, crossing, row); break;
    case kSbSaf: outOfRange = TrialOutOfRange<EDissSbSaf>(*this, crossing, row); break;
    default: break;
  }
  if (!outOfRange) return true;
  text = "BASIN FR OUT OF RANGE (" + GetBasinFroudeRangeText() + ")";
  return false;
}

// The low bound is inside the band and the high bound outside it. These bounds match the outer
// limits of the length formulas in DesignBasinWidth, so a Froude number that gets past them finds
// a formula; the two places must change together.
double EDissStillingBasin::GetBasinFroudeLow() const {
  return GetType() == kSbUsbr3 ? 4.5 : GetType() == kSbUsbr4 ? 2.5 : 1.7;
}

double EDissStillingBasin::GetBasinFroudeHigh() const { return GetType() == kSbUsbr4 ? 9.0 : 17.0; }

std::string EDissStillingBasin::GetBasinFroudeRangeText() const {
  return DoubleToString(GetBasinFroudeLow()) + " TO " + DoubleToString(GetBasinFroudeHigh());
}

bool EDissStillingBasin::IsBasinFroudeOutOfRange() const {
  // Comparing at position 0 is also correct for an empty or shorter warning, which simply does not
  // match.
  return Data().m_warning.compare(0, std::char_traits<char>::length(kFroudeWarningStart),
                                  kFroudeWarningStart) == 0;
}

// Zero stands for no adjustment; otherwise the value is the width at which the design stopped.
double EDissStillingBasin::GetAdjustedMaximumWidth() const {
  const bool adjusted =
      Data().m_warning.compare(0, std::char_traits<char>::length(kAdjustedWidthWarningStart),
                               kAdjustedWidthWarningStart) == 0;
  return adjusted ? Data().m_workingWidth : 0.0;
}

// Gives the first estimate from outlet conditions, before any floor is lowered. kind is 6 for USBR
// Type III, 7 for Type IV and 8 for SAF. False comes without a warning of its own, and fields
// written up to that point remain.
bool EDissStillingBasin::ComputeSequentDepth(const ECrossing& crossing, int kind, int row,
                                             double& width) {
  const double yout = GetOutletDepth(crossing, row);
  Data().m_tailwater = GetTailwaterDepth(crossing, row);
  Data().m_tailwaterVelocity = GetTailwaterVelocity(crossing, row);
  Data().m_exitElevation = GetOutletInvertElevation(crossing);
  Data().m_outletFroude = GetOutletFroudeNumber(crossing, row);
  const double w0 = GetCulvertWidth(crossing);
  width = 0.0;

  const double fr = Data().m_outletFroude;
  // Conjugate depths of a jump on a level rectangular floor by Belanger's momentum relation.
  const double f1 = std::sqrt(1.0 + 8.0 * fr * fr);
  if (kind == 8) {
    Data().m_jumpDepth = yout * (f1 - 1.0) / 2.0;
    if (fr >= 1.0 && fr < 5.5)
      Data().m_y2 = (1.1 - fr * fr / 120.0) * Data().m_jumpDepth;
    else if (fr >= 5.5 && fr < 11.0)
      Data().m_y2 = 0.85 * Data().m_jumpDepth;
    else if (fr >= 11.0 && fr < 17.0)
      Data().m_y2 = (1.0 - fr * fr / 800.0) * Data().m_jumpDepth;
  } else {
    // Type IV asks for ten percent more than the conjugate depth. DesignBasinWidth reuses this
    // stored factor on each pass, so this method has to run before its loop.
    Data().m_sequentFactor = kind == 7 ? 1.1 : 1.0;
    Data().m_y2 = Data().m_sequentFactor * yout * (f1 - 1.0) / 2.0;
  }
  // Tailwater already deeper than the jump requires leaves nothing for a lowered floor to correct.
  if (Data().m_tailwater > Data().m_y2) return false;

  Data().m_entranceRatio = 0.5;
  Data().m_exitRatio = 0.5;
  // Sets the jump surface level with the tailwater surface over the outlet invert. Invert 100, y2
  // = 6 and tailwater 4 start the floor at 98. This is only a starting point, because a lower
  // floor also speeds up the flow and deepens the jump.
  Data().m_floorElevation = Data().m_exitElevation - Data().m_y2 + Data().m_tailwater;
  if (kind == 6 || kind == 7) {
    // Without a supercritical outlet there is no flare to size the width from.
    if (!(fr > 0.0)) return false;
    // Shape 1 is sized from its rise instead of its width. Each wall may spread 1 in 3 Fr along
    // the sloping drop: a width of 5, a drop of 2 and Fr = 3 give 5 + 4 × 1.118 / 4.5 = 5.99.
    const double w = GetCulvertShape(crossing) == 1 ? GetCulvertRise(crossing) : w0;
    Data().m_workingWidth =
        w + 2.0 * (Data().m_exitElevation - Data().m_floorElevation) * std::sqrt(1.25) / (1.5 * fr);
    width = Data().m_workingWidth;
  }
  return true;
}

// Returns true only for a balanced floor. Each unbalanced pass lowers the floor by 0.1 and repeats
// the whole calculation, since y1, y2 and the basin length all depend on it.
bool EDissStillingBasin::DesignBasinWidth(const ECrossing& crossing, int kind, int row) {
  Data().m_warning.clear();
  double width = 0.0;
  if (!ComputeSequentDepth(crossing, kind, row, width)) return false;

  const double q = GetCulvertFlow(crossing, row);
  const double vout = GetOutletVelocity(crossing, row);
  const double s = GetCulvertSlope(crossing);
  const double yout = GetOutletDepth(crossing, row);
  const double w0 = GetCulvertWidth(crossing);
  const double lc = GetBarrelLength(crossing);
  // Lowest floor worth trying. A slope of 0.02, a length of 100 and a rise of 6 put it 1.5 × 108 =
  // 162 below the outlet, which ends the search after at most some 1,620 passes, long before the
  // pass limit.
  const double zMin = Data().m_exitElevation - 1.5 * (s * lc + lc + GetCulvertRise(crossing));
  const double z0 = Data().m_exitElevation;

  for (int pass = 0; pass < kMaxFloorPasses; ++pass) {
    double b;
    if (kind == 8) {
      // Later passes see the working width enlarged by the previous lowering, so the culvert width
      // caps what enters the hydraulics. The other kinds use the entered width throughout.
      b = std::min(Data().m_workingWidth, w0);
    } else {
      b = Data().m_basinWidthInput;
      Data().m_workingWidth = Data().m_basinWidthInput;
    }
    if (!(b > 0.0)) return false;

    // The supercritical depth lies below two thirds of the head; above that the
    // criterion turns back and the bisection would run to the far end.
    const double head = z0 - Data().m_floorElevation + yout + vout * vout / kTwoG;
    // Bisects the energy equation for the shallow, fast depth. A positive f means the trial depth
    // could carry more than q, so the answer is shallower. The widest bracket, 0.01 to 20, needs
    // ten halvings to fall under 0.02, leaving y1 within 0.01 of the root.
    double lo = 0.01, hi = std::min(20.0, 2.0 * head / 3.0);
    if (hi < lo) hi = lo;
    while (hi - lo > 0.02) {
      const double y = (lo + hi) / 2.0;
      const double f =
          ((z0 - Data().m_floorElevation + yout - y) * kTwoG + vout * vout) * (b * y) * (b * y) -
          q * q;
      if (f > 0.0)
        hi = y;
      else
        lo = y;
    }
    Data().m_y1 = (lo + hi) / 2.0;
    Data().m_v1 = q / (Data().m_y1 * b);
    Data().m_basinFroude = Data().m_v1 / std::sqrt(kGravity * Data().m_y1);
    const double frb = Data().m_basinFroude;
    const double f = std::sqrt(1.0 + 8.0 * frb * frb);
    // Outside its band the length formula gives no length, so the pass cannot test the
    // tailwater balance. Below the band the floor goes down as for an unbalanced pass (a
    // deeper floor raises the Froude number); above it no deeper floor helps.
    const auto outOfRange = [this, frb] {
      Data().m_warning = kFroudeWarningStart + DoubleToString(frb) +
                         " IS OUTSIDE THE RANGE OF THIS BASIN, " + GetBasinFroudeRangeText() + ".";
      return false;
    };
    // Written as a negation so that a Froude number that is not a number also ends the design
    // here.
    if (!(frb < GetBasinFroudeHigh())) return outOfRange();
    const bool belowBand = frb < GetBasinFroudeLow();
    if (belowBand) {
      Data().m_floorElevation -= 0.1;
      Data().m_workingWidth = w0 + 2.0 * (z0 - Data().m_floorElevation) *
                                       std::sqrt(1.0 + 0.5 * 0.5) / (3.0 * frb * 0.5);
      // The working width is the most the flare allows at this floor. With w0 = 5, a drop of 4 and
      // a basin Froude number of 5 it is 6.19: an entered width of 6 continues, while 6.5 stops
      // and reports 6.19.
      if (Data().m_basinWidthInput >= Data().m_workingWidth) {
        Data().m_warning = AdjustedWidthWarning(Data().m_workingWidth);
        return false;
      }
      if (!(Data().m_floorElevation >= zMin)) return outOfRange();
      continue;
    }

    if (kind == 8) {
      Data().m_jumpDepth = Data().m_y1 * (f - 1.0) / 2.0;
      // SAF basin: tailwater over the conjugate depth by the basin Froude number, and the
      // basin length, after Blaisdell (1949).
      if (frb >= 1.7 && frb < 5.5)
        Data().m_y2 = (1.1 - frb * frb / 120.0) * Data().m_jumpDepth;
      else if (frb >= 5.5 && frb < 11.0)
        Data().m_y2 = 0.85 * Data().m_jumpDepth;
      else if (frb >= 11.0 && frb < 17.0)
        Data().m_y2 = (1.0 - frb * frb / 800.0) * Data().m_jumpDepth;
      // Length follows the plain conjugate depth, not the factored m_y2. At a Froude number of 4
      // it is 4.5 / 2.87 = 1.57 times m_jumpDepth.
      Data().m_basinLength = 4.5 * Data().m_jumpDepth / std::pow(frb, 0.76);
    } else {
      Data().m_y2 = Data().m_sequentFactor * Data().m_y1 * (f - 1.0) / 2.0;
      // Basin length over Y2 by the basin Froude number: piecewise-linear fits of
      // USBR Type III (kind 6) and Type IV (kind 7).
      if (kind == 6) {
        if (frb >= 4.5 && frb < 7.0)
          Data().m_basinLength = (0.14 * frb + 1.6) * Data().m_y2;
        else if (frb >= 7.0 && frb < 9.0)
          Data().m_basinLength = (0.065 * frb + 2.1) * Data().m_y2;
        else if (frb >= 9.0 && frb < 17.0)
          Data().m_basinLength = (0.0025 * frb + 2.63) * Data().m_y2;
      } else {
        if (frb >= 2.5 && frb < 3.5)
          Data().m_basinLength = (0.75 * frb + 2.95) * Data().m_y2;
        else if (frb >= 3.5 && frb < 4.5)
          Data().m_basinLength = (0.3 * frb + 4.5) * Data().m_y2;
        else if (frb >= 4.5 && frb < 5.5)
          Data().m_basinLength = (0.2 * frb + 5.0) * Data().m_y2;
        else if (frb >= 5.5 && frb < 7.0)
          Data().m_basinLength = (0.04 * frb + 5.85) * Data().m_y2;
        else if (frb >= 7.0 && frb < 9.0)
          Data().m_basinLength = 6.1 * Data().m_y2;
      }
    }

    Data().m_transitionLength = (z0 - Data().m_floorElevation) / Data().m_entranceRatio;
    Data().m_floorCopy = Data().m_floorElevation;
    // Finds where the exit slope, rising 0.5 per unit length from the floor, meets the culvert
    // grade continued downstream. That length depends on the elevation sought, so the equation is
    // solved for it directly. Outlet 100, floor 97, s = 0.02 and basin length 20 give a transition
    // of 6 and an exit elevation of 103.36 / 1.04 = 99.38.
    Data().m_basinExitElevation = (z0 - (Data().m_transitionLength + Data().m_basinLength -
                                         Data().m_floorElevation / Data().m_exitRatio) *
                                            s) /
                                  (s / Data().m_exitRatio + 1.0);
    // Positive when the jump surface stands above the tailwater surface. With floor 97, y2 = 7,
    // exit 99.38 and tailwater 4, d is 104 - 103.38 = 0.62, so the floor must go lower.
    const double d =
        Data().m_floorElevation + Data().m_y2 - (Data().m_basinExitElevation + Data().m_tailwater);

    if (d > 0.0) {
      Data().m_floorElevation -= 0.1;
      Data().m_workingWidth = w0 + 2.0 * (z0 - Data().m_floorElevation) *
                                       std::sqrt(1.0 + 0.5 * 0.5) / (3.0 * frb * 0.5);
      if (Data().m_basinWidthInput >= Data().m_workingWidth) {
        Data().m_warning = AdjustedWidthWarning(Data().m_workingWidth);
        return false;
      }
      if (Data().m_floorElevation < zMin || !std::isfinite(d)) {
        Data().m_warning = "Warning: UNABLE TO CONVERGE ON A SOLUTION.";
        return false;
      }
      continue;
    }
    // One floor step can overshoot by about 0.1, so a smaller excess is accepted silently. A
    // larger one only adds a warning and the design still succeeds; a non-empty warning therefore
    // does not by itself mean failure.
    if (d < -0.1) {
      Data().m_warning =
          "Warning: DUE TO CONVERGENCE CRITERIA OF THIS PROGRAM, THE TAILWATER ELEVATION EXCEEDS THE "
          "WATER SURFACE ELEVATION AT BASIN OUTLET BY " +
          ShownLength(-d) +
          ".  THEREFORE THE DESIGN FOR THIS BASIN WILL NOT BE AS EFFICIENT AS THE DESIGN FOR THE "
          "UNSUBERGED CASE.  IT IS UP TO THE USER TO DETERMINE IF THIS DESIGN IS SUFFICIENT FOR THE "
          "CULVERT IN QUESTION.";
    }
    // Drops the flare limit left by the last lowering, so that blocks are fitted to the entered
    // width. SAF keeps the enlarged width for its own block sizing.
    if (kind != 8) Data().m_workingWidth = Data().m_basinWidthInput;
    Data().m_slopeLength =
        (Data().m_basinExitElevation - Data().m_floorElevation) / Data().m_exitRatio;
    Data().m_totalLength = Data().m_transitionLength + Data().m_basinLength + Data().m_slopeLength;
    return true;
  }
  Data().m_warning = "Warning: UNABLE TO CONVERGE ON A SOLUTION.";
  return false;
}

bool EDissSbUsbr3::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_basinWidthInput > 0.0)) return false;
  if (!DesignBasinWidth(crossing, 6, row)) return false;
  const double w = Data().m_workingWidth;
  // USBR Type III proportions after Peterka (1958): chute blocks y1 high, wide and apart; baffle
  // piers of height h3, 0.75 h3 wide and apart, 0.2 h3 across the top, 0.8 y2 downstream. h3 and
  // the end-sill height are straight-line fits in the basin Froude number of its curves.
  Data().m_chuteBlockHeight = Data().m_y1;
  Blocks(w, 2.0 * Data().m_y1, 2.0, Data().m_numChuteBlocks, Data().m_chuteBlockWidth);
  Data().m_chuteBlockSpacing = Data().m_chuteBlockWidth;
  Data().m_baffleHeight = (0.168 * Data().m_basinFroude + 0.58) * Data().m_y1;
  // The pitch of 1.5 heights is a nominal 0.75 for the pier plus 0.75 for the gap. Blocks then
  // refits the width, so the spacing and half widths below must be taken from its result.
  Blocks(w, 1.5 * Data().m_baffleHeight, 2.0, Data().m_numBaffles, Data().m_baffleWidth);
  Data().m_baffleSpacing = Data().m_baffleWidth;
  Data().m_endSill = (0.0536 * Data().m_basinFroude + 1.04) * Data().m_y1;
  Data().m_halfChuteWidth = Data().m_chuteBlockWidth / 2.0;
  Data().m_halfBaffleWidth = Data().m_baffleWidth / 2.0;
  Data().m_baffleLocation = 0.8 * Data().m_y2;
  Data().m_baffleTop = 0.2 * Data().m_baffleHeight;
  return true;
}

bool EDissSbUsbr4::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_basinWidthInput > 0.0)) return false;
  if (!DesignBasinWidth(crossing, 7, row)) return false;
  const double w = Data().m_workingWidth;
  // USBR Type IV after Peterka (1958): chute blocks 2 y1 high, spaced 2.5 widths apart.
  Data().m_chuteBlockHeight = 2.0 * Data().m_y1;
  // 2.625 y1 is 3.5 widths of 0.75 y1, one for the block and 2.5 for the gap. A width of 12 and y1
  // = 1 give 5 blocks of 0.686 with gaps of 1.714, together 12 again.
  Blocks(w, 2.625 * Data().m_y1, 3.5, Data().m_numChuteBlocks, Data().m_chuteBlockWidth);
  Data().m_chuteBlockSpacing = 2.5 * Data().m_chuteBlockWidth;
  Data().m_keptWidth = 1.25 * Data().m_chuteBlockWidth;
  Data().m_endSill = (0.0536 * Data().m_basinFroude + 1.04) * Data().m_y1;
  return true;
}

bool EDissSbSaf::Compute(const ECrossing& crossing, int row) {
  if (Data().m_shapeOption == 2 && !(Data().m_flare > 0.0)) return false;
  const double q = GetCulvertFlow(crossing, row);
  const double d = GetCulvertRise(crossing);
  // The width must be set before DesignBasinWidth, which reads it for this kind. A rise of 5 and a
  // flow of 200 give 60 / 11.18 = 5.37, more than the rise. A zero rise leaves a zero width, and
  // the design then returns false.
  if (GetCulvertShape(crossing) == 1)
    Data().m_workingWidth = d > 0.0 ? std::max(d, 0.3 * q / std::pow(d, 1.5)) : 0.0;
  else
    Data().m_workingWidth = GetCulvertWidth(crossing);
  if (!DesignBasinWidth(crossing, 8, row)) return false;

  const double w = Data().m_workingWidth;
  Data().m_chuteBlockHeight = Data().m_y1;
  Blocks(w, 1.5 * Data().m_y1, 2.0, Data().m_numChuteBlocks, Data().m_chuteBlockWidth);
  Data().m_chuteBlockSpacing = Data().m_chuteBlockWidth;
  double basis = w;
  // A flare near zero means parallel walls and would otherwise be divided by.
  if (std::fabs(Data().m_flare) <= 1e-6) {
    Data().m_exitWidth = w;
  } else {
    // m_flare is length per unit of spread on each side. With w = 8, basin length 12 and flare 3
    // the exit is 16 wide, and the width a third of the way along, where m_baffleLocation lies, is
    // 10.67. The second block row is fitted to that width.
    Data().m_exitWidth = w + 2.0 * Data().m_basinLength / Data().m_flare;
    basis = w + 2.0 * Data().m_basinLength / (3.0 * Data().m_flare);
  }
  Data().m_safChuteHeight = Data().m_y1;
  Blocks(basis, 1.5 * Data().m_y1, 2.0, Data().m_safNumChute, Data().m_safChuteWidth);
  Data().m_safChuteSpacing = Data().m_safChuteWidth;
  // The SAF proportions of Blaisdell (1949): end sill 0.07 y2, floor blocks at a third of the
  // basin length, side walls y2/3 above the tailwater.
  Data().m_endSill = 0.07 * Data().m_jumpDepth;
  Data().m_baffleLocation = Data().m_basinLength / 3.0;
  // The extra third is taken from the plain conjugate depth, while m_y2 carries the SAF factor. At
  // a basin Froude number of 4, m_y2 is 0.967 of m_jumpDepth and the wall is 1.3 times it.
  Data().m_sideWall = Data().m_jumpDepth / 3.0 + Data().m_y2;
  return true;
}

}  // namespace qv7Energy
