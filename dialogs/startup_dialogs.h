#pragma once
// The welcome dialog of an interactive start without a project (template 200) and the About
// box (template 100), as models on the dialog host.

#include <string>

#include "ui/dialog/dialog_base.h"

class CDlgStartup : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 200;
  static constexpr int kNewProjectId = 1000;  // radio, choice 0
  static constexpr int kOpenFileId = 1001;    // radio, choice 1
  static constexpr int kUseMapId = 1002;
  static constexpr int kAddCrossingId = 1003;
  static constexpr int kFileKindListId = 1004;
  static constexpr int kDoNotShowId = 1005;  // hidden; does nothing

  CDlgStartup(int listIndex, int choice, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;

  // In: the list entry and choice shown at first; out after OK: what the user chose.
  int m_listIndex;
  int m_choice;
  bool m_useMap = false;
  bool m_addCrossing = true;

 private:
  void UpdateEnabling();
};

// Runs the welcome dialog and what its "Continue" asks for; a cancelled or failed open shows it
// again (at most a few hundred times, so a scripted loop ends).
void ShowWelcomeDialog(int listIndex, int choice);

class CAboutDlg : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 100;
  static constexpr int kCreditsId = 1000;

  // longList: Ctrl and Shift were down when the About command came.
  explicit CAboutDlg(bool longList, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;

  // "QV-7 " and the program's version.
  static std::string VersionLine();

 private:
  bool m_longList;
};

void ShowAboutBox(bool longList);
