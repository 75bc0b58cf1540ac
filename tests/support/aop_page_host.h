// The AOP wizard pages outside their wizards: a dialog holding one tab control with one page,
// as the wizards hold theirs, and the project store with the stored AOP crossing (its reach
// record; a copy of it with the low-flow record). Header-only: the suites that use it link the
// AOP pages, the shared test support does not.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "crossing_fixtures.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "ui/dialog/tab_dialog.h"
#include "ui/grid/sheet_rows.h"
#include "verification/crossing/aop_stored_crossing.h"

namespace qv7test {

class AopPageHost : public CDialogZOLT, public zrs::TabDialogOwner {
 public:
  static constexpr int kTemplateId = 4600;
  static constexpr int kTabId = 300;

  // ready runs once the page is made and shown (the wizard refreshes its step there).
  explicit AopPageHost(zrs::CPropertyPageZOLT& page, std::function<void()> ready = nullptr)
      : CDialogZOLT(DialogTemplate{kTemplateId,
                                   "AOP Page",
                                   644,
                                   364,
                                   true,
                                   {{ControlKind::kTab, kTabId, "", 7, 7, 630, 350}}}),
        m_ready(std::move(ready)) {
    auto tab =
        std::make_unique<zrs::CTabDialogZOLT>(kTabId, "", GetControl(kTabId)->Rect(), kStyleNone);
    tab->AddPage(&page);
    m_tab = static_cast<zrs::CTabDialogZOLT*>(ReplaceControl(std::move(tab)));
  }
  bool OnInitDialog() override {
    CDialogZOLT::OnInitDialog();
    m_tab->Setup();
    return true;
  }
  void OnTabDialogReady(zrs::CTabDialogZOLT&) override {
    if (m_ready) m_ready();
  }
  // The tab control follows the dialog's size.
  void ResizeControls(int dx, int dy) override { MoveControl(kTabId, 0, 0, dx, dy); }
  zrs::CTabDialogZOLT& Tab() { return *m_tab; }

 private:
  zrs::CTabDialogZOLT* m_tab = nullptr;
  std::function<void()> m_ready;
};

// Crossing 0: the stored AOP crossing with its reach record; crossing 1: a copy of it with the
// low-flow record of threshold set 2 (and its own copy of the reach record). Crossing 0 is
// current; each record points at its store crossing.
inline void LoadAopPageStore() {
  EnsureShapeDatabase();
  ResetAnalysisOptions();
  ResetProjectStore();
  ResetSheetGlobals();
  ECrossing crossing(false);
  crossingCases::BuildAopStoredCrossing(crossing);
  crossing.m_output.m_crossingFlow.UpdateFlowLists();  // the discharge list, as after input
  const AOP::ReachData reach = crossingCases::BuildAopStoredReachData(crossing);
  AOP::LowFlowData lowFlow = crossingCases::BuildAopStoredLowFlowData(crossing);
  crossingCases::SetAopStoredLowFlowThresholds(lowFlow, 2);
  crossing.m_output.m_reachData.reset();
  crossing.m_output.m_lowFlowData.reset();
  AddCrossing(crossing, "6f1a2b3c-0001-4000-8000-00000000a001");
  AddCrossing(crossing, "6f1a2b3c-0001-4000-8000-00000000a002");
  ECrossing& first = g_crossings[0];
  ECrossing& second = g_crossings[1];
  first.m_output.m_reachData = std::make_shared<AOP::ReachData>(reach);
  first.m_output.m_reachData->m_crossing = &first;
  second.m_output.m_reachData = std::make_shared<AOP::ReachData>(reach);
  second.m_output.m_reachData->m_crossing = &second;
  second.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(lowFlow);
  second.m_output.m_lowFlowData->m_crossing = &second;
  SelectCrossing(0);
}

// Back to an empty store, U.S. units and the sheet settings of a fresh process.
inline void ClearAopPageStore() {
  ResetProjectStore();
  ResetAnalysisOptions();
  ResetSheetGlobals();
}

// The cards a record writes: two records with the same cards hold the same data.
template <class Data>
inline std::string RecordCards(Data data) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return "";
  data.WriteToFile(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace qv7test
