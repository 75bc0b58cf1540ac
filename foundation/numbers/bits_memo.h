#pragma once
// Results of a pure function kept under the bits of every input it reads, so that a
// repeat returns exactly what computing again would. A fixed number of slots, each
// holding one key and its values: a new key overwrites whatever shared its slot, so a
// lookup can miss but never answer for other inputs. One table per thread, made on
// first use (the marches of one analysis revisit a few thousand depths many times).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

template <std::size_t Keys, std::size_t Values, std::size_t SlotBits>
class BitsMemo {
 public:
  using Key = std::array<double, Keys>;
  using Result = std::array<double, Values>;

  // The values kept for key, or null.
  const Result* Find(const Key& key) {
    Slot& s = SlotOf(key);
    if (!s.used || std::memcmp(s.key.data(), key.data(), sizeof(Key)) != 0) return nullptr;
    return &s.values;
  }

  void Keep(const Key& key, const Result& values) {
    Slot& s = SlotOf(key);
    s.used = true;
    s.key = key;
    s.values = values;
  }

 private:
  struct Slot {
    bool used = false;
    Key key{};
    Result values{};
  };
  static constexpr std::size_t kSlots = std::size_t{1} << SlotBits;

  Slot& SlotOf(const Key& key) {
    if (!m_slots) m_slots = std::make_unique<Slot[]>(kSlots);
    std::uint64_t h = 0;
    for (double k : key) {
      std::uint64_t bits;
      std::memcpy(&bits, &k, sizeof bits);
      h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    return m_slots[static_cast<std::size_t>(h >> (64 - SlotBits))];
  }

  std::unique_ptr<Slot[]> m_slots;
};
