// Fuzz target: the project reader on any bytes; no crossing holds more culverts than the
// engine's tables, what it read is saved, and the saved file must read back completely (never
// damaged: the writer closes every block it opens and keeps every list within its limit)
// with as many crossings, and save again to the same bytes.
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
  const std::string input = qv7fuzz::WriteInput(data, size, "input.qv7");
  const ProjectReadResult first = ReadProjectFile(input, true);
  if (GetCrossingCount() != first.crossingsAdded || (!first.Opened() && first.crossingsAdded != 0))
    qv7fuzz::Fail("the crossings added are not the ones reported");
  for (const ECrossing& crossing : g_crossings)
    if (crossing.m_culverts.size() > static_cast<size_t>(kMaxCrossingCulverts))
      qv7fuzz::Fail("a crossing holds more culverts than the engine's tables");
  if (first.end == ProjectReadEnd::kDamaged &&
      (first.endLine <= 0 ||
       first.problem.rfind("The file " + input + " is damaged: the ", 0) != 0))
    qv7fuzz::Fail("a damaged file is not reported with its line");
  if (first.Opened()) {
    const std::string saved = qv7fuzz::FolderPath("saved.qv7");
    if (!daWriteQV7ProjectFile(saved)) qv7fuzz::Fail("the save failed");
    ResetProjectStore();
    const ProjectReadResult second = ReadProjectFile(saved, true);
    if (!second.Complete()) qv7fuzz::Fail("a saved project does not read completely");
    if (second.crossingsAdded != first.crossingsAdded)
      qv7fuzz::Fail("a saved project reads with other crossings");
    // What the reader corrects is corrected before the first save, so the first save is
    // the fixed point: a second save of what it reads back is the same to the byte.
    const std::string again = qv7fuzz::FolderPath("saved_again.qv7");
    if (!daWriteQV7ProjectFile(again)) qv7fuzz::Fail("the second save failed");
    if (qv7fuzz::ReadBytes(saved) != qv7fuzz::ReadBytes(again))
      qv7fuzz::Fail("a saved project saves differently the second time");
  }
  ResetProjectStore();
  return 0;
}
