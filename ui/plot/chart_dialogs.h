#pragma once
// Our own display-options and export-and-print dialogs of a chart, in place of the ones a
// charting component would bring. Display Options edits the titles, the legend location, the
// grid lines and fixed axis ranges; Export/Print saves the picture as a BMP or PNG file of a
// chosen size, copies it to the clipboard, or prints it.

#include <string>

#include "ui/dialog/dialog_base.h"
#include "ui/plot/chart_model.h"

class CDlgDisplayOptions : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 9001;
  enum : int {
    kMainTitleId = 1001,
    kSubTitleId,
    kXTitleId,
    kYTitleId,
    kLegendNoneId = 1011,  // the radio group None, Top, Bottom, Left, Right
    kLegendTopId,
    kLegendBottomId,
    kLegendLeftId,
    kLegendRightId,
    kGridLinesId = 1021,
    kFixedXId,
    kXLowId,
    kXHighId,
    kFixedYId,
    kYLowId,
    kYHighId,
  };

  explicit CDlgDisplayOptions(ChartHandle chart, CDialogZOLT* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  int OnCommand(int id, int code) override;
  // Writes what was exchanged into the chart (and the plot's legend) and redraws.
  void OnOK() override;

  // The exchanged values. Legend: 0 none, 1 top, 2 bottom, 3 left, 4 right.
  std::string m_mainTitle, m_subTitle, m_xTitle, m_yTitle;
  int m_legend = 0;
  int m_gridLines = 0;
  int m_fixedX = 0, m_fixedY = 0;
  double m_xLow = 0, m_xHigh = 1, m_yLow = 0, m_yHigh = 1;

 private:
  void EnableRanges();
  ChartHandle m_chart;
};

class CDlgExportPrint : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 9002;
  static constexpr int kDefaultWidth = 900;   // px
  static constexpr int kDefaultHeight = 645;  // px
  static constexpr int kMinimumSize = 16;     // px, either side
  static constexpr int kMaximumSize = 6000;   // px, either side
  enum : int {
    kWidthId = 1101,
    kHeightId,
    kBitmapId,  // the radio group BMP, PNG
    kPngId,
    kSaveId = 1111,
    kCopyId,
    kPrintId,
  };

  explicit CDlgExportPrint(ChartHandle chart, CDialogZOLT* parent = nullptr);
  void DoDataExchange(DataExchange& dx) override;
  // Save asks for a file and writes the picture; Copy and Print hand it to the window. Each
  // ends the dialog with IDOK once it succeeded.
  int OnCommand(int id, int code) override;

  int m_width = kDefaultWidth;
  int m_height = kDefaultHeight;
  int m_format = 0;  // 0 BMP, 1 PNG

 private:
  ChartHandle m_chart;
};

// The dialogs run modally on the chart.
void RunDisplayOptions(ChartHandle chart);
void RunExportPrint(ChartHandle chart);
