#pragma once
// The performance table options dialog: the check boxes of the customised results table's
// columns, bound to g_tableColumnOptions. OK writes every bound box (the hidden ones too) into
// the flags, Cancel writes nothing; the three group master boxes are bound to nothing.

#include "ui/dialog/dialog_base.h"

class CDlgTableOptions : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 195;
  static constexpr int kCulvertSummaryMasterId = 1066;
  static constexpr int kProfileMasterId = 1067;
  static constexpr int kTaperedInletMasterId = 1069;
  static constexpr int kDischargeNamesId = 1068;
  static constexpr int kLastStepId = 1054;
  static constexpr int kMeanSlopeId = 1055;
  static constexpr int kFirstDepthId = 1056;
  static constexpr int kLastDepthId = 1057;
  static constexpr int kAllOnId = 1058;
  static constexpr int kAllOffId = 1059;

  CDlgTableOptions();

  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
  int OnCommand(int id, int code) override;
};

// The box of each of the 23 option columns, in the builder's flag order.
extern const int kTableOptionBoxIds[23];
