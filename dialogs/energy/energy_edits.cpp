// The energy dissipation dialog's edit handlers: a changed choice (OnEditOption) and a typed
// number (OnEditValue). Both act on column 1 only; numbers are converted to U.S. units first,
// then kept within their range silently, and the page is rebuilt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_controls.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {

using qv7Energy::EnergyDissipationData;

// Turns an edit in the value column into a change of the stored energy record, then has the page
// drawn again. A choice enters at OnEditOption, which goes by the row number first and falls back
// to ApplyOptionLabel, which goes mainly by label and text. A number enters at OnEditValue, which
// packs it as a TypedNumber and passes it to the value function of the current design mode; that
// function matches the label in column 0 against the rows of the selected dissipator. A handler's
// false means that it did not take the edit, and m_editedRow then keeps its earlier value.
constexpr int kValueColumn = 1;

// Floor for inputs without an upper limit: -3 is stored as 0, and 0 itself is accepted.
double NotNegative(double v) { return std::max(v, 0.0); }
// The upper bound is applied last, so it wins if the bounds cross. Within(20, 5, 16) gives 16;
// Within(4, 8, 6) is raised to 8 and then cut to 6.
double Within(double v, double low, double high) { return std::min(std::max(v, low), high); }

// The whole text is the number k written "%d".
std::optional<int> WholeNumber(const std::string& text) {
  int k = 0;
  char rest = 0;
  // Exactly one conversion may succeed: "3" gives 1, "3a" gives 2 because %c takes the letter, and
  // an empty text gives EOF.
  if (std::sscanf(text.c_str(), "%d%c", &k, &rest) != 1) return std::nullopt;
  // The round trip refuses what %d quietly accepts: " 3", "+3" and "03" all scan as 3 but print as
  // "3".
  if (std::to_string(k) != text) return std::nullopt;
  return k;
}

// A typed number as each kind of row takes it: lengths and stresses converted to U.S. units.
struct TypedNumber {
  // The number as typed, for ratios, slopes, angles, minutes and grain sizes, whose unit is the
  // same in both systems. All three members are filled for an edit; the handler picks the one that
  // suits its row.
  double plain = 0.0;
  double length = 0.0;  // ft
  double stress = 0.0;  // psf
};

// The record's cohesion setting picks the soil whose labels are valid, and only that soil's data
// is written. A label of the other soil returns false and changes nothing.
bool ApplyScourValue(qv7Energy::ScourData& scour, const std::string& label, const TypedNumber& v) {
  bool handled = true;
  if (scour.IsNonCohesive()) {
    qv7Energy::ENonCohesiveScourData& s = scour.m_nonCohesive;
    // Time to peak is held separately for the two soils, so a value typed here does not appear
    // after a switch to cohesive soil.
    if (label == Text::kTimeToPeak)
      s.SetTimeToPeak(NotNegative(v.plain));
    else if (label == Text::kD16)
      s.SetD16(NotNegative(v.plain));
    else if (label == Text::kD84)
      s.SetD84(NotNegative(v.plain));
    else
      handled = false;
  } else {
    qv7Energy::ECohesiveScourData& s = scour.m_cohesive;
    // Shear strength is the one scour input whose unit differs between the systems, hence
    // v.stress. The plasticity index is held to 5 to 16: 20 is stored as 16 and 3 as 5.
    if (label == Text::kTimeToPeak)
      s.SetTimeToPeak(NotNegative(v.plain));
    else if (label == Text::kShearStrength)
      s.SetShearStrength(NotNegative(v.stress));
    else if (label == Text::kPlasticityIndex)
      s.SetPlasticityIndex(Within(v.plain, 5.0, 16.0));
    else
      handled = false;
  }
  return handled;
}

