// The do-nothing editors of a process without windows, and the current editors.

#include "aop_data/aop_editors.h"

namespace AOP {

namespace {
AopEditors g_defaultEditors;
AopEditors* g_editors = nullptr;
}  // namespace

bool AopEditors::EditXYSeries(XYSeries::EXYSeries&) { return false; }

bool AopEditors::EditIrregularTailwaterChannel(TailwaterChannelData&, bool, bool) { return false; }

void AopEditors::ShowDataValidateDialog(const EDataErrorList&) {}

void AopEditors::CloseDataValidateDialog() {}

void AopEditors::Beep() {}

AopEditors& GetAopEditors() { return g_editors ? *g_editors : g_defaultEditors; }

void SetAopEditors(AopEditors* editors) { g_editors = editors; }

}  // namespace AOP
