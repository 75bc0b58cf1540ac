// The one command-line parser: switch table, short switches, '/' words, test level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/qv7_app.h"
#include "foundation/settings/command_line_options.h"
#include "project/project_file_commands.h"

namespace command_line_test_file {

namespace {

// The parse behind these tests writes process-wide options as well as its result, so they are
// reset on both sides of each test. Without the reset in TearDown, the flags of the last command
// line would still be set for tests that run later in the same process.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCommandLineOptions(); }
  void TearDown() override { ResetCommandLineOptions(); }

  // Resets before parsing, so a test that reads several lines, such as the table loops, starts
  // each one from the defaults. Nothing is reset afterwards: once this returns, the g_ options
  // hold what this line set, and callers may drop the result and check only those.
  CQv7CommandLineInfo Read(const std::vector<std::string>& args) {
    ResetCommandLineOptions();
    CQv7CommandLineInfo info;
    ReadCommandLine(args, info);
    return info;
  }
};

// The level can come from the test word or from the digit level. For "-launch_tests foo 1" the
// test word is "foo", which gives no number, so the 1 at the end of the line supplies the level.
// For "-launch_tests 2.9" the word itself reads as 2. Where neither gives a number, the result is
// -1.
TEST_F(CommandLineTest, VerificationLevelTable) {
  const struct {
    std::vector<std::string> args;
    bool runTests;
    bool silent;
    int level;  // what the verification run is handed, -1 none
  } cases[] = {
      {{"-launch_tests", "2"}, true, false, 2},
      {{"-launch_tests", "2,x"}, true, false, 2},
      {{"-launch_tests", "\"2 x\""}, true, false, 2},
      {{"-launch_tests", "2.9"}, true, false, 2},
      {{"-launch_tests", "-2.9"}, true, false, 2},  // "-2.9" is the short switch 2
      {{"-launch_tests", "foo", "1"}, true, false, 1},
      {{"-LAUNCH_TESTS", "3"}, true, false, 3},
      {{"/launch_tests", "2"}, true, false, 2},
      {{"-T", "3"}, true, false, 3},
      {{"-t", "2"}, true, false, 2},
      {{"-T3"}, true, false, 3},
      {{"-3T"}, true, false, 3},
      {{"-TS3"}, false, true, 3},
      {{"-2x"}, false, false, 2},
      {{"-23"}, false, false, 3},  // the last digit counts
      {{"-launch_tests"}, true, false, -1},
      {{"-launch_tests", "x"}, true, false, -1},
      {{"-launch_tests", "-S", "2"}, true, true, 2},  // a switch clears the pending test word
      {{"-Automation"}, false, false, 1},
      {{"/automation", "3"}, false, false, 1},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const auto& a : c.args) text += a + " ";
    SCOPED_TRACE(text);
    const CQv7CommandLineInfo info = Read(c.args);
    EXPECT_EQ(info.m_bRunTests, c.runTests);
    EXPECT_EQ(info.m_bSilent, c.silent);
    // Rows such as "-TS3" and "-2x" carry a level but start no verification, so the mode is
    // checked only where a run is expected. "/automation" gets there through m_bRunAutomated, with
    // m_bRunTests still false.
    if (c.runTests || info.m_bRunAutomated) {
      EXPECT_EQ(SelectMode(info), Qv7Mode::Verification);
    }
    // Start-up stores a digit level of 1 or more before the run resolves the word.
    EXPECT_EQ(ResolveTestLevel(info), c.level) << "digit level " << info.m_testLevel;
  }
}

// The word is taken as it stands, whether or not it reads as a number: "foo" is kept although "1"
// follows. "-TS3" is no test switch, so the "5" after it is not picked up.
TEST_F(CommandLineTest, TestWordIsTheNextPlainWord) {
  EXPECT_EQ(Read({"-T", "3"}).m_testWord, "3");
  EXPECT_EQ(Read({"-launch_tests", "foo", "1"}).m_testWord, "foo");
  EXPECT_EQ(Read({"-T3", "5"}).m_testWord, "5");
  EXPECT_EQ(Read({"-TS3", "5"}).m_testWord, "");
}

