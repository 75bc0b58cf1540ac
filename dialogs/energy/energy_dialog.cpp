// The energy dissipation dialog's frame: template, working copies, opening, OK, the page
// selection, the controls' handlers, help on headings, resize, export and the command.
#include "dialogs/energy/energy_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "channel/channel_section.h"
#include "channel/profile_database.h"
#include "dialogs/computed_values.h"
#include "dialogs/energy/energy_texts.h"
#include "dialogs/shared_commands.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"
#include "reports/report_writer.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_controls.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {

using D = CDlgEnergyDissipation;
using SharedCommands::kAnalyzeCrossingId;
using SharedCommands::kAopId;
using SharedCommands::kEditInputDataId;
using SharedCommands::kLowFlowId;

// Used in OnInitDialog to find the listed discharge that equals the design flow. Both are computed
// doubles, so an exact comparison could miss the match.
constexpr double kDesignFlowTolerance = 1e-4;  // cfs
constexpr int kMinWidth = 266;                 // client pixels
constexpr int kMinHeight = 267;
// The counter must exceed this value, so five steps pass and the sixth refits the columns.
constexpr int kRefitSteps = 5;           // resize steps between refits
constexpr int kRefusalColumnWidth = 10;  // px

const DialogTemplate kTemplate{
    D::kTemplateId,
    Text::kTitle,
    345,
    421,
    true,
    {
        {ControlKind::kComboBox, D::kModeComboId, "", 7, 7, 160, 60, kStyleDropDownList},
        {ControlKind::kGrid, D::kGridId, "", 7, 24, 331, 338},
        {ControlKind::kStatic, D::kNoteId, Text::kOutletNote, 7, 366, 331, 17},
        {ControlKind::kButton, D::kHelpId, Text::kHelp, 7, 386, 40, 14},
        {ControlKind::kButton, kEditInputDataId, Text::kEditInputData, 51, 386, 70, 14},
        {ControlKind::kButton, kAnalyzeCrossingId, Text::kAnalyzeCrossing, 125, 386, 70, 14},
        {ControlKind::kButton, kAopId, Text::kAop, 199, 386, 40, 14},
        {ControlKind::kButton, kLowFlowId, Text::kLowFlow, 243, 386, 50, 14},
        {ControlKind::kButton, D::kExportId, Text::kExportReport, 7, 403, 60, 14},
        {ControlKind::kComboBox, D::kReportFormatId, "", 71, 403, 90, 40, kStyleDropDownList},
        {ControlKind::kButton, IDOK, Text::kOk, 234, 403, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, Text::kCancel, 288, 403, 50, 14},
        {ControlKind::kSizeGrip, D::kSizeGripId, "", 335, 411, 10, 10},
    }};

// Internal type kept for the culvert's shape: only USBR Type IX fits a shape other than
// circular and box.
int AdjustedInternalType(int type, int shape) {
  // Shape 1 is circular and 2 is box. Each swaps a type made for the other shape for its
  // counterpart, so increased resistance stays increased resistance and tumbling flow stays
  // tumbling flow.
  if (shape == 1) {
    if (type == qv7Energy::kIncResBox) return qv7Energy::kIncResCirc;
    if (type == qv7Energy::kTumFlowBox) return qv7Energy::kTumFlowCirc;
  } else if (shape == 2) {
    if (type == qv7Energy::kIncResCirc) return qv7Energy::kIncResBox;
    if (type == qv7Energy::kTumFlowCirc) return qv7Energy::kTumFlowBox;
  } else if (type >= qv7Energy::kIncResCirc && type <= qv7Energy::kTumFlowBox) {
    // The range test relies on the four shape-bound types being contiguous in the enumeration,
    // from kIncResCirc to kTumFlowBox. A type added between them would also be turned into USBR
    // Type IX here.
    return qv7Energy::kUsbr9;
  }
  // Types not bound to the circular or box shape pass through unchanged, as does one that already
  // fits.
  return type;
}

// Links the exact text of a grid heading to its help page. OnGridSelChanging searches the table
// from the top and takes the first match, so a heading written with other text opens no help.
struct HelpTopic {
  const char* text;
  int id;
  int boxId;  // the id for a culvert that is not circular; 0: the same
};

