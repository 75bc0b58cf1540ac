// The welcome dialog and the About box.
#include "dialogs/startup_dialogs.h"

#include <memory>
#include <vector>

#include "platform/desktop/main_frame_link.h"
#include "project/project_file_commands.h"
#include "ui/dialog/credits.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"

#ifndef QV7_VERSION_TEXT
// Keeps VersionLine compiling when the build supplies no version text.
#define QV7_VERSION_TEXT ""
#endif

namespace {

// Asks how a session starts and carries the answer out, and shows a credits page.
// ShowWelcomeDialog builds a new CDlgStartup for each round: OnInitDialog loads the constructor's
// two values into the controls, OnOK copies the controls back into the public members, and the
// loop reads those members once RunModal has returned IDOK. A project is thus opened only after
// the dialog has closed. CAboutDlg swaps its template's placeholder for a CCredits in its
// constructor, so that OnInitDialog finds that control to fill.
const DialogTemplate kStartupTemplate{
    CDlgStartup::kTemplateId,
    "Welcome to QV-7",
    208,
    169,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Starting Options", 7, 7, 194, 128},
        // The two radio buttons stay together: one group.
        {ControlKind::kRadioButton, CDlgStartup::kNewProjectId, "Create a new project", 16, 20, 170,
         10, kStyleGroup},
        {ControlKind::kRadioButton, CDlgStartup::kOpenFileId, "Open an existing file", 16, 66, 170,
         10},
        {ControlKind::kCheckBox, CDlgStartup::kUseMapId,
         "Use map feature to locate culvert crossings", 28, 34, 168, 10, kStyleGroup},
        {ControlKind::kCheckBox, CDlgStartup::kAddCrossingId, "Add a culvert crossing", 28, 48, 168,
         10},
        {ControlKind::kListBox, CDlgStartup::kFileKindListId, "", 28, 80, 166, 30},
        {ControlKind::kCheckBox, CDlgStartup::kDoNotShowId, "Do not show this dialog on startup",
         16, 118, 170, 10},
        {ControlKind::kButton, IDOK, "Continue", 79, 145, 50, 16, kStyleDefault},
    }};

const DialogTemplate kAboutTemplate{
    CAboutDlg::kTemplateId,
    "About QV-7",
    183,
    169,
    false,
    {
        {ControlKind::kCredits, CAboutDlg::kCreditsId, "", 7, 7, 169, 132},
        {ControlKind::kButton, IDOK, "OK", 66, 146, 50, 16, kStyleDefault},
    }};

// Only a failed open uses up a round; every other path through the loop returns.
constexpr int kMaxWelcomeRounds = 500;

}  // namespace

CDlgStartup::CDlgStartup(int listIndex, int choice, CDialogZOLT* parent)
    : CDialogZOLT(kStartupTemplate, parent), m_listIndex(listIndex), m_choice(choice) {}

bool CDlgStartup::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  CheckButton(kNewProjectId, m_choice == 0);
  CheckButton(kOpenFileId, m_choice == 1);
  // Both boxes start from fixed values, not from m_useMap and m_addCrossing, so a new round
  // forgets what was ticked before.
  CheckButton(kUseMapId, false);
  CheckButton(kAddCrossingId, true);
  if (CListControl* list = List(kFileKindListId)) {
    list->ResetContent();
    list->AddString("Browse for QV-7 project file (.qv7)");
    list->AddString("Browse for old QV-7 input file (.INP)");
    // Entries first, then the selection: index 0 is the .qv7 entry and 1 the .INP entry.
    list->SetCurSel(m_listIndex);
  }
  ShowItem(kDoNotShowId, false);
  // Must follow the radio button checks above, since it reads the button state and not m_choice.
  UpdateEnabling();
  return true;
}

// The "new project" button alone decides: checked, it enables the two boxes and disables the list;
// unchecked, the reverse. A disabled box keeps its tick.
void CDlgStartup::UpdateEnabling() {
  const bool create = IsButtonChecked(kNewProjectId);
  EnableItem(kUseMapId, create);
  EnableItem(kAddCrossingId, create);
  EnableItem(kFileKindListId, !create);
}

