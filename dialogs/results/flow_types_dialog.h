#pragma once
// The flow-type reference: one modeless, read-only table for the whole program that explains the
// flow-type codes of the result tables. Close destroys it (and clears g_flowTypesDlg); Esc and
// the close box only hide it, so the next "Flow Types..." shows the same window again.

#include <memory>

#include "ui/dialog/dialog_base.h"
#include "ui/window_registry.h"

// The registry kind of the reference window.
inline constexpr char kWindowKindFlowTypes[] = "flow-types";

class CDlgFlowTypes : public CDialogZOLT,
                      public ModelessWindow,
                      public std::enable_shared_from_this<CDlgFlowTypes> {
 public:
  static constexpr int kTemplateId = 196;
  static constexpr int kGridId = 1000;
  static constexpr int kCloseId = IDOK;
  static constexpr int kRows = 23;
  static constexpr int kColumns = 9;
  static constexpr int kSeparatorRow = 12;

  CDlgFlowTypes();
  ~CDlgFlowTypes() override;

  bool OnInitDialog() override;
  // Close: the window is destroyed and the pointer cleared.
  void OnOK() override;
  // Esc and the close box: hidden only.
  void OnEscape() override;
  int OnCommand(int id, int code) override;
  void BuildFlowTypeTable();
  CSpreadSheetZOLT& Table() { return *Grid(kGridId); }

  // ---- ModelessWindow ----
  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override;  // as by the close box
  void BringWindowToTop() override;
  bool IsWindowVisible() const override;

 private:
  friend void ShowFlowTypesDialog();
  void DestroyWindow();
  bool m_registered = false;
};

// The open reference window, or null.
extern CDlgFlowTypes* g_flowTypesDlg;

// Creates the window when there is none, then shows it.
void ShowFlowTypesDialog();
// Destroys the window, if any (test fixtures and the end of the program).
void CloseFlowTypesDialog();
