#pragma once
// The control models of a dialog: what each control shows and holds (id, rectangle, caption,
// visible, enabled, and its kind's state). Setters are the code's: they never notify. User
// input enters through the dialog (CDialogZOLT's user-input entry points), which changes the
// control and sends the notification. Rectangles are client pixels of the dialog.

#include <memory>
#include <string>
#include <vector>

#include "ui/grid/spreadsheet.h"

class CDialogZOLT;

enum class ControlKind {
  kButton,
  kCheckBox,
  kRadioButton,
  kEdit,
  kStatic,
  kGroupBox,
  kComboBox,
  kListBox,
  kDateTime,
  kSizeGrip,
  kIcon,
  kGrid,
  kTab,      // a tab control holding property pages (ui/dialog/tab_dialog.h)
  kTree,     // a tree control (ui/dialog/tree_control.h)
  kCredits,  // the scrolling credits of the about box (ui/dialog/credits.h)
};

// A control's place in the dialog's client area, pixels.
struct ControlRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const ControlRect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};

// Style bits of a control line in a dialog template.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleDefault = 1u << 0,     // button: the default push button (Enter presses it)
  kStyleGroup = 1u << 1,       // radio button: the first of a group
  kStyleReadOnly = 1u << 2,    // edit
  kStyleMultiLine = 1u << 3,   // edit
  kStyleDigitsOnly = 1u << 4,  // edit: typed characters other than 0-9 are refused
  kStyleDisabled = 1u << 5,
  kStyleHidden = 1u << 6,
  kStyleDropDownList = 1u << 7,  // combo box: choose only, no typing
  kStyleCenter = 1u << 8,        // static: centred text
  kStyleRight = 1u << 9,         // static: right-aligned text
  kStyleMultiSelect = 1u << 10,  // list box: several items selected at once
  kStyleSunken = 1u << 11,       // static: a sunken frame around the text
  kStyleShowTime = 1u << 12,     // date picker: the time of day beside the date
};

class DialogControl {
 public:
  DialogControl(ControlKind kind, int id, std::string text, ControlRect rect, unsigned style);
  virtual ~DialogControl() = default;
  DialogControl(const DialogControl&) = delete;
  DialogControl& operator=(const DialogControl&) = delete;

  ControlKind Kind() const { return m_kind; }
  int Id() const { return m_id; }
  unsigned Style() const { return m_style; }
  bool HasStyle(unsigned style) const { return (m_style & style) != 0; }

  const ControlRect& Rect() const { return m_rect; }
  void SetRect(const ControlRect& rect);
  // The caption of buttons, statics and group boxes; the text of edits and editable combos.
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& text);
  // Code's append at the end of the text (a log), without copying what is there.
  void AppendText(const std::string& more);
  bool IsVisible() const { return m_visible; }
  void Show(bool visible);
  bool IsEnabled() const { return m_enabled; }
  void Enable(bool enabled);
  // Whether the keyboard focus can rest here (a visible, enabled control of an input kind).
  bool CanTakeFocus() const;
  // Edits and combo boxes that set it send CTRLN_MOUSEMOVE for every mouse move over them.
  bool ReportsMouseMoves() const { return m_reportsMouseMoves; }
  void SetReportsMouseMoves(bool on) { m_reportsMouseMoves = on; }

  // Controls with keyboard rules of their own (ui/dialog/edit_controls.h) see Enter (13) and Esc (27)
  // before the dialog does: true when the control consumed the key.
  virtual bool PreTranslateKey(int) { return false; }
  // The keyboard focus arrives at (gaining) or leaves the control, by user or code.
  virtual void OnFocusChange(bool) {}

 protected:
  friend class CDialogZOLT;
  // Tells the dialog (and so the window that shows it) that the control changed.
  void Changed();
  virtual void OnRectChanged() {}
  CDialogZOLT* Owner() const { return m_owner; }

 private:
  ControlKind m_kind;
  int m_id;
  std::string m_text;
  ControlRect m_rect;
  unsigned m_style;
  bool m_visible;
  bool m_enabled;
  bool m_reportsMouseMoves = false;
  CDialogZOLT* m_owner = nullptr;
};

// Push buttons; kStyleDefault marks the default one.
class CButtonControl : public DialogControl {
 public:
  CButtonControl(int id, std::string text, ControlRect rect, unsigned style)
      : DialogControl(ControlKind::kButton, id, std::move(text), rect, style) {}
  bool IsDefault() const { return HasStyle(kStyleDefault); }
};

// Check boxes (a click toggles them) and radio buttons (a click checks one and clears the
// others of its group: the radio buttons from one with kStyleGroup up to the next such one).
class CCheckControl : public DialogControl {
 public:
  CCheckControl(ControlKind kind, int id, std::string text, ControlRect rect, unsigned style)
      : DialogControl(kind, id, std::move(text), rect, style) {}
  bool IsChecked() const { return m_checked; }
  void SetCheck(bool checked);

