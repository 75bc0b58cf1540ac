#pragma once
// Results of a pure function kept under the bits of every input it reads, so that a
// repeat returns exactly what computing again would. A fixed number of slots at most, each
// holding one key and its values: a new key overwrites whatever shared its slot, so a
// lookup can miss but never answer for other inputs. One table per thread (the marches of
// one analysis revisit a few thousand depths many times).
//
// The table starts small and grows by four while a quarter of its slots are taken: a short
// process (one small crossing) touches a few pages instead of the megabytes a grid run fills.
// Its memory comes zeroed from the system (an empty slot is all zero bytes). A table past the
// first size is mapped with its pages already in place: the keys moved into it at its growth
// (a quarter of its slots, hashed across it) reach nearly every page at once, and a page first
// met by a lookup and then by a write cost two faults each, some 700 in one small analysis.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

#include "foundation/numbers/same_bits.h"

template <std::size_t Keys, std::size_t Values, std::size_t SlotBits>
class BitsMemo {
 public:
  using Key = std::array<double, Keys>;
  using Result = std::array<double, Values>;

  // The values kept for key, or null.
  const Result* Find(const Key& key) const {
    if (!m_slots) return nullptr;
    const Slot& s = m_slots[IndexOf(Hash(key))];
    if (!s.used) return nullptr;
    for (std::size_t i = 0; i < Keys; ++i)
      if (!SameBits(s.key[i], key[i])) return nullptr;
    return &s.values;
  }

  void Keep(const Key& key, const Result& values) {
    const std::uint64_t h = Hash(key);
    if (!m_slots) Allocate(std::min(kFirstBits, SlotBits));
    Slot* s = &m_slots[IndexOf(h)];
    if (!s->used && m_bits < SlotBits && 4 * (m_used + 1) > SlotCount()) {
      Grow();
      s = &m_slots[IndexOf(h)];
    }
    if (!s->used) ++m_used;
    s->used = true;
    s->key = key;
    s->values = values;
  }

 private:
  // Plain bytes: all zero is an empty slot.
  struct Slot {
    bool used;
    Key key;
    Result values;
  };
  // Tables of the first size come from the heap; larger ones are mappings of their own.
  struct Free {
    std::size_t mappedBytes = 0;
    void operator()(Slot* p) const {
      if (mappedBytes > 0)
        ::munmap(p, mappedBytes);
      else
        std::free(p);
    }
  };
  static constexpr std::size_t kFirstBits = 10;

  static std::uint64_t Hash(const Key& key) {
    std::uint64_t h = 0;
    for (double k : key) h = HashBits(h, k);
    return h;
  }
  std::size_t IndexOf(std::uint64_t h) const {
    return static_cast<std::size_t>(h >> (64 - m_bits));
  }
  std::size_t SlotCount() const { return std::size_t{1} << m_bits; }

  void Allocate(std::size_t bits) {
    m_bits = bits;
    m_used = 0;
    m_slots.reset();
    if (bits <= kFirstBits) {
      m_slots = std::unique_ptr<Slot[], Free>(
          static_cast<Slot*>(std::calloc(SlotCount(), sizeof(Slot))), Free{});
    } else {
      const std::size_t bytes = SlotCount() * sizeof(Slot);
      void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
      if (p != MAP_FAILED)
        m_slots = std::unique_ptr<Slot[], Free>(static_cast<Slot*>(p), Free{bytes});
    }
    if (!m_slots) throw std::bad_alloc();
  }

  // The kept keys move to a table four times as large (those that meet in a slot there keep
  // one of them, as in any slot).
  void Grow() {
    std::unique_ptr<Slot[], Free> old = std::move(m_slots);
    const std::size_t oldCount = SlotCount();
    Allocate(std::min(SlotBits, m_bits + 2));
    for (std::size_t i = 0; i < oldCount; ++i) {
      if (!old[i].used) continue;
      Slot& t = m_slots[IndexOf(Hash(old[i].key))];
      if (!t.used) ++m_used;
      t = old[i];
    }
  }

  std::unique_ptr<Slot[], Free> m_slots;
  std::size_t m_bits = 0;
  std::size_t m_used = 0;  // slots taken
};
