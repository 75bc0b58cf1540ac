// The crossing and culvert notes dialog (template 213) and the project notes dialog (212).
#include "dialogs/notes_dialogs.h"

#include <ctime>
#include <memory>

#include "project/project_store.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"

namespace {

const DialogTemplate kItemNotesTemplate{
    CDlgItemNotes::kTemplateId,
    "Notes",
    247,
    122,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Notes", 7, 4, 233, 92},
        {ControlKind::kEdit, CDlgItemNotes::kNotesId, "", 14, 16, 219, 74, kStyleMultiLine},
        {ControlKind::kButton, IDOK, "OK", 134, 102, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 190, 102, 50, 14},
    }};

const DialogTemplate kProjectNotesTemplate{
    CDlgProjectNotes::kTemplateId,
    "Project Notes",
    282,
    177,
    false,
    {
        {ControlKind::kStatic, IDC_STATIC, "Project Title:", 7, 10, 50, 9},
        {ControlKind::kEdit, CDlgProjectNotes::kTitleId, "", 60, 7, 215, 14},
        {ControlKind::kStatic, IDC_STATIC, "Designer:", 7, 28, 50, 9},
        {ControlKind::kEdit, CDlgProjectNotes::kDesignerId, "", 60, 25, 215, 14},
        {ControlKind::kStatic, IDC_STATIC, "Date:", 7, 46, 50, 9},
        {ControlKind::kDateTime, CDlgProjectNotes::kDateId, "", 60, 43, 120, 14,
         kStyleShowTime | kStyleRight},
        {ControlKind::kStatic, IDC_STATIC, "Notes:", 7, 63, 50, 9},
        {ControlKind::kEdit, CDlgProjectNotes::kNotesId, "", 7, 74, 268, 76, kStyleMultiLine},
        {ControlKind::kButton, IDOK, "OK", 169, 156, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 225, 156, 50, 14},
    }};

// The notes edits: a multi-line one takes Enter as a new line; Esc is the dialog's Cancel.
class CNotesEdit : public CEditZOLT {
 public:
  using CEditZOLT::CEditZOLT;
  // True means the key is used up, false passes it on. Enter in a single-line edit such as the
  // title goes to the base class like any other key.
  bool PreTranslateKey(int key) override {
    if (key == kKeyCodeReturn && IsMultiLine()) {
      TypeChar('\n');
      return true;
    }
    if (key == kKeyCodeEscape) return false;
    return CEditZOLT::PreTranslateKey(key);
  }
  // The caret after the last character, nothing selected.
  void CaretToEnd() {
    // An empty text gives 0 for both ends, which simply puts the caret at the start.
    const int end = static_cast<int>(Text().size());
    SetSel(end, end);
    Changed();
  }
};

// Swaps the plain edit made from the template for a CNotesEdit with the same id, text, place and
// style. The dialog owns the new control and the returned pointer only refers to it. The id must
// name a control that already exists in the dialog.
CNotesEdit* SubclassNotesEdit(CDialogZOLT& dialog, int id) {
  const DialogControl* control = dialog.GetControl(id);
  auto edit = std::make_unique<CNotesEdit>(id, control->Text(), control->Rect(), control->Style());
  return static_cast<CNotesEdit*>(dialog.ReplaceControl(std::move(edit)));
}

void CaretToEnd(CDialogZOLT& dialog, int id) {
  // Does nothing for a control that SubclassNotesEdit has not replaced, because the cast then
  // gives null.
  if (auto* edit = dynamic_cast<CNotesEdit*>(dialog.GetControl(id))) edit->CaretToEnd();
}