const HelpTopic kHelpTopics[] = {
    {Text::kScourData, 29, 0},     {Text::kIncreasedResistance, 59, 58},
    {Text::kTumblingFlow, 61, 60}, {Text::kBoxDrop, 62, 0},
    {Text::kStraightDrop, 63, 0},  {Text::kUsbr9, 64, 0},
    {Text::kUsbr3, 65, 0},         {Text::kUsbr4, 66, 0},
    {Text::kSaf, 67, 0},           {Text::kCsu, 68, 0},
    {Text::kRiprap, 69, 0},        {Text::kContraCosta, 70, 0},
    {Text::kHook, 71, 0},          {Text::kUsbr6Heading, 72, 0},
};

}  // namespace

// The range tests depend on the enumeration keeping each category's types together: drop
// structures, then stilling basins, then streambed level structures.
int ExternalCategory(int type) {
  if (type == qv7Energy::kDsBox || type == qv7Energy::kDsStraight) return 0;
  if (type >= qv7Energy::kSbUsbr3 && type <= qv7Energy::kSbSaf) return 1;
  if (type >= qv7Energy::kSlCsu && type <= qv7Energy::kSlUsbr6) return 2;
  return -1;
}

const char* InternalTypeName(int type) {
  switch (type) {
    case qv7Energy::kUsbr9: return Text::kUsbr9;
    case qv7Energy::kIncResCirc:
    case qv7Energy::kIncResBox: return Text::kIncreasedResistance;
    case qv7Energy::kTumFlowCirc:
    case qv7Energy::kTumFlowBox: return Text::kTumblingFlow;
    default: return "";
  }
}

// The names stand in enumeration order from kDsBox, the first external type. Type 10 gives index
// 10 - 8 = 2, USBR Type III. The category test comes first because it keeps the index within the
// ten names; a new type needs its name at the matching place.
const char* ExternalTypeName(int type) {
  static const char* const kNames[] = {
      Text::kBoxDrop, Text::kStraightDrop, Text::kUsbr3,       Text::kUsbr4, Text::kSaf,
      Text::kCsu,     Text::kRiprap,       Text::kContraCosta, Text::kHook,  Text::kUsbr6Heading};
  if (ExternalCategory(type) < 0) return "";
  return kNames[type - qv7Energy::kDsBox];
}

// Widths 200, 80 and 120 give e = 35 and become 235, 115 and 50, the same total of 400. A units
// column narrower than 50 makes e negative and narrows the other two. An odd difference changes
// the total by one pixel, since the division drops the remainder. The third width must be set
// last, as e is derived from it.
void SplitColumnWidths(int& w0, int& w1, int& w2) {
  const int e = (w2 - CDlgEnergyDissipation::kUnitsColumnWidth) / 2;
  w0 += e;
  w1 += e;
  w2 = CDlgEnergyDissipation::kUnitsColumnWidth;
}

// The records are copied before the indices are chosen, for the whole project, so a later change
// of crossing or culvert needs no reload. Without a current crossing both indices stay 0, and the
// culvert index is taken only together with a current crossing.
CDlgEnergyDissipation::CDlgEnergyDissipation(CDialogZOLT* parent) : CDialogZOLT(kTemplate, parent) {
  LoadEnergyRecords();
  if (GetCurrentCrossingIndex() != -1) {
    m_crossingIndex = GetCurrentCrossingIndex();
    if (GetCurrentCulvertIndex() != -1) m_culvertIndex = GetCurrentCulvertIndex();
  }
}

// Defined here because the header only forward-declares EReportWriter, and destroying the
// unique_ptr to it needs the complete type.
CDlgEnergyDissipation::~CDlgEnergyDissipation() = default;

// The index is not checked here, so callers test HasCrossing first. The result refers into the
// store itself, so an analysis run while the dialog is open shows up without copying.
ECrossing& CDlgEnergyDissipation::Crossing() const {
  return g_crossings[static_cast<size_t>(m_crossingIndex)];
}

