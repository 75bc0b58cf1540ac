// The keyword scan of each mode: which values keep their old value on a failed read and
// which take 0, keys with or without '-', the project path and the result file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/host_modes.h"
#include "app/qv7_app.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/settings/computation_settings.h"
#include "reports/host_result_files.h"

namespace keyword_scan_test_file {

namespace {

class KeywordScanTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetCommandLineOptions();
    ResetAnalysisOptions();
    ResetHostResultFiles();
  }
  static CQv7CommandLineInfo Read(const std::vector<std::string>& args) {
    Reset();
    CQv7CommandLineInfo info;
    ReadCommandLine(args, info);
    return info;
  }
};

TEST_F(KeywordScanTest, TableModeValues) {
  const struct {
    std::vector<std::string> args;
    double flowCoef, flowConst, hwInc, twInc, maxElevation, minHwDepth;
  } cases[] = {
      {{"-buildflowtwtable", "flowcoef", "3", "p.qv7"}, 3.0, 0.25, 0.25, 0.25, -999.0, 0.0},
      // A value that does not read takes 0.
      {{"-buildflowtwtable", "FLOWCOEF", "x", "p.qv7"}, 0.0, 0.25, 0.25, 0.25, -999.0, 0.0},
      // The number at the start of the word counts.
      {{"-buildhwtwtable", "FLOWCONST", "1.5ft", "p.qv7"}, 2.0, 1.5, 0.25, 0.25, -999.0, 0.0},
      // A key as the last word has no value.
      {{"-buildflowtwtable", "p.qv7", "HWINC"}, 2.0, 0.25, 0.25, 0.25, -999.0, 0.0},
      // Keys with a leading '-' count as well.
      {{"-buildfullreport", "-TWINC", "0.5", "-MINHWDEPTH", "1.25", "p.qv7"},
       2.0,
       0.25,
       0.25,
       0.5,
       -999.0,
       1.25},
      {{"-buildflowtwtable", "MaxElevationForTable", "120.5", "HWINC", ".1", "p.qv7"},
       2.0,
       0.25,
       0.1,
       0.25,
       120.5,
       0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    Read(c.args);
    EXPECT_DOUBLE_EQ(g_flowCoef, c.flowCoef);
    EXPECT_DOUBLE_EQ(g_flowConst, c.flowConst);
    EXPECT_DOUBLE_EQ(g_hwInc, c.hwInc);
    EXPECT_DOUBLE_EQ(g_twInc, c.twInc);
    EXPECT_DOUBLE_EQ(g_maxElevationForTable, c.maxElevation);
    EXPECT_DOUBLE_EQ(g_minHwDepth, c.minHwDepth);
  }
}

TEST_F(KeywordScanTest, TableModeFlagsAndIntegers) {
  Read({"-buildfullreport", "si", "GENERATE", "noflattening", "REPORTTYPE", "2", "MAXRECURSION",
        "12", "MAXITERATION", "7x", "p.qv7"});
  EXPECT_TRUE(g_tableUnitsSI);
  EXPECT_TRUE(g_reportGenerate);
  EXPECT_TRUE(g_optNoFlattening);
  EXPECT_TRUE(g_reportType);
  EXPECT_EQ(g_maxRecursion, 12);
  EXPECT_EQ(g_maxIteration, 7);

  Read({"-buildflowtwtable", "SI", "US", "NOFLATTENING", "REPORTTYPE", "0", "MAXITERATION", "x",
        "p.qv7"});
  EXPECT_FALSE(g_tableUnitsSI);
  EXPECT_TRUE(g_optNoFlattening);
  EXPECT_FALSE(g_reportType);
  EXPECT_EQ(g_maxIteration, 0);

  // The table keys belong to their modes only.
  Read({"-openrunsave", "FLOWCOEF", "3", "NoFlattening", "p.qv7"});
  EXPECT_DOUBLE_EQ(g_flowCoef, 2.0);
  EXPECT_FALSE(g_optNoFlattening);
}

TEST_F(KeywordScanTest, HostModeValuesAndResultNames) {
  // Five words and more still read every host key.
  Read({"-openrunsave", "memoryname", "QV7MAP", "UNITS", "1", "initialTimeout", "30", "timeout",
        "20", "/data/site.qv7"});
  EXPECT_EQ(g_memoryName, "QV7MAP");
  EXPECT_EQ(g_cmdUnits, 1);
  EXPECT_TRUE(IsSIUnits());  // set at once
  EXPECT_EQ(g_initialTimeout, 30);
  EXPECT_EQ(g_timeout, 20);
  EXPECT_EQ(g_resultTableFileName, "/data/site.rst");
  EXPECT_EQ(g_resultRecordFileName, "/data/site.rsql");
  EXPECT_EQ(g_resultPlotFileName, "/data/site.plt");

  // Values that do not read keep their old value.
  Read({"-openrunsave", "units", "x", "timeout", "soon", "p.qv7"});
  EXPECT_EQ(g_cmdUnits, -1);
  EXPECT_FALSE(IsSIUnits());
  EXPECT_EQ(g_timeout, -1);

  Read({"-runsharedmemory", "units", "0", "p.qv7"});
  EXPECT_EQ(g_cmdUnits, 0);
  EXPECT_EQ(g_resultTableFileName, "p.rst");
}

TEST_F(KeywordScanTest, DialogAndGuidValues) {
  Read({"-open_dlg", "2", "1", "3", "p.qv7"});
  EXPECT_EQ(g_cmdCrossingIndex, 2);
  EXPECT_EQ(g_cmdCulvertIndex, 1);
  EXPECT_EQ(g_cmdDialog, 3);

  // The last "open_dlg" counts; a word without a leading number is 0.
  Read({"-NoFlow", "-open_dlg", "9", "-open_dlg", "2x", "y", "1", "p.qv7"});
  EXPECT_EQ(g_cmdCrossingIndex, 2);
  EXPECT_EQ(g_cmdCulvertIndex, 0);
  EXPECT_EQ(g_cmdDialog, 1);

  // Fewer than five words: no dialog values.
  Read({"-open_dlg", "2", "p.qv7"});
  EXPECT_EQ(g_cmdCrossingIndex, -1);

  Read({"-open_dlg_guid", "guid", "{ABC}", "culvert", "2", "DIALOG", "1", "Units", "1", "p.qv7"});
  EXPECT_EQ(g_cmdGuidText, "{ABC}");
  EXPECT_EQ(g_cmdCulvertIndex, 2);
  EXPECT_EQ(g_cmdDialog, 1);
  EXPECT_EQ(g_cmdUnits, 1);
  EXPECT_FALSE(IsSIUnits());  // applied after the project is read, not by the scan

  // "GUID" as the last word empties the text.
  Read({"-select_culvert_with_main_dlg", "GUID", "abc", "p.qv7", "GUID"});
  EXPECT_EQ(g_cmdGuidText, "");
  Read({"-open_dlg_guid", "units", "x", "p.qv7"});
  EXPECT_EQ(g_cmdUnits, -1);
}

TEST_F(KeywordScanTest, RiseDivisionsInEveryMode) {
  const struct {
    std::vector<std::string> args;
    int divisions;
  } cases[] = {
      {{"-openrunsave", "risenumdivisions", "60", "p.qv7"}, 60},
      {{"-buildflowtwtable", "RISENUMDIVISIONS", "25", "p.qv7"}, 25},
      {{"p.qv7", "RISENUMDIVISIONS", "x"}, 40},
      {{"-T", "RISENUMDIVISIONS", "30"}, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Read(c.args);
    EXPECT_EQ(g_riseNumDivisions, c.divisions);
  }
}

// A time-out that is no whole number of seconds in range was read as another one ("1e400" as
// 1 s, "0" and "-5" as the default): the host mode refuses it with its own message.
TEST_F(KeywordScanTest, HostTimeoutsOutOfRangeAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {{"-runsharedmemory", "p.qv7"}, nullptr},
      {{"-runsharedmemory", "initialTimeout", "30", "timeout", "604800", "p.qv7"}, nullptr},
      {{"-runsharedmemory", "initialTimeout", "1e400", "p.qv7"},
       "initialTimeout 1e400 is not a whole number"},
      {{"-runsharedmemory", "initialTimeout", "0", "p.qv7"}, "initialTimeout 0 is not"},
      {{"-runsharedmemory", "timeout", "-5", "p.qv7"}, "timeout -5 is not"},
      {{"-runsharedmemory", "timeout", "604801", "p.qv7"}, "timeout 604801 is not"},
      {{"-runsharedmemory", "timeout", "99999999999999999999", "p.qv7"},
       "timeout 99999999999999999999 is not"},
      {{"-runsharedmemory", "timeout", "2.5", "p.qv7"}, "timeout 2.5 is not"},
  };
  for (const auto& c : cases) {
    const std::string problem = CheckHostTimeouts(Read(c.args));
    if (!c.problem) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
}

TEST_F(KeywordScanTest, AValueKeepsItsSign) {
  // Where a key's value is due, "-1" is the number -1, not the short switch 1: each setting
  // must reach its own check with the sign the user gave.
  const struct {
    std::vector<std::string> args;
    const double* decimal;  // the value read, or
    const int* integer;
    double expected;
  } cases[] = {
      {{"-buildflowtwtable", "TWINC", "-1", "p.qv7"}, &g_twInc, nullptr, -1.0},
      {{"-buildflowtwtable", "-FLOWCOEF", "-2", "p.qv7"}, &g_flowCoef, nullptr, -2.0},
      {{"-buildflowtwtable", "FLOWCONST", "-5", "p.qv7"}, &g_flowConst, nullptr, -5.0},
      {{"-buildhwtwtable", "hwinc", "-.5", "p.qv7"}, &g_hwInc, nullptr, -0.5},
      {{"-buildhwtwtable", "MINHWDEPTH", "-1e308", "p.qv7"}, &g_minHwDepth, nullptr, -1e308},
      {{"-buildflowtwtable", "MAXELEVATIONFORTABLE", "-3", "p.qv7"},
       &g_maxElevationForTable,
       nullptr,
       -3.0},
      {{"-buildflowtwtable", "MAXITERATION", "-1", "p.qv7"}, nullptr, &g_maxIteration, -1},
      {{"-buildfullreport", "MAXRECURSION", "-7", "p.qv7"}, nullptr, &g_maxRecursion, -7},
      {{"-runsharedmemory", "initialTimeout", "-5", "p.qv7"}, nullptr, &g_initialTimeout, -5},
      {{"-runsharedmemory", "-timeout", "-6", "p.qv7"}, nullptr, &g_timeout, -6},
      {{"-openrunsave", "units", "-1", "p.qv7"}, nullptr, &g_cmdUnits, -1},
      {{"-open_dlg", "-1", "0", "9", "p.qv7"}, nullptr, &g_cmdCrossingIndex, -1},
      {{"-open_dlg", "0", "-2", "1", "p.qv7"}, nullptr, &g_cmdCulvertIndex, -2},
      {{"-open_dlg", "0", "0", "-3", "p.qv7"}, nullptr, &g_cmdDialog, -3},
      {{"-open_dlg_guid", "GUID", "g", "CULVERT", "-4", "DIALOG", "0", "p.qv7"},
       nullptr,
       &g_cmdCulvertIndex,
       -4},
      {{"-openrunsave", "RISENUMDIVISIONS", "-8", "p.qv7"}, nullptr, &g_riseNumDivisions, -8},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const auto& a : c.args) text += a + " ";
    SCOPED_TRACE(text);
    const CQv7CommandLineInfo info = Read(c.args);
    if (c.decimal) {
      EXPECT_DOUBLE_EQ(*c.decimal, c.expected);
    }
    if (c.integer) {
      EXPECT_EQ(*c.integer, static_cast<int>(c.expected));
    }
    EXPECT_EQ(info.m_testLevel, -1) << "no short switch was read";
    EXPECT_EQ(CommandLineProjectPath(info), "p.qv7");
  }

  // Away from a value, a dash and digits stay a short switch.
  EXPECT_EQ(Read({"-buildflowtwtable", "-2", "p.qv7"}).m_testLevel, 2);
  EXPECT_EQ(Read({"-open_dlg", "0", "0", "1", "-3", "p.qv7"}).m_testLevel, 3);
  EXPECT_DOUBLE_EQ(g_twInc, 0.25);
}

TEST_F(KeywordScanTest, ProjectPathOfTheBatchRows) {
  const struct {
    std::vector<std::string> args;
    bool openRunSave;
    std::string path;
  } cases[] = {
      {{"-openrunsave", "p.qv7"}, true, "p.qv7"},
      // An absolute path after '/' words stays a path.
      {{"/openrunsave", "/home/u/site.qv7"}, true, "/home/u/site.qv7"},
      {{"/OpenRunSavePlots", "units", "0", "/home/u/site.qv7"}, true, "/home/u/site.qv7"},
      // Mode words need '-' or '/'.
      {{"openrunsave", "p.qv7"}, false, "p.qv7"},
      {{"-buildflowtwtable", "p.qv7"}, false, "p.qv7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const CQv7CommandLineInfo info = Read(c.args);
    EXPECT_EQ(g_modeOpenRunSave, c.openRunSave);
    EXPECT_EQ(CommandLineProjectPath(info), c.path);
    if (c.openRunSave) {
      EXPECT_EQ(g_resultTableFileName, ResultFileStem(c.path) + ".rst");
    }
  }
  EXPECT_EQ(SelectMode(Read({"openrunsave", "p.qv7"})), Qv7Mode::Interactive);
}

}  // namespace

}  // namespace keyword_scan_test_file
