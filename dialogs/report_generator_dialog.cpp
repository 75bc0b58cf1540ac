// The report generator's lists and buttons, and its OK: the document checked, the chosen
// crossings validated and analysed, then the report written and the report program run.
#include "dialogs/report_generator_dialog.h"

#include <algorithm>
#include <iterator>

#include "dialogs/computed_values.h"
#include "engine/crossing/crossing.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"
#include "reports/culvert_report_frame.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"

namespace ReportGenerator {

namespace {

// Gathers crossings, an ordered list of section names and a document path, and turns them into a
// written report. m_included is the master of the right-hand list: the buttons, double clicks and
// the report type change it, then RedrawIncluded refills the list box and sets its selection from
// m_selection. The list box is read back for its selection, not for its names. OnOK tests the
// output file, the choice of crossings and their data in that order, and a failed test leaves the
// dialog open with no report written.
const char* const kChooserTitle = "QV-7 Report Filename and Directory";
const char* const kNoCrossing = "You must select at least one crossing to include in the report";
const char* const kInputErrors = "Correct errors in the input data before creating a report";

std::string ProposedDocument() {
  std::string path;
  return GetDocumentsFilePath(path, "QV7Report") ? path : std::string("QV7Report");
}

}  // namespace

DialogTemplate CDlgReportGenerator::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.title = "Report Generator";
  t.width = 419;
  t.height = 327;
  t.resizable = true;
  // ResizeControls pairs its shares with these controls by position, so adding, removing or moving
  // a row here needs the same change in kShares.
  t.controls = {
      {ControlKind::kGroupBox, IDC_STATIC, "Choose crossing(s) to include", 7, 7, 200, 110},
      {ControlKind::kListBox, kCrossingListId, "", 14, 20, 186, 90, kStyleMultiSelect},
      {ControlKind::kGroupBox, IDC_STATIC, "Format", 214, 7, 198, 110},
      {ControlKind::kStatic, IDC_STATIC, "Report Type:", 221, 22, 60, 9},
      {ControlKind::kComboBox, kReportTypeId, "", 221, 32, 184, 80, kStyleDropDownList},
      {ControlKind::kStatic, IDC_STATIC, "File Format:", 221, 51, 60, 9},
      {ControlKind::kComboBox, kFileFormatId, "", 221, 61, 184, 40, kStyleDropDownList},
      {ControlKind::kStatic, IDC_STATIC, "File name:", 221, 80, 60, 9},
      {ControlKind::kEdit, kFileNameId, "", 221, 90, 160, 14, kStyleReadOnly},
      {ControlKind::kButton, kChooseFileId, "...", 385, 90, 20, 14},
      {ControlKind::kGroupBox, IDC_STATIC, "Report Content", 7, 122, 405, 178},
      {ControlKind::kStatic, IDC_STATIC, "Choose fields to include.", 14, 134, 150, 9},
      {ControlKind::kStatic, IDC_STATIC, "Available Fields:", 14, 147, 146, 9},
      {ControlKind::kListBox, kAvailableId, "", 14, 157, 146, 136, kStyleMultiSelect},
      {ControlKind::kButton, kAddId, ">", 166, 167, 64, 14},
      {ControlKind::kButton, kRemoveId, "<", 166, 185, 64, 14},
      {ControlKind::kButton, kIncludeAllId, "Include All >>", 166, 211, 64, 14},
      {ControlKind::kButton, kRemoveAllId, "<< Remove All", 166, 229, 64, 14},
      {ControlKind::kStatic, IDC_STATIC, "Move fields up or down.", 236, 134, 138, 9},
      {ControlKind::kStatic, IDC_STATIC, "Included Fields:", 236, 147, 138, 9},
      {ControlKind::kListBox, kIncludedId, "", 236, 157, 138, 136, kStyleMultiSelect},
      {ControlKind::kButton, kUpId, "Up", 379, 167, 27, 14},
      {ControlKind::kButton, kDownId, "Down", 379, 185, 27, 14},
      {ControlKind::kButton, kHelpId, "Help", 7, 306, 50, 14},
      {ControlKind::kButton, IDOK, "OK", 308, 306, 50, 14, kStyleDefault},
      {ControlKind::kButton, IDCANCEL, "Cancel", 362, 306, 50, 14},
  };
  return t;
}

