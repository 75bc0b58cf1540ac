// Fuzz target: the command line on any bytes, split into words at line ends and NUL bytes,
// through the parser, the keyword scan and the mode selection.
#include <string>
#include <vector>

#include "app/qv7_app.h"
#include "foundation/settings/command_line_options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::PrepareProcess();
  std::vector<std::string> words(1);
  for (size_t k = 0; k < size; ++k) {
    const char c = static_cast<char>(data[k]);
    if (c == '\n' || c == '\0') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  ResetCommandLineOptions();
  CQv7CommandLineInfo info;
  ReadCommandLine(words, info);
  SelectMode(info);
  CommandLineProjectPath(info);
  ResolveTestLevel(info);
  ResetCommandLineOptions();
  return 0;
}
