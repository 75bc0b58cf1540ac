/*
 * Runs the help launcher against fake programs: shell scripts in a temporary folder take the place
 * of the PDF viewer and the desktop opener and leave a record of how they were started. The
 * fixture points QV7_PDF_VIEWER and PATH at these scripts and puts a placeholder manual in the
 * program folder. A launch test calls OpenHelpTopic or OpenUserManual, then compares the text from
 * Record, which first waits for launched processes. Failure tests script the expected message
 * through ScriptedMessages. Two table tests check the id lookups without starting a program.
 */
#include "foundation/files/help_topics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/files_folders.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"

namespace help_topics_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedEnv;
using qv7test::ScopedTempDir;
using qv7test::ScriptedMessages;
using qv7test::WriteFileBytes;

// The spaces and the apostrophe matter: a launch that split the path into several arguments would
// spread it over several record lines and fail the comparisons.
const char kManual[] = "QV-7 User's Manual.pdf";
const char kNotFound[] = "The QV-7 Help PDF File Document was not found.";
const char kNoAssociation[] =
    "There is no association for PDF files with an executable file.  Make sure that you have "
    "installed Adobe Acrobat.";

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A fake program that writes its working folder and each argument, one per line.
void WriteRecorder(const std::string& path, const std::string& record) {
  // The braces put both commands under one redirection, so the shell creates the record as soon as
  // the script runs, and its existence shows a start. The record path stands in single quotes and
  // so must not contain an apostrophe itself.
  WriteFileBytes(path, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                           record + "'\n");
  ASSERT_EQ(chmod(path.c_str(), 0700), 0);
}

class HelpTopicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFilesFolders();
    ResetHelpTopics();
    program = dir.path() + "prog/";
    ASSERT_EQ(mkdir(program.c_str(), 0700), 0);
    SetProgramFolder(program);
    // The manual folder is read back from the program folder, so SetProgramFolder has to run
    // first.
    SetManualFolder(GetProgramFolder());
    manual = program + kManual;
    WriteFileBytes(manual, "%PDF-1.4 placeholder\n");
    viewer = dir.path() + "viewer.sh";
    viewerRecord = dir.path() + "viewer.out";
    WriteRecorder(viewer, viewerRecord);
    viewerEnv = std::make_unique<ScopedEnv>("QV7_PDF_VIEWER", viewer.c_str());
    bin = dir.path() + "bin/";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    openerRecord = dir.path() + "opener.out";
    WriteRecorder(bin + "xdg-open", openerRecord);
    // The folder is cut to its name without the last slash, as in "/t/bin/" to "/t/bin". It leads
    // the list so that the fake xdg-open is found before an installed one.
    pathEnv = std::make_unique<ScopedEnv>(
        "PATH", (bin.substr(0, bin.size() - 1) + ":/usr/bin:/bin").c_str());
  }
  void TearDown() override {
    ResetFilesFolders();  // waits for the fake programs
    ResetHelpTopics();
  }
  // The record of a fake program, once it has finished.
  std::string Record(const std::string& path) {
    // Without this wait the record could still be missing or half written when it is read. The
    // marker text keeps a program that never ran apart from one that left an empty record.
    ResetLaunchedProcesses();
    return Exists(path) ? ReadFileBytes(path) : std::string("<not started>");
  }

  ScopedTempDir dir;
  std::string program, manual, viewer, viewerRecord, bin, openerRecord;
  // Held by pointer because the values need paths that exist only once SetUp has run. Members are
  // destroyed in reverse order, so these go before the folder their values point into.
  std::unique_ptr<ScopedEnv> viewerEnv, pathEnv;
};

