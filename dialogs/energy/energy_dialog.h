#pragma once
// The "Energy Dissipation" dialog (template 244) as a model: for any culvert, crossing and
// discharge of the project it estimates the outlet scour hole, or lists and designs the internal
// and external dissipators. It edits working copies of every culvert's energy record and writes
// them all back on OK; the calculators read the store's crossing live, by index.
//
// Each page is one builder: BeginPage (count, culvert-and-flow rows 0 to 13), its own rows from
// row 14 through the Append* helpers (the grid grows past the count as needed), EndPage (unused
// rows trimmed, focus, column widths). The two design pages are virtual: tests replace them.

#include <memory>
#include <string>
#include <vector>

#include "engine/energy/dissipators.h"
#include "ui/dialog/dialog_base.h"

class CSpreadSheetZOLT;
class ECrossing;
class EReportWriter;

namespace EnergyDis {

class CDlgEnergyDissipation : public CDialogZOLT {
  friend class ExternalDesignPage;  // the external design page's row writers

 public:
  static constexpr int kTemplateId = 244;
  static constexpr int kModeComboId = 1121;
  static constexpr int kGridId = 1123;
  static constexpr int kExportId = 1125;
  static constexpr int kReportFormatId = 1067;
  static constexpr int kHelpId = 9;
  static constexpr int kNoteId = 1135;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kHelpTopic = 28;         // "6. Energy Dissipation"
  static constexpr int kSmallImages = 224;      // bitmap of four 16 x 16 images
  static constexpr int kLargeImages = 286;      // four 32 x 32 images
  static constexpr int kHelpImage = 2;          // the help mark of headings
  static constexpr int kUnitsColumnWidth = 50;  // px

  // Fixed rows of every page (the handlers find the choice cells by them).
  static constexpr int kCrossingRow = 2;
  static constexpr int kCulvertRow = 3;
  static constexpr int kFlowRow = 4;
  static constexpr int kLastCommonRow = 13;
  static constexpr int kTypeRow = 15;  // internal type, or external category
  static constexpr int kExternalTypeRow = 16;
  static constexpr int kOptionRow = 20;  // riprap, CSU and hook options
  static constexpr int kWallShapeRow = 17;

  explicit CDlgEnergyDissipation(CDialogZOLT* parent = nullptr);
  ~CDlgEnergyDissipation() override;

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;

  // ---- the frame ----
  void LoadEnergyRecords();
  void BindDissipators();
  void SetColumnWidths();
  void CheckTailwaterChannel();
  void BuildCulvertAndFlowRows();
  std::vector<std::string> GetChoiceList(int kind) const;
  void FillChoiceList(std::vector<std::string>& texts, int kind) const;
  void CountDesignRows();
  void CountFeasibilityRows();
  // The page that the mode and "View All" choose (nothing for another mode).
  void BuildPageOfMode();

  // ---- the pages ----
  void BuildScourPage();
  void BuildInternalFeasibilityPage();
  void BuildExternalFeasibilityPage();
  virtual void BuildInternalDesignPage();
  virtual void BuildExternalDesignPage();

  // ---- handlers ----
  void OnSelchangeDesignMode();
  void OnSelchangeReportFormat();
  // OnEditOption, then OnEditValue; true when either applied the edit.
  bool OnGridEndEdit(int row, int col);
  bool OnEditOption(int row, int col);
  bool OnEditValue(int row, int col);
  void OnGridSelectDissipator(int row, int col);
  void OnGridSelChanging(int row, int col);
  void OnExportReport();
  void OnAOP();

  // ---- state (read by tests and the design pages) ----
  int CrossingIndex() const { return m_crossingIndex; }
  int CulvertIndex() const { return m_culvertIndex; }
  int FlowIndex() const { return m_flowIndex; }
  int DesignMode() const { return m_designMode; }
  bool ViewAll() const { return m_viewAll; }
  int ReportFormat() const { return m_reportFormat; }
  int RowCount() const { return m_rowCount; }
  int RowCursor() const { return m_rowCursor; }
  int EditedRow() const { return m_editedRow; }
  int ImageBitmap() const { return m_imageBitmap; }
  int LastType(int category) const;  // 0 drop structures, 1 stilling basins, 2 streambed level
  const std::vector<std::vector<qv7Energy::EnergyDissipationData>>& EnergyRecords() const {
    return m_energyRecords;
  }
  // The working record of the selected crossing and culvert.
  qv7Energy::EnergyDissipationData& Record();
  const qv7Energy::EnergyDissipationData& Record() const;
  CSpreadSheetZOLT& Sheet();

