/*
 * Checks that a scoped temporary directory and environment variable work inside a block and are
 * undone after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace support_test_file {

TEST(TestSupport, TempDirIsRemovedAndEnvRestored) {
  std::string path;
  {
    qv7test::ScopedTempDir dir;
    path = dir.path();
    qv7test::WriteFileBytes(path + "a.txt", "x\r\n");
    EXPECT_EQ(qv7test::ReadFileBytes(path + "a.txt"), "x\r\n");
    qv7test::ScopedEnv env("QV7_SMOKE_VAR", "1");
    EXPECT_STREQ(getenv("QV7_SMOKE_VAR"), "1");
  }
  // The null check below holds only if QV7_SMOKE_VAR was unset before the test.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(getenv("QV7_SMOKE_VAR"), nullptr);
}

}  // namespace support_test_file