bool CDlgEnergyDissipation::HasCrossing() const {
  return m_crossingIndex >= 0 && m_crossingIndex < static_cast<int>(g_crossings.size());
}

bool CDlgEnergyDissipation::SI() const { return GetUnitSystemFlag() != 0; }

// The answer 0 is neither circular nor box, so callers that test for shape 1 take the non-circular
// branch when there is no culvert.
int CDlgEnergyDissipation::CulvertShape() const {
  if (!HasCrossing()) return 0;
  const ECrossing& crossing = Crossing();
  if (m_culvertIndex < 0 || m_culvertIndex >= static_cast<int>(crossing.m_culverts.size()))
    return 0;
  return crossing.m_culverts[static_cast<size_t>(m_culvertIndex)].m_shapeCode;
}

// Both indices are checked, so callers can always use the result. The fallback record can be
// edited like any other, but OnOK copies only m_energyRecords, so what is written to it never
// reaches the project.
const qv7Energy::EnergyDissipationData& CDlgEnergyDissipation::Record() const {
  if (m_crossingIndex >= 0 && m_crossingIndex < static_cast<int>(m_energyRecords.size())) {
    const auto& records = m_energyRecords[static_cast<size_t>(m_crossingIndex)];
    if (m_culvertIndex >= 0 && m_culvertIndex < static_cast<int>(records.size()))
      return records[static_cast<size_t>(m_culvertIndex)];
  }
  return m_noCulvertRecord;
}

// Shares the lookup of the const overload. Casting the const away is valid because this overload
// is called only on a non-const dialog, whose records are not const.
qv7Energy::EnergyDissipationData& CDlgEnergyDissipation::Record() {
  return const_cast<qv7Energy::EnergyDissipationData&>(
      static_cast<const CDlgEnergyDissipation&>(*this).Record());
}

CSpreadSheetZOLT& CDlgEnergyDissipation::Sheet() { return *Grid(kGridId); }

int CDlgEnergyDissipation::LastType(int category) const {
  switch (category) {
    case 0: return m_lastDropStructureType;
    case 1: return m_lastStillingBasinType;
    case 2: return m_lastStreambedLevelType;
    default: return -1;
  }
}

// Rebuilds the copies with the same crossing and culvert indices as the store, which Record and
// OnOK rely on. Edits not yet written back are dropped, so this belongs before the user's first
// entry.
void CDlgEnergyDissipation::LoadEnergyRecords() {
  m_energyRecords.clear();
  for (const ECrossing& crossing : g_crossings) {
    std::vector<qv7Energy::EnergyDissipationData> records;
    for (const EQV7CulvertCalcs& culvert : crossing.m_culverts)
      records.push_back(culvert.m_energyDissipation);
    m_energyRecords.push_back(std::move(records));
  }
  BindDissipators();
}

// Fits each working record to its culvert: the internal type to the shape, and the culvert index
// the record is bound to. Only the copies change; the store keeps its types until OnOK. The loops
// stop at the shorter list, so differing sizes cannot index past either.
void CDlgEnergyDissipation::BindDissipators() {
  const size_t crossings = std::min(m_energyRecords.size(), g_crossings.size());
  for (size_t i = 0; i < crossings; ++i) {
    const auto& culverts = g_crossings[i].m_culverts;
    auto& records = m_energyRecords[i];
    for (size_t j = 0; j < records.size() && j < culverts.size(); ++j) {
      int& type = records[j].m_internal.m_selectedType;
      type = AdjustedInternalType(type, culverts[j].m_shapeCode);
      records[j].SetCulvert(static_cast<int>(j));
    }
  }
}

