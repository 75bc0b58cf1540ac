// Batch runs start without the drawing system: the dynamic loader's own record of every
// object it maps (LD_DEBUG=files) shows no Qt library for a run that draws nothing, and the
// Qt module with its libraries for the run that writes the profile pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace qt_on_demand_test_file {

namespace {

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

struct MappingCase {
  const char* mode;
  bool drawsPictures;
};

TEST(QtOnDemand, OnlyTheModesThatDrawMapQt) {
  for (const MappingCase& c :
       {MappingCase{"-openrunsave", false}, MappingCase{"-openrunsaveplots", true}}) {
    SCOPED_TRACE(c.mode);
    qv7test::ScopedTempDir dir;
    const std::string project = dir.path() + "two_crossings.qv7";
    qv7test::WriteFileBytes(project, qv7test::ReadFileBytes(kExample));
    qv7test::ProgramOptions options;
    options.env["LD_DEBUG"] = "files";
    // Sanitizer builds: the system's font configuration library keeps a cache it never frees.
    const std::string suppressions = dir.path() + "lsan.supp";
    qv7test::WriteFileBytes(suppressions, "leak:libfontconfig.so\n");
    options.env["LSAN_OPTIONS"] = "suppressions=" + suppressions;
    const qv7test::ProgramRun run = qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/qv7",
                                                        {c.mode, project}, dir.path(), options);
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    // The loader names each object it maps once on a line "file=<name> [<namespace>];".
    ASSERT_NE(run.err.find("file=libqv7channel.so"), std::string::npos)
        << "no record of the loader";
    EXPECT_EQ(run.err.find("file=libQt6") != std::string::npos, c.drawsPictures);
#ifdef QV7_HDF5_FROM_ARCHIVE
    // HDF5 linked from its archive: a run that draws nothing maps none of the shared
    // library's remote-file dependencies either.
    if (!c.drawsPictures) {
      EXPECT_EQ(run.err.find("file=libhdf5"), std::string::npos);
      EXPECT_EQ(run.err.find("file=libcurl"), std::string::npos);
    }
#endif
    EXPECT_EQ(run.err.find("libqv7gui.so") != std::string::npos, c.drawsPictures);
    const std::string bmp = qv7test::ReadFileBytes(
        dir.path() + "two_crossings--Crossing0--Culvert0--WaterProfile0.bmp");
    EXPECT_EQ(bmp.substr(0, 2) == "BM", c.drawsPictures);
  }
}

// The interactive start loads the module and stays in its event loop until the window closes;
// here it is ended from outside once it has had time to map the window's libraries.
TEST(QtOnDemand, TheInteractiveStartRunsInsideTheModule) {
  qv7test::ScopedTempDir dir;
  const std::string project = dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(project, qv7test::ReadFileBytes(kExample));
  qv7test::ProgramOptions options;
  options.env["LD_DEBUG"] = "files";
  options.env["QT_QPA_PLATFORM"] = "offscreen";
  options.timeoutSeconds = 4;
  const qv7test::ProgramRun run =
      qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/qv7", {project}, dir.path(), options);
  EXPECT_EQ(run.status, 128 + 9) << run.err.substr(0, 2000);  // still running when ended
  EXPECT_NE(run.err.find("libqv7gui.so"), std::string::npos);
  EXPECT_NE(run.err.find("file=libQt6Widgets"), std::string::npos);
  EXPECT_EQ(run.err.find("could not be loaded"), std::string::npos);
  EXPECT_EQ(run.err.find("has no entry"), std::string::npos);
}

}  // namespace

}  // namespace qt_on_demand_test_file
