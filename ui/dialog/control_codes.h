#pragma once
// Command ids and notification codes of the dialog controls, with the classic numbers: the
// dialogs compare with them, and traces show them. A dialog receives them through
// CDialogZOLT::OnCommand(id, code); grid notifications (ui/grid/spreadsheet.h) come through
// CDialogZOLT::OnGridNotify.

// ---- standard command ids ----
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;       // the Help button: CDialogZOLT opens the template's help topic
constexpr int IDC_STATIC = -1;  // a control no code addresses

// ---- buttons, check boxes, radio buttons ----
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;

// ---- edits ----
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;  // once per user change of the text (never for code's changes)

// ---- combo boxes ----
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;  // the user changed the text of an editable combo
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;

// ---- list boxes ----
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;

// ---- date-time pickers (a notification in the original; a command code here) ----
constexpr int DTN_DATETIMECHANGE = -759;

// ---- our controls ----
// Edits and combo boxes that report mouse moves send it on every move over them.
constexpr int CTRLN_MOUSEMOVE = 0x420;

// ---- size types of CDialogZOLT::OnSize ----
constexpr int SIZE_RESTORED = 0;
constexpr int SIZE_MINIMIZED = 1;
constexpr int SIZE_MAXIMIZED = 2;
