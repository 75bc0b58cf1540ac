// The barrel-size search window on the stored AOP crossing with the real computation and the
// scripted timers: the log of a size that passes at once, the span line of a box, the channel
// depth's unit, Cancel then Close, Esc in mid-search and the next search, the velocity option's
// limit, and a whole search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aop/reach_computation.h"
#include "aop_page_host.h"
#include "dialogs/aop/optimize_barrel.h"
#include "engine/crossing/analyze_crossing.h"
#include "manual_timers.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace optimize_barrel_test_file {

namespace {

using AOP::OptimizeDlg::CDlgOptimizeBarrel;
using AOP::OptimizeDlg::g_barrelTrialCount;
using AOP::OptimizeDlg::g_barrelTrialStarted;
using AOP::OptimizeDlg::RunBarrelOptimizationDialog;

constexpr char kFound[] = "QV7 found a culvert size that fulfills requirements";
constexpr char kFailed[] = "QV7 failed to find a culvert size that fulfills requirements";
constexpr int kTick = 50;  // ms

// The timers running while an analysis runs: a trial runs with none armed.
const qv7test::ManualTimers* g_timers = nullptr;
// The highest number of running timers seen in any analysis since SetUp. It must stay 0.
int g_timersDuringAnalysis = 0;
// The analysis hook is a plain function pointer and cannot capture the fixture, so the timers are
// reached through a global. The analysis itself is passed on unchanged, and the searches run on
// real results.
bool WatchedAnalysis(ECrossing& crossing, bool aopRun) {
  if (g_timers != nullptr)
    g_timersDuringAnalysis = std::max(g_timersDuringAnalysis, g_timers->RunningCount());
  return AnalyzeCrossing(crossing, aopRun);
}

std::vector<std::string> LogLines(const CDlgOptimizeBarrel& dialog) {
  std::vector<std::string> lines;
  const std::string& log = dialog.LogText();
  size_t start = 0;
  // Each pass takes the text up to the next CR LF and skips those two characters. After the last
  // line the start stands at the end of the log; a rest without a line end would leave it short,
  // which the check below reports.
  for (size_t end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", start)) {
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, log.size()) << "every line ends with CR LF";
  return lines;
}

// rfind with position 0 tests only the beginning of the line. It is a prefix match, so "Running
// Trial 1" would also count trials 10 to 19.
int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

class OptimizeBarrelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    for (ECrossing& c : g_crossings) c.m_culverts[0].m_manningsNSet = true;
    m_data = *g_crossings[0].m_output.m_reachData;
    // The copy is tied to the stored crossing, so the trials resize the very culvert that
    // Culvert() reads.
    m_data.m_crossing = &g_crossings[0];
    m_data.m_optimizeVelocity = false;
    AOP::SetReachCrossingAnalysis(&WatchedAnalysis);
    g_timers = &m_timers;
    g_timersDuringAnalysis = 0;
  }
  // The timers are a member of the fixture and die with it, so the global pointer and the hook are
  // dropped here. The search state is global too and would otherwise carry over into the next
  // test.
  void TearDown() override {
    g_timers = nullptr;
    AOP::SetReachCrossingAnalysis(nullptr);
    AOP::OptimizeDlg::ResetBarrelSearchState();
    qv7test::ClearAopPageStore();
  }
  // One tick of the one pending timer; at most one timer is ever pending.
  void Tick() {
    // A tick needs exactly one armed timer. Afterwards there is one if the search goes on and none
    // if it has ended.
    ASSERT_EQ(m_timers.RunningCount(), 1);
    ASSERT_TRUE(m_timers.FireNext());
    EXPECT_LE(m_timers.RunningCount(), 1);
    EXPECT_EQ(g_timersDuringAnalysis, 0) << "a trial runs with no timer armed";
  }
  // Ticks until the search ends (the button reads "Close"), at most `most` trials.
  void RunToEnd(CDlgOptimizeBarrel& dialog, int most) {
    // The limit turns a search that never ends into a failed check instead of a hanging test.
    for (int n = 0; n < most && dialog.ButtonText() != "Close"; ++n) Tick();
    ASSERT_EQ(dialog.ButtonText(), "Close");
    EXPECT_EQ(m_timers.RunningCount(), 0);
  }
  EQV7CulvertCalcs& Culvert() { return g_crossings[0].m_culverts[0]; }

  qv7test::ManualTimers m_timers;
  AOP::ReachData m_data;
};

