// Start-up binds the report frame's AOP section table to the records' own writers.
#include <gtest/gtest.h>

#include "aop/data/reach_data.h"
#include "app/qv7_app.h"
#include "foundation/analysis_options.h"
#include "foundation/command_line_options.h"
#include "reports/aop_report_sections.h"
#include "reports/report_writer.h"
#include "test_support.h"

namespace aop_report_binding_test_file {

namespace {

TEST(AopReportBindingAtStartUp, TheTableWritesTheReachSectionsAfterStartUp) {
  qv7test::ScopedEnv display("DISPLAY", nullptr);
  qv7test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  qv7test::ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
  qv7test::ScopedTempDir dir;
  ResetAopReportSections();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  StartUp({});   // no display: ends at once, after the start-up registrations
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();

  AOP::ReachData reach;   // equal default flows: the input-error headings
  EReportWriter writer(dir.path() + "Report.docx", kReportWord);
  ASSERT_TRUE(writer.BeginReport(ScriptPlace::BesideDocument));
  GetAopReportSections().writeReach(reach, writer, "AOP: Stream Simulation");
  writer.CloseScript();
  const std::string script = qv7test::ReadFileBytes(writer.GetScriptPath());
  EXPECT_NE(script.find("WRITE_HEADING\t\"AOP Reach Data\"\t1\r\n"
                        "WRITE_HEADING\t\"AOP Input contains errors and the computations were not completed\"\t2\r\n"),
            std::string::npos)
      << script;

  ResetAopReportSections();
  ResetCommandLineOptions();
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace aop_report_binding_test_file
