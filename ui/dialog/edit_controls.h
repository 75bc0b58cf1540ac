#pragma once
// The edit and combo-box controls of every dialog: CEditZOLT (Esc restores a changed text,
// Tab selects all, keys never reach accelerators), the numeric CEditZOLTFloat and CEditZOLTInt
// (typing, pasting and set texts filtered, a clamped value re-texted through NumberToText,
// a partner edit that follows the value) and CComboBoxZOLT (the list drops as wide as its
// widest item). Dialogs put them in place of their template's controls with SubclassDlgItem.
//
// The Qt views (gui/views/line_edit_view.h, gui/views/combo_box_view.h) hand every typed
// character, paste and editing key to these models and show their text and selection; the
// models decide everything.

#include <cfloat>
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "ui/dialog/dialog_base.h"

// Whether a key (9 Tab, 27 Esc) is held down at this moment; the window binding answers it,
// headless it is never down.
using KeyStateQuery = std::function<bool(int key)>;
// nullptr restores "never down".
void SetKeyStateQuery(KeyStateQuery query);
bool IsKeyHeldDown(int key);

constexpr int kKeyCodeTab = 9;
constexpr int kKeyCodeReturn = 13;
constexpr int kKeyCodeEscape = 27;

// The number-syntax check of the numeric edits: a sign only first or right after the
// exponent letter, one full stop before any exponent letter, one exponent letter.
bool PassesNumberSyntax(const std::string& text);

// What a partner push carries (the record of the partner-value message).
struct PartnerValueData {
  enum Kind { kInt = 0, kDouble = 1, kText = 2 };
  int kind = kDouble;
  int intValue = 0;
  double doubleValue = 0.0;
  std::string text;
  int precision = -1;  // kind 1: the decimals; -1 keeps the receiver's own
};

class CEditZOLT : public CEditControl {
 public:
  CEditZOLT(int id, std::string text, ControlRect rect, unsigned style);

  // The text as code sets it (the platform's set-text): numeric edits filter it. False, leaving
  // the text, when refused.
  virtual bool SetWindowText(const std::string& text);
  // A plain edit writes the number text of the value; it keeps no value.
  virtual void SetDoubleValue(double value, int precision);
  virtual void SetIntValue(int value);

  const std::string& SavedText() const { return m_savedText; }
  bool IsFocused() const { return m_focused; }
  int SelStart() const { return m_selStart; }
  int SelEnd() const { return m_selEnd; }
  // The view's selection (byte offsets, clamped to the text); no notification.
  void SetSel(int start, int end);

  // ---- user input ----
  // A typed character replaces the selection; numeric edits filter it. EN_CHANGE when the text
  // changed; false when the character was dropped.
  bool TypeChar(char character) override;
  // A paste of the clipboard's text over the selection (numeric edits filter it).
  virtual bool Paste();
  // The text after an editing key the edit handles itself (Backspace, Delete, Cut, an undo):
  // taken as it is, with the caret where the view puts it.
  void EditKeyResult(const std::string& text, int caret);
  void ReplaceTextByUser(const std::string& text) override;
  // Enter takes the focus away (committing a numeric edit) and lets the dialog go on; Esc on a
  // changed text restores the saved text and is swallowed.
  bool PreTranslateKey(int key) override;
  void OnFocusChange(bool gaining) override;

 protected:
  // The text replaced by the user (typing, pasting, editing keys): the selection follows,
  // then EN_CHANGE reflected to the control (OnReflectedChange) and on to the dialog.
  void ReplaceByUser(const std::string& text, int caret);
  // Code's text change: no notification.
  void SetTextQuietly(const std::string& text);
  virtual void OnReflectedChange() {}
  // A text the candidate of a typed or pasted piece must allow (the base allows all).
  virtual bool AllowsTyped(char) const { return true; }
  virtual bool AllowsPasted(const std::string&) const { return true; }
  std::string Candidate(const std::string& piece) const;

  std::string m_savedText;
  bool m_focused = false;
  int m_selStart = 0;
  int m_selEnd = 0;
};

class CEditZOLTFloat : public CEditZOLT {
 public:
  CEditZOLTFloat(int id, std::string text, ControlRect rect, unsigned style);