TEST_F(OptimizeBarrelTest, SpanLineAndChannelDepthUnit) {
  struct Case {
    int shape;  // 1 circular, 2 box
    bool si;
    bool spanLine;
  };
  const Case cases[] = {{1, false, false}, {2, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    SetUnitSystemFlag(k.si ? 1 : 0);
    Culvert().m_shapeCode = k.shape;
    // Rise and span are equal, so one expected text serves both lines.
    Culvert().m_rise = Culvert().m_span = 6.0;
    // The velocity option keeps the size and the channel (the start size would drop it).
    m_data.m_optimizeVelocity = true;
    m_data.m_lowFlowChannel = true;
    m_data.m_lowFlowChannelDepth = 0.3;  // ft
    std::vector<std::string> lines;
    // Log and depth are copied out inside the script, because the dialog no longer exists once the
    // call returns.
    double depth = 0.0;  // ft, as the trial left it
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
      auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
      Tick();
      lines = LogLines(dialog);
      depth = dialog.m_reachData.GetLowFlowChannelDepth();
      d.pressEscape();
    });
    // Each case hands over a fresh copy, so the fixture's data stays as it was set up.
    AOP::ReachData caller = m_data;
    EXPECT_FALSE(RunBarrelOptimizationDialog(&caller));
    ASSERT_GE(lines.size(), 4u);
    // The sizes are in the project's units, with the unit: 6 ft is 1.8288 m.
    const std::string six = k.si ? "1.8288 m" : "6 ft";
    EXPECT_EQ(lines[2], "\tCulvert Rise: " + six);
    EXPECT_EQ(Count(lines, "\tCulvert Span: "), k.spanLine ? 1 : 0);
    if (k.spanLine) {
      EXPECT_EQ(lines[3], "\tCulvert Span: " + six);
    }
    // The trial may change the depth from the 0.3 ft set above, so the expected text is built from
    // the value it left, converted to metres in the SI case.
    const std::string channel =
        k.si ? "\tLow Flow Channel with depth of: " + DoubleToString(depth * 0.3048) + " m"
             : "\tLow Flow Channel with depth of: " + DoubleToString(depth) + " ft";
    EXPECT_EQ(Count(lines, channel), 1) << channel;
    EXPECT_GT(depth, 0.0);
  }
}

TEST_F(OptimizeBarrelTest, CancelStopsTheSearchAndCloseHandsTheCopyBack) {
  qv7test::ScriptedDialogs dialogs;
  AOP::ReachData handed;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
    // Opening the window has already replaced the stored 6 ft by the start size, before any trial
    // has run.
    EXPECT_DOUBLE_EQ(Culvert().m_rise, 4.0) << "the start size: 48 in";
    Tick();
    Tick();
    // The first trial evaluates the start size as it is, so two ticks make only one step: 4 + 0.25
    // = 4.25 ft.
    EXPECT_DOUBLE_EQ(Culvert().m_rise, 4.25) << "the second trial steps by 0.25 ft";
    d.click(IDOK);  // "Cancel"
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(dialog.ButtonText(), "Close");
    EXPECT_EQ(m_timers.RunningCount(), 0);
    // Twenty intervals pass and nothing fires, so the stopped search cannot resume behind the
    // button.
    EXPECT_EQ(m_timers.Advance(20 * kTick), 0);
    const std::vector<std::string> lines = LogLines(dialog);
    EXPECT_EQ(Count(lines, "Running Trial "), 2);
    // Both verdict lines begin with this prefix, so zero means that neither was written.
    EXPECT_EQ(Count(lines, "QV7 "), 0) << "stopped, not decided";
    EXPECT_TRUE(g_barrelTrialStarted) << "kept until the window ends";
    EXPECT_EQ(g_barrelTrialCount, 2);
    handed = dialog.m_reachData;
    d.click(IDOK);  // "Close"
  });
  AOP::ReachData caller = m_data;
  // The result tells how the window was closed, not whether a size was found: the button gives
  // true even after a stopped search, Esc gives false.
  EXPECT_TRUE(RunBarrelOptimizationDialog(&caller));
  EXPECT_FALSE(g_barrelTrialStarted);
  EXPECT_EQ(g_barrelTrialCount, 0);
  EXPECT_DOUBLE_EQ(caller.m_acceptableEmbedment, handed.m_acceptableEmbedment);
  EXPECT_DOUBLE_EQ(caller.GetMaxShearAppliedQh(), handed.GetMaxShearAppliedQh());
  EXPECT_NE(caller.GetMaxShearAppliedQh(), m_data.GetMaxShearAppliedQh())
      << "the 4.25 ft barrel's results";
}

