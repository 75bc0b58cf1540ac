// The channel log: standard output plus Brenlow/KT12/kt12.log under the user's data folder.
#include <gtest/gtest.h>

#include "channel/channel_calcs.h"
#include "channel/channel_log.h"
#include "channel_test_support.h"
#include "support/test_support.h"

namespace channel_log_test_file {

using channeltest::LogCapture;

// Standard output ends a line with LF while the file gets CR LF, so the two expected texts differ
// only in their line ends.
TEST(ChannelLog, MessagesReachFileAndStandardOutput) {
  LogCapture log;
  LogChannelMessage("first message", 48);
  LogChannelMessage("second message", 0);  // the style makes no difference
  // Output() ends the capture, so it must come after the last message the test wants to see.
  EXPECT_EQ(log.Output(), "first message\nsecond message\n");
  EXPECT_EQ(GetChannelLogFilePath(), log.LogPath());
  EXPECT_EQ(qv7test::ReadFileBytes(log.LogPath()), "first message\r\nsecond message\r\n");
}

TEST(ChannelLog, StyleHasNoEffect) {
  LogCapture log;
  LogChannelMessage("same text", 0);
  LogChannelMessage("same text", 48);
  EXPECT_EQ(log.Output(), "same text\nsame text\n");
  EXPECT_EQ(qv7test::ReadFileBytes(log.LogPath()), "same text\r\nsame text\r\n");
}

// The reset itself only forgets the path. The file is emptied when the next message opens it
// again, which is why "old run" is gone.
TEST(ChannelLog, ResetTruncatesOnTheNextMessage) {
  LogCapture log;
  LogChannelMessage("old run", 48);
  ResetChannelLog();
  // The path stays empty from a reset until a message opens the file.
  EXPECT_EQ(GetChannelLogFilePath(), "");
  LogChannelMessage("new run", 48);
  EXPECT_EQ(qv7test::ReadFileBytes(log.LogPath()), "new run\r\n");
}

TEST(ChannelLog, DefaultsToLocalShareUnderHome) {
  qv7test::ScopedTempDir home;
  qv7test::ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  qv7test::ScopedEnv homeEnv("HOME", home.path().c_str());
  // An earlier test may have left the log bound to its own folder. The reset makes the next
  // message work out the path from the environment set above.
  ResetChannelLog();
  testing::internal::CaptureStdout();
  LogChannelMessage("hello", 48);
  // The text is dropped on purpose, but the call is needed to end the capture, since a second
  // capture cannot start while one is running.
  testing::internal::GetCapturedStdout();
  // Every missing level was created.
  EXPECT_EQ(qv7test::ReadFileBytes(home.path() + ".local/share/Brenlow/KT12/kt12.log"),
            "hello\r\n");
  // Resetting here keeps later tests from logging to a path under this test's temporary folder.
  ResetChannelLog();
}

TEST(ChannelLog, NoDataFolderKeepsStandardOutputOnly) {
  qv7test::ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  qv7test::ScopedEnv noHome("HOME", nullptr);
  ResetChannelLog();
  testing::internal::CaptureStdout();
  LogChannelMessage("only here", 48);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "only here\n");
  // An empty path after a message means that no file was opened, yet the text still reached
  // standard output.
  EXPECT_EQ(GetChannelLogFilePath(), "");
  ResetChannelLog();
}

TEST(ChannelLog, BlockedPathPrintsTheProblemOnce) {
  LogCapture log;
  // A regular file where the folder should be: creation fails even for root.
  qv7test::WriteFileBytes(log.DataFolder() + "Brenlow", "not a folder");
  LogChannelMessage("one", 48);
  LogChannelMessage("two", 48);
  const std::string problem = "There was a problem creating the log file " + log.LogPath() +
                              ".  Please check the folder and file for write permissions.";
  // The problem text has no line end of its own, so "two" follows it directly on the same line.
  // The second message does not repeat it.
  EXPECT_EQ(log.Output(), "one\n" + problem + "two\n");
}

TEST(ChannelLog, SilentCalculationsLeaveNoTrace) {
  LogCapture log;
  ChannelCalcs::EChannelCalcs c;  // no flow: the check fails
  EXPECT_FALSE(c.ComputeChannel(true));
  c.SetCalcTypeAny(5);
  EXPECT_FALSE(c.ComputeChannel(true));
  EXPECT_EQ(log.Output(), "");
  EXPECT_FALSE(qv7test::ReadFileBytes(log.LogPath()).size() > 0);
  // The path would be set if any message had been logged, so its being empty confirms that the
  // silent runs never touched the log.
  EXPECT_EQ(GetChannelLogFilePath(), "");
}

}  // namespace channel_log_test_file
