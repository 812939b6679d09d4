// The keys of the states a search has seen, in one flat table: a node of a standard hash set a
// key was four times the key's size and an allocation, and inserting was most of the one-thread
// bookkeeping between batches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kliv::tools {

class KeySet {
 public:
  // True if key was not in the set (it is now).
  bool insert(uint64_t key) {
    if (key == kEmpty) {
      const bool fresh = !hasEmptyKey_;
      hasEmptyKey_ = true;
      return fresh;
    }
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();  // at most three quarters full
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
      if (slots_[i] == key) return false;
      if (slots_[i] == kEmpty) {
        slots_[i] = key;
        ++count_;
        return true;
      }
    }
  }

 private:
  static constexpr uint64_t kEmpty = 0;
  // The keys are hashes already; the multiplication spreads their low bits over the table anyway.
  std::size_t slotOf(uint64_t key) const { return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_); }
  void grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    const std::size_t size = old.empty() ? 1024 : old.size() * 2;
    slots_.assign(size, kEmpty);
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    for (uint64_t key : old)
      if (key != kEmpty) insert(key);
  }

  std::vector<uint64_t> slots_;
  std::size_t mask_ = 0, count_ = 0;
  int shift_ = 64;
  bool hasEmptyKey_ = false;
};

}  // namespace kliv::tools
