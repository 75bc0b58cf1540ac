#include "foundation/settings/analysis_options.h"

#include "platform/desktop/main_frame_link.h"

unsigned char g_siUnits = 0;
int g_outletControlOption = 2;
int g_exitLossOption = 0;

// Each setter stores first: the frame's handlers read the getters, not the argument.
// No comparison with the old value: a repeated value notifies again.

unsigned char GetUnitSystemFlag() { return g_siUnits; }
unsigned char IsSIUnits() { return g_siUnits; }

void SetUnitSystemFlag(unsigned char flag) {
  g_siUnits = flag;
  if (MainFrameLink* link = GetMainFrameLink()) link->OnUnitSystemChanged(flag);
}

int GetOutletControlOptionValue() { return g_outletControlOption; }

void SetOutletControlOptionValue(int value) {
  g_outletControlOption = value;
  if (MainFrameLink* link = GetMainFrameLink()) link->OnOutletOptionChanged(value);
}

int GetExitLossOptionValue() { return g_exitLossOption; }

void SetExitLossOptionValue(int value) {
  g_exitLossOption = value;
  if (MainFrameLink* link = GetMainFrameLink()) link->OnExitLossOptionChanged(value);
}

bool IsUnitSystem(int flag) { return flag != 0 ? IsSIUnits() != 0 : IsSIUnits() == 0; }

bool IsProjectUnitSystem(int flag) { return IsUnitSystem(flag); }

void ResetAnalysisOptions() {
  g_siUnits = 0;
  g_outletControlOption = 2;
  g_exitLossOption = 0;
}
