#include "foundation/numbers/physical_constants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace physical_constants_test_file {

// The constants have one home: a unit with its own copy could drift from the rest unseen.
// Literals inside a formula are that formula's own and are not looked for.
TEST(PhysicalConstants, NoLayerDefinesItsOwnCopy) {
  const std::regex definition(
      R"(constexpr\s+double\s+\w+\s*=\s*(32\.2|64\.4|1\.486|62\.4|32\.174|64\.348|2\.0\s*\*\s*32\.174)\s*;)");
  std::vector<std::string> copies;
  for (const char* layer : {"platform", "foundation", "channel", "ui", "gui", "engine", "aop",
                            "project", "alternatives", "reports", "dialogs", "app"}) {
    const std::filesystem::path root = std::filesystem::path(QV7_SOURCE_DIR) / layer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::filesystem::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      if (path.filename() == "physical_constants.h") continue;
      std::ifstream in(path);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.find("constexpr") != std::string::npos && std::regex_search(line, definition))
          copies.push_back(path.lexically_relative(QV7_SOURCE_DIR).string() + ":" +
                           std::to_string(n));
      }
    }
  }
  std::string list;
  for (const std::string& c : copies) list += "\n  " + c;
  EXPECT_TRUE(copies.empty()) << "local copies of a physical constant:" << list;
}

}  // namespace physical_constants_test_file
