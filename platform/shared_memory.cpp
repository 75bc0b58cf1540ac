/*
 * Gives text access to shared memory through a Boost.Interprocess mapping. OpenNamedRegion checks
 * the name, opens an object that must already exist and returns a region whose bytes are the
 * mapped address. ReadText and WriteAtStart then work directly on that memory through Bytes() and
 * Size(). A failed open comes back as a null pointer with a text, not as an exception.
 */
#include "platform/shared_memory.h"

#include <algorithm>
#include <cstring>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

namespace bip = boost::interprocess;

std::string SharedRegion::ReadText() const {
  const char* bytes = Bytes();
  const std::size_t size = Size();
  // The search is bounded by the region's size, so bytes without a NUL are returned whole; for
  // 'a', 'b', NUL, 'x' the length is 2.
  const void* nul = size ? std::memchr(bytes, '\0', size) : nullptr;
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes)
                                 : size;
  return std::string(bytes, length);
}

bool SharedRegion::WriteAtStart(const std::string& a_text) {
  const std::size_t count = std::min(a_text.size(), Size());
  if (count) std::memcpy(Bytes(), a_text.data(), count);
  return count == a_text.size();
}

bool IsValidSharedMemoryName(const std::string& a_name) {
  return !a_name.empty() && a_name.find('/') == std::string::npos &&
         a_name.find('\0') == std::string::npos;
}

namespace {

class NamedRegion : public SharedRegion {
 public:
  explicit NamedRegion(const std::string& a_name)
      : m_object(bip::open_only, a_name.c_str(), bip::read_write),
        m_region(m_object, bip::read_write) {}
  std::size_t Size() const override { return m_region.get_size(); }

 protected:
  char* Bytes() override { return static_cast<char*>(m_region.get_address()); }
  const char* Bytes() const override { return static_cast<const char*>(m_region.get_address()); }

 private:
  bip::shared_memory_object m_object;
  // Must stay declared after m_object: members are built in declaration order, and the mapping is
  // made from the opened object.
  bip::mapped_region m_region;
};

}  // namespace

std::unique_ptr<SharedRegion> OpenNamedRegion(const std::string& a_name, std::string& a_error) {
  if (!IsValidSharedMemoryName(a_name)) {
    a_error = "The shared memory name \"" + a_name +
              "\" is refused: a name must not be empty or hold '/'";
    return nullptr;
  }
  try {
    return std::make_unique<NamedRegion>(a_name);
  } catch (const bip::interprocess_exception& e) {
    a_error = "The shared memory \"" + a_name + "\" could not be opened: " + e.what();
    return nullptr;
  }
}
