// What a script reads from the drawing batch modes: the banner, the document's line, and no
// notice of the drawing system on standard error when the run has no desktop login.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace batch_streams_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

const char* const kDocumentLine = "The document was written: ";

// The line that starts with a_prefix, without it; "" when there is none.
std::string LineAfter(const std::string& a_text, const std::string& a_prefix) {
  size_t at = a_text.rfind("\n" + a_prefix);
  if (at == std::string::npos) return std::string();
  at += 1 + a_prefix.size();
  return a_text.substr(at, a_text.find('\n', at) - at);
}

TEST(BatchStreams, DrawingModesWithoutARuntimeFolderPrintNoNoticeAndNameTheirDocument) {
  const std::string example =
      ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7");
  // No runtime folder, an empty one's name, and one that others may read (as under su or cron).
  for (const char* runtime : {"unset", "", "0755"}) {
    SCOPED_TRACE(std::string("XDG_RUNTIME_DIR ") + runtime);
    ScopedTempDir home;
    std::map<std::string, std::string> env{{"TMPDIR", home.path()}};
    const std::string open = home.path() + "open";
    if (std::string(runtime) == "0755") {
      ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
      ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
      env["XDG_RUNTIME_DIR"] = open;
    } else {
      env["XDG_RUNTIME_DIR"] = "";  // what Qt takes for unset
    }
    qv7test::ProgramOptions options;
    options.env = env;
    const std::string project = home.path() + "two_crossings.qv7";
    WriteFileBytes(project, example);
    const std::string qv7 = std::string(QV7_BINARY_DIR) + "/bin/qv7";

    const qv7test::ProgramRun plots =
        qv7test::RunProgram(qv7, {"-openrunsaveplots", project}, home.path(), options);
    EXPECT_EQ(plots.status, 0) << plots.err;
    EXPECT_EQ(plots.err, "");
    EXPECT_EQ(plots.out.rfind("QV-7 Commandline called with following arguments:\n", 0), 0u);

    const qv7test::ProgramRun report =
        qv7test::RunProgram(qv7, {"-buildfullreport", "GENERATE", project}, home.path(), options);
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    // The document's line names the written file by its whole path.
    EXPECT_EQ(LineAfter(report.out, kDocumentLine), home.path() + "two_crossings.docx")
        << report.out;
    EXPECT_EQ(::access((home.path() + "two_crossings.docx").c_str(), R_OK), 0);

    // The open folder is not made private behind the user's back: the run used its own.
    if (std::string(runtime) == "0755") {
      struct stat st;
      ASSERT_EQ(::stat(open.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0755u);
    }
  }
}

}  // namespace

}  // namespace batch_streams_test_file
