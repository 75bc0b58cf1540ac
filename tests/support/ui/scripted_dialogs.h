// The scripted modal-runner binding for tests: RunModal meets the next expected dialog (by
// template id), runs its initialisation, then the script with a DialogDriver, and answers the
// result the dialog ended with. An unexpected dialog, a script never used, or a script that
// leaves its dialog open fails the running test. Nested dialogs (a script that opens another)
// take their scripts from the same queue.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog_base.h"
#include "ui/dialog_driver.h"
#include "ui/modal.h"

namespace qv7test {

class ScriptedDialogs : public ModalRunner {
 public:
  using Script = std::function<void(DialogDriver&)>;

  // Installs itself as the modal runner until destroyed.
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  ScriptedDialogs& Expect(int templateId, Script script);
  // Every dialog run, by template id, in order.
  const std::vector<int>& shown() const { return m_shown; }

  int Run(CDialogZOLT& dialog) override;

 private:
  struct Step {
    int templateId;
    Script script;
  };
  std::deque<Step> m_script;
  std::vector<int> m_shown;
  ModalRunner* m_previous;
};

// The scripted help binding: records the help ids asked for (-1 for the whole manual) and
// opens nothing.
class RecordingHelp : public HelpLauncher {
 public:
  RecordingHelp();
  ~RecordingHelp() override;
  RecordingHelp(const RecordingHelp&) = delete;
  RecordingHelp& operator=(const RecordingHelp&) = delete;
  bool OpenTopic(int helpId) override;
  bool OpenManual() override;
  const std::vector<int>& topics() const { return m_topics; }

 private:
  std::vector<int> m_topics;
  HelpLauncher* m_previous;
};

}  // namespace qv7test
