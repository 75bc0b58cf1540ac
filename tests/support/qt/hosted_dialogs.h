// The modal runner of the Qt suites and the gallery: each expected dialog is shown in its real
// window (a DialogHost, not modal: no loop waits) and its script drives the window with QTest;
// the script must end the dialog, as a person would, for RunModal to answer.
#pragma once
#include <functional>
#include <vector>

#include "gui/dialog_host.h"
#include "ui/scripted_dialogs.h"

namespace qv7test {

class HostedDialogs : public DialogScriptQueue {
 public:
  using Script = std::function<void(DialogHost&)>;
  HostedDialogs& Expect(int templateId, Script script);

 protected:
  void Play(CDialogZOLT& dialog, size_t step) override;

 private:
  std::vector<Script> m_scripts;
};

}  // namespace qv7test
