#pragma once
// Ids for lists of numbers by their bits, for keeping the results of a function of a whole
// list (an outline, say) in a BitsMemo: equal lists get one id, a list that differs in any
// bit gets another. A full register starts again, but its ids go on counting, so an id is
// never given to two different lists and a kept result never answers for a list it was not
// computed from. One register per thread.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/numbers/same_bits.h"

class BitsRegister {
 public:
  explicit BitsRegister(std::size_t capacity = 4096) : m_capacity(capacity) {}

  double IdOf(const std::vector<double>& values) {
    const std::uint64_t h = Hash(values);
    for (const auto& [kept, id] : m_byHash[h])
      if (SameBits(kept, values)) return id;
    if (m_lists >= m_capacity) {
      m_byHash.clear();
      m_lists = 0;
    }
    const double id = m_nextId;
    m_nextId += 1.0;
    m_byHash[h].emplace_back(values, id);
    ++m_lists;
    return id;
  }

 private:
  static std::uint64_t Hash(const std::vector<double>& values) {
    std::uint64_t h = values.size();
    for (double v : values) h = HashBits(h, v);
    return h;
  }

  std::unordered_map<std::uint64_t, std::vector<std::pair<std::vector<double>, double>>> m_byHash;
  std::size_t m_lists = 0;
  std::size_t m_capacity;
  double m_nextId = 1.0;  // whole numbers, exact in a double far beyond any run's count
};
