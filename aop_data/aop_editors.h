#pragma once
// The windows the AOP designs open: the XY series editor, the irregular channel
// editor, the data-validation window and the warning beep, reached through one
// replaceable interface so the computation never links a dialog. The default does
// nothing: headless, every editor answers Cancel and changes nothing.

#include <string>
#include <vector>

class ECrossing;
class TailwaterChannelData;
namespace XYSeries {
class EXYSeries;
}

namespace AOP {

// What the data-validation window lists: one section title per message.
struct EDataErrorList {
  ECrossing* m_owner = nullptr;  // not owned
  std::vector<std::string> m_sections;
  std::vector<std::string> m_messages;
  int m_hideIgnore = 0;  // 1: no "Ignore Errors and Continue"
};

class AopEditors {
 public:
  virtual ~AopEditors() = default;
  // Modal editor on a copy of the series; on OK the copy replaces it. True on OK.
  virtual bool EditXYSeries(XYSeries::EXYSeries& series);
  // Modal irregular channel editor on a copy of the channel; on OK the copy replaces
  // it. lastSection asks for a slope as well. True on OK.
  virtual bool EditIrregularTailwaterChannel(TailwaterChannelData& channel, bool lastSection,
                                             bool perStationN);
  // The modeless data-validation window: shown or refreshed, and closed.
  virtual void ShowDataValidateDialog(const EDataErrorList& list);
  virtual void CloseDataValidateDialog();
  // The warning (exclamation) sound.
  virtual void Beep();
};

// The current editors; the do-nothing default when none is set.
AopEditors& GetAopEditors();
// Does not take ownership; nullptr restores the default.
void SetAopEditors(AopEditors* editors);

}  // namespace AOP
