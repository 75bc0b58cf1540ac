// The AOP and LOWFLOW blocks through real card files, as the project writer and reader
// hand them over.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/text/card_format.h"
#include "test_support.h"

namespace qv7test {

// The bytes a record's WriteToFile puts into a fresh card file.
template <typename Record>
std::string WrittenBlock(Record& record) {
  ScopedTempDir dir;
  const std::string path = dir.path() + "block.txt";
  FILE* file = OpenCardFileForWrite(path);
  EXPECT_NE(file, nullptr);
  EXPECT_TRUE(record.WriteToFile(file));
  std::fclose(file);
  return ReadFileBytes(path);
}

// Reads a block with the lines up to its opening word already consumed; rest (when given)
// receives the line after the block, where the crossing block goes on.
template <typename Record>
bool ReadBlockInto(const std::string& text, const std::string& opening, Record& record,
                   std::string* rest = nullptr) {
  ScopedTempDir dir;
  const std::string path = dir.path() + "block.txt";
  WriteFileBytes(path, text);
  FILE* file = OpenCardFileForRead(path);
  EXPECT_NE(file, nullptr);
  std::string line;
  while (ReadCardLine(line, file) && line != opening) {}
  const bool ended = record.ReadFromFile(file);
  if (rest && !ReadCardLine(*rest, file)) rest->clear();
  std::fclose(file);
  return ended;
}

}  // namespace qv7test