bool CDlgEnergyDissipation::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  const bool hasCrossing = HasCrossing();
  const crossingFlow::ECrossingFlow* flows =
      hasCrossing ? &Crossing().m_output.m_crossingFlow : nullptr;
  const int n = flows ? flows->GetNumFlows() : 0;
  const int stored = Record().m_flowIndex;
  // A stored index of -1 means the record has no discharge yet, so the design flow is looked up.
  // If no listed flow matches, m_flowIndex keeps its initial value and the limits below apply.
  if (stored == -1) {
    for (int c = 0; c < n; ++c) {
      if (std::fabs(flows->GetFlowFromIndex(c) - flows->m_designFlow) <= kDesignFlowTolerance) {
        m_flowIndex = c;
        break;
      }
    }
  } else {
    m_flowIndex = stored;
  }
  // The entry n - 1 is the overtopping row, never a discharge of the list.
  if (m_flowIndex >= n - 1) m_flowIndex = n - 2;
  // With no flows, n = 0 and the limit above yields -2, which becomes -1 here, meaning no
  // discharge. With n = 11 the highest index left is 9.
  if (m_flowIndex < -1) m_flowIndex = -1;
  LoadEnergyRecords();
  // Mode and view are restored only from a real record. A crossing without culverts keeps the
  // defaults, the scour page and View All.
  if (hasCrossing && m_crossingIndex < static_cast<int>(m_energyRecords.size()) &&
      !m_energyRecords[static_cast<size_t>(m_crossingIndex)].empty()) {
    m_designMode = Record().GetMode();
    m_viewAll = Record().GetViewAll();
  }
  SetMinWindowSize(kMinWidth, kMinHeight);
  if (CListControl* modes = List(kModeComboId)) {
    modes->ResetContent();
    // The entries must stand in the order of the mode values, because the mode itself serves as
    // the list index here and in SelectedModeEntry's callers.
    for (const char* text : {Text::kModeScour, Text::kModeInternal, Text::kModeExternal})
      modes->AddString(text);
    modes->SetCurSel(m_designMode);
  }
  if (CListControl* formats = List(kReportFormatId)) {
    formats->ResetContent();
    // As with the modes, the position in the list is the report format value, so Word and Excel
    // must keep this order.
    formats->AddString(Text::kFormatWord);
    formats->AddString(Text::kFormatExcel);
    formats->SetCurSel(m_reportFormat);
  }
  const int tailwater = hasCrossing ? Crossing().m_tailwaterChannel.m_channelType : 0;
  // These two tailwater types get the refusal message instead of a page. The early return also
  // skips the focus call below, since CheckTailwaterChannel sets the focus itself.
  if (tailwater == kTailwaterRatingCurve || tailwater == kTailwaterConstantElevation) {
    CheckTailwaterChannel();
    return true;
  }
  if (hasCrossing) BuildPageOfMode();
  FocusGridCell(*this, kGridId, kCrossingRow, 1);
  return true;
}

void CDlgEnergyDissipation::BuildPageOfMode() {
  switch (m_designMode) {
    case qv7Energy::kEstimateScour: BuildScourPage(); break;
    case qv7Energy::kInternalDissipator:
      if (m_viewAll)
        BuildInternalFeasibilityPage();
      else
        BuildInternalDesignPage();
      break;
    case qv7Energy::kExternalDissipator:
      if (m_viewAll)
        BuildExternalFeasibilityPage();
      else
        BuildExternalDesignPage();
      break;
    default: break;
  }
}

void CDlgEnergyDissipation::OnOK() {
  // The records carry what the pages computed; without an entry that is no change of the user's.
  std::optional<ComputationKeepsProjectUnchanged> computing;
  // The optional lets the guard be created conditionally and still live to the end of the
  // function, so it covers the copying below. Once the user has entered something it is not
  // created, and the write-back counts as a change.
  if (!m_userEntered) computing.emplace();
  const size_t crossings = std::min(m_energyRecords.size(), g_crossings.size());
  for (size_t i = 0; i < crossings; ++i) {
    auto& culverts = g_crossings[i].m_culverts;
    const auto& records = m_energyRecords[i];
    for (size_t j = 0; j < records.size() && j < culverts.size(); ++j)
      culverts[j].m_energyDissipation = records[j];
  }
  EndDialog(IDOK);
}

