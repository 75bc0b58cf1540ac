// Input and result rows of tumbling flow (circular, box), the baffled apron and increased
// resistance (circular, box). Notes format their values after the SI conversion.
#include <cstdio>
#include <string>

#include "dialogs/energy/energy_texts.h"
#include "dialogs/energy/internal_design_page_rows.h"
#include "engine/crossing/crossing.h"
#include "engine/energy/internal.h"
#include "foundation/numbers/units.h"

namespace EnergyDis {

namespace {

using namespace qv7Energy;

// The page's words for engine values named otherwise, in one place.
double ElementRatio(const EDissIncResCircData& r) { return r.GetSpacingRatio(); }       // L/Di
// The same name means a different quantity for each kind: the circular overload returns a spacing
// ratio, this one a height ratio. The argument's type decides, so code copied from one kind to the
// other changes its meaning without a compile error.
double ElementRatio(const EDissIncResBoxData& r) { return r.GetHeightRatio(); }         // h/Ri
double ElementHeightRatio(const EDissIncResCircData& r) { return r.GetHeightRatio(); }  // h/Di
double OpeningDiameter(const EDissIncResCircData& r) { return r.GetInsideDiameter(); }  // Di
// The data calls this value the apron height, while the page lists it as the side wall height.
double SideWallHeight(const EDissUsbr9Data& a) { return a.GetApronHeight(); }

// Arguments go straight to a printf-style call, so they must match the format in number and type.
// Pass doubles and C strings; a std::string would not work here.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Holds 255 characters and the terminator. snprintf cuts a longer text short instead of writing
  // past the end.
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// A length in the shown unit and that unit's text.
double ShownLength(const InternalRows& rows, double feet) {
  // Values are kept in feet, so US units need no conversion and metric ones are converted just
  // before display: 10 ft is shown as 3.048 m. Notes need this step because their numbers are
  // already text when they reach the row writer, whereas number rows are converted there.
  return rows.si() ? ConvertUnitsCString(Text::kFeet, Text::kMetres, feet) : feet;
}
const char* LengthUnit(const InternalRows& rows) { return rows.si() ? Text::kMetres : Text::kFeet; }
const char* RatioUnit(const InternalRows& rows) {
  return rows.si() ? Text::kMetresPerMetre : Text::kFeetPerFoot;
}

// Names for the last two arguments of number: first input or result, then label alignment. All
// four are plain booleans, so the compiler does not notice if the two are exchanged.
constexpr bool kIn = true;
constexpr bool kOut = false;
constexpr bool kRight = true;
constexpr bool kLeft = false;

// ---- tumbling flow ----

void TumblingCircleInputs(InternalRows& rows, EDissTumFlowCirc& t, const ECrossing& c, int f) {
  using namespace Text;
  // Must come before the rows so that the field shows the default on the first visit. Once set,
  // the diameter is kept, even when another flow is selected.
  if (!t.Data().IsEnlargedDiameterSet()) t.InitEnlargedDiameter(c, f);
  rows.subHeading(kEnlargedDiameter);
  // Both limits are worked out again for the current crossing and flow each time the page is
  // built, while the diameter in the field keeps its stored value.
  rows.note(Format(kMinimumDiameterNote, ShownLength(rows, t.GetMinDiameter(c, f))),
            LengthUnit(rows));
  rows.note(Format(kMaximumDiameterNote, ShownLength(rows, t.GetMaxDiameter(c, f))),
            LengthUnit(rows));
  rows.number(kEnlargedDiameter, t.Data().GetEnlargedDiameter(), 3, Unit::kLength, kIn, kRight);
}

void TumblingBoxInputs(InternalRows& rows, EDissTumFlowBox& t, const ECrossing& c, int f) {
  using namespace Text;
  // The default height depends on the flow shown when the page is first built. Later visits find
  // it set and leave it alone.
  if (!t.Data().IsHeightSet()) t.InitHeight(c, f);
  rows.subHeading(kSpacingHeightHeading);
  rows.note(kSpacingTimesNote, "");
  // Stored value 0 selects the first entry and anything else the second, so the index always fits
  // a list of two.
  rows.spacingChoice(t.Data().GetSpacingChoice() == 0 ? 0 : 1);
  rows.subHeading(kHeightHeading);
  // The required height appears only as guidance. The row below holds the stored height, which
  // this function does not raise to the minimum.
  rows.note(Format(kMinimumHeightNote, ShownLength(rows, t.ComputeRequiredHeight(c, f))),
            LengthUnit(rows));
  rows.number(kTumblingHeight, t.Data().GetDissipatorHeight(), 3, Unit::kLength, kIn, kRight);
}

// The spacing block and the element heading both kinds share.
void TumblingSpacing(InternalRows& rows, const EDissTumFlowData& t) {
  using namespace Text;
  rows.subHeading(kRoughnessElementSpacing);
  rows.number(kSpaceToFirst, t.GetSpaceToFirst(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSpaceBetween, t.GetSpaceBetween(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSpaceAtEnd, t.GetSpaceAtEnd(), 3, Unit::kLength, kOut, kRight);
  rows.number(kTotalLength5L, t.GetTotalLength(), 3, Unit::kLength, kOut, kRight);
  // The function ends on an open heading. Each caller has to add its element rows directly after
  // the call, or they would be missing under it.
  rows.subHeading(kRoughnessElementDimension);
}

void TumblingCircleResults(InternalRows& rows, const EDissTumFlowCircData& t) {
  using namespace Text;
  rows.number(kDiameterRing, t.GetEnlargedDiameter(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kDiameterOpening, t.GetOpeningDiameter(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kExitDepthYLow, t.GetExitDepth(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kExitVelocityVc, t.GetExitVelocity(), 3, Unit::kVelocity, kOut, kLeft);
  // The call has to stand between the left-aligned rows and the element height, because the height
  // belongs under the heading it leaves open.
  TumblingSpacing(rows, t);
  rows.number(kHeightLowerH, t.GetElementHeight(), 3, Unit::kLength, kOut, kRight);
}

void TumblingBoxResults(InternalRows& rows, const EDissTumFlowBoxData& t) {
  using namespace Text;
  rows.number(kDissipatorHeight, t.GetDissipatorHeight(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kOpeningHeight, t.GetOpeningHeight(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kExitDepthYc, t.GetExitDepth(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kExitVelocityVc, t.GetExitVelocity(), 3, Unit::kVelocity, kOut, kLeft);
  TumblingSpacing(rows, t);
  // The box kind adds row widths, slot and shield to the height, all under the same open heading;
  // the circular kind has the height alone.
  rows.number(kHeightUpperH, t.GetElementHeight(), 3, Unit::kLength, kOut, kRight);
  rows.number(kWidthOddRows, t.GetOddRowWidth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kWidthEvenRows, t.GetEvenRowWidth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSlotWidth, t.GetSlotWidth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kShieldHeight, t.GetShieldHeight(), 3, Unit::kLength, kOut, kRight);
}

// ---- baffled apron ----

void ApronInputs(InternalRows& rows, EDissUsbr9& a, const ECrossing& c, int f) {
  using namespace Text;
  // The four inputs have separate flags, so a user who has entered only the apron width still gets
  // defaults for the other three. None of these defaults takes the flow, so they do not depend on
  // the row selected in the dialog.
  if (!a.Data().IsApproachChannelSlopeSet()) a.InitApproachChannelSlope(c);
  if (!a.Data().IsVerticalDropHeightSet()) a.InitVerticalDropHeight(c);
  if (!a.Data().IsApronSlopeSet()) a.InitApronSlope(c);
  if (!a.Data().IsApronWidthSet()) a.InitApronWidth(c);
  rows.number(kApproachChannelSlope, a.Data().GetApproachChannelSlope(), 4, Unit::kRatio, kIn,
              kLeft);
  rows.number(kVerticalDropHeight, a.Data().GetVerticalDropHeight(), 3, Unit::kLength, kIn, kLeft);
  // The apron slope is shown in percent, the approach channel slope above as a ratio. The unit
  // given here only selects the label and does not multiply the value by 100.
  rows.number(kApronSlope, a.Data().GetApronSlope(), 4, Unit::kPercent, kIn, kLeft);
  rows.number(kApronWidth, a.Data().GetApronWidth(), 3, Unit::kLength, kIn, kLeft);
  rows.subHeading(kApronDischarge);
  // Both are filled in by CheckUnitDischarge: q becomes the read-only row and limit goes into the
  // note above it. The call has to come first because the note is written before the row.
  double q = 0.0;
  double limit = 0.0;
  a.CheckUnitDischarge(c, f, q, limit);
  rows.note(Format(kApronDischargeNote, limit), "");
  // cfs per foot in both systems, beside the unconverted limit.
  rows.number(kDischargeToApronWidth, q, 3, Unit::kNone, kOut, kRight);
  // Before the computation, which fails on a supercritical approach: the message still shows.
  if (!a.IsApproachFlowSubcritical(c, f)) {
    rows.subHeading(kSupercriticalMessage);
    // The slope quoted is the stored input, which the defaults above have already set if the user
    // has not. It is a ratio, so only its unit text depends on the system.
    rows.note(Format(kSupercriticalNote, a.Data().GetApproachChannelSlope(), RatioUnit(rows)), "");
  }
}

void ApronResults(InternalRows& rows, const EDissUsbr9Data& a) {
  using namespace Text;
  rows.number(kChannelDepth, a.GetChannelDepth(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kChannelVelocity, a.GetChannelVelocity(), 3, Unit::kVelocity, kOut, kLeft);
  // The slopes, the drop and the apron width are inputs repeated as read-only results. They come
  // from the same getters as the input rows, so the results show the values the computation was
  // given.
  rows.number(kChannelSlope, a.GetApproachChannelSlope(), 4, Unit::kRatio, kOut, kLeft);
  rows.number(kChannelYc, a.GetChannelCriticalDepth(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kApronVelocityVb, a.GetApronVelocity(), 3, Unit::kVelocity, kOut, kLeft);
  rows.number(kApronDropHd, a.GetVerticalDropHeight(), 3, Unit::kLength, kOut, kLeft);
  rows.subHeading(kBaffleApronDimensions);
  rows.number(kBaffleToBaffle, a.GetBaffleToBaffle(), 3, Unit::kLength, kOut, kRight);
  rows.number(kTotalLengthLc, a.GetTotalLength(), 3, Unit::kLength, kOut, kRight);
  // A count, so it uses the integer row; number would print it with decimals.
  rows.integer(kNumberOfRowsLc, a.GetNumberOfRows(), kRight);
  rows.number(kApronWidthWb, a.GetApronWidth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kApronHeightSwh, SideWallHeight(a), 3, Unit::kLength, kOut, kRight);
  rows.number(kApronSlopeResult, a.GetApronSlope(), 4, Unit::kPercent, kOut, kRight);
  rows.subHeading(kBaffleBlockDimensions);
  rows.number(kHeightBh, a.GetBlockHeight(), 3, Unit::kLength, kOut, kRight);
  rows.number(kUsbr9WidthBw, a.GetBlockWidth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kBaseBb, a.GetBlockBase(), 3, Unit::kLength, kOut, kRight);
  rows.number(kTopBt, a.GetBlockTop(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSpacingBs, a.GetBlockSpacing(), 3, Unit::kLength, kOut, kRight);
}

// ---- increased resistance ----

void ResistanceCircleInputs(InternalRows& rows, EDissIncResCirc& r, const ECrossing& c) {
  using namespace Text;
  // Takes the crossing but no flow, so the default size is the same for every flow row. It is set
  // before the rows are written so that the field is not empty on the first visit.
  if (!r.Data().IsRoughenedSizeSet()) r.InitRoughenedSize(c);
  rows.subHeading(kElementSpacingRatio);
  rows.note(kSpacingRatioNote, "");
  rows.number(kSpacingToDiameter, ElementRatio(r.Data()), 3, Unit::kRatio, kIn, kRight);
  rows.number(kRoughenedDiameter, r.Data().GetRoughenedSize(), 3, Unit::kLength, kIn, kLeft);
  rows.subHeading(kElementHeightRatio);
  rows.note(kHeightRatioNote, "");
  // Four decimals here against three for the spacing ratio, which keeps small height ratios
  // readable: 0.0625 would be rounded at three.
  rows.number(kHeightToDiameter, ElementHeightRatio(r.Data()), 4, Unit::kRatio, kIn, kRight);
  rows.subHeading(kLengthRatio);
  rows.note(kLengthRatioNote, "");
  rows.number(kLengthToPerimeter, r.Data().GetLengthToPerimeterRatio(), 3, Unit::kRatio, kIn,
              kRight);
}

void ResistanceBoxInputs(InternalRows& rows, EDissIncResBox& r, const ECrossing& c) {
  using namespace Text;
  if (!r.Data().IsRoughenedSizeSet()) r.InitRoughenedSize(c);
  // The same text serves as this heading and as the label of the ratio row below, so changing it
  // alters both.
  rows.subHeading(kHeightToRadius);
  rows.note(kCrestNote, "");
  rows.note(kRadiusRatioNote, "");
  // For the box kind this overload gives the height ratio h/Ri, which is what the label says. The
  // spacing ratio is not an input on this page.
  rows.number(kHeightToRadius, ElementRatio(r.Data()), 3, Unit::kRatio, kIn, kRight);
  rows.number(kRoughenedHeight, r.Data().GetRoughenedSize(), 3, Unit::kLength, kIn, kLeft);
}

// The rows both kinds share from the exit depth on; the sub-headings carry the kind's ratios.
void ResistanceCommonResults(InternalRows& rows, const EDissIncResData& r,
                             const std::string& spacingHeading,
                             const std::string& dimensionsHeading, bool rightStatus) {
  using namespace Text;
  // Works on the base data class, so it can use only values both kinds have. The size, opening,
  // row count and roughness above these rows are left to the callers.
  rows.number(kExitDepthYLow, r.GetExitDepth(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kExitVelocityVout, r.GetExitVelocity(), 3, Unit::kVelocity, kOut, kLeft);
  rows.subHeading(spacingHeading);
  rows.number(kSpaceToFirst, r.GetSpaceToFirst(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSpaceBetween, r.GetSpaceBetween(), 3, Unit::kLength, kOut, kRight);
  rows.number(kSpaceAtEnd, r.GetSpaceAtEnd(), 3, Unit::kLength, kOut, kRight);
  rows.number(kTotalLengthLN, r.GetTotalLength(), 3, Unit::kLength, kOut, kRight);
  rows.subHeading(dimensionsHeading);
  rows.number(kHeightLowerH, r.GetElementHeight(), 3, Unit::kLength, kOut, kRight);
  // Shown without a unit, although the circular kind's input row shows the same ratio with a
  // length-per-length unit.
  rows.number(kRatioLrP, r.GetLengthToPerimeterRatio(), 3, Unit::kNone, kOut, kRight);
  rows.subHeading(kFullFlowCheck);
  rows.number(kDischarge, r.GetFullFlowDischarge(), 3, Unit::kDischarge, kOut, kRight);
  rows.number(kVelocity, r.GetFullFlowVelocity(), 3, Unit::kVelocity, kOut, kRight);
  rows.number(kDepth, r.GetFullFlowDepth(), 3, Unit::kLength, kOut, kRight);
  rows.number(kManningsN, r.GetFullFlowManningsN(), 3, Unit::kNone, kOut, kRight);
  // The flag only sets the alignment of the last row, left for the circular kind and right for the
  // box kind. The verdict itself is computed earlier and only read here.
  rows.status(kHeightStatus, r.GetHeightStatus(), rightStatus);
}

void ResistanceCircleResults(InternalRows& rows, const EDissIncResCircData& r) {
  using namespace Text;
  rows.number(kDiameterRingD1, r.GetRoughenedSize(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kDiameterOpeningDi, OpeningDiameter(r), 3, Unit::kLength, kOut, kLeft);
  rows.integer(kNumberOfRowsN, r.GetNumberOfRows(), kLeft);
  rows.number(kManningsNLow, r.GetRoughenedManningsN(), 3, Unit::kNone, kOut, kLeft);
  // Both headings are built before the call, and the temporary strings live until it returns, so
  // passing them by reference is sound. For a circle ElementRatio is the spacing L/Di, and the
  // height needs the separate function.
  ResistanceCommonResults(rows, r, Format(kElementSpacingLDi, ElementRatio(r)),
                          Format(kElementDimensionsHDi, ElementHeightRatio(r)), kLeft);
}

void ResistanceBoxResults(InternalRows& rows, const EDissIncResBoxData& r) {
  using namespace Text;
  rows.number(kDissipatorHeight, r.GetRoughenedSize(), 3, Unit::kLength, kOut, kLeft);
  rows.number(kOpeningHeight, r.GetOpeningHeight(), 3, Unit::kLength, kOut, kLeft);
  rows.integer(kNumberOfRowsN, r.GetNumberOfRows(), kLeft);
  rows.number(kManningsNLow, r.GetRoughenedManningsN(), 3, Unit::kNone, kOut, kLeft);
  // The spacing ratio is read directly from the data because ElementRatio means h/Ri for a box.
  // Using it for both headings, as the circular version might suggest, would print the height
  // ratio as the spacing.
  ResistanceCommonResults(rows, r, Format(kElementSpacingLh, r.GetElementSpacingRatio()),
                          Format(kElementDimensionsHRi, ElementRatio(r)), kRight);
}

}  // namespace

void WriteInternalInputs(InternalRows& rows, InternalDissipatorSet& set, int type,
                         const ECrossing& crossing, int flow) {
  // Each case wraps the set's data for one kind in an engine object that lasts only for the call.
  // The wrapper is needed because defaults and limits are computed by the engine class, not by the
  // data.
  switch (type) {
    case kUsbr9: {
      EDissUsbr9 apron(set.m_usbr9);
      ApronInputs(rows, apron, crossing, flow);
      break;
    }
    case kIncResCirc: {
      EDissIncResCirc resistance(set.m_incResCirc);
      // No flow is passed on for the increased resistance kinds, since their inputs and defaults
      // depend on the crossing alone.
      ResistanceCircleInputs(rows, resistance, crossing);
      break;
    }
    case kIncResBox: {
      EDissIncResBox resistance(set.m_incResBox);
      ResistanceBoxInputs(rows, resistance, crossing);
      break;
    }
    case kTumFlowCirc: {
      EDissTumFlowCirc tumbling(set.m_tumFlowCirc);
      TumblingCircleInputs(rows, tumbling, crossing, flow);
      break;
    }
    case kTumFlowBox: {
      EDissTumFlowBox tumbling(set.m_tumFlowBox);
      TumblingBoxInputs(rows, tumbling, crossing, flow);
      break;
    }
    // An unknown type writes no rows and reports nothing. The page filters such types out before
    // calling.
    default: break;
  }
}

// Takes the set as const, with neither crossing nor flow, because nothing is computed here. The
// rows are only meaningful after Compute has succeeded for the same type and flow. A new kind
// needs a case in this switch and in the one for the inputs.
void WriteInternalResults(InternalRows& rows, const InternalDissipatorSet& set, int type) {
  switch (type) {
    case kUsbr9: ApronResults(rows, set.m_usbr9); break;
    case kIncResCirc: ResistanceCircleResults(rows, set.m_incResCirc); break;
    case kIncResBox: ResistanceBoxResults(rows, set.m_incResBox); break;
    case kTumFlowCirc: TumblingCircleResults(rows, set.m_tumFlowCirc); break;
    case kTumFlowBox: TumblingBoxResults(rows, set.m_tumFlowBox); break;
    default: break;
  }
}

}  // namespace EnergyDis
