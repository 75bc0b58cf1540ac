// A program copied away from its own files: the missing file is said once, with where it was
// looked for, under the installation status, before any crossing is checked or anything written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace installation_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

const int kInstallationStatus = 9;

void CopyFile(const std::string& a_from, const std::string& a_to) {
  WriteFileBytes(a_to, ReadFileBytes(a_from));
  struct stat st;
  ASSERT_EQ(::stat(a_from.c_str(), &st), 0) << a_from;
  ASSERT_EQ(::chmod(a_to.c_str(), st.st_mode & 07777), 0);
}

size_t Lines(const std::string& a_text) {
  size_t n = 0;
  for (const char c : a_text) n += c == '\n';
  return n;
}

bool Exists(const std::string& a_path) { return ::access(a_path.c_str(), F_OK) == 0; }

TEST(Installation, AProgramWithoutItsFilesSaysSoOnceAndWritesNothing) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  const std::string example =
      ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7");
  const struct {
    const char* shapeDb;  // what lies beside the copy as "ShapeDB.dat": nullptr none
    std::vector<std::string> mode;
    const char* message;  // after "QV-7 is not completely installed: "
  } cases[] = {
      {nullptr,
       {"-openrunsave"},
       "the culvert shape database \"ShapeDB.dat\" was looked for in <prog>, the program's "
       "folder, and is not there"},
      {nullptr, {"-buildflowtwtable", "TWINC", "1"}, nullptr},
      {nullptr, {"-runsharedmemory", "memoryname", "QV7MAP"}, nullptr},
      {nullptr, {"-open_dlg", "0", "0", "3"}, nullptr},
      {"", {"-openrunsave"}, "the culvert shape database <prog>ShapeDB.dat holds no shapes"},
      // The report program is looked for only when the report is to be generated.
      {"copy",
       {"-buildfullreport", "GENERATE"},
       "the report program <prog>ZoVozoda that GENERATE runs is not there"},
  };
  const char* lastMessage = nullptr;
  for (const auto& c : cases) {
    if (c.message) lastMessage = c.message;
    SCOPED_TRACE(c.mode[0] + (c.shapeDb ? " beside a shape database" : ""));
    ScopedTempDir home;
    const std::string prog = home.path() + "prog/";
    ASSERT_EQ(::mkdir(prog.c_str(), 0700), 0);
    CopyFile(bin + "qv7", prog + "qv7");
    if (c.shapeDb && std::string(c.shapeDb) == "copy") {
      CopyFile(bin + "ShapeDB.dat", prog + "ShapeDB.dat");
    } else if (c.shapeDb) {
      WriteFileBytes(prog + "ShapeDB.dat", c.shapeDb);
    }
    const std::string project = home.path() + "two_crossings.qv7";
    WriteFileBytes(project, example);
    std::vector<std::string> args = c.mode;
    args.push_back(project);
    const qv7test::ProgramRun r = qv7test::RunProgram(prog + "qv7", args, home.path());
    EXPECT_EQ(r.status, kInstallationStatus) << r.out << r.err;
    std::string expected = std::string("QV-7 is not completely installed: ") + lastMessage + "\n";
    for (size_t at; (at = expected.find("<prog>")) != std::string::npos;)
      expected.replace(at, 6, prog);
    // Once, not once per crossing, and no crossing's input is blamed.
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(Lines(r.err), 1u);
    EXPECT_EQ(ReadFileBytes(project), example);
    for (const char* ext : {".rst", ".rsql", ".plt", ".table", ".docx"})
      EXPECT_FALSE(Exists(home.path() + "two_crossings" + ext)) << ext;
  }
}

TEST(Installation, TheWindowlessModesThatNeedNoComputationStillRun) {
  // Help, version and refused command lines need none of the program's files.
  ScopedTempDir home;
  const std::string prog = home.path() + "prog/";
  ASSERT_EQ(::mkdir(prog.c_str(), 0700), 0);
  CopyFile(std::string(QV7_BINARY_DIR) + "/bin/qv7", prog + "qv7");
  EXPECT_EQ(qv7test::RunProgram(prog + "qv7", {"--help"}, home.path()).status, 0);
  EXPECT_EQ(qv7test::RunProgram(prog + "qv7", {"--version"}, home.path()).status, 0);
  EXPECT_EQ(qv7test::RunProgram(prog + "qv7", {"-frobnicate"}, home.path()).status, 2);
  // The window reports for itself: without a display it says that, not the installation.
  EXPECT_EQ(qv7test::RunProgram(prog + "qv7", {"p.qv7"}, home.path()).status, 4);
}

}  // namespace

}  // namespace installation_test_file