int CDlgStartup::OnCommand(int id, int code) {
  if ((id == kNewProjectId || id == kOpenFileId) && code == BN_CLICKED) {
    UpdateEnabling();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

void CDlgStartup::OnOK() {
  m_choice = IsButtonChecked(kOpenFileId) ? 1 : 0;
  const CListControl* list = List(kFileKindListId);
  // A missing list or a negative selection counts as entry 0.
  m_listIndex = list && list->GetCurSel() >= 0 ? list->GetCurSel() : 0;
  m_useMap = IsButtonChecked(kUseMapId);
  m_addCrossing = IsButtonChecked(kAddCrossingId);
  EndDialog(IDOK);
}

void ShowWelcomeDialog(int listIndex, int choice) {
  for (int round = 0; round < kMaxWelcomeRounds; ++round) {
    CDlgStartup dialog(listIndex, choice);
    if (RunModal(dialog) != IDOK) return;
    if (dialog.m_choice == 1) {
      // OpenProjectFile takes the kind counted from 1: list entry 0 is passed as 1, entry 1 as 2.
      if (OpenProjectFile(dialog.m_listIndex + 1)) {
        if (MainFrameLink* frame = GetMainFrameLink()) frame->ShowOpenedProject();
        return;
      }
      // The dialog object dies with this round, so its list entry is carried over, and the next
      // round opens with "Open an existing file" checked.
      listIndex = dialog.m_listIndex;
      choice = 1;
      continue;
    }
    // The two boxes are independent: with both ticked the map request goes first, with neither the
    // dialog just closes.
    if (dialog.m_useMap) RequestMapViewerLaunch();
    if (dialog.m_addCrossing) ShowCrossingInputDialog(-1, -1, 1);
    return;
  }
}

CAboutDlg::CAboutDlg(bool longList, CDialogZOLT* parent)
    : CDialogZOLT(kAboutTemplate, parent), m_longList(longList) {
  // The template above lists this id, so the lookup finds it. The pointer serves only to read the
  // rectangle and style before the replacement takes place.
  const DialogControl* placeholder = GetControl(kCreditsId);
  ReplaceControl(
      std::make_unique<CCredits>(kCreditsId, "", placeholder->Rect(), placeholder->Style()));
}

std::string CAboutDlg::VersionLine() { return std::string("QV-7 ") + QV7_VERSION_TEXT; }

bool CAboutDlg::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  auto* credits = Control<CCredits>(kCreditsId);
  if (!credits) return true;
  // A dark teal under light text: every line stands out from it by at least 4.5 to 1.
  credits->m_backColor = RgbColor(0x00, 0x3C, 0x3C);
  credits->m_headingColor = RgbColor(0xFF, 0xC8, 0x78);
  credits->m_bodyColor = RgbColor(0xB8, 0xF0, 0xF0);
  // A line's style travels as a suffix on its text, so each line passed to AddLine carries its own
  // marker.
  const auto body = [](const std::string& text) { return text + kCreditsBody; };
  const auto heading = [](const std::string& text) { return text + kCreditsHeading; };
  credits->AddLine(body(VersionLine()));
  // __DATE__ is the day this source file was compiled, so a build that reuses its object file
  // keeps the earlier date.
  credits->AddLine(body(std::string("Build Date: ") + __DATE__));
  credits->AddBlankLine();
  credits->AddLine(std::string("QV-7") + kCreditsTitle);
  credits->AddLine(std::string("Culvert hydraulics") + kCreditsSubtitle);
  // Short lines: the control is narrow and its fonts large.
  const struct {
    const char* heading;
    std::vector<const char*> lines;
    bool longListOnly;
  } groups[] = {
      {"Hydraulics",
       {"Inlet control", "Outlet control", "Flow balance", "Tailwater channels",
        "Roadway overtopping"},
       false},
      {"Design", {"Energy dissipators", "Scour", "Organism passage", "Low flow"}, false},
      {"Program", {"Qt 6 on Linux"}, false},
      {"Also inside",
       {"Report documents", "Shape database", "Map viewer", "Verification suites"},
       true},
  };
  for (const auto& group : groups) {
    // Skipped before the blank line is added, so a left-out group leaves no gap.
    if (group.longListOnly && !m_longList) continue;
    credits->AddBlankLine();
    credits->AddLine(heading(group.heading));
    for (const char* line : group.lines) credits->AddLine(body(line));
  }
  for (int k = 0; k < 5; ++k) credits->AddBlankLine();
  return true;
}

void ShowAboutBox(bool longList) {
  CAboutDlg dialog(longList);
  RunModal(dialog);
}
