#pragma once
// The one editor of every XY series ("XY Series Editor", template 131): a grid of the points
// shown in the display units, the point count, the incremental flag, the checks on OK and the
// plot of the series. EditXYSeries and EditXYSeriesDirect run it; PlotXYSeries draws a series
// in a top-level plot window.

#include <string>

#include "foundation/numbers/xy_series.h"
#include "ui/dialog/dialog_base.h"

class CEditZOLTInt;
class EPlot;

namespace XYSeries {

class CDlgXYSeries : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 131;
  static constexpr int kGridId = 1000;
  static constexpr int kCountId = 1001;
  static constexpr int kIncrementalId = 1699;
  static constexpr int kPlotId = 1015;
  static constexpr int kNoteId = 1125;
  static constexpr int kCountLabelId = 1126;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kMinWidth = 270;   // px
  static constexpr int kMinHeight = 250;  // px

  // Edits a copy of the series; the caller's series is not touched.
  explicit CDlgXYSeries(const EXYSeries& series, CDialogZOLT* parent = nullptr);
  // As above, and OK writes the result into the linked series.
  CDlgXYSeries(EXYSeries* linked, CDialogZOLT* parent);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;

  const EXYSeries& Series() const { return m_series; }
  // What the window is titled when the series has no name of its own to show.
  void SetCaption(const std::string& caption) { m_caption = caption; }
  // Refills the grid from the series (after every change of the point count).
  void FillGrid();
  // The point-count rule: a refused count shows its message and changes nothing.
  bool ApplyPointCount();
  // The unit a column's values are shown in ("" shows them as stored): 'x', 'y' or 'z' (yy).
  std::string ShownUnit(char column) const;
  std::string StoredUnit(char column) const;
  // The column headings as the grid shows them.
  std::string Heading(char column) const;
  // Grid columns of x, y and yy (-1 when absent).
  int XColumn() const { return m_xCol; }
  int YColumn() const { return m_yCol; }
  int YYColumn() const { return m_yyCol; }
  int NamesColumn() const { return m_namesCol; }

 private:
  void StoreCell(int row, int col);

  EXYSeries m_series;
  EXYSeries* m_linked = nullptr;
  std::string m_caption;
  CEditZOLTInt* m_count = nullptr;
  int m_namesCol = -1;
  int m_xCol = -1;
  int m_yCol = -1;
  int m_yyCol = -1;
};

}  // namespace XYSeries

// Runs the editor on a copy; on OK the series takes the edited copy: true; Cancel: false.
bool EditXYSeries(XYSeries::EXYSeries& series);
// Runs the editor linked to the series, which only OK writes; answers whether it ended with OK.
// The window is titled by the caller's name for the series, else by the series' own name.
bool EditXYSeriesDirect(XYSeries::EXYSeries& series, const std::string& title = std::string());
// The series in a top-level plot window 500 x 500 pixels with its top-left corner at the
// screen point; true. The plot outlives the call (CloseSeriesPlots releases them).
bool PlotXYSeries(const XYSeries::EXYSeries& series, int x, int y);
// The plots PlotXYSeries made, newest last.
EPlot* LastSeriesPlot();
void CloseSeriesPlots();
