// Fuzz target: an XY-series card block on any bytes.
#include "foundation/text/card_format.h"
#include "foundation/numbers/xy_series.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  CardFilePtr in(OpenCardFileForRead(qv7fuzz::WriteInput(data, size, "input.xys")));
  if (!in) qv7fuzz::Fail("the input cannot be opened");
  XYSeries::EXYSeries series;
  series.ReadFromFile(in.get());
  return 0;
}