void CDlgReportGenerator::ResizeControls(int dx, int dy) {
  // By template order: the crossing list and the two field lists take the width (the field
  // lists half each), the field lists the height; what lies right of them or below follows.
  struct Share {
    int x, y, w, h;  // 0 nothing, 1 half the change, 2 all of it (3: the rest after a half)
  };
  static constexpr Share kShares[] = {
      {0, 0, 2, 0}, {0, 0, 2, 0},                                            // crossings
      {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0},  // format
      {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0},                              //
      {0, 0, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 2},                // available
      {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0},                // > < >> <<
      {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 3, 2}, {2, 0, 0, 0}, {2, 0, 0, 0},  // included
      {0, 2, 0, 0}, {2, 2, 0, 0}, {2, 2, 0, 0},                              // Help OK Cancel
  };
  // The second share takes dx - half to lose no pixel: for dx = 11 the available list grows by 5,
  // the included list moves by 5 and grows by 6, and Up and Down move by 11.
  const int half = dx / 2;
  // Shares 1 and 3 are built on the width change, so y and h can use just 0 and 2.
  auto part = [half](int share, int change) {
    return share == 2 ? change : share == 1 ? half : share == 3 ? change - half : 0;
  };
  const auto& controls = Controls();
  for (size_t i = 0; i < controls.size() && i < std::size(kShares); ++i) {
    const Share& s = kShares[i];
    const ControlRect r = controls[i]->Rect();
    controls[i]->SetRect(ControlRect{r.left + part(s.x, dx), r.top + part(s.y, dy),
                                     r.width + part(s.w, dx), r.height + part(s.h, dy)});
  }
  NotifyChanged();
}

// The order fixes the index that PresetSections switches on; the last name, index 3, has no preset
// there and starts with an empty list.
const std::vector<std::string>& CDlgReportGenerator::ReportTypeNames() {
  static const std::vector<std::string> names = {"Essential Data Report", "Standard Report",
                                                 "Summary Report", "Custom Report"};
  return names;
}

// IsNotIncluded compares these strings exactly with the available names, so a spelling that
// differs from CulvertReportSectionNames would let a section be added twice.
std::vector<std::string> CDlgReportGenerator::PresetSections(int reportTypeIndex) {
  switch (reportTypeIndex) {
    case 0:
      return {"Project Headwater Summary Table", "QV7 Crossing Data", "Culvert Summary Tables",
              "Water Surface Profile Plot"};
    case 1:
      return {"Project Headwater Summary Table",
              "Crossing Summary Table",
              "Crossing Rating Curve Plot",
              "Culvert Summary Tables",
              "Culvert Barrel Data",
              "Culvert Performance Plot",
              "Water Surface Profile Plot",
              "Site Data",
              "Culvert Data",
              "Tailwater Data",
              "Tailwater Rating Curve",
              "Roadway Data"};
    case 2:
      return {"Project Headwater Summary Table",
              "Crossing Summary Table",
              "Culvert Summary Tables",
              "Culvert Barrel Data",
              "Site Data",
              "Culvert Data",
              "Tailwater Data",
              "Tailwater Rating Curve",
              "Roadway Data"};
    default: return {};
  }
}

CDlgReportGenerator::CDlgReportGenerator(CDialogZOLT* parent)
    : CDialogZOLT(Template(), parent), m_writer(ProposedDocument(), kReportWord) {}

CDlgReportGenerator::~CDlgReportGenerator() = default;

// The writer's m_reportType holds the file format's index; the kind of report is
// m_reportTypeIndex.
void CDlgReportGenerator::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  DDX_CBIndex(dx, kReportTypeId, m_reportTypeIndex);
  DDX_CBIndex(dx, kFileFormatId, m_writer.m_reportType);
}

bool CDlgReportGenerator::OnInitDialog() {
  // The combos are filled before the base exchange puts the indices into them.
  CListControl& types = ListOf(kReportTypeId);
  for (const std::string& name : ReportTypeNames()) types.AddString(name);
  ListOf(kFileFormatId).AddString("DOCX");
  CDialogZOLT::OnInitDialog();

  CListControl& crossings = ListOf(kCrossingListId);
  // Rows follow the order of g_crossings, which lets OnOK use a selected row as a crossing index.
  for (int i = 0; i < GetCrossingCount(); ++i)
    crossings.AddString(g_crossings[static_cast<size_t>(i)].m_name);
  if (crossings.GetCount() > 0) crossings.SetSel(0, true);
  types.SetCurSel(m_reportTypeIndex);

  m_available = CulvertReportSectionNames();
  CListControl& available = ListOf(kAvailableId);
  for (const std::string& name : m_available) available.AddString(name);
  OnReportTypeChange();
  ListOf(kFileFormatId).SetCurSel(m_writer.m_reportType);

  const std::string project = GetProjectFileName();
  // A project with a file name puts the report beside it under the same name; otherwise the path
  // from ProposedDocument stays.
  if (!project.empty()) m_writer.SetDocumentPath(RemoveKnownExtension(project) + ".docx");
  // The chooser opens while the dialog is still being set up. If it yields no path, the next line
  // still shows the proposed one.
  OnChooseFile();
  SetItemText(kFileNameId, m_writer.GetDocumentPath());
  return true;
}

