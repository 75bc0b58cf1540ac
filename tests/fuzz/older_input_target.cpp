// Fuzz target: the older input file and the tailwater file it names, on any bytes (the same
// bytes serve as the tailwater file "chan.tw" beside it).
#include "fuzz_support.h"
#include "project/older_input_file.h"
#include "project/project_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  ResetProjectStore();
  qv7fuzz::WriteInput(data, size, "chan.tw");
  ReadLegacyInputFile(qv7fuzz::WriteInput(data, size, "input.inp"));
  ResetProjectStore();
  return 0;
}
