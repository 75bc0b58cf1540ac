// The AOP designs' editors on the program's own dialogs.
#include "dialogs/aop/aop_dialog_editors.h"

#include "dialogs/data_validation.h"
#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/xy_series_editor.h"
#include "platform/desktop/beep.h"

namespace AOP {

// The current editors are read in the initialiser, before SetAopEditors replaces them; the
// destructor puts that saved pointer back. Objects that overlap must therefore be destroyed in
// reverse order of creation.
AopDialogEditors::AopDialogEditors() : m_previous(&GetAopEditors()) { SetAopEditors(this); }

AopDialogEditors::~AopDialogEditors() { SetAopEditors(m_previous); }

// The leading :: is needed: inside the class the plain name finds this member, and the call would
// recurse without end.
bool AopDialogEditors::EditXYSeries(XYSeries::EXYSeries& series) { return ::EditXYSeries(series); }

bool AopDialogEditors::EditIrregularTailwaterChannel(TailwaterChannelData& channel,
                                                     bool lastSection, bool perStationN) {
  return ::EditIrregularTailwaterChannel(channel, lastSection, perStationN);
}

void AopDialogEditors::ShowDataValidateDialog(const EDataErrorList& list) {
  ::EDataErrorList shown;
  // The global EDataErrorList is a separate type from AOP's, so the list is carried over field by
  // field.
  shown.m_crossing = list.m_owner;
  shown.m_categories = list.m_sections;
  shown.m_messages = list.m_messages;
  shown.m_hideIgnore = list.m_hideIgnore != 0;
  ::ShowDataValidateDialog(shown);
}

void AopDialogEditors::CloseDataValidateDialog() { ::CloseDataValidateDialog(); }

void AopDialogEditors::Beep() { ::Beep(); }

}  // namespace AOP