int CDlgReportGenerator::OnCommand(int id, int code) {
  switch (id) {
    case kReportTypeId:
      if (code == CBN_SELCHANGE) OnReportTypeChange();
      return 1;
    case kFileFormatId:
      if (code == CBN_SELCHANGE) OnFileFormatChange();
      return 1;
    case kAddId: OnAdd(); return 1;
    case kRemoveId: OnRemove(); return 1;
    case kIncludeAllId: OnIncludeAll(); return 1;
    case kRemoveAllId: OnRemoveAll(); return 1;
    case kUpId: OnUp(); return 1;
    case kDownId: OnDown(); return 1;
    case kChooseFileId: OnChooseFile(); return 1;
    case kIncludedId:
      if (code == LBN_SELCHANGE) OnIncludedSelectionChange();
      if (code == LBN_DBLCLK) OnIncludedDoubleClick();
      return 1;
    case kAvailableId:
      if (code == LBN_DBLCLK) OnAvailableDoubleClick();
      return 1;
    default: return CDialogZOLT::OnCommand(id, code);
  }
}

// With no row selected GetCurSel gives -1, which counts as the first type. The preset replaces
// m_included whole, so sections added, removed or reordered by hand are lost.
void CDlgReportGenerator::OnReportTypeChange() {
  m_reportTypeIndex = std::max(0, ListOf(kReportTypeId).GetCurSel());
  m_included = PresetSections(m_reportTypeIndex);
  RedrawIncluded();
}

void CDlgReportGenerator::OnFileFormatChange() {
  m_writer.m_reportType = std::max(0, ListOf(kFileFormatId).GetCurSel());
}

void CDlgReportGenerator::OnChooseFile() {
  if (m_writer.ChooseOutputFile(kChooserTitle) && !m_writer.GetDocumentPath().empty())
    SetItemText(kFileNameId, m_writer.GetDocumentPath());
}

bool CDlgReportGenerator::IsNotIncluded(const std::string& name) const {
  return std::find(m_included.begin(), m_included.end(), name) == m_included.end();
}

// Names already included are skipped and the rest go to the end. With rows 2 and 4 of ten
// selected, the selection then moves to row 5.
void CDlgReportGenerator::OnAdd() {
  CListControl& available = ListOf(kAvailableId);
  const std::vector<int> selected = available.GetSelItems();
  for (int row : selected) {
    const std::string name = available.GetItemText(row);
    if (IsNotIncluded(name)) m_included.push_back(name);
  }
  // Repeated clicks walk down the list.
  if (!selected.empty() && selected.back() + 1 < available.GetCount())
    available.SetCurSel(selected.back() + 1);
  RedrawIncluded();
}

void CDlgReportGenerator::OnAvailableDoubleClick() {
  const std::string name = ListOf(kAvailableId).GetItemText(ListOf(kAvailableId).GetCurSel());
  if (!name.empty() && IsNotIncluded(name)) m_included.push_back(name);
  RedrawIncluded();
}

// Rows are list positions before the removal and must rise. From A B C D E with rows 1 and 3
// selected, B goes from place 1, then D from place 3 - 1 = 2, leaving A C E.
void CDlgReportGenerator::OnRemove() {
  const std::vector<int> selected = ListOf(kIncludedId).GetSelItems();
  int removed = 0;
  int lastPlace = -1;
  for (int row : selected) {
    const int place = row - removed;  // where the name stands once the earlier ones are gone
    if (place < 0 || place >= static_cast<int>(m_included.size())) continue;
    m_included.erase(m_included.begin() + place);
    ++removed;
    lastPlace = place;
  }
  // Selects the row that moved into the last gap, E in that example, so repeated clicks go on
  // removing; RedrawIncluded pulls it back when the last row went.
  m_selection.clear();
  if (lastPlace >= 0) m_selection.push_back(lastPlace);
  RedrawIncluded();
}

