// Whole command lines through the program: every mistake is refused with its own message and
// status 2 before anything runs or is printed, and every form the parser reads still starts the
// mode it names (its banner first on standard output).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_project.h"
#include "app/command_line.h"
#include "test_support.h"

namespace command_line_table_test_file {

namespace {

using qv7test::ScopedTempDir;

const char* const kBanner = "QV-7 Commandline called with following arguments:";
const char* const kNoDisplay = "The main window needs a display.";
const char* const kNoFile = "Error: The file p.qv7 does not exist and cannot be read!";

std::string FirstLine(const std::string& a_text) { return a_text.substr(0, a_text.find('\n')); }

std::string Joined(const std::vector<std::string>& a_args) {
  std::string text;
  for (const std::string& a : a_args) text += (text.empty() ? "" : " ") + a;
  return text.empty() ? "(no words)" : text;
}

struct Case {
  std::vector<std::string> args;
  int status;
  const char* out;  // first line of standard output; "" when nothing at all may be printed
  const char* err;  // first line of standard error; "" when nothing at all may be printed
};

void RunCases(const std::vector<Case>& a_cases) {
  for (const Case& c : a_cases) {
    SCOPED_TRACE(Joined(c.args));
    ScopedTempDir home;
    // The stub world: the program's own start-up, with suites that run in no time.
    const qv7test::ProgramRun r = qv7test::RunProgram(
        std::string(QV7_BINARY_DIR) + "/bin/qv7_stubworld", c.args, home.path());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (*c.out) {
      EXPECT_EQ(FirstLine(r.out), c.out) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
    if (*c.err) {
      EXPECT_EQ(FirstLine(r.err), c.err) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(CommandLineTable, MistakesAreRefusedBeforeAnythingRuns) {
  RunCases({
      // Switches that set nothing: no window opens, no mode runs.
      {{"-openrunsav", "p.qv7"}, 2, "", "qv7: unknown switch \"-openrunsav\" (see qv7 --help)"},
      {{"--openrunsave", "p.qv7"}, 2, "", "qv7: unknown switch \"--openrunsave\" (see qv7 --help)"},
      {{"-frobnicate"}, 2, "", "qv7: unknown switch \"-frobnicate\" (see qv7 --help)"},
      {{"-buildhwtwtable", "--HWINC", "1", "p.qv7"},
       2,
       "",
       "qv7: unknown switch \"--HWINC\" (see qv7 --help)"},
      {{"p.qv7", "-"}, 2, "", "qv7: unknown switch \"-\" (see qv7 --help)"},
      {{"-NoFlow", "-Regserver", "p.qv7"},
       2,
       "",
       "qv7: unknown switch \"-Regserver\" (see qv7 --help)"},
      // The switch is named before a bad value behind it.
      {{"-openrunsave", "units", "SI", "-x", "p.qv7"},
       2,
       "",
       "qv7: unknown switch \"-x\" (see qv7 --help)"},
      // Units that are not a unit system ran in U.S. units, or kept the last ones.
      {{"-openrunsave", "units", "SI", "p.qv7"},
       2,
       "",
       "units SI is refused: give units 0 (U.S. customary) or units 1 (SI) (see qv7 --help)"},
      {{"-openrunsave", "units", "abc", "p.qv7"},
       2,
       "",
       "units abc is refused: give units 0 (U.S. customary) or units 1 (SI) (see qv7 --help)"},
      {{"-openrunsaveplots", "units", "-1", "p.qv7"},
       2,
       "",
       "units -1 is refused: give units 0 (U.S. customary) or units 1 (SI) (see qv7 --help)"},
      {{"-runsharedmemory", "memoryname", "m", "units", "0.5", "p.qv7"},
       2,
       "",
       "units 0.5 is refused: give units 0 (U.S. customary) or units 1 (SI) (see qv7 --help)"},
      {{"-open_dlg_guid", "GUID", "g", "DIALOG", "0", "units", "us", "p.qv7"},
       2,
       "",
       "units us is refused: give units 0 (U.S. customary) or units 1 (SI) (see qv7 --help)"},
      // Dialog values that are no numbers opened crossing 0's input dialog.
      {{"-open_dlg", "x", "y", "z", "p.qv7"},
       2,
       "",
       "-open_dlg takes the crossing, culvert and dialog numbers: the crossing number x is no "
       "whole number (see qv7 --help)"},
      {{"-open_dlg", "0", "0", "1.5", "p.qv7"},
       2,
       "",
       "-open_dlg takes the crossing, culvert and dialog numbers: the dialog number 1.5 is no "
       "whole number (see qv7 --help)"},
      {{"-open_dlg_guid", "GUID", "g", "CULVERT", "second", "DIALOG", "0", "p.qv7"},
       2,
       "",
       "CULVERT second is refused: a whole number is due (see qv7 --help)"},
      // Test levels that select no level ran every suite.
      {{"-launch_tests", "7"},
       2,
       "",
       "The test level 7 is not one of 0 to 6 and 8 (see qv7 --help)"},
      {{"-launch_tests", "abc"}, 2, "", "The test level abc is no number (see qv7 --help)"},
      {{"-T", "-9x"}, 2, "", "qv7: unknown switch \"-9x\" (see qv7 --help)"},
      // The host mode without the object it is to serve.
      {{"-runsharedmemory", "p.qv7"},
       2,
       "",
       "-runsharedmemory needs memoryname <name>, the shared memory the host created (see qv7 "
       "--help)"},
      // Table and report values that do not read as numbers were taken as 0 or as their start.
      {{"-buildflowtwtable", "FLOWCOEF", "x", "p.qv7"},
       2,
       "",
       "FLOWCOEF x is refused: a number is due (see qv7 --help)"},
      {{"-buildhwtwtable", "hwinc", "0.5ft", "p.qv7"},
       2,
       "",
       "HWINC 0.5ft is refused: a number is due (see qv7 --help)"},
      {{"-buildflowtwtable", "TWINC", "1e400", "p.qv7"},
       2,
       "",
       "TWINC 1e400 is refused: a number is due (see qv7 --help)"},
      {{"-buildfullreport", "MAXITERATION", "7x", "p.qv7"},
       2,
       "",
       "MAXITERATION 7x is refused: a whole number is due (see qv7 --help)"},
      {{"-buildfullreport", "REPORTTYPE", "docx", "p.qv7"},
       2,
       "",
       "REPORTTYPE docx is refused: a whole number is due (see qv7 --help)"},
      // A key whose value was left out takes the project name as its value.
      {{"-buildhwtwtable", "MINHWDEPTH", "p.qv7"},
       2,
       "",
       "MINHWDEPTH p.qv7 is refused: a number is due (see qv7 --help)"},
      {{"-openrunsave", "RISENUMDIVISIONS", "many", "p.qv7"},
       2,
       "",
       "RISENUMDIVISIONS many is refused: a whole number is due (see qv7 --help)"},
  });
}

TEST(CommandLineTable, EveryFormTheParserReadsStillRuns) {
  const std::string version = std::string("QV-7 ") + QV7_PROJECT_VERSION;
  RunCases({
      {{"--version"}, 0, version.c_str(), ""},
      {{"-version"}, 0, version.c_str(), ""},
      {{"--help"}, 0, "Usage: qv7 [-S] [<project.qv7>]", ""},
      {{"-h"}, 0, "Usage: qv7 [-S] [<project.qv7>]", ""},
      {{"-openrunsav", "--help"}, 0, "Usage: qv7 [-S] [<project.qv7>]", ""},
      // The window's forms: without a display they end with status 4, not with a refusal.
      {{}, 4, kBanner, kNoDisplay},
      {{"p.qv7"}, 4, kBanner, kNoDisplay},
      {{"-S", "p.qv7"}, 4, kBanner, kNoDisplay},
      {{"-s2", "p.qv7"}, 4, kBanner, kNoDisplay},
      {{"-TS3"}, 4, kBanner, kNoDisplay},  // three characters: no test switch
      {{"-2x"}, 4, kBanner, kNoDisplay},   // level 2, the x ignored
      {{"-Tfoo"}, 4, kBanner, kNoDisplay},
      {{"-Embedding", "p.qv7"}, 4, kBanner, kNoDisplay},
      {{"-cmdTest", "p.qv7"}, 4, kBanner, kNoDisplay},
      {{"-CMDTEST", "-suppressFileWarning", "-NoOverTopping", "-NoFlow", "-NoTailwater", "p.qv7"},
       4,
       kBanner,
       kNoDisplay},
      {{"-select_culvert_with_main_dlg", "GUID", "g", "units", "1", "p.qv7"},
       4,
       kBanner,
       kNoDisplay},
      // An absolute path stays a path; a '/' switch word is a switch.
      {{"/tmp/no-such-folder/p.qv7"}, 4, kBanner, kNoDisplay},
      {{"/openrunsave", "p.qv7"}, 2, kBanner, kNoFile},
      // The verification forms.
      {{"-launch_tests", "2"}, 0, kBanner, ""},
      {{"-launch_tests"}, 0, kBanner, ""},
      {{"-launch_tests", "8"}, 0, kBanner, ""},
      {{"-launch_tests", "0"}, 0, kBanner, ""},
      {{"-launch_tests", "foo", "2"}, 0, kBanner, ""},
      {{"-T", "1"}, 0, kBanner, ""},
      {{"-T1"}, 0, kBanner, ""},
      {{"-t3"}, 0, kBanner, ""},
      {{"-Automation"}, 0, kBanner, ""},
      {{"/automation"}, 0, kBanner, ""},
      // The batch forms reach their project (missing here), negative values included.
      {{"-openrunsave", "p.qv7"}, 2, kBanner, kNoFile},
      {{"-openrunsave", "units", "1", "p.qv7"}, 2, kBanner, kNoFile},
      {{"-OpenRunSavePlots", "UNITS", "0", "RISENUMDIVISIONS", "60", "p.qv7"}, 2, kBanner, kNoFile},
      {{"-buildflowtwtable", "flowcoef", "3", "FLOWCONST", "-1", "TWINC", ".5", "SI",
        "NoFlattening", "MAXELEVATIONFORTABLE", "120", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      {{"-buildhwtwtable", "-HWINC", "0.5", "MINHWDEPTH", "0", "US", "p.qv7"}, 2, kBanner, kNoFile},
      {{"-buildfullreport", "GENERATE", "REPORTTYPE", "1", "MAXRECURSION", "500", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      {{"-runsharedmemory", "memoryname", "QV7MAP", "units", "1", "initialTimeout", "30", "timeout",
        "20", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      {{"-open_dlg", "-1", "0", "0", "p.qv7"}, 2, kBanner, kNoFile},
      {{"-open_dlg_guid", "GUID", "{ABC}", "CULVERT", "1", "DIALOG", "0", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      // "-open_dlg" short of its values ends at once, as before, now saying why.
      {{"-open_dlg", "0", "p.qv7"}, 0, kBanner, kDialogValuesMissingText},
      {{"-open_dlg", "p.qv7"}, 0, kBanner, kDialogValuesMissingText},
      // After "--" a word that starts with '-' is the project.
      {{"-openrunsave", "--", "-dash.qv7"},
       2,
       kBanner,
       "Error: The file -dash.qv7 does not exist and cannot be read!"},
      {{"--", "-frobnicate"}, 4, kBanner, kNoDisplay},
      // The keys of the scans may carry a '-'.
      {{"-buildfullreport", "-GENERATE", "-REPORTTYPE", "1", "-NoFlattening", "-US", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      {{"-runsharedmemory", "-memoryname", "m", "-units", "0", "-initialTimeout", "5", "p.qv7"},
       2,
       kBanner,
       kNoFile},
      {{"-open_dlg_guid", "-GUID", "g", "-CULVERT", "0", "-DIALOG", "1", "p.qv7"},
       2,
       kBanner,
       kNoFile},
  });
}

// The help named no option keyword and no --version, and listed -launch_tests among the modes
// that take a project last.
TEST(CommandLineTable, HelpNamesEveryOptionAndTheVerificationTakesNoProject) {
  ScopedTempDir home;
  const qv7test::ProgramRun help = qv7test::RunProgram(
      std::string(QV7_BINARY_DIR) + "/bin/qv7_stubworld", {"--help"}, home.path());
  ASSERT_EQ(help.status, 0);
  for (const char* word : {"--version",
                           "\"--\"",
                           "units 0|1",
                           "UNITS card",
                           "TWINC",
                           "HWINC",
                           "FLOWCOEF",
                           "FLOWCONST",
                           "MINHWDEPTH",
                           "MAXELEVATIONFORTABLE",
                           "MAXITERATION",
                           "MAXRECURSION",
                           "RISENUMDIVISIONS",
                           "[SI|US]",
                           "NoFlattening",
                           "GENERATE",
                           "REPORTTYPE",
                           "memoryname",
                           "initialTimeout",
                           "NoOverTopping",
                           "  9 the program is not completely installed"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  const size_t tests = help.out.find("-launch_tests");
  ASSERT_NE(tests, std::string::npos);
  const std::string line = help.out.substr(tests, help.out.find('\n', tests) - tests);
  EXPECT_EQ(line.find("project"), std::string::npos) << line;
  EXPECT_NE(help.out.rfind("Verification (no project)", tests), std::string::npos);
}

// The host of the shared-memory link answers no message: its read writes the text out. The
// word counts wherever it stands, as the installed mode flag counted it.
TEST(CommandLineTable, TheSharedMemoryWordSendsTheNewerVersionTextToStandardOutput) {
  const struct {
    std::vector<std::string> args;
    NewerVersionNotice notice;
  } cases[] = {
      {{"-runsharedmemory", "p.qv7"}, NewerVersionNotice::kStandardOutput},
      {{"-buildfullreport", "-runsharedmemory", "p.qv7"}, NewerVersionNotice::kStandardOutput},
      {{"-openrunsave", "p.qv7"}, NewerVersionNotice::kMessage},
      {{"-buildflowtwtable", "p.qv7"}, NewerVersionNotice::kMessage},
      {{"-open_dlg", "p.qv7"}, NewerVersionNotice::kMessage},
      {{"p.qv7"}, NewerVersionNotice::kMessage},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NewerVersionNoticeOf(ParseArguments(c.args)), c.notice) << c.args.front();
}

// The select mode reports its crossing on close; the host and table modes never write the
// project back. Each word counts wherever it stands on the line.
TEST(CommandLineTable, TheModeWordsSayWhatTheCloseDoes) {
  const struct {
    std::vector<std::string> args;
    bool selectMode, hostMode;
  } cases[] = {
      {{"-select_culvert_with_main_dlg", "p.qv7"}, true, false},
      {{"-runsharedmemory", "p.qv7"}, false, true},
      {{"-buildfullreport", "p.qv7"}, false, true},
      {{"-buildflowtwtable", "p.qv7"}, false, true},
      {{"-buildhwtwtable", "p.qv7"}, false, true},
      {{"-openrunsave", "-buildhwtwtable", "p.qv7"}, false, true},
      {{"-openrunsave", "p.qv7"}, false, false},
      {{"-open_dlg", "p.qv7"}, false, false},
      {{"p.qv7"}, false, false},
  };
  for (const auto& c : cases) {
    const CloseModes modes = CloseModesOf(ParseArguments(c.args));
    EXPECT_EQ(modes.selectMode, c.selectMode) << c.args.front();
    EXPECT_EQ(modes.hostMode, c.hostMode) << c.args.front();
  }
}

TEST(CommandLineTable, TheEndOfTheSwitchesLeavesThePathAsGiven) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-openrunsave", "--", "-dash.qv7"},
        std::vector<std::string>{"-buildfullreport", "GENERATE", "--", "-dash.qv7"},
        std::vector<std::string>{"--", "-dash.qv7"}}) {
    SCOPED_TRACE(Joined(args));
    const CQv7CommandLineInfo info = ParseArguments(args);
    EXPECT_EQ(info.usage.status, 0) << info.usage.message;
    EXPECT_EQ(CommandLineProjectPath(info), "-dash.qv7");
    // "--" is no word of the command line's text.
    EXPECT_EQ(info.m_argumentText.find("--"), std::string::npos) << info.m_argumentText;
  }
  // A second "--" is a word like any other after the first.
  EXPECT_EQ(CommandLineProjectPath(ParseArguments({"-openrunsave", "--", "--"})), "--");
}

}  // namespace

}  // namespace command_line_table_test_file
