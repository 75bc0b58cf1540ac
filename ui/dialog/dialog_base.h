#pragma once
// CDialogZOLT, the base of every dialog, as a model: the template's controls (ui/dialog/dialog_controls.h)
// at client-pixel rectangles, the designed size as the minimum, the resize hook, data exchange
// with members, Help, and the end result. It draws nothing: RunModal (ui/dialog/modal.h) runs it, the
// Qt host (gui/dialog_host.h) shows it, the test driver (ui/dialog/dialog_driver.h) types into it.
//
// Life of a dialog: construct (controls made from the template), RunModal → BeginModal
// (client size = designed size, OnInitDialog, initial focus) → user input → EndDialog(result).
// Only user input notifies: the entry points under "user input" change a control and send
// OnCommand(id, code) or OnGridNotify; the controls' own setters, used by code, never do.
//
// Sizes are client sizes in pixels; the window's frame belongs to the window manager. Dialog
// units convert by one rule everywhere: x * 1.5 and y * 1.625, rounded (the base units 6 x 13 px
// of the 8-point dialog font at 96 DPI).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_controls.h"

int DialogUnitsToPixelsX(int dialogUnits);
int DialogUnitsToPixelsY(int dialogUnits);

// One control line of a template, in dialog units.
struct ControlTemplate {
  ControlKind kind;
  int id;
  std::string text;
  int x, y, width, height;
  unsigned style = kStyleNone;
};

struct DialogTemplate {
  int id = 0;  // the template id, which also chooses the help topic
  std::string title;
  int width = 0, height = 0;  // dialog units
  bool resizable = false;     // a thick frame the user can drag
  std::vector<ControlTemplate> controls;
};

class CDialogZOLT;

// The exchange between a dialog's members and its controls (DoDataExchange).
class DataExchange {
 public:
  DataExchange(CDialogZOLT& dialog, bool save) : m_dialog(dialog), m_save(save) {}
  CDialogZOLT& Dialog() { return m_dialog; }
  // True: controls to members (validating); false: members to controls.
  bool Saving() const { return m_save; }
  // A member could not take the control's text: the exchange fails and the focus goes there.
  void Fail(int controlId);
  bool Failed() const { return m_failedId != 0; }
  int FailedControl() const { return m_failedId; }

 private:
  CDialogZOLT& m_dialog;
  bool m_save;
  int m_failedId = 0;
};

// The text of an edit, a combo box or any control's caption.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// A check box: 0 clear, 1 checked.
void DDX_Check(DataExchange& dx, int id, int& value);
// The radio group that starts at the control: the index of its checked button (-1 none).
void DDX_Radio(DataExchange& dx, int firstId, int& value);
// A combo or list box: the selected index (-1 none).
void DDX_CBIndex(DataExchange& dx, int id, int& index);

// One radio-group exchange outside DoDataExchange; save: controls to value.
void ExchangeRadio(CDialogZOLT& dialog, int firstId, int& value, bool save);

class CDialogZOLT {
 public:
  explicit CDialogZOLT(const DialogTemplate& dialogTemplate, CDialogZOLT* parent = nullptr);
  virtual ~CDialogZOLT();
  CDialogZOLT(const CDialogZOLT&) = delete;
  CDialogZOLT& operator=(const CDialogZOLT&) = delete;

