#pragma once
// Result tables of a computed crossing: title, headers, numeric rows and their text
// cells. The table only reads the crossing's output block; it computes nothing.

#include <iosfwd>
#include <string>
#include <vector>

#include "reports/crossing_plots.h"

class ECrossing;

// The column flags of the result tables, in flag order (not column order); the first 23 are the
// customised table's options.
enum TableColumnOption {
  kOptTotalDischarge = 0,
  kOptCulvertDischarge,
  kOptHeadwaterElevation,
  kOptInletControlDepth,
  kOptOutletControlDepth,
  kOptHwRise,
  kOptFlowType,
  kOptNormalDepth,
  kOptCriticalDepth,
  kOptOutletDepth,
  kOptTailwaterDepth,
  kOptOutletVelocity,
  kOptTailwaterVelocity,
  kOptLengthFull,
  kOptLengthFree,
  kOptLastStep,
  kOptMeanSlope,
  kOptFirstDepth,
  kOptLastDepth,
  kOptCrestControlElevation,
  kOptFaceControlElevation,
  kOptThroatControlElevation,
  kOptTailwaterElevation,
  kTableColumnOptionCount,  // 23
  // The flags only the builder sets.
  kOptCrossingSummaryLayout = kTableColumnOptionCount,  // no column: the crossing summary's layout
  kOptUpstreamDepth,  // the four values only broken-back segments hold
  kOptDownstreamDepth,
  kOptUpstreamVelocity,
  kOptDownstreamVelocity,
  kOptDischargeNames,
};
constexpr int kTableColumnFlags = kOptDischargeNames + 1;  // 29
static_assert(kOptDischargeNames == 28, "the flags keep the numbers tables and tests use");

// Table kinds.
constexpr int kTableCrossingSummary = 0;
constexpr int kTableCulvertSummary = 1;
constexpr int kTableWaterSurfaceProfiles = 2;
constexpr int kTableTaperedInlet = 3;
constexpr int kTableCustom = 4;

class EOutputTableVector {
 public:
  EOutputTableVector();
  virtual ~EOutputTableVector() = default;
  // ---- Host result files (defined in host_result_files.cpp) ----
  // Writes m_crossing to the three open streams; true.
  virtual bool WriteResults(std::ostream& rst, std::ostream& rsql, std::ostream& plt);
  // Writes m_crossing into the three named files, which replace the earlier ones only when
  // all three are whole; false (nothing written) when they cannot be begun.
  virtual bool OpenResultStreams();
  // The three names from the project path (g_resultTableFileName and its two partners).
  static void SetResultFileNames(const std::string& projectPath);
  // The front view into a plot that is deleted at once (its side effect on the record stays).
  void WriteFrontView();
  void WritePlotSeries(int culvertIndex, int flowIndex, std::ostream& plt);
  void WriteFlowProfileRecord(int culvertIndex, int flowIndex, std::ostream& rsql);
  // ---- end of host result files ----

  void SetColumnsForTableType();
  void BuildTable();
  void FormatCells();
  void SetCustomColumns(const int flags[kTableColumnFlags]);
  void GetCustomColumns(int flags[kTableColumnFlags]) const;
  bool IsControllingDepth(int row, int column) const;
  bool IsZeroOutletControlDepth(int row, int column) const;

  ECrossing* m_crossing = nullptr;
  // The crossing's number in the profile pictures' names, so that the pictures of a project
  // with several crossings do not replace one another; -1 (a project of one crossing): the
  // names without it, as hosts know them.
  int m_pictureCrossing = -1;
  // Whether a crossing of many profile rows reports its progress on standard output (the batch
  // run does).
  bool m_showProgress = false;
  int m_inletControlColumn = 3;
  int m_outletControlColumn = 4;
  int m_downstreamDepthColumn = -1;
  int m_downstreamVelocityColumn = -1;
  int m_tableType = -1;
  int m_culvertIndex = -1;
  int m_sectionIndex = -1;
  int m_columnWidth = 64;
  int m_iterationsColumn = -1;
  int m_dischargeNamesColumn = -1;
  int m_flowTypeColumn = -1;
  int m_normalDepthColumn = -1;
  int m_gridRowCount = 0;
  int m_columnCount = 0;
  int m_columnFlags[kTableColumnFlags] = {};
  std::vector<std::string> m_headers;
  std::vector<std::string> m_flowTypeNotes;
  std::vector<std::vector<double>> m_rows;
  std::vector<std::vector<std::string>> m_cells;
  std::string m_title;
  bool m_zeroOutletDepthMarked = false;
  bool m_jumpMarked = false;
  bool m_fullFlowMarked = false;

 private:
  // The table's title and column width; false for a table type that has none.
  bool SetTitle();
  void BuildCrossingSummaryRows();
  void BuildCulvertRows();
  bool IsBrokenBack() const;
  bool IsRunoutSection() const;
  // Columns 24 to 27 of the current build (values only broken-back segments hold).
  std::vector<int> m_segmentOnlyColumns;
  // What the profile plots of the crossing being written share.
  CrossingProfileShare m_profileShare;
};
