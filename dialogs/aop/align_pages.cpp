// The align-and-size pages: the frame only, until their grids are built.
#include "dialogs/aop/align_pages.h"

namespace AOP {

namespace {

DialogTemplate AlignPageTemplate() {
  return DialogTemplate{kAlignPageTemplateId,
                        "",
                        614,
                        321,
                        false,
                        {{ControlKind::kGrid, kAlignCulvertGridId, "", 7, 7, 288, 307},
                         {ControlKind::kGrid, kAlignCheckGridId, "", 319, 7, 288, 307}}};
}

}  // namespace

namespace AlignDlg {
CDlgAlign::CDlgAlign() : zrs::CPropertyPageZOLT(AlignPageTemplate()) {}
bool CDlgAlign::OnInitDialog() { return zrs::CPropertyPageZOLT::OnInitDialog(); }
}  // namespace AlignDlg

namespace LowFlowAlignDlg {
CDlgLowFlowAlign::CDlgLowFlowAlign() : zrs::CPropertyPageZOLT(AlignPageTemplate()) {}
bool CDlgLowFlowAlign::OnInitDialog() { return zrs::CPropertyPageZOLT::OnInitDialog(); }
}  // namespace LowFlowAlignDlg

}  // namespace AOP
