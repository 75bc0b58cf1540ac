/*
 * Shows messages through a replaceable service. ShowMessage settles the default answer before it
 * passes the call on, so a binding need not know the rule; the console binding prints and returns
 * that answer at once.
 */
#include "platform/desktop/message_service.h"

#include <cstdio>

namespace {
MessageService* g_messageService = nullptr;

const char* AnswerLabel(int answer) {
  switch (answer) {
    case kAnswerOk: return "OK";
    case kAnswerCancel: return "Cancel";
    case kAnswerYes: return "Yes";
    case kAnswerNo: return "No";
    default: return "?";
  }
}
}  // namespace

const char* MessageSeverityLabel(int severity) {
  switch (severity) {
    case 0: return "Information";
    case 1: return "Question";
    case 2: return "Warning";
    case 3: return "Error";
    default: return "";
  }
}

int ConsoleMessageService::Show(int severity, const std::string& text, MessageButtons buttons,
                                int defaultAnswer) {
  const char* label = MessageSeverityLabel(severity);
  // A severity without a label gets no prefix, not even the colon.
  if (*label != '\0') std::fprintf(stderr, "%s: ", label);
  std::fprintf(stderr, "%s\n", text.c_str());
  // Only the three-way box records its answer, since there the choice can change what the caller
  // does next.
  if (buttons == MessageButtons::YesNoCancel) {
    std::fprintf(stderr, "(Yes/No/Cancel: answered %s)\n", AnswerLabel(defaultAnswer));
  }
  std::fflush(stderr);
  return defaultAnswer;
}

MessageService* GetMessageService() {
  static ConsoleMessageService console;
  return g_messageService != nullptr ? g_messageService : &console;
}

void SetMessageService(MessageService* service) { g_messageService = service; }

int ShowMessage(int severity, const std::string& text, MessageButtons buttons, int defaultAnswer) {
  // Yes for a Yes/No/Cancel box, OK otherwise; an explicit answer passes through unchecked.
  if (defaultAnswer == kAnswerDefault) {
    defaultAnswer = buttons == MessageButtons::YesNoCancel ? kAnswerYes : kAnswerOk;
  }
  return GetMessageService()->Show(severity, text, buttons, defaultAnswer);
}