DialogDate ToDialogDate(const ProjectDate& date) {
  if (date.valid)
    return DialogDate{date.year, date.month, date.day, date.hour, date.minute, date.second};
  // A project without a date starts at the current local time. std::tm counts years from 1900 and
  // months from 0, so 124 and 0 become 2024 and January. Its seconds can reach 60 for a leap
  // second, which is cut to 59.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DialogDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

ProjectDate ToProjectDate(const DialogDate& date) {
  ProjectDate out;
  // A date taken from the picker is always marked valid, so pressing OK also fixes the current
  // time that was offered for a project without a date.
  out.valid = true;
  out.year = date.year;
  out.month = date.month;
  out.day = date.day;
  out.hour = date.hour;
  out.minute = date.minute;
  out.second = date.second;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- CDlgItemNotes

CDlgItemNotes::CDlgItemNotes(ECrossing& crossing, int culvertIndex, CDialogZOLT* parent)
    : CDialogZOLT(kItemNotesTemplate, parent), m_crossing(crossing), m_culvertIndex(culvertIndex) {
  // Done in the constructor so that the replacement is in place when OnInitDialog fills in the
  // text and sets the caret.
  SubclassNotesEdit(*this, kNotesId);
}

std::string& CDlgItemNotes::Notes() {
  // A negative index selects the crossing's own notes. The result is a reference, so OnInitDialog
  // reads and OnOK writes the same string. Other indexes are not checked here; ShowItemNotes does
  // that before it creates the dialog.
  if (m_culvertIndex < 0) return m_crossing.m_notes;
  return m_crossing.m_culverts[static_cast<size_t>(m_culvertIndex)].m_notes;
}

bool CDlgItemNotes::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  SetItemText(kNotesId, Notes());
  if (m_culvertIndex < 0)
    SetTitle("Crossing Notes - " + m_crossing.m_name);
  else
    SetTitle("Culvert Notes - " +
             m_crossing.m_culverts[static_cast<size_t>(m_culvertIndex)].m_name);
  CaretToEnd(*this, kNotesId);
  return true;
}

int CDlgItemNotes::OnCommand(int id, int code) {
  // Focus moves the caret to the end again, so typing continues after the existing notes.
  // Returning 1 marks the notification as handled.
  if (id == kNotesId && code == EN_SETFOCUS) {
    CaretToEnd(*this, kNotesId);
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

void CDlgItemNotes::OnOK() {
  // The only place where the notes are written. Until then the edited text lives in the control,
  // so Cancel needs nothing undone.
  Notes() = GetItemText(kNotesId);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- CDlgProjectNotes

CDlgProjectNotes::CDlgProjectNotes(CDialogZOLT* parent)
    : CDialogZOLT(kProjectNotesTemplate, parent) {
  for (int id : {kTitleId, kDesignerId, kNotesId}) SubclassNotesEdit(*this, id);
}

void CDlgProjectNotes::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  // The exchange works on separate text members and not on m_title, m_designer and m_notes, which
  // change only in OnOK.
  DDX_Text(dx, kTitleId, m_titleText);
  DDX_Text(dx, kDesignerId, m_designerText);
  DDX_Text(dx, kNotesId, m_notesText);
}

bool CDlgProjectNotes::OnInitDialog() {
  // The working texts are filled before the base class initialises the dialog, so a data exchange
  // made there finds the project's values and not empty strings.
  m_titleText = m_title;
  m_designerText = m_designer;
  m_notesText = m_notes;
  CDialogZOLT::OnInitDialog();
  // The date takes no part in DoDataExchange, so it is set here by hand and read back by hand in
  // OnOK.
  if (auto* picker = Control<CDateTimeControl>(kDateId)) picker->SetDate(ToDialogDate(m_date));
  for (int id : {kTitleId, kDesignerId, kNotesId}) CaretToEnd(*this, id);
  return true;
}

int CDlgProjectNotes::OnCommand(int id, int code) {
  if ((id == kTitleId || id == kDesignerId || id == kNotesId) && code == EN_SETFOCUS) {
    for (int edit : {kTitleId, kDesignerId, kNotesId}) CaretToEnd(*this, edit);
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

void CDlgProjectNotes::OnOK() {
  // A failed exchange keeps the dialog open and leaves the results untouched, since they are
  // assigned only after this test.
  if (!UpdateData(true)) return;
  m_title = m_titleText;
  m_designer = m_designerText;
  m_notes = m_notesText;
  if (const auto* picker = Control<CDateTimeControl>(kDateId))
    m_date = ToProjectDate(picker->GetDate());
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- entry points

bool ShowItemNotes(int crossingIndex, int culvertIndex) {
  if (crossingIndex < 0 || crossingIndex >= static_cast<int>(g_crossings.size())) return false;
  ECrossing& crossing = g_crossings[static_cast<size_t>(crossingIndex)];
  // -1 is allowed and means the crossing itself; from 0 on the index must name one of its
  // culverts.
  if (culvertIndex < -1 || culvertIndex >= static_cast<int>(crossing.m_culverts.size()))
    return false;
  CDlgItemNotes dialog(crossing, culvertIndex);
  // The dialog writes straight into the stored crossing, so nothing is copied back. True means
  // that OK was pressed, even if the text is the same as before.
  return RunModal(dialog) == IDOK;
}

void EditProjectNotes(std::string& title, std::string& designer, ProjectDate& date,
                      std::string& notes) {
  CDlgProjectNotes dialog;
  dialog.m_title = title;
  dialog.m_designer = designer;
  dialog.m_date = date;
  dialog.m_notes = notes;
  // The dialog holds copies, so leaving it by anything but OK returns with the caller's four
  // values unchanged.
  if (RunModal(dialog) != IDOK) return;
  title = dialog.m_title;
  designer = dialog.m_designer;
  date = dialog.m_date;
  notes = dialog.m_notes;
}
