// A host program's side of the shared-memory protocol for tests and benchmarks: it
// creates the named object (the service only opens it) and removes it when it goes.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace qv7test {

class TestHost {
 public:
  // Creates the object anew (an old one of the name is removed first), zero-filled.
  TestHost(const std::string& name, std::size_t size);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  const std::string& name() const { return m_name; }
  std::size_t size() const;
  // Writes the text at the start followed by a NUL (when it fits).
  void Write(const std::string& text);
  // The text at the start, up to the first NUL or the end.
  std::string Read() const;
  // A host that misbehaves: gives the object a new size (zero-filled when it grows) and
  // maps it again, or removes its name while the service has it open. Read gives an empty
  // text while the object has size 0.
  void Resize(std::size_t size);
  void Remove();
  // Waits (polling every 100 us on the steady clock) until the text starts with the
  // prefix; false when the time passed first.
  bool WaitForPrefix(const std::string& prefix, std::chrono::milliseconds timeout) const;

 private:
  struct Mapping;
  std::string m_name;
  std::unique_ptr<Mapping> m_mapping;
};

// A name no other test process uses at the same time.
std::string UniqueMemoryName(const std::string& stem);

}  // namespace qv7test
