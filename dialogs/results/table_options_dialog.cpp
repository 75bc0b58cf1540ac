// The performance table options dialog (template 195).
#include "dialogs/results/table_options_dialog.h"

#include <iterator>

#include "dialogs/results/table_column_options.h"

// Position i holds the box bound to m_columns[i], so the order matters although the ids are out of
// sequence: entry 1 is box 1064, which makes m_columns[1] the Culvert Discharge flag. The first 13
// entries are the culvert summary, the next 6 the profile table, the last 4 the tapered inlet. Box
// 1068 is absent because it is bound to m_dischargeNames.
const int kTableOptionBoxIds[23] = {1041, 1064, 1043, 1042, 1044, 1065, 1045, 1046,
                                    1047, 1048, 1049, 1051, 1050, 1052, 1053, 1054,
                                    1055, 1056, 1057, 1060, 1061, 1062, 1063};

namespace {

using D = CDlgTableOptions;

// The boxes of the three groups in the order their master boxes set them.
constexpr int kCulvertSummaryGroup[] = {1068, 1041, 1064, 1043, 1042, 1044, 1065,
                                        1045, 1046, 1047, 1048, 1049, 1051, 1050};
constexpr int kProfileGroup[] = {1052, 1053, 1054, 1055, 1056, 1057};
constexpr int kTaperedInletGroup[] = {1060, 1061, 1062, 1063};
constexpr int kHiddenProfileBoxes[] = {D::kLastStepId, D::kMeanSlopeId, D::kFirstDepthId,
                                       D::kLastDepthId};

ControlTemplate Box(int id, const char* caption, int x, int y, unsigned style = kStyleNone) {
  return {ControlKind::kCheckBox, id, caption, x, y, 110, 10, style};
}

// Dialog units: three columns of boxes, each group under its master box.
const DialogTemplate kTemplate{
    D::kTemplateId,
    "Performance Table Options",
    380,
    222,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Select data to display", 7, 7, 366, 186},
        Box(1066, "CULVERT SUMMARY", 15, 20),
        Box(1068, "Discharge Names", 25, 32),
        Box(1041, "Total Discharge", 25, 43),
        Box(1064, "Culvert Discharge", 25, 54),
        Box(1043, "Headwater Elevation", 25, 65),
        Box(1042, "Inlet Control Depth", 25, 76),
        Box(1044, "Outlet Control Depth", 25, 87),
        Box(1065, "HW / Rise", 25, 98),
        Box(1045, "Flow Type", 25, 109),
        Box(1046, "Normal Depth", 25, 120),
        Box(1047, "Critical Depth", 25, 131),
        Box(1048, "Outlet Depth", 25, 142),
        Box(1049, "Tailwater Depth", 25, 153),
        Box(1051, "Outlet Velocity", 25, 164),
        Box(1050, "Tailwater Velocity", 25, 175),
        Box(1067, "PROFILE TABLE", 135, 20),
        Box(1052, "Length Full", 145, 32),
        Box(1053, "Length Free", 145, 43),
        Box(1054, "Last Step", 145, 54),
        Box(1055, "Mean Slope", 145, 65),
        Box(1056, "First Depth", 145, 76),
        Box(1057, "Last Depth", 145, 87),
        Box(1069, "TAPERED INLET TABLE", 255, 20),
        Box(1060, "Crest Control Elevation", 265, 32),
        Box(1061, "Face Control Elevation", 265, 43),
        Box(1062, "Throat Control Elevation", 265, 54),
        Box(1063, "Tailwater Elevation", 265, 65),
        {ControlKind::kButton, D::kAllOnId, "All On", 255, 150, 50, 14},
        {ControlKind::kButton, D::kAllOffId, "All Off", 313, 150, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 269, 201, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 323, 201, 50, 14},
    }};

// Taking the array by reference keeps its length N, so groups of different sizes share one loop
// with no count to pass.
template <size_t N>
void CheckAll(CDialogZOLT& dialog, const int (&ids)[N], bool checked) {
  for (int id : ids) dialog.CheckButton(id, checked);
}

}  // namespace

CDlgTableOptions::CDlgTableOptions() : CDialogZOLT(kTemplate, nullptr) {}

// The same calls load the boxes and store them. Clicks change only the boxes; the shared flags
// change when the exchange runs in the storing direction.
void CDlgTableOptions::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  DDX_Check(dx, kDischargeNamesId, g_tableColumnOptions.m_dischargeNames);
  // The loop runs to the length of the id list, so m_columns needs an element for each of the 23
  // ids.
  for (size_t i = 0; i < std::size(kTableOptionBoxIds); ++i)
    DDX_Check(dx, kTableOptionBoxIds[i], g_tableColumnOptions.m_columns[i]);
}

bool CDlgTableOptions::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  // Hiding a box leaves its check state in place, so the flag it was loaded with goes back
  // unchanged on OK unless a group command has altered it.
  for (int id : kHiddenProfileBoxes) ShowItem(id, false);
  return true;
}

// A click on a master copies the master's state to its group. A click on a single box goes to the
// base class, and nothing here brings the master back in step with it.
int CDlgTableOptions::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return CDialogZOLT::OnCommand(id, code);
  switch (id) {
    case kCulvertSummaryMasterId:
      CheckAll(*this, kCulvertSummaryGroup, IsButtonChecked(id));
      return 1;
    case kProfileMasterId: CheckAll(*this, kProfileGroup, IsButtonChecked(id)); return 1;
    case kTaperedInletMasterId: CheckAll(*this, kTaperedInletGroup, IsButtonChecked(id)); return 1;
    case kAllOnId:
      for (int master : {kCulvertSummaryMasterId, kProfileMasterId, kTaperedInletMasterId})
        CheckButton(master, true);
      CheckAll(*this, kCulvertSummaryGroup, true);
      // Only the two visible profile boxes are set; the four hidden ones keep the state they had,
      // unlike a click on the profile master, which sets all six.
      CheckButton(1052, true);
      CheckButton(1053, true);
      CheckAll(*this, kTaperedInletGroup, true);
      return 1;
    // The whole profile group is cleared here, hidden boxes included, so All Off followed by OK
    // stores 0 in m_dischargeNames and in the 23 column flags (14 + 6 + 4 boxes).
    case kAllOffId:
      for (int master : {kCulvertSummaryMasterId, kProfileMasterId, kTaperedInletMasterId})
        CheckButton(master, false);
      CheckAll(*this, kCulvertSummaryGroup, false);
      CheckAll(*this, kProfileGroup, false);
      CheckAll(*this, kTaperedInletGroup, false);
      return 1;
    default: return CDialogZOLT::OnCommand(id, code);
  }
}