void CDlgReportGenerator::OnIncludedDoubleClick() {
  const int row = ListOf(kIncludedId).GetCurSel();
  if (row >= 0 && row < static_cast<int>(m_included.size()))
    m_included.erase(m_included.begin() + row);
  RedrawIncluded();
}

void CDlgReportGenerator::OnIncludeAll() {
  m_included = m_available;
  RedrawIncluded();
}

void CDlgReportGenerator::OnRemoveAll() {
  m_included.clear();
  RedrawIncluded();
}

// The list box keeps its old selection until the redraw, so GetSel(i) speaks of the rows as they
// were. Going from the top moves a run as a block: with C and D selected, A B C D becomes A C D B.
void CDlgReportGenerator::OnUp() {
  const CListControl& list = ListOf(kIncludedId);
  const int rows = static_cast<int>(m_included.size());
  for (int i = 1; i < rows; ++i)
    if (list.GetSel(i))
      std::swap(m_included[static_cast<size_t>(i)], m_included[static_cast<size_t>(i - 1)]);
  // Moves the remembered rows with their names; otherwise the redraw would select the neighbours.
  for (int& s : m_selection)
    if (s > 0) --s;
  RedrawIncluded();
}

void CDlgReportGenerator::OnDown() {
  const CListControl& list = ListOf(kIncludedId);
  const int rows = static_cast<int>(m_included.size());
  // Runs from the bottom to keep a run together: with A and B selected, A B C becomes C A B, where
  // a walk from the top would give B C A.
  for (int i = rows - 2; i >= 0; --i)
    if (list.GetSel(i))
      std::swap(m_included[static_cast<size_t>(i)], m_included[static_cast<size_t>(i + 1)]);
  for (int& s : m_selection)
    if (s < rows - 1) ++s;
  RedrawIncluded();
}

void CDlgReportGenerator::OnIncludedSelectionChange() {
  m_selection = ListOf(kIncludedId).GetSelItems();
}

void CDlgReportGenerator::RedrawIncluded() {
  CListControl& list = ListOf(kIncludedId);
  list.ResetContent();
  for (const std::string& name : m_included) list.AddString(name);
  const int last = list.GetCount() - 1;
  // After a removal at the end a remembered row can lie past the list: row 4 becomes 3 when four
  // names remain.
  for (int& s : m_selection) s = std::min(s, last);
  list.SetCurSel(-1);
  for (int s : m_selection) list.SetSel(s, true);
}

void CDlgReportGenerator::OnOK() {
  if (!m_writer.CheckOutputWritable()) return;
  // An earlier OK that stopped at an input error has left its crossings here.
  m_chosenCrossings.clear();
  const CListControl& list = ListOf(kCrossingListId);
  // The pointers lead into g_crossings, so no crossing may be added or removed until the report is
  // written.
  for (int row : list.GetSelItems())
    if (row < GetCrossingCount())
      m_chosenCrossings.push_back(&g_crossings[static_cast<size_t>(row)]);
  if (m_chosenCrossings.empty()) {
    ShowMessage(2, kNoCrossing);
    return;
  }
  CrossingAnalysis& analysis = GetCrossingAnalysis();
  // Needs its name: an unnamed temporary would end on this line, while this object lasts through
  // the analysis and the writing of the report.
  const ComputationKeepsProjectUnchanged computing;
  for (ECrossing* crossing : m_chosenCrossings) {
    // Each crossing is validated just before its own analysis, so an error in the third stops the
    // run after two have been analysed, with no report written.
    if (analysis.ValidateCrossingData(*crossing, true, false) > 0) {
      ShowMessage(2, kInputErrors);
      return;
    }
    analysis.AnalyzeCrossing(*crossing, false);
  }
  WriteCulvertReport(m_writer.GetDocumentPath(), m_writer.m_reportType, m_chosenCrossings,
                     m_included, false, ScriptPlace::TempFolder, true);
  EndDialog(IDOK);
}

int ShowReportGenerator() {
  CDlgReportGenerator dialog;
  return RunModal(dialog);
}

}  // namespace ReportGenerator

// Callers reach the dialog through this entry, which stays as it was until this function has run.
void RegisterReportGeneratorEntry() {
  GetDialogEntries().reportGenerator = [] { return ReportGenerator::ShowReportGenerator(); };
}