int CDlgEnergyDissipation::OnCommand(int id, int code) {
  if (code == CBN_SELCHANGE && id == kModeComboId) {
    OnSelchangeDesignMode();
    return 1;
  }
  if (code == CBN_SELCHANGE && id == kReportFormatId) {
    OnSelchangeReportFormat();
    return 1;
  }
  // The combo boxes' selection codes are handled above, since this test passes everything but
  // clicks to the base class. Buttons not listed below, such as Help, OK and Cancel, go there too.
  if (code != BN_CLICKED) return CDialogZOLT::OnCommand(id, code);
  switch (id) {
    case kEditInputDataId: OnEditInputDataCommand(*this); return 1;
    case kAnalyzeCrossingId: OnAnalyzeCrossingCommand(*this); return 1;
    case kLowFlowId: OnLowFlowCommand(*this); return 1;
    case kAopId: OnAOP(); return 1;
    case kExportId: OnExportReport(); return 1;
    default: return CDialogZOLT::OnCommand(id, code);
  }
}

int CDlgEnergyDissipation::OnGridNotify(int id, int code, int row, int col) {
  // Without a crossing (an empty project) no page stands in the grid.
  if (id != kGridId || !HasCrossing()) return 0;
  switch (code) {
    // An edit no handler takes gets its previous text back.
    case GVN_ENDLABELEDIT: return OnGridEndEdit(row, col) ? 0 : -1;
    case GN_CELLBUTTONCLICK: OnGridSelectDissipator(row, col); return 0;
    case GVN_SELCHANGING: OnGridSelChanging(row, col); return 0;
    default: return 0;
  }
}

// Answers -1 when the control is missing, which callers treat as no valid mode.
int CDlgEnergyDissipation::SelectedModeEntry() const {
  const CListControl* modes = dynamic_cast<const CListControl*>(GetControl(kModeComboId));
  return modes ? modes->GetCurSel() : -1;
}

void CDlgEnergyDissipation::OnSelchangeDesignMode() {
  if (!HasCrossing()) return;
  const int s = SelectedModeEntry();
  if (s == qv7Energy::kEstimateScour) {
    m_designMode = s;
    Record().SetMode(s);
    BuildScourPage();
  } else if (s == qv7Energy::kInternalDissipator || s == qv7Energy::kExternalDissipator) {
    // Choosing a dissipator mode opens its feasibility table even if a design page was showing.
    // Mode and view go into the record as well, so OnInitDialog can restore them.
    m_designMode = s;
    m_viewAll = true;
    Record().SetViewAll(true);
    Record().SetMode(s);
    if (s == qv7Energy::kInternalDissipator)
      BuildInternalFeasibilityPage();
    else
      BuildExternalFeasibilityPage();
  }
  m_userEntered = true;
  NotifyChanged();
}

void CDlgEnergyDissipation::OnSelchangeReportFormat() {
  const CListControl* formats = dynamic_cast<const CListControl*>(GetControl(kReportFormatId));
  const int s = formats ? formats->GetCurSel() : -1;
  if (s == kReportWord || s == kReportExcel) m_reportFormat = s;
}

bool CDlgEnergyDissipation::OnGridEndEdit(int row, int col) {
  // The short circuit matters: OnEditValue sees the edit only when OnEditOption did not take it,
  // so one edit is never applied twice.
  const bool handled = OnEditOption(row, col) || OnEditValue(row, col);
  if (handled) {
    m_userEntered = true;
    NotifyChanged();
  }
  return handled;
}

