#pragma once
// The real windows behind the AOP designs' editor interface: the XY series editor, the
// irregular channel editor, the data-validation window and the warning beep. Installed while an
// AopDialogEditors object lives; the previous editors come back afterwards.

#include "aop_data/aop_editors.h"

namespace AOP {

class AopDialogEditors : public AopEditors {
 public:
  AopDialogEditors();
  ~AopDialogEditors() override;
  AopDialogEditors(const AopDialogEditors&) = delete;
  AopDialogEditors& operator=(const AopDialogEditors&) = delete;

  bool EditXYSeries(XYSeries::EXYSeries& series) override;
  // The slope is asked for on the last section only; the per-point n follows the section.
  bool EditIrregularTailwaterChannel(TailwaterChannelData& channel, bool lastSection,
                                     bool perStationN) override;
  void ShowDataValidateDialog(const EDataErrorList& list) override;
  void CloseDataValidateDialog() override;
  void Beep() override;

 private:
  AopEditors* m_previous;
};

}  // namespace AOP
