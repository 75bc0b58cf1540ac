// Fuzz target: the tailwater file reader on any bytes.
#include "channel/channel_section.h"
#include "fuzz_support.h"
#include "project/tailwater_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  TailwaterChannelData channel;
  ReadTailwaterFile(qv7fuzz::WriteInput(data, size, "input.tw"), channel);
  return 0;
}
