#pragma once
// The tailwater rating curve dialogs ("Rating Curve", templates 192 and 194): the curve a user
// enters for a rating-curve channel (discharge, elevation, velocity; stored in cfs, ft, ft/s and
// shown in the unit system in force), and the read-only curve computed from any other channel.

#include <memory>
#include <vector>

#include "engine/records/qv7_output.h"
#include "ui/dialog/dialog_base.h"

class CEditZOLTInt;
class ECrossing;
class EPlot;

namespace InputDlgs {

class CDlgDefineRatingCurve : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 192;
  static constexpr int kCountId = 1000;
  static constexpr int kGridId = 1014;
  static constexpr int kPlotId = 1015;
  static constexpr int kMinRows = 2;
  static constexpr int kMaxRows = 100;

  // Works on a copy of the crossing's curve, filled from that crossing's flows when never filled.
  explicit CDlgDefineRatingCurve(ECrossing& crossing, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;

  const TailwaterRatingCurve& Curve() const { return m_curve; }
  void BuildGrid();
  // The count edit's value (clamped to 2..100) applied to the working curve.
  void ApplyRowCount();
  EPlot* Plot();

 private:
  ECrossing& m_crossing;
  TailwaterRatingCurve m_curve;
  CEditZOLTInt* m_count = nullptr;
};

class CDlgDisplayRatingCurve : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 194;
  static constexpr int kGridId = 1014;
  static constexpr int kPlotId = 1015;

  explicit CDlgDisplayRatingCurve(EQV7Output& output, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  int OnCommand(int id, int code) override;
  void BuildGrid();
  EPlot* Plot();

 private:
  EQV7Output& m_output;
};

}  // namespace InputDlgs

// The define dialog on the crossing; OK writes the curve and every per-flow tailwater elevation
// into that crossing (never the store's): true.
bool DefineTailwaterRatingCurve(ECrossing& crossing);
// Tailwater of every discharge but the overtopping row into the crossing's output block, then the
// table of them; a discharge the channel cannot carry stops there with a message.
void ShowTailwaterRatingCurve(ECrossing& crossing);
void ShowTailwaterRatingTable(EQV7Output& output);
// The rating-curve plots the dialogs opened, newest last.
EPlot* LastRatingCurvePlot();
void CloseRatingCurvePlots();
