#include "platform/desktop/message_service.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/desktop/message_numbers.h"
#include "support/scripted_messages.h"

namespace message_service_test_file {

namespace {

using qv7test::ScriptedMessages;

TEST(MessageServiceTest, ConsoleBindingWritesToStandardErrorAndReturnsTheDefault) {
  ASSERT_NE(dynamic_cast<ConsoleMessageService*>(GetMessageService()), nullptr);
  struct Row {
    int severity;
    MessageButtons buttons;
    int defaultAnswer;
    const char* expectedText;
    int expectedAnswer;
  };
  const Row rows[] = {
      {0, MessageButtons::Ok, kAnswerDefault, "Information: saved\n", kAnswerOk},
      {1, MessageButtons::YesNoCancel, kAnswerNo, "Question: saved\n(Yes/No/Cancel: answered No)\n",
       kAnswerNo},
      {1, MessageButtons::YesNoCancel, kAnswerDefault,
       "Question: saved\n(Yes/No/Cancel: answered Yes)\n", kAnswerYes},
      {2, MessageButtons::Ok, kAnswerDefault, "Warning: saved\n", kAnswerOk},
      {3, MessageButtons::Ok, kAnswerDefault, "Error: saved\n", kAnswerOk},
      {5, MessageButtons::Ok, kAnswerDefault, "saved\n", kAnswerOk},
      {kSeverityNone, MessageButtons::Ok, kAnswerDefault, "saved\n", kAnswerOk},
  };
  for (const Row& r : rows) {
    testing::internal::CaptureStderr();
    const int answer = ShowMessage(r.severity, "saved", r.buttons, r.defaultAnswer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), r.expectedText) << r.severity;
    EXPECT_EQ(answer, r.expectedAnswer) << r.severity;
  }
}

TEST(MessageServiceTest, ScriptedBindingRecordsAndAnswersFromTheScript) {
  {
    ScriptedMessages script;
    script.Expect("Save changes?", kAnswerNo).ExpectContaining("not found");
    EXPECT_EQ(ShowMessage(1, "Save changes?", MessageButtons::YesNoCancel), kAnswerNo);
    EXPECT_EQ(ShowMessage(2, "The file was not found."), kAnswerOk);
    ASSERT_EQ(script.calls().size(), 2u);
    EXPECT_EQ(script.calls()[0].severity, 1);
    EXPECT_EQ(script.calls()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(script.calls()[0].answer, kAnswerNo);
    EXPECT_EQ(script.calls()[1].text, "The file was not found.");
    EXPECT_TRUE(script.AllConsumed());
  }
  // The previous binding is back afterwards.
  EXPECT_NE(dynamic_cast<ConsoleMessageService*>(GetMessageService()), nullptr);
}

TEST(MessageServiceTest, ScriptedBindingFailsOnUnexpectedOrMissingMessages) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        ShowMessage(2, "surprise");
      },
      "unexpected message: \"surprise\"");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        script.Expect("one");
        ShowMessage(2, "two");
      },
      "message \"two\" where the script expects \"one\"");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        script.Expect("never");
      },
      "expected message never shown: \"never\"");
}

TEST(MessageNumbersTest, NamesAndNumbersAreUniqueAndRelativeToWmUser) {
  std::set<int> numbers;
  std::set<std::string> names;
  for (const auto& e : kMainFrameMessages) {
    EXPECT_TRUE(numbers.insert(e.number).second) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_STREQ(MainFrameMessageName(e.number), e.name);
  }
  EXPECT_EQ(WM_UNIT_SYSTEM_CHANGED, 0x400 + 215);
  EXPECT_EQ(WM_REBUILD_PROJECT_TREE, 0x400 + 359);
  EXPECT_EQ(MainFrameMessageName(0x400), nullptr);
}

}  // namespace

}  // namespace message_service_test_file