 protected:
  // The store's crossing the dialog works on, read live; only while HasCrossing.
  ECrossing& Crossing() const;
  bool HasCrossing() const;
  bool SI() const;
  // Shape code of the selected culvert (0 when there is none).
  int CulvertShape() const;

  // Page frame: Tab handling, no fixed-cell highlight, the image list, the count (design or
  // feasibility) and rows 0 to 13.
  void BeginPage(bool designCount);
  // Trims the rows past the last one written, focus on ++m_editedRow, column widths, redraw.
  void EndPage();

  // Appending rows (each first grows the grid when the count fell short); answer the row.
  int AppendHeading(const std::string& text, bool helpMark = false);
  int AppendSubHeading(const std::string& text);
  int AppendNotAcceptable(const std::string& text);
  int AppendText(const std::string& label, const std::string& value, const std::string& units,
                 bool rightLabel = false);
  // A number row; value in U.S. units, converted between the unit names when they differ and
  // SI is on (kEnergyUndefined stays as it is).
  int AppendNumber(const std::string& label, double value, int decimals, const std::string& usUnit,
                   const std::string& siUnit, const std::string& shownUs,
                   const std::string& shownSi, bool readOnly, bool rightLabel = false);
  int AppendChoice(const std::string& label, const std::vector<std::string>& options, int selected);
  int AppendButton(const std::string& caption);
  // One block of a feasibility table: heading, Select, restrictions and the verdict.
  void AppendFeasibilityBlock(const std::string& heading, qv7Energy::EEnergyDissipator& d,
                              bool alwaysFeasible);

  // The dissipator that the table or page lists, selected by type (null for none).
  std::unique_ptr<qv7Energy::EEnergyDissipator> Dissipator(int type);
  // Pixels of the row images (the settings profile's icon size); chooses the bitmap.
  int HelpImageSize();

  int m_designMode = qv7Energy::kEstimateScour;
  bool m_userEntered = false;  // a mode, a dissipator or a value chosen in this dialog
  bool m_viewAll = true;
  int m_reportFormat = 0;
  int m_crossingIndex = 0;
  int m_culvertIndex = 0;
  int m_flowIndex = 5;
  int m_rowCount = 5;
  int m_rowCursor = 0;
  int m_columnCount = 3;
  int m_editedRow = 1;
  int m_resizeCount = 0;
  int m_lastDropStructureType = qv7Energy::kDsBox;
  int m_lastStillingBasinType = qv7Energy::kSbUsbr3;
  int m_lastStreambedLevelType = qv7Energy::kSlCsu;
  int m_imageBitmap = 0;
  std::vector<std::vector<qv7Energy::EnergyDissipationData>> m_energyRecords;
  qv7Energy::EnergyDissipationData m_noCulvertRecord;  // Record() of a crossing without culverts
  std::unique_ptr<EReportWriter> m_reportWriter;

 private:
  bool ApplyCrossingOrCulvert(int row, const std::string& text);
  bool ApplyFlow(const std::string& text);
  bool ApplyTypeRow(const std::string& text);
  bool ApplyExternalTypeRow(const std::string& text);
  bool ApplyOptionLabel(int row, const std::string& label, const std::string& text);
  // The flow after a change of crossing or culvert: the record's when valid, else the design
  // flow, else the last discharge.
  void ReselectFlow();
  // The mode combo's entry builds its page (the rebuild rule of the handlers).
  void RebuildByMode();
  void RebuildDesignPage();
  int SelectedModeEntry() const;
};

// The category (0, 1, 2) of an external type; -1 outside 8 to 17.
int ExternalCategory(int type);
// Names of a type: the internal kind's ("" for none) and the external heading ("" outside 8 to 17).
const char* InternalTypeName(int type);
const char* ExternalTypeName(int type);
// The units column becomes 50 px; the label and value columns share the difference, halved in
// integer arithmetic.
void SplitColumnWidths(int& w0, int& w1, int& w2);

}  // namespace EnergyDis

// The "Energy Dissipation" command: refuses without a current crossing (0), else analyses it and
// runs the dialog; answers the modal result.
int OpenEnergyDissipationDialog();
// Registers the command in the table of dialog entries.
void RegisterEnergyDissipationEntry();
