// Fuzz target: the project reader on any bytes; what it read is saved, and the saved file
// must read back completely with as many crossings.
#include <string>

#include "foundation/settings/analysis_options.h"
#include "fuzz_support.h"
#include "project/project_file.h"
#include "project/project_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  ResetProjectStore();
  ResetProjectCards();
  ResetAnalysisOptions();
  const ProjectReadResult first = ReadProjectFile(qv7fuzz::WriteInput(data, size, "input.qv7"), true);
  if (GetCrossingCount() != first.crossingsAdded || (!first.Opened() && first.crossingsAdded != 0))
    qv7fuzz::Fail("the crossings added are not the ones reported");
  if (first.Opened()) {
    const std::string saved = qv7fuzz::FolderPath("saved.qv7");
    if (!daWriteQV7ProjectFile(saved)) qv7fuzz::Fail("the save failed");
    ResetProjectStore();
    const ProjectReadResult second = ReadProjectFile(saved, true);
    if (!second.Complete()) qv7fuzz::Fail("a saved project does not read completely");
    if (second.crossingsAdded != first.crossingsAdded) qv7fuzz::Fail("a saved project reads with other crossings");
  }
  ResetProjectStore();
  return 0;
}