// Only the labels of the selected type are accepted. Where a setter is followed by a Set(true)
// flag, the flag marks the value as typed: InternalDesignRows calls the matching Init method for
// inputs whose flag is still off. The crossing and flow are needed only by the tumbling flow
// types, whose limits are computed.
bool ApplyInternalValue(qv7Energy::InternalDissipatorSet& set, const std::string& label,
                        const TypedNumber& v, const ECrossing& c, int f) {
  bool handled = true;
  switch (set.m_selectedType) {
    case qv7Energy::kUsbr9: {
      qv7Energy::EDissUsbr9Data& a = set.m_usbr9;
      if (label == Text::kApproachChannelSlope) {
        a.SetApproachChannelSlope(NotNegative(v.plain));
        // Without this flag the row count of the next rebuild would call InitApproachChannelSlope
        // and the typed slope would not be kept as the user's.
        a.SetApproachChannelSlopeSet(true);
      } else if (label == Text::kVerticalDropHeight) {
        a.SetVerticalDropHeight(NotNegative(v.length));
        a.SetVerticalDropHeightSet(true);
      } else if (label == Text::kApronSlope) {
        a.SetApronSlope(NotNegative(v.plain));
        a.SetApronSlopeSet(true);
      } else if (label == Text::kApronWidth) {
        a.SetApronWidth(NotNegative(v.length));
        a.SetApronWidthSet(true);
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kIncResCirc: {
      qv7Energy::EDissIncResCircData& r = set.m_incResCirc;
      if (label == Text::kSpacingToDiameter) {
        // The ratios have no flag, because the row count fills in no starting value for them; only
        // the roughened size has one.
        r.SetSpacingRatio(Within(v.plain, 0.05, 1.5));
      } else if (label == Text::kRoughenedDiameter) {
        r.SetRoughenedSize(NotNegative(v.length));
        r.SetRoughenedSizeSet(true);
      } else if (label == Text::kHeightToDiameter) {
        // A narrow band: 0.2 is stored as 0.1. The box variant below allows 0.1 to 0.4 for its own
        // height ratio, so the two limits must not be shared.
        r.SetHeightRatio(Within(v.plain, 0.05, 0.1));
      } else if (label == Text::kLengthToPerimeter) {
        r.SetLengthToPerimeterRatio(Within(v.plain, 0.0, 1.0));
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kIncResBox: {
      qv7Energy::EDissIncResBoxData& r = set.m_incResBox;
      if (label == Text::kRoughenedHeight) {
        // The box height and the circular diameter both go through SetRoughenedSize, but into
        // separate data, so one does not overwrite the other.
        r.SetRoughenedSize(NotNegative(v.length));
        r.SetRoughenedSizeSet(true);
      } else if (label == Text::kHeightToRadius) {
        r.SetHeightRatio(Within(v.plain, 0.1, 0.4));
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kTumFlowCirc: {
      qv7Energy::EDissTumFlowCircData& t = set.m_tumFlowCirc;
      if (label != Text::kEnlargedDiameter) {
        handled = false;
        // Leaves the switch only; the function still returns through the common line with handled
        // false.
        break;
      }
      const qv7Energy::EDissTumFlowCirc calc(t);
      // Both bounds come from the current crossing and flow. With limits of 6 and 8 ft, 5 becomes
      // 6 and 9 becomes 8; the maximum is applied last and so has the final word.
      t.SetEnlargedDiameter(
          std::min(std::max(v.length, calc.GetMinDiameter(c, f)), calc.GetMaxDiameter(c, f)));
      t.SetEnlargedDiameterSet(true);
      break;
    }
    case qv7Energy::kTumFlowBox: {
      qv7Energy::EDissTumFlowBoxData& t = set.m_tumFlowBox;
      if (label != Text::kTumblingHeight) {
        handled = false;
        break;
      }
      qv7Energy::EDissTumFlowBox calc(t);
      // Only a lower bound here: a height below what ComputeRequiredHeight gives for this crossing
      // and flow is raised to it, and a larger one is kept.
      t.SetDissipatorHeight(std::max(v.length, calc.ComputeRequiredHeight(c, f)));
      t.SetHeightSet(true);
      break;
    }
    // A type without a case takes no numbers; the false result makes OnEditValue stop before any
    // rebuild.
    default: handled = false; break;
  }
  return handled;
}

// The type is passed in because the selection lives in the enclosing ExternalDissipatorSet, not in
// the streambed level set.
bool ApplyStreambedLevelValue(qv7Energy::StreambedLevelSet& sl, int type, const std::string& label,
                              const TypedNumber& v, const ECrossing& c, int f) {
  bool handled = true;
  switch (type) {
    case qv7Energy::kSlRiprap: {
      qv7Energy::EDissSlRiprapData& r = sl.m_riprap;
      if (label == Text::kD50) {
        // The new size has to be stored before ComputeD50 runs, since the calculator is built over
        // this same data.
        r.SetD50(NotNegative(v.length));
        qv7Energy::EDissSlRiprap(r).ComputeD50(c, f);  // refreshes the brink values
      } else if (label == Text::kDMax) {
        // The largest stone may not be smaller than D50: with D50 at 1.5 ft, a typed 1 ft is
        // stored as 1.5 ft.
        r.SetDMax(std::max(v.length, r.GetD50()));
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kSlContraCosta: {
      qv7Energy::EDissSlContraCostaData& cc = sl.m_contraCosta;
      if (label == Text::kBaffleRatio) {
        // Baffle ratio 2.5 to 7.0, end sill ratio 0.06 to 0.1; both are plain ratios and take no
        // unit conversion.
        cc.SetBaffleHeightRatio(Within(v.plain, 2.5, 7.0));
      } else if (label == Text::kEndSillRatio) {
        cc.SetEndSillRatio(Within(v.plain, 0.06, 0.1));
      } else if (label == Text::kBasinWidth) {
        double low = 0.0;
        double high = 0.0;
        // Fills low and high through its parameters for the current crossing and flow; both are in
        // feet, as is v.length.
        qv7Energy::EDissSlContraCosta(cc).GetBasinWidthRange(c, f, low, high);
        cc.SetBasinWidth(Within(v.length, low, high));
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kSlHook: {
      qv7Energy::EDissSlHookData& h = sl.m_hook;
      qv7Energy::EDissSlHook calc(h);
      if (label == Text::kFlareAngle) {
        h.SetFlareAngle(NotNegative(v.plain));
      } else if (label == Text::kDownstreamWidth) {
        // The width may not fall below the culvert span. The flag keeps ExternalDesignRows from
        // calling InitDownstreamWidth over the typed number.
        h.SetDownstreamWidth(std::max(v.length, calc.GetCulvertSpan(c)));
        h.SetDownstreamWidthSet(true);
      } else if (label == Text::kAHookLength) {
        // The three hook ratios have very tight bands, so most typed numbers land on a limit: 1.0
        // is stored as 0.8 here, 0.7 in the next row and 0.89 in the third.
        h.SetL1Ratio(Within(v.plain, 0.75, 0.8));
      } else if (label == Text::kAHookWidth) {
        h.SetW2Ratio(Within(v.plain, 0.66, 0.7));
      } else if (label == Text::kBHookLength) {
        h.SetL2Ratio(Within(v.plain, 0.83, 0.89));
      } else if (label == Text::kBasinBottomWidth) {
        // Writes the same stored width as the kDownstreamWidth row, but with the opposite limit: a
        // ceiling from the calculator instead of the culvert span as a floor. With a ceiling of 20
        // ft, 25 becomes 20.
        h.SetDownstreamWidth(std::min(NotNegative(v.length), calc.GetMaxBasinBottomWidth(c, f)));
        h.SetDownstreamWidthSet(true);
      } else {
        handled = false;
      }
      break;
    }
    default: handled = false; break;
  }
  return handled;
}

// The drop structures and stilling basins here, the streambed level structures apart.
bool ApplyExternalValue(qv7Energy::ExternalDissipatorSet& set, const std::string& label,
                        const TypedNumber& v, const ECrossing& c, int f) {
  bool handled = true;
  switch (set.m_selectedType) {
    case qv7Energy::kSlRiprap:
    case qv7Energy::kSlContraCosta:
    case qv7Energy::kSlHook:
      // Returns directly, so the local handled flag plays no part for these three types.
      return ApplyStreambedLevelValue(set.m_streambedLevel, set.m_selectedType, label, v, c, f);
    case qv7Energy::kDsBox: {
      qv7Energy::EDissDsBoxData& b = set.m_dropStructures.m_box;
      qv7Energy::EDissDsBox calc(b);
      if (label == Text::kDropHeight) {
        // The raw number is stored first and then limited in place by the calculator, which works
        // on the same data. The maximum is applied after the minimum, so it decides if the two
        // conflict. The inlet width below follows the same order.
        b.SetDropHeight(v.length);
        calc.LimitDropHeightMin();
        calc.LimitDropHeightMax();
      } else if (label == Text::kNewChannelSlope) {
        b.SetNewChannelSlope(NotNegative(v.plain));
      } else if (label == Text::kBoxInletLength) {
        b.SetInletLength(NotNegative(v.length));
      } else if (label == Text::kBoxInletWidth) {
        b.SetInletWidth(v.length);
        calc.LimitBoxInletWidthMin();
        calc.LimitBoxInletWidthMax();
      } else if (label == Text::kBasinEndWidth) {
        b.SetExitWidth(NotNegative(v.length));
      } else if (label == Text::kFlare) {
        // Flare has only a lower limit, applied after storing; a large value is kept as typed.
        b.SetFlare(v.plain);
        calc.LimitFlareMin();
      } else if (label == Text::kToeToBox) {
        b.SetToeToBox(NotNegative(v.length));
      } else {
        handled = false;
      }
      break;
    }
    case qv7Energy::kDsStraight: {
      qv7Energy::EDissDsStraightData& s = set.m_dropStructures.m_straight;
      if (label == Text::kEstimatedDrop)
        s.SetEstimatedDropHeight(NotNegative(v.length));
      else if (label == Text::kNewChannelSlope)
        s.SetNewChannelSlope(NotNegative(v.plain));
      else
        handled = false;
      break;
    }
    case qv7Energy::kSbUsbr3:
    case qv7Energy::kSbUsbr4: {
      if (label != Text::kBasinWidth) {
        handled = false;
        break;
      }
      // Both calculators are built although one is used, so that a single base reference can be
      // bound to either of them.
      qv7Energy::EDissSbUsbr3 usbr3(set.m_stillingBasins.m_usbr3);
      qv7Energy::EDissSbUsbr4 usbr4(set.m_stillingBasins.m_usbr4);
      // The cast makes both branches of the conditional the same base type; without it the two
      // unrelated classes could not share one expression.
      qv7Energy::EDissStillingBasin& basin =
          set.m_selectedType == qv7Energy::kSbUsbr3
              ? static_cast<qv7Energy::EDissStillingBasin&>(usbr3)
              : usbr4;
      double width = NotNegative(v.length);
      double floorWidth = 0.0;
      // The floor width caps the typed one only if the sequent depth can be computed. With a floor
      // width of 24 ft, 30 becomes 24; if the computation fails, 30 is kept. The argument 6 or 7
      // goes with the basin type and must agree with StillingBasinRows.
      if (basin.ComputeSequentDepth(c, set.m_selectedType == qv7Energy::kSbUsbr3 ? 6 : 7, f,
                                    floorWidth))
        width = std::min(width, floorWidth);
      basin.Data().SetBasinWidth(width);
      break;
    }
    case qv7Energy::kSbSaf:
      // The flare has a floor of 2 and no ceiling: 1 is stored as 2.
      if (label == Text::kSidewallFlare)
        set.m_stillingBasins.m_saf.SetSidewallFlare(std::max(v.plain, 2.0));
      else
        handled = false;
      break;
    default: handled = false; break;  // the CSU and USBR Type VI basins take no numbers
  }
  return handled;
}

}  // namespace

// ---- rebuilds ----

void CDlgEnergyDissipation::RebuildByMode() {
  const int entry = SelectedModeEntry();
  // An entry outside the three modes leaves m_designMode and the page as they are. The test relies
  // on scour being the lowest mode value and the external dissipator the highest.
  if (entry < qv7Energy::kEstimateScour || entry > qv7Energy::kExternalDissipator) return;
  m_designMode = entry;
  BuildPageOfMode();
}

// Goes straight to the design page of the selected mode, where RebuildByMode leaves the choice of
// page to BuildPageOfMode. The mode is stored before building because CountDesignRows reads
// m_designMode.
void CDlgEnergyDissipation::RebuildDesignPage() {
  const int entry = SelectedModeEntry();
  if (entry == qv7Energy::kEstimateScour) {
    m_designMode = entry;
    BuildScourPage();
  } else if (entry == qv7Energy::kInternalDissipator) {
    m_designMode = entry;
    BuildInternalDesignPage();
  } else if (entry == qv7Energy::kExternalDissipator) {
    m_designMode = entry;
    BuildExternalDesignPage();
  }
}

// ---- choices ----

void CDlgEnergyDissipation::ReselectFlow() {
  const crossingFlow::ECrossingFlow& flows = Crossing().m_output.m_crossingFlow;
  // One less than the number of flows, the same count as the flow list in FillChoiceList, so an
  // index found here is also a position in that list.
  const int discharges = flows.GetNumFlows() - 1;
  const int stored = Record().m_flowIndex;
  // The flow remembered in the record comes first, but only while it still fits the crossing's
  // present flows.
  if (stored >= 0 && stored < discharges) {
    m_flowIndex = stored;
    return;
  }
  for (int c = 0; c < discharges; ++c) {
    // Without a usable stored index, the first flow within 1e-4 of the design flow is taken.
    if (std::fabs(flows.GetFlowFromIndex(c) - flows.m_designFlow) <= 1e-4) {
      m_flowIndex = c;
      return;
    }
  }
  // Last resort is the final listed flow: 11 flows give 10 discharges and index 9. With no
  // discharges the result is -1, which BuildScourPage turns into 0.
  m_flowIndex = std::max(discharges - 1, -1);
}

// Translates the chosen name into an index, then reloads flow, mode and view from the newly
// selected culvert's record. The index must be set first, since the later steps read Crossing()
// and Record().
bool CDlgEnergyDissipation::ApplyCrossingOrCulvert(int row, const std::string& text) {
  // 0 and 1 are kCrossingList and kCulvertList, whose names are local to energy_pages.cpp;
  // renumbering them there breaks this call.
  const std::vector<std::string> names = GetChoiceList(row == kCrossingRow ? 0 : 1);
  int match = -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) match = static_cast<int>(i);  // the last of equal names
  if (match < 0) return false;
  if (row == kCrossingRow) {
    m_crossingIndex = match;
    // The culvert position is kept if the new crossing has it; index 2 in a crossing with two
    // culverts goes back to 0.
    if (m_culvertIndex >= static_cast<int>(Crossing().m_culverts.size())) m_culvertIndex = 0;
  } else {
    m_culvertIndex = match;
  }
  ReselectFlow();
  m_designMode = Record().GetMode();
  m_viewAll = Record().GetViewAll();
  // RebuildByMode takes the mode from SelectedModeEntry, not from m_designMode, so the list is
  // moved to the record's mode beforehand.
  if (CListControl* modes = List(kModeComboId)) modes->SetCurSel(m_designMode);
  RebuildByMode();
  return true;
}

bool CDlgEnergyDissipation::ApplyFlow(const std::string& text) {
  const std::vector<std::string> flows = GetChoiceList(2);
  // The text is compared with the flows formatted to two decimals in the display system; the first
  // of equal texts is taken.
  const auto found = std::find(flows.begin(), flows.end(), text);
  if (found == flows.end()) return false;
  m_flowIndex = static_cast<int>(found - flows.begin());
  // Kept in the record so that ReselectFlow can restore this flow when the culvert is chosen
  // again.
  Record().m_flowIndex = m_flowIndex;
  RebuildByMode();
  return true;
}

// The same row means two things: the dissipator type in internal mode, the category in external
// mode. "View all" opens the feasibility table, as does a category, while an internal type opens
// its design page.
bool CDlgEnergyDissipation::ApplyTypeRow(const std::string& text) {
  EnergyDissipationData& record = Record();
  const int entry = SelectedModeEntry();
  if (entry == qv7Energy::kInternalDissipator) {
    if (text == Text::kViewAll) {
      m_viewAll = true;
      record.SetViewAll(true);
      m_designMode = entry;
      BuildInternalFeasibilityPage();
      return true;
    }
    const bool circular = CulvertShape() == 1;
    int& type = record.m_internal.m_selectedType;
    // The list shows one name for both shapes, so the culvert shape picks the variant. A text that
    // is neither of these two names selects USBR 9.
    if (text == Text::kIncreasedResistance)
      type = circular ? qv7Energy::kIncResCirc : qv7Energy::kIncResBox;
    else if (text == Text::kTumblingFlow)
      type = circular ? qv7Energy::kTumFlowCirc : qv7Energy::kTumFlowBox;
    else
      type = qv7Energy::kUsbr9;
    m_viewAll = false;
    record.SetViewAll(false);
    m_designMode = entry;
    BuildInternalDesignPage();
    return true;
  }
  if (entry != qv7Energy::kExternalDissipator) return false;
  m_designMode = entry;
  // The positions must follow the numbering of ExternalCategory and LastType: 0 drop structures, 1
  // stilling basins, 2 streambed level.
  const char* const categories[] = {Text::kDropStructures, Text::kStillingBasins,
                                    Text::kStreambedLevel};
  for (int k = 0; k < 3; ++k) {
    if (text != categories[k]) continue;
    // Picks a type inside the new category, because the external table and type list derive their
    // category from m_selectedType.
    record.m_external.m_selectedType = LastType(k);
    m_viewAll = true;
    record.SetViewAll(true);
    BuildExternalFeasibilityPage();
    return true;
  }
  BuildPageOfMode();
  return true;
}

bool CDlgEnergyDissipation::ApplyExternalTypeRow(const std::string& text) {
  EnergyDissipationData& record = Record();
  m_designMode = qv7Energy::kExternalDissipator;
  // m_selectedType is left alone here; the table still needs it to know which category to show.
  if (text == Text::kViewAll) {
    m_viewAll = true;
    record.SetViewAll(true);
    BuildExternalFeasibilityPage();
    return true;
  }
  // Depends on the external types being consecutive enum values from kDsBox to kSlUsbr6.
  for (int t = qv7Energy::kDsBox; t <= qv7Energy::kSlUsbr6; ++t) {
    // The type list names the USBR Type VI basin without "Basin".
    const std::string name = t == qv7Energy::kSlUsbr6 ? Text::kUsbr6List : ExternalTypeName(t);
    if (text != name) continue;
    record.m_external.m_selectedType = t;
    // Indexed by category, so the order must stay drop structure, stilling basin, streambed level.
    int* remembered[] = {&m_lastDropStructureType, &m_lastStillingBasinType,
                         &m_lastStreambedLevelType};
    *remembered[ExternalCategory(t)] = t;
    m_viewAll = false;
    record.SetViewAll(false);
    break;
  }
  BuildExternalDesignPage();
  return true;
}

// Handles the choices whose meaning depends on mode and dissipator. A false return leaves the
// record untouched and lets OnEditOption restore the edited row.
bool CDlgEnergyDissipation::ApplyOptionLabel(int row, const std::string& label,
                                             const std::string& text) {
  EnergyDissipationData& record = Record();
  const int externalType = record.m_external.m_selectedType;
  qv7Energy::StreambedLevelSet& streambed = record.m_external.m_streambedLevel;
  if (m_designMode == qv7Energy::kExternalDissipator) {
    if (row == kOptionRow &&
        (externalType == qv7Energy::kSlCsu || externalType == qv7Energy::kSlRiprap ||
         externalType == qv7Energy::kSlHook)) {
      // -1 marks a text that is no wall shape. The value also sets the hook basin's row count in
      // ExternalDesignRows: 16 rows for 0, 5 for 1, 20 otherwise.
      const int wall = text == Text::kWarpedWingwalls ? 0
                       : text == Text::kTrapezoidal   ? 1
                       : text == Text::kBoth          ? 2
                                                      : -1;
      if (text == Text::kEnvelopeCurve || text == Text::kBestFitCurve) {
        streambed.m_riprap.SetVelocityCondition(text == Text::kEnvelopeCurve ? 0 : 1);
        BuildExternalDesignPage();
        return true;
      }
      if (wall >= 0) {
        streambed.m_hook.SetWallOption(wall);
        BuildExternalDesignPage();
        return true;
      }
    }
    // The CSU basin's choice stands below row 20: it is found by its label.
    if (externalType == qv7Energy::kSlCsu && label == Text::kInterimDesign) {
      const std::optional<int> k = WholeNumber(text);
      // The list counts from 1 and the stored index from 0: "3" selects index 2, provided there
      // are at least three alternatives.
      if (!k || *k < 1 || *k > streambed.m_csu.GetNumAlternatives()) return false;
      streambed.m_csu.SetSelectedAlternative(*k - 1);
      BuildExternalDesignPage();
      return true;
    }
    if (externalType == qv7Energy::kSlHook && label == Text::kBasinSideSlope &&
        (text == Text::kSlopeOneAndHalf || text == Text::kSlopeTwo)) {
      streambed.m_hook.SetSideSlopeChoice(text == Text::kSlopeOneAndHalf ? 0 : 1);
      BuildExternalDesignPage();
      return true;
    }
    if (externalType == qv7Energy::kSbSaf && label == Text::kShapeOptions &&
        (text == Text::kRectangular || text == Text::kFlared)) {
      // Shape options are stored as 1 and 2, not as list positions 0 and 1; the stilling basin
      // count tests for 2 to add the flared rows.
      record.m_external.m_stillingBasins.m_saf.SetShapeOption(text == Text::kRectangular ? 1 : 2);
      BuildExternalDesignPage();
      return true;
    }
    return false;
  }
  if (m_designMode == qv7Energy::kInternalDissipator) {
    if (record.m_internal.m_selectedType != qv7Energy::kTumFlowBox ||
        label != Text::kRoughnessSpacingRatio)
      return false;
    if (text == Text::kSpacing85) record.m_internal.m_tumFlowBox.SetSpacingChoice(0);
    if (text == Text::kSpacing10) record.m_internal.m_tumFlowBox.SetSpacingChoice(1);
    BuildInternalDesignPage();
    return true;
  }
  if (m_designMode != qv7Energy::kEstimateScour) return false;
  qv7Energy::ScourData& scour = record.m_scour;
  if (label == Text::kCohesion) {
    // Switches which soil's data the page shows and which one ApplyScourValue writes.
    scour.SetNonCohesive(text == Text::kCohesive ? 0 : 1);
  } else if (label == Text::kTailwaterDepthOption) {
    qv7Energy::EScourData& active = scour.IsNonCohesive()
                                        ? static_cast<qv7Energy::EScourData&>(scour.m_nonCohesive)
                                        : scour.m_cohesive;
    // The depth option belongs to the active soil alone; the other soil keeps its own setting.
    active.SetUseCriticalDepth(text != Text::kNormalDepth);
  } else {
    return false;
  }
  BuildScourPage();
  return true;
}

// Accepts only combo cells. Rows with a fixed place are tried first; if none of them takes the
// edit, the label decides.
bool CDlgEnergyDissipation::OnEditOption(int row, int col) {
  CSpreadSheetZOLT& grid = Sheet();
  if (col != kValueColumn || !grid.IsValid(row, col) ||
      grid.GetCellKind(row, col) != kCellKindCombo)
    return false;
  // Text and label are copied now because the handlers rebuild the page, which empties the grid.
  const std::string text = grid.GetText(row, col);
  const std::string label = grid.GetText(row, 0);
  const int entry = SelectedModeEntry();
  const int previousEdited = m_editedRow;
  // Set before the handlers run, since EndPage inside the rebuild uses it to place the focus; it
  // is put back below if nobody takes the edit.
  m_editedRow = row;
  bool handled = false;
  if (row == kCrossingRow || row == kCulvertRow) {
    handled = ApplyCrossingOrCulvert(row, text);
  } else if (row == kFlowRow) {
    handled = ApplyFlow(text);
  } else if (row == kTypeRow &&
             (entry == qv7Energy::kInternalDissipator || entry == qv7Energy::kExternalDissipator)) {
    handled = ApplyTypeRow(text);
  } else if (row == kExternalTypeRow && entry == qv7Energy::kExternalDissipator) {
    handled = ApplyExternalTypeRow(text);
  } else if (row == kWallShapeRow && m_designMode == qv7Energy::kExternalDissipator &&
             (Record().m_external.m_selectedType == qv7Energy::kSlRiprap ||
              Record().m_external.m_selectedType == qv7Energy::kSlHook)) {
    if (text == Text::kWarpedWingwalls)
      Record().m_external.m_streambedLevel.m_hook.SetWallOption(0);
    if (text == Text::kTrapezoidal) Record().m_external.m_streambedLevel.m_hook.SetWallOption(1);
    BuildExternalDesignPage();
    handled = true;
  }
  if (!handled) handled = ApplyOptionLabel(row, label, text);
  if (!handled) m_editedRow = previousEdited;
  return handled;
}

// ---- numbers ----

bool CDlgEnergyDissipation::OnEditValue(int row, int col) {
  CSpreadSheetZOLT& grid = Sheet();
  if (col != kValueColumn || !grid.IsValid(row, col)) return false;
  const std::optional<double> typed = grid.GetData(row, col);
  // Combos are left to OnEditOption, and a cell without a number is refused before anything is
  // stored.
  if (!typed || grid.GetCellKind(row, col) == kCellKindCombo) return false;
  const std::string label = grid.GetText(row, 0);
  const bool si = SI();
  // Lengths and stresses are typed in the display system; ranges hold in U.S. units.
  TypedNumber v;
  // Converting before the limits are applied keeps one set of ranges for both systems: 2 m typed
  // becomes about 6.56 ft and is then compared with bounds in feet.
  v.length = si ? ConvertUnitsCString(Text::kMetres, Text::kFeet, *typed) : *typed;
  v.stress = si ? ConvertUnitsCString(Text::kKpa, Text::kPsf, *typed) : *typed;
  v.plain = *typed;
  const ECrossing& c = Crossing();
  const int f = m_flowIndex;
  EnergyDissipationData& record = Record();
  bool handled = false;
  if (m_designMode == qv7Energy::kEstimateScour)
    handled = ApplyScourValue(record.m_scour, label, v);
  else if (m_designMode == qv7Energy::kInternalDissipator)
    handled = ApplyInternalValue(record.m_internal, label, v, c, f);
  else if (m_designMode == qv7Energy::kExternalDissipator)
    handled = ApplyExternalValue(record.m_external, label, v, c, f);
  if (!handled) return false;
  // The value functions do not rebuild, so the row can wait until the edit is accepted, but it
  // must be set before EndPage runs.
  m_editedRow = row;
  RebuildDesignPage();
  return true;
}

}  // namespace EnergyDis
