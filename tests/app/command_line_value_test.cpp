// The command line as one value: each command line and the whole value it gives (refusals with
// their status and message), the order in which mode words win, and a parse that leaves every
// process-wide value as it found it. Nothing here resets a global.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_line.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "project/project_file_commands.h"
#include "reports/host_result_files.h"

namespace command_line_value_test_file {

namespace {

using M = CommandLineMode;

// Used only for the failure trace; an empty command line shows as "(none)" so that its row can
// still be recognised.
std::string Joined(const std::vector<std::string>& a_args) {
  std::string text;
  for (const std::string& a : a_args) text += a + " ";
  return text.empty() ? std::string("(none)") : text;
}

// Every field a mode reads, in groups, so that a value written where it does not belong shows too.
auto Words(const CQv7CommandLineInfo& v) {
  // std::tie holds references into v, so the tuple must not outlive the value. The comparisons
  // below use it within a single expression. A new field belongs in one of these groups, or a
  // wrong value in it goes unnoticed by the table.
  return std::tie(v.m_strFileName, v.m_bRunAutomated, v.m_bSilent, v.m_bRunTests, v.m_testLevel,
                  v.m_testWord, v.m_bSuppressFileWarning, v.checks.noOverTopping, v.checks.noFlow,
                  v.checks.noTailwater);
}
auto Dialog(const CQv7CommandLineInfo& v) {
  // The units sit beside the flag that says which scan read them, because the same number can come
  // from the host scan or the GUID scan. The two rows with readable units differ in exactly that
  // flag.
  return std::tie(v.dialog.crossingIndex, v.dialog.culvertIndex, v.dialog.dialog, v.dialog.guidText,
                  v.units, v.unitsReadByHostScan);
}
auto Host(const CQv7CommandLineInfo& v) {
  // Each timeout is compared both as a number and as the text typed. They can disagree: "1e400" is
  // stored as 1 s while its text stays "1e400", and the refusal quotes the text.
  return std::tie(v.host.memoryName, v.host.initialTimeout, v.host.timeout,
                  v.host.initialTimeoutText, v.host.timeoutText);
}
auto Table(const CQv7CommandLineInfo& v) {
  // Must stay a reference. The returned tuple refers to the fields of t, and with a local copy
  // those references would dangle as soon as the function returned.
  const TableModeSettings& t = v.table;
  return std::tie(t.siUnits, t.flowCoefficient, t.flowConstant, t.headwaterIncrement,
                  t.tailwaterIncrement, t.minHeadwaterDepth, t.maxElevationForTable, t.reportType,
                  t.runReportProgram, v.noFlattening, v.limits.riseNumDivisions,
                  v.limits.maxRecursion, v.limits.maxIteration);
}

// Non-fatal checks are used throughout, so one bad row reports every group that differs. The usage
// part of the value is not compared here, only refusal; a row such as "units x" therefore expects
// nothing in refusal.
void ExpectSameValue(const CQv7CommandLineInfo& a, const CQv7CommandLineInfo& e) {
  // Comparing the names first makes a failure print readable mode names; the enum comparison after
  // it still catches two modes that share a name.
  EXPECT_STREQ(CommandLineModeName(a.mode), CommandLineModeName(e.mode));
  EXPECT_EQ(a.mode, e.mode);
  EXPECT_EQ(a.scan, e.scan);
  EXPECT_EQ(Words(a), Words(e));
  EXPECT_EQ(Dialog(a), Dialog(e));
  EXPECT_EQ(Host(a), Host(e));
  EXPECT_EQ(Table(a), Table(e));
  EXPECT_EQ(a.refusal.status, e.refusal.status);
  EXPECT_EQ(a.refusal.message, e.refusal.message);
}

// A mode word's share of the value: its mode, the scan it chose, and silence.
void ModeWord(CQv7CommandLineInfo& v, CommandLineMode a_mode, KeywordScan a_scan) {
  v.mode = a_mode;
  v.scan = a_scan;
  // Set for mode words only. The verification rows set their mode by hand, because a test switch
  // alone leaves the run not silent.
  v.m_bSilent = true;
}

// Spelled out in full rather than taken from the parser's own code, so a change to the wording or
// to the list of dialog numbers shows up as a failed row.
const std::string kDialogFourText =
    "The dialog number 4 is not one of 0 (input data), 1 (irregular tailwater channel), 2 (tailwater "
    "rating curve) and 3 (analysis results); nothing was shown or written";
// Expected together with status 2, whereas bad dialog numbers and bad timeouts give status 7.
const std::string kNoProjectText = "No project file was named on the command line";

// Each row starts from a default-constructed value and applies only the changes its lambda names.
// A field the lambda leaves out must therefore still hold its default after the parse, which is
// how a value written to the wrong place is caught.
TEST(CommandLineValue, EachCommandLineGivesItsValue) {
  using V = CQv7CommandLineInfo;
  const struct {
    std::vector<std::string> args;
    // The value expected: the defaults with these changes.
    std::function<void(V&)> expect;
  } cases[] = {
      {{}, [](V&) {}},
      {{"p.qv7"}, [](V& v) { v.m_strFileName = "p.qv7"; }},
      {{"-S", "p.qv7", "RISENUMDIVISIONS", "60", "-NoOverTopping", "-NOTAILWATER"},
       [](V& v) {
         // No mode word is present, so mode and scan keep their defaults, yet the rise divisions
         // and the check switches are still read. "-NoFlow" is not on the line, so checks.noFlow
         // must stay at its default.
         v.m_strFileName = "p.qv7";
         v.m_bSilent = true;
         v.limits.riseNumDivisions = 60;
         v.checks.noOverTopping = v.checks.noTailwater = true;
       }},
      {{"-openrunsave", "units", "1", "memoryname", "MAP", "-noflow", "p.qv7"},
       [](V& v) {
         // The open-run-save modes share the host scan with the shared-memory mode, which is why
         // "memoryname" is read here although no host link is started.
         ModeWord(v, M::OpenRunSave, KeywordScan::Host);
         v.m_strFileName = "units";  // the platform's rule: the first plain word
         v.units = 1;
         v.unitsReadByHostScan = true;
         v.host.memoryName = "MAP";
         v.checks.noFlow = true;
       }},
      // A units word that does not read keeps -1 and applies nothing.
      {{"-OpenRunSavePlots", "units", "x", "p.qv7"},
       [](V& v) {
         ModeWord(v, M::OpenRunSavePlots, KeywordScan::Host);
         v.m_strFileName = "units";
       }},
      {{"-openrunsave", "-S"},
       [](V& v) {
         // "-S" is a switch, so the line has no plain word that could name a project, and the mode
         // is refused with status 2.
         ModeWord(v, M::OpenRunSave, KeywordScan::Host);
         v.refusal = {2, kNoProjectText};
       }},
      {{"-buildhwtwtable", "-buildflowtwtable", "HWINC", "0.5", "SI", "TWINC", "x", "p.qv7"},
       [](V& v) {
         ModeWord(v, M::BuildHwTable, KeywordScan::Table);  // the grid wins over the table
         v.m_strFileName = "HWINC";
         v.table.headwaterIncrement = 0.5;
         v.table.tailwaterIncrement = 0.0;  // a decimal that does not read is 0
         v.table.siUnits = true;
       }},
      {{"-buildflowtwtable"},
       [](V& v) {
         // The table scan is chosen even though there is nothing to scan; a missing project
         // changes only the refusal, not the mode or the scan.
         ModeWord(v, M::BuildFlowTable, KeywordScan::Table);
         v.refusal = {2, kNoProjectText};
       }},
      {{"-buildfullreport", "GENERATE", "REPORTTYPE", "3", "MAXITERATION", "50", "MAXRECURSION",
        "-7", "noflattening", "p.qv7"},
       [](V& v) {
         ModeWord(v, M::FullReport, KeywordScan::Table);
         v.m_strFileName = "GENERATE";
         v.table.runReportProgram = true;
         // The number typed is 3 but the stored type is 1, so the value after REPORTTYPE is not
         // kept as given.
         v.table.reportType = 1;
         v.limits.maxIteration = 50;
         v.limits.maxRecursion = -7;  // the report's own check refuses it after the read
         v.noFlattening = true;
       }},
      {{"-open_dlg", "2", "1", "3", "p.qv7"},
       [](V& v) {
         // The numbers are taken by position, not by key: crossing 2, culvert 1, dialog 3. With
         // the switch and the project that makes five words, the fewest for which this scan is
         // chosen.
         ModeWord(v, M::OpenDialog, KeywordScan::Dialog);
         v.m_strFileName = "2";
         v.dialog.crossingIndex = 2;
         v.dialog.culvertIndex = 1;
         v.dialog.dialog = 3;
       }},
      {{"-open_dlg", "2", "1", "4", "p.qv7"},
       [](V& v) {
         // The values are stored first and judged afterwards, so the 4 remains in the result
         // beside its refusal with status 7. Callers must look at the refusal before using the
         // dialog number.
         ModeWord(v, M::OpenDialog, KeywordScan::Dialog);
         v.m_strFileName = "2";
         v.dialog.crossingIndex = 2;
         v.dialog.culvertIndex = 1;
         v.dialog.dialog = 4;
         v.refusal = {7, kDialogFourText};
       }},
      // Fewer than five words: no dialog values, and dialog 0 is no refusal.
      {{"-open_dlg", "p.qv7"},
       [](V& v) {
         ModeWord(v, M::OpenDialog, KeywordScan::None);
         v.m_strFileName = "p.qv7";
       }},
      {{"-open_dlg_guid", "GUID", "{G}", "culvert", "1", "DIALOG", "-1", "Units", "0", "p.qv7"},
       [](V& v) {
         // Keys match in any case, as "culvert" and "Units" show, and "-1" after DIALOG is read as
         // its value rather than as a switch. The crossing index keeps its default because this
         // form names a GUID instead of a position.
         ModeWord(v, M::OpenDialogGuid, KeywordScan::Guid);
         v.m_strFileName = "GUID";
         v.dialog.guidText = "{G}";
         v.dialog.culvertIndex = 1;
         v.dialog.dialog = -1;
         v.units = 0;  // applied after the read, not at once
         v.refusal = {7,
                      "The dialog number -1 is not one of 0 (input data), 1 (irregular tailwater "
                      "channel), 2 (tailwater rating curve) and 3 (analysis results); nothing was "
                      "shown or written"};
       }},
      // The values of "open_dlg" are read beside another mode word, which runs.
      {{"-open_dlg", "1", "2", "3", "p.qv7", "-buildflowtwtable"},
       [](V& v) {
         // Mode and scan are chosen separately: the table word decides what runs, while the
         // "open_dlg" word decides how the values are read. Code must not infer one from the
         // other.
         ModeWord(v, M::BuildFlowTable, KeywordScan::Dialog);
         v.m_strFileName = "1";
         v.dialog.crossingIndex = 1;
         v.dialog.culvertIndex = 2;
         v.dialog.dialog = 3;
       }},
      {{"-runsharedmemory", "initialTimeout", "30", "timeout", "0", "p.qv7"},
       [](V& v) {
         // The 0 is stored as read and refused afterwards, because the accepted range starts at 1
         // s. The initial timeout of 30 lies inside the range, so the message names only
         // "timeout".
         ModeWord(v, M::SharedMemory, KeywordScan::Host);
         v.m_strFileName = "initialTimeout";
         v.host.initialTimeout = 30;
         v.host.initialTimeoutText = "30";
         v.host.timeout = 0;
         v.host.timeoutText = "0";
         v.refusal = {7,
                      "timeout 0 is not a whole number of seconds from 1 to 604800; the host link "
                      "was not started"};
       }},
      // Read as 1 s, refused as no whole number of seconds.
      {{"-runsharedmemory", "-timeout", "1e400"},
       [](V& v) {
         // The key is recognised with its leading '-', and since it then counts as a switch, the
         // first plain word is its value. That is why the file name is "1e400" here, but
         // "initialTimeout" in the row above.
         ModeWord(v, M::SharedMemory, KeywordScan::Host);
         v.m_strFileName = "1e400";
         v.host.timeout = 1;
         v.host.timeoutText = "1e400";
         v.refusal = {7,
                      "timeout 1e400 is not a whole number of seconds from 1 to 604800; the host "
                      "link was not started"};
       }},
      {{"-runsharedmemory"},
       [](V& v) {
         ModeWord(v, M::SharedMemory, KeywordScan::Host);
         v.refusal = {2, kNoProjectText};
       }},
      {{"-launch_tests", "2"},
       [](V& v) {
         // ModeWord is not used because it would set m_bSilent, and a test switch without a mode
         // word leaves silence off.
         v.mode = M::Verification;
         v.scan = KeywordScan::TestLevel;
         v.m_bRunTests = true;
         // The same "2" fills three fields: it is the word after the test switch, the first plain
         // word, and the last word, from which the level is read.
         v.m_testWord = v.m_strFileName = "2";
         v.m_testLevel = 2;
       }},
      // The test switch wins over a mode word; the mode word's scan still reads, and the
      // verification run refuses nothing.
      {{"-T", "-openrunsave"},
       [](V& v) {
         v.mode = M::Verification;
         v.scan = KeywordScan::Host;
         v.m_bRunTests = true;
         v.m_bSilent = true;
       }},
      {{"/Automation", "-suppressFileWarning"},
       [](V& v) {
         // Automation selects the verification mode without setting m_bRunTests, and the stored
         // level stays at its default. The fixed level 1 appears only when ResolveTestLevel is
         // called.
         v.mode = M::Verification;
         v.m_bRunAutomated = true;
         v.m_bSuppressFileWarning = true;
       }},
      {{"-cmdTest", "-select_culvert_with_main_dlg", "GUID", "g", "p.qv7"},
       [](V& v) {
         // Both words are on the line and the select word wins although "-cmdTest" comes first. It
         // also brings the GUID scan, which the winning word needs to read its "GUID" key.
         ModeWord(v, M::SelectCulvertWithMainDlg, KeywordScan::Guid);
         v.m_strFileName = "GUID";
         v.dialog.guidText = "g";
       }},
      {{"-CMDTEST", "p.qv7"},
       [](V& v) {
         // This mode reads no keywords of its own, so the scan is None and the project is simply
         // the first plain word.
         ModeWord(v, M::CmdTest, KeywordScan::None);
         v.m_strFileName = "p.qv7";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    // Built anew for each row, so changes made by one lambda cannot reach the next expectation.
    CQv7CommandLineInfo expected;
    c.expect(expected);
    ExpectSameValue(ParseArguments(c.args), expected);
  }
}

// The rows of the table are the expected priority, highest first, so moving a row changes what the
// test demands. The loops try each word alone and then each pair in both positions: ten words give
// 45 pairs, and 90 two-word lines.
TEST(CommandLineValue, ModeWordsWinInTheirOrder) {
  const struct {
    const char* word;
    CommandLineMode mode;
  } order[] = {
      {"buildhwtwtable", M::BuildHwTable},
      {"buildflowtwtable", M::BuildFlowTable},
      {"buildfullreport", M::FullReport},
      {"runsharedmemory", M::SharedMemory},
      {"openrunsaveplots", M::OpenRunSavePlots},
      {"openrunsave", M::OpenRunSave},
      {"open_dlg_guid", M::OpenDialogGuid},
      {"open_dlg", M::OpenDialog},
      {"select_culvert_with_main_dlg", M::SelectCulvertWithMainDlg},
      {"cmdTest", M::CmdTest},
  };
  const size_t n = sizeof(order) / sizeof(order[0]);
  for (size_t i = 0; i < n; ++i) {
    const std::string first = std::string("-") + order[i].word;
    EXPECT_EQ(ParseArguments({first, "p.qv7"}).mode, order[i].mode) << first;
    // Starting at i + 1 makes the second word the lower-ranked one in each pair, so the expected
    // mode for both orders is that of row i.
    for (size_t j = i + 1; j < n; ++j) {
      const std::string later = std::string("-") + order[j].word;
      // Either way round on the line, the earlier row of the order runs.
      EXPECT_EQ(ParseArguments({later, first, "p.qv7"}).mode, order[i].mode)
          << later << " " << first;
      EXPECT_EQ(ParseArguments({first, later, "p.qv7"}).mode, order[i].mode)
          << first << " " << later;
      // A word that is no mode word leaves the mode alone.
      EXPECT_EQ(ParseArguments({"-NoFlow", later, "-suppressFileWarning", "p.qv7"}).mode,
                order[j].mode);
    }
  }
}

// Everything a parse could reach, as it stands.
auto ProcessWideValues() {
  // make_tuple copies the values, unlike the std::tie groups above. With references, the snapshot
  // taken before a parse would follow the globals, and the comparison would hold even after a
  // change. An option added to the process-wide state has to be listed here to be covered.
  return std::make_tuple(
      std::make_tuple(g_modeOpenDialog, g_modeOpenDialogGuid, g_modeOpenRunSave,
                      g_modeOpenRunSavePlots, g_modeSharedMemory, g_modeFullReport,
                      g_modeBuildFlowTable, g_modeBuildHwTable, g_modeSelectCulvertWithMainDlg),
      std::make_tuple(g_optNoOverTopping, g_optNoFlow, g_optNoTailwater, g_optNoFlattening,
                      g_suppressFileWarning, IsSIUnits()),
      std::make_tuple(g_tableUnitsSI, g_reportGenerate, g_reportType, g_flowCoef, g_flowConst,
                      g_hwInc, g_twInc, g_maxElevationForTable, g_minHwDepth),
      std::make_tuple(g_cmdCrossingIndex, g_cmdCulvertIndex, g_cmdDialog, g_cmdGuidText, g_cmdUnits,
                      g_memoryName, g_initialTimeout, g_timeout),
      std::make_tuple(g_riseNumDivisions, g_maxRecursion, g_maxIteration, g_testLevel,
                      g_selectModeProjectPath, g_resultTableFileName, g_resultRecordFileName,
                      g_resultPlotFileName));
}

// The lines together use many switches and keys, with values chosen to be stored somewhere, so a
// parser that wrote through to the globals would be seen. The test needs no reset because it
// compares with whatever values it finds, not with defaults.
TEST(CommandLineValue, ParsingChangesNothingProcessWide) {
  const std::vector<std::vector<std::string>> lines = {
      {"-openrunsaveplots", "-NoOverTopping", "-NoFlow", "-NoTailwater", "-suppressFileWarning",
       "units", "1", "memoryname", "M", "initialTimeout", "9", "timeout", "8", "RISENUMDIVISIONS",
       "7", "/d/p.qv7"},
      {"-runsharedmemory", "units", "1", "/d/q.qv7"},
      {"-buildfullreport",
       "SI",
       "GENERATE",
       "REPORTTYPE",
       "1",
       "NoFlattening",
       "FLOWCOEF",
       "3",
       "FLOWCONST",
       "1",
       "HWINC",
       "1",
       "TWINC",
       "1",
       "MAXELEVATIONFORTABLE",
       "9",
       "MINHWDEPTH",
       "1",
       "MAXRECURSION",
       "5",
       "MAXITERATION",
       "5",
       "p.qv7"},
      {"-open_dlg", "1", "2", "3", "p.qv7"},
      {"-select_culvert_with_main_dlg", "GUID", "g", "CULVERT", "1", "DIALOG", "2", "units", "1",
       "p.qv7"},
      {"-launch_tests", "3"},
  };
  // Taken once, before the first line, so each later comparison is against the untouched state and
  // not against what an earlier parse may have left.
  const auto before = ProcessWideValues();
  for (const auto& line : lines) {
    SCOPED_TRACE(Joined(line));
    // The returned value is dropped on purpose; only side effects matter in this test.
    ParseArguments(line);
    // A plain truth check: on failure the trace names the command line, but the message does not
    // say which of the values moved.
    EXPECT_TRUE(ProcessWideValues() == before);
  }
}

}  // namespace

}  // namespace command_line_value_test_file
