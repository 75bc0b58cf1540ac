#include "foundation/random_guid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

void GenerateRandomGuid(GuidValue& guid) {
  boost::uuids::uuid id;
  try {
    // The generator reads the operating system's entropy source and sets the
    // version and variant bits itself.
    boost::uuids::random_generator generator;
    id = generator();
  } catch (const std::exception& e) {
    // The entropy error's text names the system call that failed.
    throw std::runtime_error(std::string("GenerateRandomGuid: random source failed: ") + e.what());
  }
  static_assert(sizeof(id.data) == 16, "a UUID has 16 bytes");
  std::copy(id.begin(), id.end(), guid.bytes.begin());
  guid.valid = true;
}
