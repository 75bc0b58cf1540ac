// The scripted modal-runner bindings for tests: RunModal meets the next expected dialog (by
// template id), plays its script and answers the result the dialog ended with. An unexpected
// dialog, a script never used, or a script that leaves its dialog open fails the running test.
// Nested dialogs (a script that opens another) take their scripts from the same queue.
// ScriptedDialogs plays scripts on the model with a DialogDriver; the Qt suites' HostedDialogs
// (tests/support/qt/hosted_dialogs.h) plays them on the real window.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog/dialog_base.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/modal.h"

namespace qv7test {

// The queue and its checks, common to the scripted runners.
class DialogScriptQueue : public ModalRunner {
 public:
  // Installs the runner until destroyed.
  DialogScriptQueue();
  ~DialogScriptQueue() override;
  DialogScriptQueue(const DialogScriptQueue&) = delete;
  DialogScriptQueue& operator=(const DialogScriptQueue&) = delete;

  // Every dialog run, by template id, in order.
  const std::vector<int>& shown() const { return m_shown; }
  int Run(CDialogZOLT& dialog) override;

 protected:
  // Queues a step; the runner keeps its script under the returned number.
  size_t Queue(int templateId);
  // Initialises the dialog (or shows it) and plays the step's script.
  virtual void Play(CDialogZOLT& dialog, size_t step) = 0;

 private:
  struct Step {
    int templateId;
    size_t number;
  };
  std::deque<Step> m_script;
  std::vector<int> m_shown;
  size_t m_next = 0;
  ModalRunner* m_previous;
};

class ScriptedDialogs : public DialogScriptQueue {
 public:
  using Script = std::function<void(DialogDriver&)>;
  ScriptedDialogs& Expect(int templateId, Script script);

 protected:
  void Play(CDialogZOLT& dialog, size_t step) override;

 private:
  std::vector<Script> m_scripts;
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
