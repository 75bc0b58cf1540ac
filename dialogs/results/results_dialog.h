#pragma once
// The analysis results dialog: one result table of an analysed crossing at a time (crossing
// summary, culvert summary, water-surface profiles, tapered-inlet or broken-back section,
// customised table), the selected culvert's geometry, the notes of the table's marks, the plots,
// the profile data, the report export and the roads on to the other design dialogs. It shows the
// store's crossing, never a copy, and changes nothing in it but the computed results.

#include <memory>
#include <string>
#include <vector>

#include "dialogs/results/table_column_options.h"
#include "reports/output_table_vector.h"
#include "reports/report_writer.h"
#include "ui/dialog/dialog_base.h"

class ECrossing;
class EPlot;

class CDlgQV7AnalysisResults : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 151;
  static constexpr int kGridId = 1000;
  static constexpr int kDisplayGroupId = 1068;
  static constexpr int kCrossingSummaryId = 1062;
  static constexpr int kCulvertSummaryId = 1060;
  static constexpr int kProfilesId = 1061;
  static constexpr int kTaperedInletId = 1066;
  static constexpr int kCustomId = 1064;
  static constexpr int kCulvertSelectorId = 1065;
  static constexpr int kSectionSelectorId = 1073;
  static constexpr int kOptionsId = 10;
  static constexpr int kGeometryGroupId = 1069;
  static constexpr int kInletElevationLabelId = 1033;
  static constexpr int kOutletElevationLabelId = 1034;
  static constexpr int kLengthLabelId = 1035;
  static constexpr int kSlopeLabelId = 1036;
  static constexpr int kRiseLabelId = 1037;
  static constexpr int kSpanLabelId = 1038;
  static constexpr int kInletElevationId = 1040;
  static constexpr int kOutletElevationId = 1041;
  static constexpr int kLengthId = 1042;
  static constexpr int kSlopeId = 1043;
  static constexpr int kRiseId = 1044;
  static constexpr int kSpanId = 1045;
  static constexpr int kOutletControlLabelId = 1109;
  static constexpr int kOutletControlId = 1108;
  static constexpr int kPlotGroupId = 1070;
  static constexpr int kRatingCurveId = 1074;
  static constexpr int kPerformanceCurveId = 1071;
  static constexpr int kWaterProfileId = 1072;
  static constexpr int kProfileDataId = 1075;
  static constexpr int kBelowInvertNoteId = 1111;
  static constexpr int kJumpNoteId = 1114;
  static constexpr int kFullFlowNoteId = 1115;
  static constexpr int kHelpId = IDHELP;
  static constexpr int kFlowTypesId = 11;
  static constexpr int kEditInputId = 12;
  static constexpr int kEnergyId = 7;
  static constexpr int kAopId = 8;
  static constexpr int kLowFlowId = 1133;
  static constexpr int kExportId = 1125;
  static constexpr int kReportTypeId = 1067;
  static constexpr int kCloseId = IDOK;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kHeaderHeight = 47;    // px
  static constexpr int kWideColumnExtra = 6;  // px, the downstream depth and velocity columns

  // The crossing at the store index; a crossing outside the store (a working record) by pointer.
  explicit CDlgQV7AnalysisResults(int crossingIndex);
  explicit CDlgQV7AnalysisResults(ECrossing* crossing);

  // The shown crossing, looked up in the store at every use; null when the index went stale.
  ECrossing* Crossing();
  int TableType() const { return m_tableType; }
  int CulvertIndex() const { return m_culvertIndex; }
  int SelectedProfile() const { return m_selectedProfile; }
  int BrokenBackSection() const { return m_brokenBackSection; }
  int ReportType() const { return m_reportType; }
  int ColumnWidth() const { return m_columnWidth; }
  const std::vector<std::string>& ColumnTitles() const { return m_columnTitles; }
  const std::vector<std::string>& FlowTypeCodes() const { return m_flowTypeCodes; }
  const std::string& Caption() const { return m_caption; }
  bool BelowInvertNote() const { return m_belowInvertNote; }
  bool JumpNote() const { return m_jumpNote; }
  bool FullFlowNote() const { return m_fullFlowNote; }
  const EOutputTableVector& Builder() const { return m_builder; }
  // Crossing-summary layout, upstream depth, downstream depth, upstream velocity, downstream
  // velocity, discharge names: the builder's last values of its flags 23 to 28.
  const int* CarriedFlags() const { return m_carriedFlags; }
  EReportWriter& ReportWriter() { return *m_reportWriter; }

  bool OnInitDialog() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;

  void UpdateBrokenBackSelector();
  void OnTableTypeChanged();
  void OnCulvertChanged();
  void OnSectionChanged();
  void OnGridSelChanged(int row, int col);
  void UpdateGeometryBox();
  void RefreshTable();
  void FillResultsGrid();

  void OnCrossingRatingCurve();
  void OnPerformanceCurve();
  void OnSelectedWaterProfile();
  void OnProfileData();
  void OnTableOptions();
  void OnFlowTypes();
  void OnExportReport();
  void OnReportTypeChanged();
  // The report's table name for the shown table.
  std::string ReportTableName();

 private:
  bool HasCulvert();
  void NewPlot(const std::string& title, int kind);
  bool CheckSelectedProfile();

  int m_crossingIndex = -1;
  ECrossing* m_outsideCrossing = nullptr;  // a crossing not in the store
  std::vector<std::string> m_columnTitles;
  std::vector<std::string> m_flowTypeCodes;
  int m_culvertIndex = 0;
  int m_selectedProfile = 0;
  int m_columnWidth = 64;
  int m_tableType = 0;
  int m_columnCount = 0;
  int m_rowCount = 0;
  std::string m_caption;
  int m_reportType = kReportWord;
  bool m_belowInvertNote = false;
  bool m_jumpNote = false;
  bool m_fullFlowNote = false;
  EOutputTableVector m_builder;
  int m_carriedFlags[6] = {};
  int m_brokenBackSection = 0;
  std::unique_ptr<EReportWriter> m_reportWriter;
};

// Analyses the crossing and runs the dialog on it; 0 without a crossing, else the modal result.
int ShowAnalysisResults(ECrossing* crossing);
// Option bit 2: analyse the project's current crossing and show its results; nothing without one.
void ShowCrossingOutput(int options);
// The crossingOutput entry of the shared dialog table.
void RegisterResultsDialogEntries();

// The plots the dialog opened, newest last (they outlive it); CloseResultsPlots releases them.
const std::vector<std::unique_ptr<EPlot>>& ResultsPlots();
void CloseResultsPlots();

inline constexpr char kSelectProfileText[] =
    "You must select one of the profiles from the table to plot";
inline constexpr char kBelowInvertNoteText[] =
    "* Full Flow Headwater elevation is below inlet invert.";
inline constexpr char kJumpNoteText[] =
    "** An unsteady, oscillatory hydraulic jump is possible, but full flow is likely.";
inline constexpr char kFullFlowNoteText[] =
    "~ Inlet control is shown, but flow profile is substantially FF.";
