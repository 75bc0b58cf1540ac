// Running the report program from the writer: the real program on a real script, a stub
// that fails, and no program at all; what stays on disk and what the user is told.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/files/files_folders.h"
#include "platform/desktop/main_frame_link.h"
#include "reports/report_writer.h"
#include "support/scripted_desktop.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"

namespace report_run_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const char* const kFailed = "There was an error in generating the report.";

// A 2 x 2 picture, 24-bit BMP, white.
std::string TinyBmp() {
  auto le = [](std::string& b, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string b = "BM";
  le(b, 54 + 16, 4);
  le(b, 0, 4);
  le(b, 54, 4);
  le(b, 40, 4);  // BITMAPINFOHEADER
  le(b, 2, 4);
  le(b, 2, 4);
  le(b, 1, 2);
  le(b, 24, 2);
  le(b, 0, 4);
  le(b, 16, 4);
  le(b, 3780, 4);  // 96 dpi
  le(b, 3780, 4);
  le(b, 0, 4);
  le(b, 0, 4);
  for (int row = 0; row < 2; ++row) b += std::string(6, '\xFF') + std::string(2, '\0');
  return b;
}

struct RecordingFrame : MainFrameLink {
  void MinimiseMainWindow() override { events += "minimise;"; }
  void RestoreMainWindow() override { events += "restore;"; }
  std::string events;
};

class ReportRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFilesFolders(); }
  void TearDown() override { ResetFilesFolders(); }

  // A report beside a document in a folder whose name holds a blank.
  void WriteReport(EReportWriter& w) {
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    w.WriteHeading("Crossing \"A\"", 0);
    w.WriteLength("Span", 6.0, 2);
    w.WriteTable({"Q", "HW"}, {{"100", "4.5"}}, "");
    w.AddPicture("", 6.0, false);  // saved by the test that needs it
  }

  // A program that records its working folder and arguments, then exits with the status.
  std::string Stub(int status) {
    const std::string folder = dir.path() + "stub/";
    std::filesystem::create_directories(folder);
    const std::string program = folder + kReportProgramName;
    WriteFileBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" > \"" +
                                folder + "args.txt\"\nexit " + std::to_string(status) + "\n");
    EXPECT_EQ(::chmod(program.c_str(), 0755), 0);
    return folder;
  }

  qv7test::ScopedTempDir dir;
  std::string jobs = dir.path() + "Jobs dir/";
  RecordingFrame frame;
  ScopedMainFrameLink link{&frame};
  qv7test::RecordingDocumentOpener opener;
};

TEST_F(ReportRunTest, TheRealProgramWritesTheDocumentAndTheTemporaryFilesGo) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  std::filesystem::create_directories(jobs);
  qv7test::ScriptedMessages messages;
  EReportWriter w(jobs + "Bridge.docx", kReportWord);
  WriteReport(w);
  WriteFileBytes(w.GetImagesFolder() + "0.bmp", TinyBmp());
  const std::string script = w.GetScriptPath();
  // Written beside its place, the script takes it only once complete.
  EXPECT_FALSE(std::filesystem::exists(script));
  EXPECT_TRUE(w.EndReport());
  EXPECT_TRUE(messages.calls().empty());
  const std::string document = ReadFileBytes(jobs + "Bridge.docx");
  EXPECT_EQ(document.substr(0, 2), "PK");
  EXPECT_FALSE(std::filesystem::exists(script));
  EXPECT_FALSE(std::filesystem::exists(jobs + "Bridge/images"));
  EXPECT_TRUE(std::filesystem::is_directory(jobs + "Bridge"));
  EXPECT_TRUE(std::filesystem::is_empty(jobs + "Bridge"));
  EXPECT_EQ(frame.events, "minimise;restore;");
  EXPECT_EQ(opener.opened(), std::vector<std::string>{jobs + "Bridge.docx"});
}

// A picture that is not there when the program runs (another run took it, a full disk): the
// document is not whole, the run fails loudly and the earlier document stays as it was.
TEST_F(ReportRunTest, TheRealProgramMissingAPictureFailsAndKeepsTheEarlierDocument) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  std::filesystem::create_directories(jobs);
  WriteFileBytes(jobs + "Bridge.docx", "the earlier document");
  qv7test::ScriptedMessages messages;
  messages.Expect(kFailed);
  EReportWriter w(jobs + "Bridge.docx", kReportWord);
  WriteReport(w);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(w.EndReport());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_NE(err.find("0.bmp"), std::string::npos) << err;
  EXPECT_NE(err.find("was not written"), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes(jobs + "Bridge.docx"), "the earlier document");
  EXPECT_TRUE(opener.opened().empty());
}

TEST_F(ReportRunTest, ADocumentTheDesktopCannotOpenIsReported) {
  SetProgramFolder(Stub(0));
  std::filesystem::create_directories(jobs);
  qv7test::RecordingDocumentOpener refusing(false);
  qv7test::ScriptedMessages messages;
  messages.Expect("The report was written to " + jobs +
                  "Bridge.docx.  No program could be started to open it.");
  EReportWriter w(jobs + "Bridge.docx", kReportWord);
  WriteReport(w);
  EXPECT_TRUE(w.EndReport());
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_EQ(refusing.opened().size(), 1u);
}

TEST_F(ReportRunTest, AFailingProgramIsReportedAndItsFilesGo) {
  const std::string folder = Stub(3);
  SetProgramFolder(folder);
  std::filesystem::create_directories(jobs);
  qv7test::ScriptedMessages messages;
  messages.Expect(kFailed);
  EReportWriter w(jobs + "Bridge.docx", kReportWord);
  WriteReport(w);
  EXPECT_FALSE(w.EndReport());
  EXPECT_TRUE(messages.AllConsumed());
  // Left, they would stand in the way of the next report.
  EXPECT_FALSE(std::filesystem::exists(w.GetScriptPath()));
  EXPECT_FALSE(std::filesystem::exists(w.GetImagesFolder()));
  EXPECT_FALSE(std::filesystem::exists(jobs + "Bridge.docx"));
  // Started in the program folder with two arguments, the blank in the path kept.
  std::string expected = folder + "\n2\n-filename\n" + w.GetScriptPath() + "\n";
  expected.replace(folder.size() - 1, 1, "");  // $PWD has no final '/'
  EXPECT_EQ(ReadFileBytes(folder + "args.txt"), expected);
  EXPECT_EQ(frame.events, "minimise;restore;");
  EXPECT_TRUE(opener.opened().empty()) << "a failed run opens nothing";
}

TEST_F(ReportRunTest, AMissingProgramIsReportedWithItsPathOnStandardError) {
  const std::string folder = dir.path() + "empty/";
  std::filesystem::create_directories(folder);
  SetProgramFolder(folder);
  std::filesystem::create_directories(jobs);
  qv7test::ScriptedMessages messages;
  messages.Expect(kFailed);
  EReportWriter w(jobs + "Bridge.xlsx", kReportExcel);
  WriteReport(w);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(w.EndReport());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_NE(err.find(folder + kReportProgramName), std::string::npos) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(w.GetScriptPath()));
}

}  // namespace

}  // namespace report_run_test_file
