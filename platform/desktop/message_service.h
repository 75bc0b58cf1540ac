// Message boxes as a replaceable service. The console binding is the default:
// it writes to standard error and never blocks, so batch runs and tests cannot hang.
#pragma once
#include <string>

enum class MessageButtons { Ok, YesNoCancel };

// The answers carry the classic dialog result codes.
enum MessageAnswer : int {
  kAnswerDefault = 0,  // as an argument: the first button (OK or Yes)
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

// A severity that shows no icon.
constexpr int kSeverityNone = -1;

// Severity: 0 information, 1 question, 2 warning, 3 error; any other value shows no icon.
class MessageService {
 public:
  virtual ~MessageService() = default;
  // defaultAnswer is already resolved (never kAnswerDefault).
  virtual int Show(int severity, const std::string& text, MessageButtons buttons,
                   int defaultAnswer) = 0;
};

// Prints "<Severity>: text" to standard error and returns the default answer.
class ConsoleMessageService : public MessageService {
 public:
  int Show(int severity, const std::string& text, MessageButtons buttons,
           int defaultAnswer) override;
};

// Shows a message through the current service and returns the answer.
int ShowMessage(int severity, const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                int defaultAnswer = kAnswerDefault);

// The current service; the console binding when none is set.
MessageService* GetMessageService();
// Does not take ownership; nullptr restores the console binding.
void SetMessageService(MessageService* service);
// The label of a severity ("Information", "Question", "Warning", "Error"), or "" for none.
const char* MessageSeverityLabel(int severity);
