#pragma once
// The "Report Generator" (template 211): the crossings to report, a preset or one's own list of
// sections in report order, and the document's file. OK validates and analyses the chosen
// crossings and writes the report while the dialog is still shown. Nothing is remembered between
// runs: each opening starts from the "Essential Data Report", the first crossing and a document
// beside the project (or in the Documents folder). The window can be resized: the crossing list
// and the two field lists take the width it gains (the field lists half each), and the field lists
// the height.

#include <string>
#include <vector>

#include "reports/report_writer.h"
#include "ui/dialog/dialog_base.h"

class ECrossing;

namespace ReportGenerator {

class CDlgReportGenerator : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 211;
  static constexpr int kCrossingListId = 1084;
  static constexpr int kReportTypeId = 1067;
  static constexpr int kFileFormatId = 1069;
  static constexpr int kFileNameId = 1000;
  static constexpr int kChooseFileId = 1099;
  static constexpr int kAvailableId = 1083;
  static constexpr int kAddId = 1089;
  static constexpr int kRemoveId = 1090;
  static constexpr int kIncludeAllId = 1091;
  static constexpr int kRemoveAllId = 1092;
  static constexpr int kIncludedId = 1082;
  static constexpr int kUpId = 1087;
  static constexpr int kDownId = 1088;
  static constexpr int kHelpId = 9;

  static DialogTemplate Template();
  // The four report types, in combo order.
  static const std::vector<std::string>& ReportTypeNames();
  // The sections a report type sets (index 0 to 3; "Custom Report" none).
  static std::vector<std::string> PresetSections(int reportTypeIndex);

  explicit CDlgReportGenerator(CDialogZOLT* parent = nullptr);
  ~CDlgReportGenerator() override;

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  void DoDataExchange(DataExchange& dx) override;
  void ResizeControls(int dx, int dy) override;

  // ---- the handlers ----
  void OnReportTypeChange();
  void OnFileFormatChange();
  void OnChooseFile();
  void OnAdd();
  void OnRemove();
  void OnIncludeAll();
  void OnRemoveAll();
  void OnUp();
  void OnDown();
  void OnIncludedSelectionChange();
  void OnAvailableDoubleClick();
  void OnIncludedDoubleClick();
  // The included list shown again, the remembered selection (clamped to the last row) applied.
  void RedrawIncluded();
  bool IsNotIncluded(const std::string& name) const;

  const std::vector<std::string>& Included() const { return m_included; }
  const std::vector<int>& RememberedSelection() const { return m_selection; }
  const std::vector<ECrossing*>& ChosenCrossings() const { return m_chosenCrossings; }
  int ReportTypeIndex() const { return m_reportTypeIndex; }
  const EReportWriter& Writer() const { return m_writer; }

 private:
  CListControl& ListOf(int id) { return *List(id); }

  std::vector<ECrossing*> m_chosenCrossings;  // the store's records, filled by OK
  std::vector<std::string> m_available;       // the 28 section names
  std::vector<std::string> m_included;        // report order
  std::vector<int> m_selection;               // remembered rows of the included list
  int m_reportTypeIndex = 0;
  EReportWriter m_writer;  // only its document path, report type and file checks
};

// Runs the dialog modally on the project's crossings; answers its result.
int ShowReportGenerator();

}  // namespace ReportGenerator

using ReportGeneratorModel = ReportGenerator::CDlgReportGenerator;

// Puts ShowReportGenerator into the dialog entry table.
void RegisterReportGeneratorEntry();
