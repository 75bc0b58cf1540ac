// The shared-memory region: reads and writes stay inside it, and only a host's existing
// object of an acceptable name is opened.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/shared_memory.h"
#include "test_host.h"

namespace shared_memory_test_file {

namespace {

TEST(SharedRegion, ReadsToTheFirstNulOrTheEndAndWritesNoFurther) {
  const struct {
    std::string bytes;
    std::string text;
  } reads[] = {
      {std::string("QV7WAIT\0tail", 12), "QV7WAIT"},
      {"QV7IN all of it", "QV7IN all of it"},   // no NUL: up to the end
      {std::string("\0QV7IN", 6), ""},
  };
  for (const auto& r : reads) {
    std::unique_ptr<char[]> bytes(new char[r.bytes.size()]);
    std::memcpy(bytes.get(), r.bytes.data(), r.bytes.size());
    BufferRegion region(bytes.get(), r.bytes.size());
    EXPECT_EQ(region.ReadText(), r.text);
  }

  // Exactly ten bytes on the heap: a byte written past them is a sanitizer error.
  std::unique_ptr<char[]> bytes(new char[10]);
  std::memset(bytes.get(), 'x', 10);
  BufferRegion region(bytes.get(), 10);
  EXPECT_TRUE(region.WriteAtStart("QV7OUT"));
  EXPECT_EQ(std::string(bytes.get(), 10), "QV7OUTxxxx") << "no NUL after the text";
  EXPECT_FALSE(region.WriteAtStart("QV7OUT and more"));
  EXPECT_EQ(std::string(bytes.get(), 10), "QV7OUT and");
  EXPECT_EQ(region.ReadText(), "QV7OUT and");
}

TEST(SharedRegion, OpensOnlyAnExistingObjectOfAnAcceptableName) {
  for (const char* name : {"", "a/b", "/qv7", "qv7/"}) {
    std::string error;
    EXPECT_FALSE(OpenNamedRegion(name, error)) << name;
    EXPECT_NE(error.find("must not be empty or hold '/'"), std::string::npos) << error;
  }
  const std::string missing = qv7test::UniqueMemoryName("qv7missing");
  std::string error;
  EXPECT_FALSE(OpenNamedRegion(missing, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find("could not be opened"), std::string::npos) << error;

  qv7test::TestHost host(qv7test::UniqueMemoryName("qv7region"), 300);
  host.Write("QV7WAIT");
  std::unique_ptr<SharedRegion> region = OpenNamedRegion(host.name(), error);
  ASSERT_TRUE(region) << error;
  EXPECT_EQ(region->Size(), 300u);
  EXPECT_EQ(region->ReadText(), "QV7WAIT");
  EXPECT_TRUE(region->WriteAtStart("QV7OUT x"));
  EXPECT_EQ(host.Read(), "QV7OUT x");
}

}  // namespace

}  // namespace shared_memory_test_file