  bool SetWindowText(const std::string& text) override;
  // Value clamped into the range; a precision of 0 or more replaces the edit's own; text.
  void SetDoubleValue(double value, int precision) override;
  void SetIntValue(int value) override;
  // The bounds in either order; a value outside is brought in and re-texted.
  virtual void SetRange(double a, double b);
  virtual void SetIntRange(int a, int b);
  virtual void UpdateText();
  // While focused, the text read live and clamped (0 when it reads as no number), not stored;
  // else the stored value.
  double GetDoubleValue() const;
  double Minimum() const { return m_min; }
  double Maximum() const { return m_max; }
  int Precision() const { return m_precision; }
  void SetPrecision(int precision) { m_precision = precision; }

  // The partner link: the partner (a sibling's id; 0 none) gets the value now and after every
  // change of this edit's text.
  void LinkPartner(int partnerId);
  int PartnerId() const { return m_partnerId; }
  // The partner push's receiving end: the value applied without pushing it back; the dialog
  // hears EN_CHANGE when the text changed.
  void ReceivePartnerValue(const PartnerValueData& data);

  // Characters the typing filter drops and the only characters a paste or set text may hold.
  const std::string& RejectedCharacters() const { return m_rejected; }
  const std::string& AcceptedCharacters() const { return m_accepted; }
  bool Accepts(const std::string& text) const override;
  // Gaining: re-texted from the value; losing: the text committed, then re-texted.
  void OnFocusChange(bool gaining) override;

 protected:
  CEditZOLTFloat(int id, std::string text, ControlRect rect, unsigned style, bool integer);
  void OnReflectedChange() override;
  bool AllowsTyped(char character) const override;
  bool AllowsPasted(const std::string& text) const override;
  // Focus loss: the changed text parsed into the value (unless Esc is held), clamped.
  virtual void CommitText();
  virtual void ApplyPartnerValue(const PartnerValueData& data);
  virtual PartnerValueData PartnerValue() const;
  bool InAcceptedSet(const std::string& text) const;
  void PushToPartner();

  double m_value = 0.0;
  double m_min = -DBL_MAX;
  double m_max = DBL_MAX;
  int m_precision = -1;
  int m_partnerId = 0;

 private:
  std::string m_rejected;
  std::string m_accepted;
};

class CEditZOLTInt : public CEditZOLTFloat {
 public:
  CEditZOLTInt(int id, std::string text, ControlRect rect, unsigned style);

  void SetDoubleValue(double value, int precision) override;  // truncated to int
  void SetIntValue(int value) override;
  void SetRange(double a, double b) override;  // truncated to int
  void SetIntRange(int a, int b) override;
  void UpdateText() override;
  int GetIntValue() const;
  int IntMinimum() const { return m_intMin; }
  int IntMaximum() const { return m_intMax; }

 protected:
  void CommitText() override;
  void ApplyPartnerValue(const PartnerValueData& data) override;
  PartnerValueData PartnerValue() const override;

 private:
  int m_intValue = 0;
  int m_intMin = INT_MIN;
  int m_intMax = INT_MAX;
};

class CComboBoxZOLT : public CListControl {
 public:
  CComboBoxZOLT(int id, std::string text, ControlRect rect, unsigned style);
  // The list opens: its width becomes the widest item's text (the text-metrics service) plus
  // two edges and a vertical scroll bar, never less than the control. The view passes its
  // style's metrics.
  int OnDropDown(int edgeWidth, int scrollBarWidth);
  int DroppedWidth() const { return m_droppedWidth; }

 private:
  int m_droppedWidth = 0;
};

// Subclassing a template control: the model of the kind in its place (same id, text,
// rectangle and style); nullptr when the dialog has no control with the id.
template <class T>
T* SubclassDlgItem(CDialogZOLT& dialog, int id) {
  const DialogControl* old = dialog.GetControl(id);
  if (!old) return nullptr;
  auto made = std::make_unique<T>(id, old->Text(), old->Rect(), old->Style());
  made->Show(old->IsVisible());
  made->Enable(old->IsEnabled());
  return static_cast<T*>(dialog.ReplaceControl(std::move(made)));
}
