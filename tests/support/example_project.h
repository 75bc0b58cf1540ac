// The bundled example project (examples/open_run_save/two_crossings.qv7: Mill Creek with East
// Pipe and West Pipe, Hillside Drop with the broken-back Drop Pipe), read into a fresh store.
// Header-only so that the benchmarks can use it as well.
#pragma once
#include <string>

#include "crossing_fixtures.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace qv7test {

inline std::string BundledExamplePath() {
  return std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
}

// The store emptied, the shape database loaded and the example read; true when it read whole.
inline bool LoadBundledExample() {
  ResetProjectStore();
  ResetProjectCards();
  EnsureShapeDatabase();
  return ReadProjectFile(BundledExamplePath(), true).Complete() && g_crossings.size() == 2 &&
         g_crossings[0].m_name == "Mill Creek";
}

}  // namespace qv7test