void CDlgEnergyDissipation::OnGridSelectDissipator(int row, int col) {
  (void)col;
  if (row < 1) return;
  // A Select button stands directly under its block's heading, so the row above names the
  // dissipator. That is why row 0 is refused.
  const std::string name = Sheet().GetText(row - 1, 0);
  const int shape = CulvertShape();
  if (m_designMode == qv7Energy::kInternalDissipator) {
    int& type = Record().m_internal.m_selectedType;
    if (name == Text::kIncreasedResistance)
      type = shape == 1 ? qv7Energy::kIncResCirc : qv7Energy::kIncResBox;
    else if (name == Text::kTumblingFlow)
      type = shape == 1 ? qv7Energy::kTumFlowCirc : qv7Energy::kTumFlowBox;
    else if (name == Text::kUsbr9)
      type = qv7Energy::kUsbr9;
  } else if (m_designMode == qv7Energy::kExternalDissipator) {
    int& type = Record().m_external.m_selectedType;
    // The category is taken from the type selected so far, which is the category the table lists.
    // Only names within it can match, and without a match the type stays as it was.
    const int category = ExternalCategory(type);
    for (int t = qv7Energy::kDsBox; t <= qv7Energy::kSlUsbr6; ++t) {
      if (ExternalCategory(t) == category && name == ExternalTypeName(t)) {
        type = t;
        break;
      }
    }
  }
  const int s = SelectedModeEntry();
  if (s != qv7Energy::kInternalDissipator && s != qv7Energy::kExternalDissipator) return;
  // Leaving the table for the design page clears View All in both the dialog and the record, so
  // BuildPageOfMode and a later opening show the design page again.
  m_viewAll = false;
  Record().SetViewAll(false);
  m_designMode = s;
  if (s == qv7Energy::kInternalDissipator)
    BuildInternalDesignPage();
  else
    BuildExternalDesignPage();
  m_userEntered = true;
  NotifyChanged();
}

void CDlgEnergyDissipation::OnGridSelChanging(int row, int col) {
  if (col != 0) return;
  std::string text = Sheet().GetText(row, 0);
  // The general input headings name no dissipator, so the selected type's name stands in for them
  // in the search below.
  if (text == Text::kInputData || text == Text::kInput) {
    text = m_designMode == qv7Energy::kInternalDissipator
               ? InternalTypeName(Record().m_internal.m_selectedType)
               : ExternalTypeName(Record().m_external.m_selectedType);
  }
  for (const HelpTopic& topic : kHelpTopics) {
    if (text != topic.text) continue;
    // For increased resistance, a circular culvert opens topic 59 and any other shape 58. Topics
    // with a box id of 0 ignore the shape.
    LaunchHelpTopic(topic.boxId != 0 && CulvertShape() != 1 ? topic.boxId : topic.id);
    return;
  }
}

void CDlgEnergyDissipation::OnAOP() {
  // No temporary crossing: the AOP dialog works on the store's current crossing, as from the
  // main frame, so its reach data never refers to a dropped copy.
  OnAOPCommand(*this);
}

void CDlgEnergyDissipation::CheckTailwaterChannel() {
  CSpreadSheetZOLT& grid = Sheet();
  grid.SetHandleTabKey(true);
  grid.SetTrackFocusCell(false);
  const int icon = HelpImageSize();
  grid.SetImageListSize(icon, icon);
  m_rowCount = 2;
  grid.DeleteAllItems();
  grid.SetRowCount(m_rowCount);
  grid.SetColumnCount(m_columnCount);
  g_sheetColumnCount = 3;
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  FocusGridCell(*this, kGridId, kCrossingRow, 1);
  AddParameterHeaderRow(grid);
  int row = 0;
  AddNotAcceptableRow(grid, row, Text::kTailwaterRefusal);
  // The value and units columns stay empty on this page, so they shrink to leave the width to the
  // message.
  grid.SetColumnWidth(1, kRefusalColumnWidth);
  grid.SetColumnWidth(2, kRefusalColumnWidth);
  grid.AutoSize();
  // A message wider than the grid wraps within it instead of running out of sight.
  if (auto* control = Control<CGridControl>(kGridId)) control->UpdateGridClientSize();
  // With a client width of 400 the message column gets 400 - 10 - 10 = 380 pixels. The test on
  // room keeps a very narrow grid from receiving a zero or negative width.
  const int room = grid.GetClientWidth() - grid.GetColumnWidth(1) - grid.GetColumnWidth(2);
  if (grid.GetTotalWidth() > grid.GetClientWidth() && room > 0) {
    grid.SetColumnWidth(0, room);
    if (CGridCellBase* cell = grid.GetCell(1, 0))
      cell->SetFormat((cell->GetFormat() & ~kTextSingleLine) | kTextWordBreak);
    // The height is fitted last because it depends on the column width and the word wrapping set
    // just above.
    grid.AutoSizeRow(1);
  }
  grid.Redraw();
}

