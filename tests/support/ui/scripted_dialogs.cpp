/*
 * Answers modal dialogs from a queue of expected steps. Run compares the dialog with the front
 * step, removes that step and hands its number to Play, where the derived runner looks up the
 * script it stored under the same number. Steps still queued at destruction are reported as
 * failures. The help launcher is replaced in the same way, but only records.
 */
#include "ui/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace qv7test {

DialogScriptQueue::DialogScriptQueue() : m_previous(GetModalRunner()) { SetModalRunner(this); }

DialogScriptQueue::~DialogScriptQueue() {
  // A saved pointer to this very object would dangle after destruction, so null is installed
  // instead.
  SetModalRunner(m_previous == this ? nullptr : m_previous);
  for (const Step& s : m_script)
    ADD_FAILURE() << "scripted dialog " << s.templateId << " was never shown";
}

size_t DialogScriptQueue::Queue(int templateId) {
  m_script.push_back({templateId, m_next});
  // Numbers count up from 0 and are not reused, so they stay valid while steps leave the queue.
  return m_next++;
}

int DialogScriptQueue::Run(CDialogZOLT& dialog) {
  m_shown.push_back(dialog.GetTemplateId());
  if (m_script.empty() || m_script.front().templateId != dialog.GetTemplateId()) {
    ADD_FAILURE() << "unexpected dialog " << dialog.GetTemplateId() << " \"" << dialog.GetTitle()
                  << "\""
                  << (m_script.empty()
                          ? std::string()
                          : ", expected " + std::to_string(m_script.front().templateId));
    if (!m_script.empty()) m_script.pop_front();  // one failure, not another for the unmet step
    return IDCANCEL;
  }
  // Taken off the queue first: dialogs the script opens take the following steps.
  const Step step = m_script.front();
  m_script.pop_front();
  Play(dialog, step.number);
  if (!dialog.IsEnded()) {
    ADD_FAILURE() << "the script of dialog " << dialog.GetTemplateId() << " \"" << dialog.GetTitle()
                  << "\" left it open";
    return IDCANCEL;
  }
  return dialog.GetResult();
}

ScriptedDialogs& ScriptedDialogs::Expect(int templateId, Script script) {
  const size_t n = Queue(templateId);
  m_scripts.resize(n + 1);
  m_scripts[n] = std::move(script);
  return *this;
}

void ScriptedDialogs::Play(CDialogZOLT& dialog, size_t step) {
  // When BeginModal returns false no script is played; Run still checks that the dialog has ended.
  if (!dialog.BeginModal()) return;
  DialogDriver driver(dialog);
  // A step may have an empty script; calling an empty std::function would throw.
  if (m_scripts[step]) m_scripts[step](driver);
}

RecordingHelp::RecordingHelp() : m_previous(GetHelpLauncher()) { SetHelpLauncher(this); }

RecordingHelp::~RecordingHelp() { SetHelpLauncher(m_previous == this ? nullptr : m_previous); }

bool RecordingHelp::OpenTopic(int helpId) {
  m_topics.push_back(helpId);
  return true;
}

bool RecordingHelp::OpenManual() {
  m_topics.push_back(-1);
  return true;
}

}  // namespace qv7test