  int GetTemplateId() const { return m_templateId; }
  CDialogZOLT* GetParent() const { return m_parent; }
  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title);
  bool IsResizable() const { return m_resizable; }
  int DesignedWidth() const { return m_designedWidth; }  // client pixels
  int DesignedHeight() const { return m_designedHeight; }

  // ---- controls (in template order, which is also the tab order and the drawing order) ----
  DialogControl* GetControl(int id);  // the first control with the id; nullptr when none
  const DialogControl* GetControl(int id) const;
  template <class T>
  T* Control(int id) {
    return dynamic_cast<T*>(GetControl(id));
  }
  CEditControl* Edit(int id) { return Control<CEditControl>(id); }
  CCheckControl* Check(int id) { return Control<CCheckControl>(id); }
  CListControl* List(int id) { return Control<CListControl>(id); }  // combo or list box
  CSpreadSheetZOLT* Grid(int id);
  const std::vector<std::unique_ptr<DialogControl>>& Controls() const { return m_controls; }
  // For dialogs that add controls in code; the control joins the end of the tab order.
  DialogControl& AddControl(std::unique_ptr<DialogControl> control);
  // Subclassing: the control takes the place (and tab order) of the template's control with
  // its id; nullptr, adding nothing, when there is none.
  DialogControl* ReplaceControl(std::unique_ptr<DialogControl> control);
  // Shorthands on the control with the id; nothing (or "" / false) when there is none.
  void SetItemText(int id, const std::string& text);
  std::string GetItemText(int id) const;
  void CheckButton(int id, bool checked);
  bool IsButtonChecked(int id) const;
  void EnableItem(int id, bool enabled);
  void ShowItem(int id, bool visible);

  // ---- the dialog's life ----
  // Run by every modal runner: a fresh end state, the designed client size, OnInitDialog, then the
  // focus on the first control that takes it (when OnInitDialog answered true). False when the
  // dialog ended during initialisation.
  bool BeginModal();
  // The base: members into the controls; the last client size becomes the present one; without
  // a minimum set, the minimum becomes the designed size. Derived dialogs call it first.
  virtual bool OnInitDialog();
  // The base: members from the controls, then EndDialog(IDOK) unless the exchange failed.
  virtual void OnOK();
  // The base: EndDialog(IDCANCEL).
  virtual void OnCancel();
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  int GetResult() const { return m_result; }
  // save true: controls to members; false: members to controls. False when the exchange failed.
  bool UpdateData(bool save);
  virtual void DoDataExchange(DataExchange& dx);

  // ---- notifications (answers: nonzero when handled) ----
  // The base: Help (id 9) opens the template's help topic and answers the launcher's success;
  // IDOK and IDCANCEL run OnOK and OnCancel; everything else answers 0.
  virtual int OnCommand(int id, int code);
  // A grid's notification with its row and column; the reply goes back to the grid (vetoes).
  virtual int OnGridNotify(int id, int code, int row, int col);
  // Esc and the close box. The base sends IDCANCEL as its button would; a dialog whose button
  // 2 does more than cancel (the validation list's "Ignore") tells the two apart here.
  virtual void OnEscape();

  // ---- size ----
  // Replaces the minimum client size (call it after the base OnInitDialog).
  void SetMinWindowSize(int width, int height);
  // The minimum, when both parts are set.
  bool GetMinTrackSize(int& width, int& height) const;
  int ClientWidth() const { return m_clientWidth; }
  int ClientHeight() const { return m_clientHeight; }
  // The window's size changed (SIZE_RESTORED, SIZE_MAXIMIZED or SIZE_MINIMIZED). Minimising
  // changes nothing; otherwise, with a minimum in force, ResizeControls gets the change since
  // the last size, which is then stored.
  void OnSize(int sizeType, int width, int height);
  // The hook: move and stretch the controls by the change of the client size.
  virtual void ResizeControls(int dx, int dy);
  // Moves the control by (dx, dy) and stretches it by (dw, dh); nothing when there is none.
  void MoveControl(int id, int dx, int dy, int dw, int dh);
  // A fixed-size window narrower than its title bar needs (the bold title, the window icon
  // and buttons) grows to that width, its controls moved to the middle; true when it grew.
  bool WidenForTitle();
  static constexpr int kTitleBarAllowance = 112;  // px: icon, three buttons and margins
  static constexpr int kTitleWeight = 700;        // the title bar's bold
  // Window managers' title fonts run about a quarter larger than the dialog font.
  static constexpr int kTitleScalePercent = 125;

  // Where the window's top-left corner lies on screen (the window that shows it keeps it).
  void SetWindowOrigin(int x, int y) {
    m_windowLeft = x;
    m_windowTop = y;
  }
  int WindowLeft() const { return m_windowLeft; }
  int WindowTop() const { return m_windowTop; }

  // ---- focus ----
  int GetFocusId() const { return m_focusId; }  // 0 when no control has the focus
  // Code's focus move: no notifications (the controls themselves see it, OnFocusChange).
  void SetFocusControl(int id);

  // ---- user input (the only sources of notifications) ----
  // Each answers false, changing nothing, when the control is missing, hidden, disabled or of
  // another kind, or (edits) read-only or the text is refused (a beep).
  // A click: a button sends BN_CLICKED; a check box toggles, a radio button checks itself and
  // clears its group, then BN_CLICKED.
  bool UserClick(int id);
  bool UserDoubleClick(int id);  // a list box item: LBN_DBLCLK (after the click's selection)
  // An edit's or editable combo's whole text replaced: one EN_CHANGE (CBN_EDITCHANGE).
  bool UserSetText(int id, const std::string& text);
  // One typed character appended: EN_CHANGE (CBN_EDITCHANGE) for it.
  bool UserTypeChar(int id, char character);
  // A combo or list box item chosen: the selection moves there alone, then CBN_SELCHANGE or
  // LBN_SELCHANGE.
  bool UserChoose(int id, int index);
  // A multi-select list box item's selection toggled (a Ctrl+click): LBN_SELCHANGE.
  bool UserToggleSelection(int id, int index);
  bool UserSetDate(int id, const DialogDate& date);  // DTN_DATETIMECHANGE
  // The keyboard focus moves: the kill-focus code of the control that had it, then the
  // set-focus code of the new one (edits, combos and list boxes).
  bool UserFocus(int id);
  // An arrow key on a radio button: the next usable button of its group (step +1 or -1, round
  // the end) is clicked. False, changing nothing, when the control is no radio button.
  bool UserArrowKey(int id, int step);
  void UserBlur();  // the focus leaves the dialog's controls
  // Enter: the focused push button, else the default button, else IDOK; nothing when that
  // button is disabled or hidden.
  void PressEnter();
  // Esc and the close box: OnEscape, unless a Cancel button is there and disabled.
  void PressEscape();
  void CloseBox() { PressEscape(); }
  void OnControlMouseMove(int id);  // CTRLN_MOUSEMOVE for controls that report moves

  // ---- for the window that shows the dialog ----
  // Called after every change of the dialog or one of its controls.
  void SetChangeHook(std::function<void()> hook) { m_changeHook = std::move(hook); }
  void NotifyChanged();

 private:
  // The radio buttons of the group that holds the control.
  std::vector<CCheckControl*> RadioGroupOf(int id);
  void SendFocusCode(const DialogControl* control, bool gaining);
  DialogControl* InputControl(int id, ControlKind kind);

  int m_templateId;
  CDialogZOLT* m_parent;
  std::string m_title;
  bool m_resizable;
  int m_designedWidth;
  int m_designedHeight;
  std::vector<std::unique_ptr<DialogControl>> m_controls;

  int m_minWidth = -1;
  int m_minHeight = -1;
  int m_lastClientWidth = -1;
  int m_lastClientHeight = -1;
  int m_clientWidth = 0;
  int m_clientHeight = 0;
  int m_windowLeft = 0;
  int m_windowTop = 0;

  int m_focusId = 0;
  bool m_ended = false;
  int m_result = 0;
  std::function<void()> m_changeHook;
};

// The dialog's focus on the grid control and there on one cell, selected alone; nothing when
// the grid has no such cell.
void FocusGridCell(CDialogZOLT& dialog, int gridId, int row, int col);

// ---- help ----
// Where Help goes: by default the manual at the topic (foundation/files/help_topics.h); tests record.
class HelpLauncher {
 public:
  virtual ~HelpLauncher() = default;
  virtual bool OpenTopic(int helpId);  // -1 opens the whole manual
  virtual bool OpenManual();
};
// Not owned; nullptr restores the default.
void SetHelpLauncher(HelpLauncher* launcher);
HelpLauncher* GetHelpLauncher();
// Opens the manual at the help id's topic (-1: the whole manual); answers the launcher's success.
bool LaunchHelpTopic(int helpId);
bool LaunchUserManual();