void CDlgEnergyDissipation::SetColumnWidths() {
  CSpreadSheetZOLT& grid = Sheet();
  // The client area loses a scroll bar's width when the new page's rows do not fit.
  if (auto* control = Control<CGridControl>(kGridId)) control->UpdateGridClientSize();
  grid.ExpandColumnsToFit();
  int w0 = grid.GetColumnWidth(0);
  int w1 = grid.GetColumnWidth(1);
  int w2 = grid.GetColumnWidth(2);
  // Columns wider than the client area together shrink to it, the excess taken equally.
  const int excess = grid.GetTotalWidth() - grid.GetClientWidth();
  if (excess > 0 && grid.GetColumnCount() >= 3) {
    // The first column also takes the remainder. Widths 200, 150 and 70 in a client width of 400
    // have an excess of 20: they become 192, 144 and 64, then SplitColumnWidths makes them 199,
    // 151 and 50, again 400 in total.
    w0 -= excess / 3 + excess % 3;
    w1 -= excess / 3;
    w2 -= excess / 3;
  }
  SplitColumnWidths(w0, w1, w2);
  const int widths[] = {w0, w1, w2};
  for (int i = 0; i < grid.GetColumnCount() && i < 3; ++i)
    grid.SetColumnWidth(i, std::max(widths[i], 0));
}

void CDlgEnergyDissipation::ResizeControls(int dx, int dy) {
  // The grid absorbs the growth in both directions, OK, Cancel and the size grip follow the
  // corner, and the other buttons follow the bottom edge. The note also widens with the window.
  MoveControl(kGridId, 0, 0, dx, dy);
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kSizeGripId})
    MoveControl(id, dx, dy, 0, 0);
  for (int id : {kHelpId, kEditInputDataId, kAnalyzeCrossingId, kAopId, kLowFlowId, kReportFormatId,
                 kExportId})
    MoveControl(id, 0, dy, 0, 0);
  MoveControl(kNoteId, 0, dy, dx, 0);
  NotifyChanged();
  if (++m_resizeCount > kRefitSteps) {
    m_resizeCount = 0;
    SetColumnWidths();
  }
}

void CDlgEnergyDissipation::OnExportReport() {
  // The writer is made at the first export and kept for later ones, so its format is set anew each
  // time, before the output file is chosen.
  if (!m_reportWriter) m_reportWriter = std::make_unique<EReportWriter>("", kReportWord);
  m_reportWriter->m_reportType = m_reportFormat;
  if (!m_reportWriter->ChooseOutputFile(Text::kReportFileTitle)) return;
  std::string table;
  switch (m_designMode) {
    case qv7Energy::kEstimateScour: table = Text::kTableScour; break;
    case qv7Energy::kInternalDissipator: table = Text::kTableInternal; break;
    case qv7Energy::kExternalDissipator: table = Text::kTableExternal; break;
    default: break;
  }
  // EndReport is reached only after a successful BeginReport; a failure here ends the export with
  // nothing written to the report.
  if (!m_reportWriter->BeginReport(ScriptPlace::TempFolder)) return;
  m_reportWriter->WriteGrid(Sheet(), Text::kReportHeading, table);
  m_reportWriter->EndReport();
}

}  // namespace EnergyDis

int OpenEnergyDissipationDialog() {
  if (g_currentCrossing < 0 || g_currentCrossing >= static_cast<int>(g_crossings.size())) {
    ShowMessage(kSeverityNone, EnergyDis::Text::kNoCrossing, MessageButtons::Ok);
    return 0;
  }
  {
    // The inner block ends the guard before the dialog opens, so it covers the analysis alone and
    // not what the user changes in the dialog.
    const ComputationKeepsProjectUnchanged computing;
    AnalyzeCrossing(g_crossings[static_cast<size_t>(g_currentCrossing)], false);
  }
  // Constructed only after the analysis, because OnInitDialog reads the crossing's computed flows
  // to choose the discharge.
  EnergyDis::CDlgEnergyDissipation dialog;
  return RunModal(dialog);
}

void RegisterEnergyDissipationEntry() {
  GetDialogEntries().energyDissipation = [] { return OpenEnergyDissipationDialog(); };
}
