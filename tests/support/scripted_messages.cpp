/*
 * Answers message boxes from a queue of expected texts. Show consumes one step per message,
 * compares the whole text or a fragment, and records the call with the answer it gave. Mismatches
 * and leftover steps become Google Test failures.
 */
#include "scripted_messages.h"

#include <gtest/gtest.h>

namespace qv7test {

ScriptedMessages::ScriptedMessages() : m_previous(GetMessageService()) { SetMessageService(this); }

ScriptedMessages::~ScriptedMessages() {
  SetMessageService(m_previous);
  for (const Step& s : m_script) {
    ADD_FAILURE() << "expected message never shown: \"" << s.text << "\"";
  }
}

ScriptedMessages& ScriptedMessages::Expect(const std::string& text, int answer) {
  m_script.push_back({text, true, answer});
  return *this;
}

ScriptedMessages& ScriptedMessages::ExpectContaining(const std::string& fragment, int answer) {
  m_script.push_back({fragment, false, answer});
  return *this;
}

int ScriptedMessages::Show(int severity, const std::string& text, MessageButtons buttons,
                           int defaultAnswer) {
  // With no step left, the caller's default is returned, so the code under test can continue after
  // the failure.
  int answer = defaultAnswer;
  if (m_script.empty()) {
    ADD_FAILURE() << "unexpected message: \"" << text << "\"";
  } else {
    const Step step = m_script.front();
    m_script.pop_front();
    const bool matches = step.whole ? text == step.text : text.find(step.text) != std::string::npos;
    if (!matches) {
      ADD_FAILURE() << "message \"" << text << "\" where the script expects "
                    << (step.whole ? "\"" : "a text containing \"") << step.text << "\"";
    }
    // A message that did not match still uses up its step and gets that step's answer.
    if (step.answer != kAnswerDefault) answer = step.answer;
  }
  m_calls.push_back({severity, text, buttons, answer});
  return answer;
}

}  // namespace qv7test
