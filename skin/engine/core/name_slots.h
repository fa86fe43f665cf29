// One open-addressing table over entries that live elsewhere (the lines and sections of the
// skin text, the images, textures and sections of the tables, the entries of a container):
// a slot holds an entry's index + 1 (0 empty), the table a power of two of slots, at most
// half full, probed one slot after another from the entry's hash. The caller hashes the
// names and says when two entries are the same, so each table keeps its own rule for names
// (with or without regard to case, one name or a pair). No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::skin {

class NameSlots {
 public:
  // Room for `count` entries, every slot empty.
  void Reset(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, 0);
  }
  bool Empty() const { return slots_.empty(); }

  // The entry of hash `hash` that `same(index)` accepts, -1 when none (or before Reset).
  template <class Same>
  int Find(uint32_t hash, Same same) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask)
      if (same(slots_[s] - 1)) return static_cast<int>(slots_[s] - 1);
    return -1;
  }

  // Adds entry `index` unless an entry that `same(index of it)` accepts is in already: the
  // index the table keeps for that name (the first one added).
  template <class Same>
  uint32_t Add(uint32_t hash, uint32_t index, Same same) {
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
      if (slots_[s] == 0) {
        slots_[s] = index + 1;
        return index;
      }
      if (same(slots_[s] - 1)) return slots_[s] - 1;
    }
  }

 private:
  std::vector<uint32_t> slots_;
};

}  // namespace qv::skin