 private:
  bool m_checked = false;
};

class CEditControl : public DialogControl {
 public:
  CEditControl(int id, std::string text, ControlRect rect, unsigned style)
      : DialogControl(ControlKind::kEdit, id, std::move(text), rect, style) {}
  bool IsReadOnly() const { return m_readOnly || HasStyle(kStyleReadOnly); }
  void SetReadOnly(bool readOnly);
  bool IsMultiLine() const { return HasStyle(kStyleMultiLine); }
  bool IsDigitsOnly() const { return HasStyle(kStyleDigitsOnly); }
  // The text a user may enter: digits only where the style asks; no line breaks on one line.
  virtual bool Accepts(const std::string& text) const;
  // One typed character; the base appends it as a change of the whole text.
  virtual bool TypeChar(char character);
  // The user replaced the whole text (already checked by Accepts): the text, then EN_CHANGE.
  virtual void ReplaceTextByUser(const std::string& text);

 private:
  bool m_readOnly = false;
};

// Combo boxes and list boxes: a list of item texts and the selection (-1 none). A combo's
// text is its selected item's, or what the user typed in an editable one.
class CListControl : public DialogControl {
 public:
  CListControl(ControlKind kind, int id, std::string text, ControlRect rect, unsigned style)
      : DialogControl(kind, id, std::move(text), rect, style) {}

  int AddString(const std::string& item);  // answers its index
  void InsertString(int index, const std::string& item);
  void DeleteString(int index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  const std::vector<std::string>& Items() const { return m_items; }
  std::string GetItemText(int index) const;  // "" outside the list
  // The first item with exactly this text, -1 when none.
  int FindStringExact(const std::string& item) const;

  int GetCurSel() const { return m_current; }
  // Selects the item alone (-1 clears); a combo's text follows. Out of range clears.
  void SetCurSel(int index);
  bool IsDropDownList() const { return HasStyle(kStyleDropDownList); }
  bool IsMultiSelect() const { return HasStyle(kStyleMultiSelect); }
  // Multi-select list boxes: one item's selection, and all selected items in order.
  void SetSel(int index, bool selected);
  bool GetSel(int index) const;
  std::vector<int> GetSelItems() const;

 private:
  std::vector<std::string> m_items;
  std::vector<bool> m_selected;
  int m_current = -1;
};

struct DialogDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23, the time of day of a picker that shows it
  int minute = 0;
  int second = 0;
  bool operator==(const DialogDate& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second;
  }
};

class CDateTimeControl : public DialogControl {
 public:
  CDateTimeControl(int id, ControlRect rect, unsigned style)
      : DialogControl(ControlKind::kDateTime, id, std::string(), rect, style) {}
  const DialogDate& GetDate() const { return m_date; }
  // False, leaving the date, for a day or a time of day that does not exist.
  bool SetDate(const DialogDate& date);

 private:
  DialogDate m_date;
};

// The standard pictures an icon control shows.
// kHelpMark: the parameter sheets' help mark, which the dialogs' hints show.
enum class DialogIcon { kApplication, kInformation, kQuestion, kWarning, kError, kHelpMark };

class CIconControl : public DialogControl {
 public:
  CIconControl(int id, ControlRect rect, unsigned style, DialogIcon icon)
      : DialogControl(ControlKind::kIcon, id, std::string(), rect, style), m_icon(icon) {}
  DialogIcon Icon() const { return m_icon; }
  void SetIcon(DialogIcon icon);

 private:
  DialogIcon m_icon;
};

// A grid: the control owns its grid model, whose client area is the control's rectangle
// inside a one-pixel border; its notifications go to the dialog's OnGridNotify.
class CGridControl : public DialogControl {
 public:
  static constexpr int kBorder = 1;  // px on each side

  CGridControl(int id, ControlRect rect, unsigned style);
  CSpreadSheetZOLT& Grid() { return m_grid; }
  const CSpreadSheetZOLT& Grid() const { return m_grid; }
  // The grid's client size: the rectangle inside the border, less a scroll bar across the
  // side where the rows (or columns) do not fit, as a window's client area would be.
  void UpdateGridClientSize();
  // Enter and Esc during a cell edit end the edit (Enter commits it and moves on), not the
  // dialog, wherever the key reached the dialog first (a page inside a tab control).
  bool PreTranslateKey(int key) override;

 protected:
  void OnRectChanged() override { UpdateGridClientSize(); }

 private:
  CSpreadSheetZOLT m_grid;
};

// Makes the model of a control line (kind, id, text, rectangle in pixels, style).
std::unique_ptr<DialogControl> MakeControl(ControlKind kind, int id, const std::string& text,
                                           const ControlRect& rect, unsigned style);
