// Fuzz target: the older input file and the tailwater file it names, on any bytes (the same
// bytes serve as the tailwater file "chan.tw" beside it). What it read saves as a project that
// reads back and saves again to the same bytes.
#include "fuzz_support.h"
#include "foundation/settings/analysis_options.h"
#include "project/older_input_file.h"
#include "project/project_file.h"
#include "project/project_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  ResetProjectStore();
  qv7fuzz::WriteInput(data, size, "chan.tw");
  ResetProjectCards();
  ResetAnalysisOptions();
  ReadLegacyInputFile(qv7fuzz::WriteInput(data, size, "input.inp"));
  if (GetCrossingCount() > 0) {
    const std::string saved = qv7fuzz::FolderPath("saved.qv7");
    if (!daWriteQV7ProjectFile(saved)) qv7fuzz::Fail("the save failed");
    ResetProjectStore();
    if (!ReadProjectFile(saved, true).Complete())
      qv7fuzz::Fail("a saved project does not read completely");
    const std::string again = qv7fuzz::FolderPath("saved_again.qv7");
    if (!daWriteQV7ProjectFile(again)) qv7fuzz::Fail("the second save failed");
    if (qv7fuzz::ReadBytes(saved) != qv7fuzz::ReadBytes(again))
      qv7fuzz::Fail("a project read from an older file saves differently the second time");
  }
  ResetProjectStore();
  return 0;
}
