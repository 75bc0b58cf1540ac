#pragma once
// The "Align and Size Culvert" steps of the two AOP wizards (template 246: the culvert grid on
// the left, the check grid on the right). Each page edits its own working copy, whose crossing
// pointer is the store's crossing; the wizard reruns OnInitDialog when it shows the step and
// takes the copy when the step is left.

#include "aop/data/low_flow_data.h"
#include "aop/data/reach_data.h"
#include "ui/tab_dialog.h"

namespace AOP {

constexpr int kAlignPageTemplateId = 246;
constexpr int kAlignCulvertGridId = 1012;
constexpr int kAlignCheckGridId = 1130;

namespace AlignDlg {

class CDlgAlign : public zrs::CPropertyPageZOLT {
 public:
  CDlgAlign();
  bool OnInitDialog() override;

  ReachData m_reachData;   // the working copy; the wizard reads and writes it directly
  int m_crossingIndex = -1;
};

}  // namespace AlignDlg

namespace LowFlowAlignDlg {

class CDlgLowFlowAlign : public zrs::CPropertyPageZOLT {
 public:
  CDlgLowFlowAlign();
  bool OnInitDialog() override;

  LowFlowData m_lowFlowData;  // the working copy; the wizard reads and writes it directly
  int m_crossingIndex = -1;
};

}  // namespace LowFlowAlignDlg
}  // namespace AOP
