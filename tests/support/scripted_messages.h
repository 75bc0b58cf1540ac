// The scripted message-box binding for tests: every message is recorded and must
// match the next scripted expectation; an unexpected message, or an expectation
// never met, fails the running test.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/message_service.h"

namespace qv7test {

struct RecordedMessage {
  int severity;
  std::string text;
  MessageButtons buttons;
  int answer;
};

class ScriptedMessages : public MessageService {
 public:
  // Installs itself as the current message service until destroyed.
  ScriptedMessages();
  ~ScriptedMessages() override;
  ScriptedMessages(const ScriptedMessages&) = delete;
  ScriptedMessages& operator=(const ScriptedMessages&) = delete;

  // The next message must have exactly this text; answer kAnswerDefault takes the
  // caller's default.
  ScriptedMessages& Expect(const std::string& text, int answer = kAnswerDefault);
  // The next message must contain this fragment.
  ScriptedMessages& ExpectContaining(const std::string& fragment, int answer = kAnswerDefault);

  const std::vector<RecordedMessage>& calls() const { return m_calls; }
  bool AllConsumed() const { return m_script.empty(); }

  int Show(int severity, const std::string& text, MessageButtons buttons,
           int defaultAnswer) override;

 private:
  struct Step {
    std::string text;
    bool whole;
    int answer;
  };
  std::deque<Step> m_script;
  std::vector<RecordedMessage> m_calls;
  MessageService* m_previous;
};

}  // namespace qv7test
