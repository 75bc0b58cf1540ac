#pragma once
// The notes dialogs: the free-text notes of one crossing or culvert of the project store, and
// the project's title, designer, date and notes. Both store only on OK.

#include <string>

#include "engine/crossing/crossing.h"
#include "project/project_file.h"
#include "ui/dialog/dialog_base.h"

// The notes of the crossing (culvert index -1) or of one of its culverts, edited on the record
// itself.
class CDlgItemNotes : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 213;
  static constexpr int kNotesId = 1102;

  CDlgItemNotes(ECrossing& crossing, int culvertIndex, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;

 private:
  std::string& Notes();
  ECrossing& m_crossing;
  int m_culvertIndex;
};

// The project's title, designer, date and notes, on working copies that the caller writes back.
class CDlgProjectNotes : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 212;
  static constexpr int kTitleId = 1103;
  static constexpr int kDesignerId = 1001;
  static constexpr int kDateId = 1100;
  static constexpr int kNotesId = 1102;

  explicit CDlgProjectNotes(CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  void DoDataExchange(DataExchange& dx) override;

  // The working copies, given before the run and read after OK.
  std::string m_title;
  std::string m_designer;
  ProjectDate m_date;  // not a date until given; the picker then opens at the present time
  std::string m_notes;

 private:
  std::string m_titleText;  // exchanged with the edits
  std::string m_designerText;
  std::string m_notesText;
};

// Runs CDlgItemNotes on the store's crossing (culvert -1: the crossing's own notes); true after
// OK. No dialog and false for a crossing or culvert index that the store does not hold.
bool ShowItemNotes(int crossingIndex, int culvertIndex);
// Runs CDlgProjectNotes on copies of the four values and, after OK, writes all four back in the
// order title, designer, date, notes.
void EditProjectNotes(std::string& title, std::string& designer, ProjectDate& date,
                      std::string& notes);