// Short switches are read from letters and digits, so a long word could be mistaken for a cluster
// of them. The checks that m_bRunTests is false and the level is -1 catch that. Silence comes from
// the mode word here, not from a letter S, as "-openrunsave" and "-NoTailwater" show side by side.
TEST_F(CommandLineTest, ModeWordsAreNeverShortSwitches) {
  const struct {
    std::vector<std::string> args;
    Qv7Mode mode;
    bool silent;
  } cases[] = {
      {{"-openrunsave", "p.qv7"}, Qv7Mode::OpenRunSaveOrDialog, true},
      {{"-OpenRunSavePlots", "p.qv7"}, Qv7Mode::OpenRunSaveOrDialog, true},
      {{"-open_dlg_guid", "p.qv7"}, Qv7Mode::OpenRunSaveOrDialog, true},
      {{"-buildflowtwtable", "p.qv7"}, Qv7Mode::Tables, true},
      {{"-buildhwtwtable", "p.qv7"}, Qv7Mode::Tables, true},
      {{"-buildfullreport", "p.qv7"}, Qv7Mode::FullReport, true},
      {{"-runsharedmemory", "p.qv7"}, Qv7Mode::SharedMemory, true},
      {{"-select_culvert_with_main_dlg", "p.qv7"}, Qv7Mode::Interactive, true},
      {{"-cmdtest"}, Qv7Mode::Interactive, true},
      // Starts with 's' but is a switch word, so it is not the short switch S.
      {{"-suppressFileWarning", "p.qv7"}, Qv7Mode::Interactive, false},
      {{"-NoTailwater"}, Qv7Mode::Interactive, false},
      {{"openrunsave", "p.qv7"}, Qv7Mode::Interactive, false},  // no '-': a plain word
      {{}, Qv7Mode::Interactive, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    const CQv7CommandLineInfo info = Read(c.args);
    EXPECT_EQ(SelectMode(info), c.mode);
    EXPECT_EQ(info.m_bSilent, c.silent);
    EXPECT_FALSE(info.m_bRunTests);
    EXPECT_EQ(info.m_testLevel, -1);
  }
}

TEST_F(CommandLineTest, SwitchesSetTheirOptions) {
  Read({"-openrunsaveplots", "-NoOverTopping", "-noflow", "-NOTAILWATER", "p.qv7"});
  // One word raises three flags: the plots form also counts as open-run-save and as a dialog mode.
  // Code that tests only g_modeOpenRunSave therefore sees the plots run too.
  EXPECT_TRUE(g_modeOpenRunSave);
  EXPECT_TRUE(g_modeOpenRunSavePlots);
  EXPECT_TRUE(g_modeOpenDialog);
  EXPECT_TRUE(g_optNoOverTopping);
  EXPECT_TRUE(g_optNoFlow);
  EXPECT_TRUE(g_optNoTailwater);
  // The fixture resets only the command-line options, so this test calls the reset of the project
  // file commands itself, before and after the file warning check.
  ResetProjectFileCommands();
  EXPECT_TRUE(Read({"-suppressfilewarning"}).m_bSuppressFileWarning);
  EXPECT_TRUE(g_suppressFileWarning);  // File Open then reads project files quietly
  ResetProjectFileCommands();
}

TEST_F(CommandLineTest, SlashWordsAreSwitchesOnlyForSwitchWords) {
  const CQv7CommandLineInfo info = Read({"/openrunsave", "/home/user/site.qv7"});
  EXPECT_TRUE(g_modeOpenRunSave);
  EXPECT_EQ(info.m_strFileName, "/home/user/site.qv7");
  // The text holds a tab before each word and drops the leading '-' or '/' of a switch. The path
  // keeps its slash because it is no switch word.
  EXPECT_EQ(info.m_argumentText, "\topenrunsave\t/home/user/site.qv7");
  EXPECT_EQ(info.m_lastRawWord, "/home/user/site.qv7");

  // "/T3" is a path here: short switches need '-'.
  const CQv7CommandLineInfo path = Read({"/T3"});
  EXPECT_FALSE(path.m_bRunTests);
  EXPECT_EQ(path.m_strFileName, "/T3");
}

TEST_F(CommandLineTest, ArgumentTextAndFileName) {
  const CQv7CommandLineInfo info = Read({"-launch_tests", "2", "-S", "p.qv7"});
  EXPECT_EQ(info.m_argumentText, "\tlaunch_tests\t2\tS\tp.qv7");
  EXPECT_EQ(info.m_strFileName, "2");  // the platform's rule: the first plain word
  EXPECT_EQ(info.m_lastRawWord, "p.qv7");
  // A tab inside double quotes does not split, the quotes stay in the piece, and the empty piece
  // between two adjacent tabs is dropped.
  EXPECT_EQ(SplitArgumentText("\ta\t\t\"b\tc\"\td"),
            (std::vector<std::string>{"a", "\"b\tc\"", "d"}));
}

// The key works with or without a mode word and in either case. Since Read resets first, the 60 of
// the first line cannot leak into the next two, which must show the default.
TEST_F(CommandLineTest, RiseNumDivisionsInEveryMode) {
  Read({"-openrunsave", "risenumdivisions", "60", "p.qv7"});
  EXPECT_EQ(g_riseNumDivisions, 60);
  Read({"RISENUMDIVISIONS", "x", "-launch_tests", "1"});
  EXPECT_EQ(g_riseNumDivisions, kDefaultRiseNumDivisions);  // unreadable: unchanged
  Read({"-launch_tests", "1", "RISENUMDIVISIONS"});
  EXPECT_EQ(g_riseNumDivisions, kDefaultRiseNumDivisions);  // a key without value
}

// Here "x" is the test word and the final "2" sets the digit level. With "-openrunsave" on the
// line the same final "2" is left alone and the level stays -1.
TEST_F(CommandLineTest, LastWordGivesTheLevelOnlyWithoutAModeWord) {
  EXPECT_EQ(Read({"-T", "x", "2"}).m_testLevel, 2);
  // With a mode word the mode's own scan runs instead.
  EXPECT_EQ(Read({"-T", "-openrunsave", "2"}).m_testLevel, -1);
}

// Reading stops at the first comma, space or tab, surrounding quotes are ignored, and a decimal is
// cut toward zero: "2.9" gives 2 and "-1.5" gives -1. A word with nothing before its comma, or a
// number too large for a level such as "1e99", is reported as unreadable.
TEST_F(CommandLineTest, LevelFromTestWordTable) {
  const struct {
    const char* word;
    bool ok;
    int level;
  } cases[] = {
      {"2", true, 2},       {"2,x", true, 2}, {"2 3", true, 2},   {"2\t3", true, 2},
      {"\"3,4\"", true, 3}, {"2.9", true, 2}, {"-1.5", true, -1}, {"0", true, 0},
      {"x2", false, 0},     {"", false, 0},   {",2", false, 0},   {"1e99", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Starts at 0 because the failing rows expect 0 to come back with the false result.
    int level = 0;
    EXPECT_EQ(LevelFromTestWord(c.word, level), c.ok);
    EXPECT_EQ(level, c.level);
  }
}

}  // namespace

}  // namespace command_line_test_file