TEST_F(OptimizeBarrelTest, EscInMidSearchLeavesTheCallerAndTheNextSearchStartsOver) {
  const AOP::ReachData before = m_data;
  // The second run follows the first without a reset in between. A count or size left over from
  // the first would show in its first log lines.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::vector<std::string> lines;
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
      auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
      Tick();
      Tick();
      Tick();
      lines = LogLines(dialog);
      d.pressEscape();
      EXPECT_EQ(m_timers.RunningCount(), 0) << "no timer outlives the window";
    });
    AOP::ReachData caller = m_data;
    EXPECT_FALSE(RunBarrelOptimizationDialog(&caller));
    EXPECT_FALSE(g_barrelTrialStarted);
    EXPECT_EQ(g_barrelTrialCount, 0);
    // Trials 1, 2, 3 on 4, 4.25 and 4.5 ft, each time from trial 1 on the start size.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Running Trial 1");
    EXPECT_EQ(lines[2], "\tCulvert Rise: 4 ft");
    EXPECT_EQ(Count(lines, "Running Trial 3"), 1);
    EXPECT_EQ(Count(lines, "\tCulvert Rise: 4.5 ft"), 1);
    // The size is stored in the crossing and not in the copied data, so Esc does not undo it. The
    // second run therefore opens on a 4.5 ft barrel and still has to start at 4 ft.
    EXPECT_DOUBLE_EQ(Culvert().m_rise, 4.5) << "the culvert keeps the last trial's size";
    EXPECT_DOUBLE_EQ(caller.m_acceptableEmbedment, before.m_acceptableEmbedment)
        << "the caller's data unchanged";
    EXPECT_DOUBLE_EQ(caller.GetMaxShearAppliedQh(), before.GetMaxShearAppliedQh());
    EXPECT_EQ(caller.m_computed, before.m_computed);
  }
}

TEST_F(OptimizeBarrelTest, TheVelocityOptionGivesUpAtTheNinthTrial) {
  m_data.m_optimizeVelocity = true;  // from the present 6 ft
  qv7test::ScriptedDialogs dialogs;
  std::vector<std::string> lines;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
    // The allowance of 20 lies well above the expected nine trials, so the search must end by its
    // own limit.
    RunToEnd(dialog, 20);
    lines = LogLines(dialog);
    d.click(IDOK);
  });
  EXPECT_TRUE(RunBarrelOptimizationDialog(&m_data));
  EXPECT_EQ(Count(lines, "Running Trial "), 9);
  EXPECT_EQ(Count(lines, "Running Trial 9"), 1);
  EXPECT_EQ(lines.back(), kFailed);
  // The first of the nine trials uses the start size, which leaves eight steps: 6 + 8 x 0.25 = 8
  // ft.
  EXPECT_DOUBLE_EQ(Culvert().m_rise, 6.0 + 8 * 0.25) << "eight steps after the start size";
}