TEST(HelpTopicNamesTest, DestinationsByHelpId) {
  struct Row {
    int id;
    const char* topic;
  };
  // Gaps in the id range, negative ids and ids past the end give an empty name. The uneven
  // punctuation ("4.8.1." but "4.8.2") is compared exactly, since OpenHelpTopic passes the name on
  // as the PDF destination.
  const Row rows[] = {
      {-2, ""},
      {-1, ""},
      {0, "1. Introduction"},
      {1, ""},
      {2, "Differences from DOS QV-7"},
      {15, "Culvert Data"},
      {16, "Culvert Data"},
      {18, "4.8. Alternative Designs"},
      {19, "4.8.1. Alternative Designs Input"},
      {20, "4.8.2 Alternative Designs Optimization"},
      {21, "4.8.3 Alternative Designs Results"},
      {28, "6. Energy Dissipation"},
      {38, "Inlet Configurations"},
      {39, "Inlet Depression"},
      {49, "AOP Mannings n Method"},
      {67, "Saint Anthony Falls (SAF Stilling Basin)"},
      {72, "USBR Type VI Impact Basin"},
      {73, ""},
      {74, ""},
      {75, "9. Troubleshooting"},
      {77, "Contacting KDTA"},
      {78, ""},
      {1000, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(GetHelpTopicName(r.id), r.topic) << r.id;
}

TEST(HelpTopicNamesTest, DialogHelpIds) {
  struct Row {
    int dialog;
    int help;
  };
  // A dialog that is not listed gives 0, which is also a real help id: dialog 152 gives 0, and
  // topic 0 is "1. Introduction".
  const Row rows[] = {{150, 7},   {151, 8},   {191, 14}, {211, 9}, {244, 28},
                      {4582, 19}, {4583, 21}, {0, 0},    {152, 0}, {-1, 0}};
  for (const Row& r : rows) EXPECT_EQ(GetDialogHelpId(r.dialog), r.help) << r.dialog;
}

TEST_F(HelpTopicsTest, ManualPathIsTheManualFolderAndName) {
  EXPECT_EQ(GetUserManualPath(), program + "QV-7 User's Manual.pdf");
}

TEST_F(HelpTopicsTest, TopicOpensTheViewerAtTheNamedDestination) {
  ASSERT_TRUE(OpenHelpTopic(GetDialogHelpId(244)));
  // Dialog 244 maps to help id 28, whose name becomes the destination. The first record line shows
  // that the viewer runs in the root folder.
  EXPECT_EQ(Record(viewerRecord), "/\n--named-dest=6. Energy Dissipation\n" + manual + "\n");
}

TEST_F(HelpTopicsTest, IdsWithoutADestinationStillStartTheViewer) {
  struct Row {
    int id;
    const char* arg;
  };
  const Row rows[] = {{0, "--named-dest=1. Introduction"},
                      {1, "--named-dest="},
                      {73, "--named-dest="},
                      {74, "--named-dest="},
                      {78, "--named-dest="},
                      {19, "--named-dest=4.8.1. Alternative Designs Input"}};
  for (const Row& r : rows) {
    ASSERT_TRUE(OpenHelpTopic(r.id)) << r.id;
    EXPECT_EQ(Record(viewerRecord), "/\n" + std::string(r.arg) + "\n" + manual + "\n") << r.id;
    // Several rows expect the same text, so a record left from the row before could hide a viewer
    // that did not start.
    unlink(viewerRecord.c_str());
  }
}

TEST_F(HelpTopicsTest, ViewerIsFoundOnPathWhenNamedBare) {
  WriteRecorder(bin + "my-viewer", viewerRecord);
  // A value without a slash is looked up along PATH, where the fixture put its own folder first.
  // It overrides the fixture's full viewer path until the test ends.
  ScopedEnv bare("QV7_PDF_VIEWER", "my-viewer");
  std::string found;
  ASSERT_TRUE(FindPdfProgram(manual, found));
  EXPECT_EQ(found, bin + "my-viewer");
  ASSERT_TRUE(OpenHelpTopic(5));
  EXPECT_EQ(Record(viewerRecord), "/\n--named-dest=Building a Project\n" + manual + "\n");
}

TEST_F(HelpTopicsTest, MissingManualOrViewerIsReportedAndNothingStarts) {
  struct Case {
    const char* what;
    std::string manualFolder;
    bool removeManual;
    const char* viewerValue;  // nullptr: unset
    std::string pathValue;
    std::string message;
  };
  const std::string noViewerPath = dir.path() + "empty";
  ASSERT_EQ(mkdir(noViewerPath.c_str(), 0700), 0);
  const std::string notExecutable = dir.path() + "viewer.txt";
  WriteFileBytes(notExecutable, "");
  const Case cases[] = {
      {"manual missing", program, true, viewer.c_str(), "/usr/bin:/bin", kNotFound},
      {"folder missing", dir.path() + "nowhere/", false, viewer.c_str(), "/usr/bin:/bin",
       "The path to the QV-7 Help PDF File Document is invalid."},
      {"no viewer at all", program, false, nullptr, noViewerPath, kNoAssociation},
      {"viewer set but absent", program, false, "/no/such/viewer", "/usr/bin:/bin", kNoAssociation},
      {"viewer not executable", program, false, notExecutable.c_str(), "/usr/bin:/bin",
       kNoAssociation},
  };
  for (const Case& c : cases) {
    // The first case deletes the manual, so it is written again for the cases that need it
    // present.
    WriteFileBytes(manual, "%PDF-1.4 placeholder\n");
    if (c.removeManual) unlink(manual.c_str());
    SetManualFolder(c.manualFolder);
    ScopedEnv v("QV7_PDF_VIEWER", c.viewerValue);
    ScopedEnv p("PATH", c.pathValue.c_str());
    {
      ScriptedMessages messages;
      messages.Expect(c.message);
      EXPECT_FALSE(OpenHelpTopic(28)) << c.what;
      // A fatal check, because the next line indexes the first call.
      ASSERT_EQ(messages.calls().size(), 1u) << c.what;
      EXPECT_EQ(messages.calls()[0].buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(Record(viewerRecord), "<not started>") << c.what;
  }
}

TEST_F(HelpTopicsTest, UnreadableManualIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  // With mode 0 the file still exists, so the denied-access text is due here and not the not-found
  // one.
  ASSERT_EQ(chmod(manual.c_str(), 0), 0);
  ScriptedMessages messages;
  messages.Expect("Access was denied to the QV-7 Help PDF File Document.");
  EXPECT_FALSE(OpenHelpTopic(28));
}

TEST_F(HelpTopicsTest, ViewerThatCannotStartShowsTheNoAssociationMessage) {
  // Executable, but with no interpreter line: the start fails.
  const std::string broken = dir.path() + "broken-viewer";
  // A plain exec refuses such a file, whereas execvp would retry it through the shell. The test
  // therefore also rules out that fallback.
  WriteFileBytes(broken, "echo hello\n");
  ASSERT_EQ(chmod(broken.c_str(), 0700), 0);
  ScopedEnv v("QV7_PDF_VIEWER", broken.c_str());
  ScriptedMessages messages;
  messages.Expect(kNoAssociation);
  EXPECT_FALSE(OpenHelpTopic(28));
}

TEST_F(HelpTopicsTest, WholeManualGoesToTheDesktopOpenerWithoutAViewerLookup) {
  // A viewer lookup would fail and show a message, which the empty script forbids.
  ScopedEnv v("QV7_PDF_VIEWER", "/no/such/viewer");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The opener inherits the test's own working folder, unlike the viewer, which is started in the
  // root folder.
  const std::string expected = std::string(cwd) + "\n" + manual + "\n";
  ScriptedMessages messages;
  EXPECT_TRUE(OpenUserManual());
  EXPECT_EQ(Record(openerRecord), expected);
  unlink(openerRecord.c_str());
  EXPECT_TRUE(OpenHelpTopic(-1));
  EXPECT_EQ(Record(openerRecord), expected);
  EXPECT_EQ(Record(viewerRecord), "<not started>");
}

TEST_F(HelpTopicsTest, OpenerFailureShowsUnableToLaunchAndStillReturnsTrue) {
  const std::string expected =
      "Unable to launch " + manual +
      ".  Make sure this document exists on your computer and that you have "
      "installed Adobe Acrobat.";
  {
    unlink(manual.c_str());
    ScriptedMessages messages;
    messages.Expect(expected);
    EXPECT_TRUE(OpenUserManual());
    EXPECT_EQ(Record(openerRecord), "<not started>");
  }
  {
    WriteFileBytes(manual, "%PDF-1.4 placeholder\n");
    unlink((bin + "xdg-open").c_str());
    // PATH now holds just the folder whose xdg-open was removed, so an installed opener cannot be
    // found either. The manual was restored first, which leaves the opener as the sole cause of
    // this failure.
    ScopedEnv p("PATH", (dir.path() + "bin").c_str());
    ScriptedMessages messages;
    messages.Expect(expected);
    EXPECT_TRUE(OpenHelpTopic(-1));
  }
}

}  // namespace

}  // namespace help_topics_test_file
