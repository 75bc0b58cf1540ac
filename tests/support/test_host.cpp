/*
 * Plays the creating side of a named shared-memory object. The constructor makes, sizes and maps
 * the object, the text passes through its first bytes as a NUL-ended string, and destruction
 * unmaps it before removing the name. Object and mapping are held together, so a resize swaps the
 * mapping while object and name stay.
 */
#include "test_host.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

namespace bip = boost::interprocess;

namespace qv7test {

struct TestHost::Mapping {
  bip::shared_memory_object object;
  bip::mapped_region region;
};

TestHost::TestHost(const std::string& name, std::size_t size) : m_name(name) {
  bip::shared_memory_object::remove(name.c_str());
  // create_only throws while the name exists, hence the removal before it. A new object has size
  // 0, so it is truncated to its size before it is mapped.
  bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
  object.truncate(static_cast<bip::offset_t>(size));
  bip::mapped_region region(object, bip::read_write);
  std::memset(region.get_address(), 0, region.get_size());
  m_mapping.reset(new Mapping{std::move(object), std::move(region)});
}

TestHost::~TestHost() {
  m_mapping.reset();
  bip::shared_memory_object::remove(m_name.c_str());
}

std::size_t TestHost::size() const { return m_mapping->region.get_size(); }

void TestHost::Resize(std::size_t size) {
  // The old mapping goes first: a byte of it past the new end could no longer be touched.
  m_mapping->region = bip::mapped_region();
  m_mapping->object.truncate(static_cast<bip::offset_t>(size));
  // An empty object cannot be mapped. At size 0 the region stays default-constructed, and size()
  // then answers 0, which Write and Read test before they touch memory.
  if (size > 0) m_mapping->region = bip::mapped_region(m_mapping->object, bip::read_write);
}

void TestHost::Remove() { bip::shared_memory_object::remove(m_name.c_str()); }

void TestHost::Write(const std::string& text) {
  if (size() == 0) return;
  char* bytes = static_cast<char*>(m_mapping->region.get_address());
  const std::size_t count = std::min(text.size(), size());
  std::memcpy(bytes, text.data(), count);
  // In 16 bytes a text of 5 gets its NUL at index 5; a text of 16 or more is cut to 16 and has
  // none.
  if (count < size()) bytes[count] = '\0';
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

std::string TestHost::Read() const {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (size() == 0) return std::string();
  const char* bytes = static_cast<const char*>(m_mapping->region.get_address());
  const void* nul = std::memchr(bytes, '\0', size());
  return std::string(
      bytes, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size());
}

bool TestHost::WaitForPrefix(const std::string& prefix, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (Read().rfind(prefix, 0) == 0) return true;
    // The clock is read after the text, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

std::string UniqueMemoryName(const std::string& stem) {
  static std::atomic<int> counter{0};
  return stem + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace qv7test