// A whole search from the 4 ft start, one 0.25 ft step per trial, to a size that passes; a
// 12 ft barrel, kept by the velocity option as the start size, passes at its first trial.
TEST_F(OptimizeBarrelTest, AWholeSearchAndASizeThatPassesAtOnce) {
  std::vector<std::string> lines;
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
    RunToEnd(dialog, 410);
    lines = LogLines(dialog);
    d.click(IDOK);
  });
  ASSERT_TRUE(RunBarrelOptimizationDialog(&m_data));
  ASSERT_EQ(lines.back(), kFound);
  std::vector<std::string> rises;
  for (const std::string& l : lines)
    if (l.rfind("\tCulvert Rise: ", 0) == 0) rises.push_back(l.substr(15));
  // More than one rise proves that the search really stepped; the loop below then expects 4, 4.25,
  // 4.5 and so on without a gap.
  ASSERT_GT(rises.size(), 1u);
  for (size_t i = 0; i < rises.size(); ++i)
    EXPECT_EQ(rises[i], DoubleToString(4.0 + 0.25 * static_cast<double>(i)) + " ft");
  const double passing = Culvert().m_rise;
  EXPECT_EQ(rises.back(), DoubleToString(passing) + " ft");
  // One rise line per trial, so no size was skipped or logged twice.
  EXPECT_EQ(Count(lines, "Running Trial "), static_cast<int>(rises.size()));
  EXPECT_EQ(Count(lines, "\tCulvert Span: "), 0) << "a circular barrel";

  const double passingBefore = passing;
  EXPECT_GT(passingBefore, 4.0);
  const double large = 12.0;  // ft
  Culvert().m_rise = Culvert().m_span = large;
  m_data.m_optimizeVelocity = true;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(d.dialog());
    EXPECT_EQ(dialog.GetTitle(), "Optimizing Culvert Barrel Size");
    EXPECT_EQ(dialog.ButtonText(), "Cancel");
    // The first trial waits for the first tick, so the log holds only its opening line until then.
    EXPECT_EQ(dialog.LogText(), "Running the optimizing routine\r\n");
    EXPECT_TRUE(m_timers.IsRunning(&dialog, 1));
    EXPECT_EQ(m_timers.IntervalOf(&dialog, 1), kTick);
    Tick();
    const AOP::ReachData& r = dialog.m_reachData;
    // The expected log contains the line for an acceptable velocity, so this must hold first. The
    // depth line is chosen from the result instead.
    ASSERT_TRUE(r.GetVelocityAcceptable());
    const std::vector<std::string> expected = {
        "Running the optimizing routine",
        "Running Trial 1",
        "\tCulvert Rise: 12 ft",
        "\tBed mobility is acceptable or stable under high flow",
        "\tBed mobility is acceptable or stable under peak flow",
        "\tCulvert velocity is Acceptable",
        r.GetDepthAcceptable() ? "\tCulvert depth is Acceptable"
                               : "\tCulvert depth is NOT Acceptable",
        "\tNO low flow Channel",
        kFound};
    EXPECT_EQ(LogLines(dialog), expected);
    EXPECT_DOUBLE_EQ(Culvert().m_rise, large) << "the first trial evaluates the start size";
    EXPECT_EQ(dialog.ButtonText(), "Close");
    EXPECT_EQ(m_timers.RunningCount(), 0);
    // A search that reaches a verdict resets the state at once, while the window is still open. A
    // cancelled one keeps it until the window ends.
    EXPECT_FALSE(g_barrelTrialStarted);
    EXPECT_EQ(g_barrelTrialCount, 0);
    d.click(IDOK);
  });
  AOP::ReachData caller = m_data;
  // Cleared on purpose: if the mark is set after the call, it can only have come from the dialog's
  // copy.
  caller.m_computed = false;
  EXPECT_TRUE(RunBarrelOptimizationDialog(&caller));
  EXPECT_TRUE(caller.m_computed) << "Close hands back the computed copy";
  EXPECT_EQ(caller.m_crossing, &g_crossings[0]);
}

}  // namespace

}  // namespace optimize_barrel_test_file
