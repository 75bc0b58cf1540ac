// The shared-memory region: reads and writes stay inside it, and only a host's existing
// object of an acceptable name is opened.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/system/shared_memory.h"
#include "test_host.h"

namespace shared_memory_test_file {

namespace {

TEST(SharedRegion, ReadsToTheFirstNulOrTheEndAndWritesNoFurther) {
  const std::size_t all = static_cast<std::size_t>(-1);
  const struct {
    std::string bytes;
    std::size_t limit;
    std::string text;
  } reads[] = {
      {std::string("QV7WAIT\0tail", 12), all, "QV7WAIT"},
      {"QV7IN all of it", all, "QV7IN all of it"},  // no NUL: up to the end
      {std::string("\0QV7IN", 6), all, ""},
      {"QV7IN all of it", 5, "QV7IN"},  // no further than the limit
      {std::string("QV7WAIT\0tail", 12), 20, "QV7WAIT"},
      {"QV7IN", 0, ""},
  };
  for (const auto& r : reads) {
    std::unique_ptr<char[]> bytes(new char[r.bytes.size()]);
    std::memcpy(bytes.get(), r.bytes.data(), r.bytes.size());
    BufferRegion region(bytes.get(), r.bytes.size());
    EXPECT_EQ(region.ReadText(r.limit), r.text) << r.bytes << " " << r.limit;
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

namespace {

// A host that shrinks or removes its object while it is open: the region says so, and a read
// past the object's new end comes back short instead of faulting.
TEST(SharedRegion, AHostThatShrinksOrRemovesItsObjectIsNoticedAndNeverFaultsARead) {
  const struct {
    std::size_t newSize;  // the host's new size; 0 with remove: the name removed instead
    bool remove;
    const char* problem;
    std::string text;  // what a read gives afterwards
  } cases[] = {
      {0, false, "from 8192 to 0 bytes", ""},
      {16, false, "from 8192 to 16 bytes", "QV7WAIT and a lo"},
      {9000, false, "", "QV7WAIT and a longer text"},  // a larger object is still usable
      {0, true, "removed", "QV7WAIT and a longer text"},
  };
  for (const auto& c : cases) {
    qv7test::TestHost host(qv7test::UniqueMemoryName("qv7shrink"), 8192);
    host.Write("QV7WAIT and a longer text");
    std::string error;
    std::unique_ptr<SharedRegion> region = OpenNamedRegion(host.name(), error);
    ASSERT_TRUE(region) << error;
    EXPECT_EQ(region->Problem(), "");
    if (c.remove) {
      host.Remove();
    } else {
      host.Resize(c.newSize);
    }
    const std::string problem = region->Problem();
    if (*c.problem) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_NE(problem.find(host.name()), std::string::npos) << problem;
    } else {
      EXPECT_EQ(problem, "");
    }
    EXPECT_EQ(region->ReadText(), c.text) << c.newSize;
    EXPECT_EQ(region->Size(), 8192u) << "reads and writes stay within the size it was opened with";
  }
}

}  // namespace

}  // namespace shared_memory_test_file
