// The numeric edits and the combo box inside dialog models: typing and paste filters, the
// syntax check, range and value, Esc and Enter before the dialog, partner edits, drop width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/text_metrics.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"
#include "ui/scripted_dialogs.h"

namespace edit_controls_test_file {

namespace {

constexpr int kValueId = 1001;
constexpr int kPartnerId = 1002;
constexpr int kCountId = 1003;
constexpr int kComboId = 1004;

const DialogTemplate kTemplate{
    500,
    "Edits",
    200,
    120,
    false,
    {
        {ControlKind::kEdit, kValueId, "", 10, 10, 60, 14},
        {ControlKind::kEdit, kPartnerId, "", 80, 10, 60, 14},
        {ControlKind::kEdit, kCountId, "", 10, 30, 60, 14},
        {ControlKind::kComboBox, kComboId, "", 10, 50, 40, 60, kStyleDropDownList},
        {ControlKind::kButton, IDOK, "OK", 90, 100, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 145, 100, 50, 14},
    }};

// Records the commands it hears and what the value edit reads when OK is pressed.
class EditDialog : public CDialogZOLT {
 public:
  EditDialog() : CDialogZOLT(kTemplate) {
    value = SubclassDlgItem<CEditZOLTFloat>(*this, kValueId);
    partner = SubclassDlgItem<CEditZOLTFloat>(*this, kPartnerId);
    count = SubclassDlgItem<CEditZOLTInt>(*this, kCountId);
    combo = SubclassDlgItem<CComboBoxZOLT>(*this, kComboId);
  }
  int OnCommand(int id, int code) override {
    if (code == EN_CHANGE) changes.push_back(id);
    if (id == IDOK && code == BN_CLICKED) valueAtOk = value->GetDoubleValue();
    return CDialogZOLT::OnCommand(id, code);
  }
  CEditZOLTFloat* value;
  CEditZOLTFloat* partner;
  CEditZOLTInt* count;
  CComboBoxZOLT* combo;
  std::vector<int> changes;
  double valueAtOk = -1.0;
};

TEST(NumberSyntax, SignsStopsAndExponents) {
  for (const char* text : {"-1.5e+3", "-.5", "e", "1e", "", "12", "+1E-2"})
    EXPECT_TRUE(PassesNumberSyntax(text)) << text;
  for (const char* text : {"1.2.3", "1e5e", "1e2.5", "+-1", "1-2", "1e+-2"})
    EXPECT_FALSE(PassesNumberSyntax(text)) << text;
}

TEST(NumericEdit, TypingFiltersByCharacterAndSyntax) {
  struct Case {
    const char* before;
    char typed;
    bool taken;
  };
  const Case cases[] = {
      {"", 'e', true},   {"1e5", 'e', false}, {"1e", '-', true},  {"1e5", '.', false},
      {"1", 'x', false}, {"1", ' ', false},   {"1", ',', false},  {"", '-', true},
      {"-", '-', false}, {"1.5", '7', true},  {"12", '+', false}, {"1", '.', true},
  };
  for (const Case& c : cases) {
    EditDialog dialog;
    dialog.BeginModal();
    dialog.value->SetText(c.before);
    dialog.value->SetSel(static_cast<int>(std::string(c.before).size()),
                         static_cast<int>(std::string(c.before).size()));
    EXPECT_EQ(dialog.value->TypeChar(c.typed), c.taken) << c.before << " + " << c.typed;
    EXPECT_EQ(dialog.value->Text(),
              c.taken ? std::string(c.before) + c.typed : std::string(c.before));
  }
  // The integer edit also drops the full stop; a typed character replaces the selection.
  EditDialog dialog;
  dialog.BeginModal();
  dialog.count->SetText("12");
  dialog.count->SetSel(2, 2);
  EXPECT_FALSE(dialog.count->TypeChar('.'));
  dialog.count->SetSel(0, 2);
  EXPECT_TRUE(dialog.count->TypeChar('7'));
  EXPECT_EQ(dialog.count->Text(), "7");
}

TEST(NumericEdit, PasteAndSetTextTakeOnlyNumberCharacters) {
  MemoryClipboardService clipboard;
  SetClipboardService(&clipboard);
  struct Case {
    bool integer;
    const char* before;
    const char* clip;
    bool taken;
  };
  const Case cases[] = {
      {false, "", "1,5", false}, {true, "", "2.5", false},  {false, "", "2.5", true},
      {false, "1", "e5", true},  {false, "1e", "e", false}, {false, "", "", false},
  };
  for (const Case& c : cases) {
    EditDialog dialog;
    dialog.BeginModal();
    CEditZOLTFloat* edit = c.integer ? dialog.count : dialog.value;
    edit->SetText(c.before);
    edit->SetSel(static_cast<int>(std::string(c.before).size()),
                 static_cast<int>(std::string(c.before).size()));
    clipboard.SetText(c.clip);
    EXPECT_EQ(edit->Paste(), c.taken) << c.clip;
    EXPECT_EQ(edit->Text(), c.taken ? std::string(c.before) + c.clip : std::string(c.before))
        << c.clip;
  }
  SetClipboardService(nullptr);
  // A set text outside the accepted set or the syntax leaves the text; the empty text is taken.
  EditDialog dialog;
  dialog.value->SetText("3");
  EXPECT_FALSE(dialog.value->SetWindowText("1,5"));
  EXPECT_FALSE(dialog.value->SetWindowText("1.2.3"));
  EXPECT_EQ(dialog.value->Text(), "3");
  EXPECT_TRUE(dialog.value->SetWindowText(""));
  EXPECT_EQ(dialog.value->Text(), "");
}

TEST(NumericEdit, RangeClampsOnFocusLossAndRetextsTheValue) {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(500, [](DialogDriver& d) {
    auto& dialog = static_cast<EditDialog&>(d.dialog());
    dialog.value->SetRange(10, 0);  // reversed
    EXPECT_EQ(dialog.value->Minimum(), 0.0);
    EXPECT_EQ(dialog.value->Maximum(), 10.0);
    d.focus(kValueId);
    EXPECT_EQ(dialog.value->Text(), "0.0");  // re-texted from the value when focused
    ASSERT_TRUE(d.setText(kValueId, "25"));
    EXPECT_EQ(dialog.value->GetDoubleValue(), 10.0);  // read live, clamped, not stored
    d.focus(kPartnerId);                              // Tab away
    EXPECT_EQ(dialog.value->GetDoubleValue(), 10.0);
    EXPECT_EQ(dialog.value->Text(), "10.0");
    d.focus(kValueId);
    ASSERT_TRUE(d.setText(kValueId, "-"));
    EXPECT_EQ(dialog.value->GetDoubleValue(), 0.0);  // no number while focused
    d.focus(kPartnerId);
    EXPECT_EQ(dialog.value->GetDoubleValue(), 10.0);  // an unreadable text keeps the value
    EXPECT_EQ(dialog.value->Text(), "10.0");
    dialog.count->SetIntRange(5, 1);
    EXPECT_EQ(dialog.count->GetIntValue(), 1);  // 0 brought into 1 to 5
    EXPECT_EQ(dialog.count->Text(), "1");
    d.pressEscape();
  });
  EditDialog dialog;
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

TEST(NumericEdit, EscRestoresAChangedTextBeforeItCancels) {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(500, [](DialogDriver& d) {
    auto& dialog = static_cast<EditDialog&>(d.dialog());
    dialog.value->SetDoubleValue(2.5, -1);
    d.focus(kPartnerId);  // the value edit had the focus from the start: come back to it
    d.focus(kValueId);
    ASSERT_TRUE(d.setText(kValueId, "7"));
    d.pressEscape();
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(dialog.value->Text(), "2.5");
    d.pressEscape();
    EXPECT_TRUE(dialog.IsEnded());
  });
  EditDialog dialog;
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

TEST(NumericEdit, EnterCommitsBeforeTheDefaultButtonReads) {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(500, [](DialogDriver& d) {
    d.focus(kValueId);
    ASSERT_TRUE(d.setText(kValueId, "4.25"));
    d.pressEnter();
  });
  EditDialog dialog;
  EXPECT_EQ(RunModal(dialog), IDOK);
  EXPECT_EQ(dialog.valueAtOk, 4.25);
  EXPECT_EQ(dialog.value->GetDoubleValue(), 4.25);
}

TEST(NumericEdit, PartnersFollowEachOtherWithoutEcho) {
  EditDialog dialog;
  dialog.BeginModal();
  dialog.value->SetPrecision(2);
  dialog.value->LinkPartner(kPartnerId);
  dialog.partner->LinkPartner(kValueId);
  dialog.changes.clear();
  DialogDriver d(dialog);
  d.focus(kValueId);
  dialog.value->SetSel(0, 100);  // reached by Tab: the whole text selected
  ASSERT_TRUE(d.typeText(kValueId, "3"));
  // The partner took the live value at the sender's precision; the parent heard both edits
  // once each, and the partner's change did not come back.
  EXPECT_EQ(dialog.partner->Text(), "3.00");
  EXPECT_EQ(dialog.value->Text(), "3");
  EXPECT_EQ(dialog.changes, (std::vector<int>{kPartnerId, kValueId}));
  EXPECT_EQ(dialog.value->PartnerId(), kPartnerId);
  EXPECT_EQ(dialog.partner->PartnerId(), kValueId);
  // A double reaching the integer edit is truncated.
  dialog.value->LinkPartner(kCountId);
  d.focus(kValueId);
  ASSERT_TRUE(d.setText(kValueId, "7.9"));
  EXPECT_EQ(dialog.count->Text(), "7");
}

TEST(ComboBox, DropsAsWideAsItsWidestItem) {
  EditDialog dialog;
  const int control = dialog.combo->Rect().width;
  dialog.combo->AddString("a");
  EXPECT_EQ(dialog.combo->OnDropDown(2, 17), control);  // never narrower than the control
  const std::string wide(30, 'W');
  dialog.combo->AddString(wide);
  EXPECT_EQ(dialog.combo->OnDropDown(2, 17),
            GetTextMetrics().TextWidth(wide, kFontWeightNormal) + 2 * 2 + 17);
}

}  // namespace

}  // namespace edit_controls_test_file
