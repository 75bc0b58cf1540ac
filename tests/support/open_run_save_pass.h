// One open-run-save pass over a saved project, as the command line runs it: read, check,
// compute, write the result files (the front view and, with plots, the profile pictures among
// them), save. The project and the three result files come back as they stand on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"
#include "test_support.h"

namespace qv7test {

struct OpenRunSaveFiles {
  std::string project, rst, rsql, plt;
  std::size_t notComputed = 0;
  std::size_t pictures = 0;
};

inline OpenRunSaveFiles OpenRunSavePass(const std::string& path, bool plots = false) {
  ResetProjectStore();
  ResetHostResultFiles();
  EXPECT_TRUE(ReadProjectFile(path, true).Opened()) << path;
  EOutputTableVector::SetResultFileNames(path);
  const HostResultStatus status = WriteHostResultFiles(g_crossings, plots, [](ECrossing& x) {
    std::vector<std::string> titles, messages;
    return !ValidateCrossingForRun(x, titles, messages);
  });
  EXPECT_TRUE(status.allWritten) << status.error;
  EXPECT_TRUE(WriteProjectFile(path, g_crossings));
  const std::string stem = path.substr(0, path.size() - 4);
  return {ReadFileBytes(path),
          ReadFileBytes(stem + ".rst"),
          ReadFileBytes(stem + ".rsql"),
          ReadFileBytes(stem + ".plt"),
          static_cast<std::size_t>(status.crossingsNotComputed),
          g_resultPictureFiles.size()};
}

}  // namespace qv7test
