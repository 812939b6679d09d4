/*
 * Turns a Program into its differences from a base and back, and resets a trial program to its
 * node at little cost. Both swap the bulky vectors out of a Program, assign the Program whole and
 * let a destructor swap the vectors back, so large buffers are neither copied nor freed on the
 * way. A snapshot keeps no link to its base: restore must get the same base, with unchanged
 * contents. copyBack relies on the row marks that the previous copyWhole or copyBack cleared.
 */
#include "tools/solve/snapshot.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace kliv::tools {
namespace {

// Lends p's pages and the other large parts out while a copy of the rest is made or assigned.
class PartsAside {
 public:
  explicit PartsAside(Program& p) : p_(p) { swapAll(); }
  // The same swap again gives the parts back, also when the copy in between throws.
  ~PartsAside() { swapAll(); }
  PartsAside(const PartsAside&) = delete;
  PartsAside& operator=(const PartsAside&) = delete;

  // Between the two swaps these hold p's own parts, and p holds empty ones.
  Pages pages;
  std::vector<std::vector<uint8_t>> shadow;
  std::vector<TextCell> cells;
  std::vector<std::string> levelCodes;

 private:
  void swapAll() {
    std::swap(p_.pc.video.pages, pages);
    std::swap(p_.pc.video.shadow, shadow);
    std::swap(p_.pc.video.cells, cells);
    std::swap(p_.state.levelCodes, levelCodes);
  }
  Program& p_;
};

// A part as the snapshot keeps it: nothing where it equals the base's.
template <typename T>
std::optional<T> unlessAsIn(const T& part, const T& base) {
  if (part == base) return std::nullopt;
  return part;
}

// Compares in words: the screens differ from the base only around the bubble's way.
std::size_t firstDifference(const uint8_t* a, const uint8_t* b, std::size_t from, std::size_t size) {
  // memcpy reads the words at any alignment; the byte loop below then finds the exact place, or
  // size when nothing differs.
  while (from + 8 <= size) {
    uint64_t x, y;
    std::memcpy(&x, a + from, 8);
    std::memcpy(&y, b + from, 8);
    if (x != y) break;
    from += 8;
  }
  while (from < size && a[from] == b[from]) ++from;
  return from;
}

}  // namespace

Snapshot::Snapshot(Program& p, const Program& baseProgram) {
  const PartsAside aside(p);
  rest_ = p;
  shadow_ = unlessAsIn(aside.shadow, baseProgram.pc.video.shadow);
  cells_ = unlessAsIn(aside.cells, baseProgram.pc.video.cells);
  levelCodes_ = unlessAsIn(aside.levelCodes, baseProgram.state.levelCodes);
  const Pages& base = baseProgram.pc.video.pages;
  const Pages& pages = aside.pages;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    // The base needs as many pages of the same sizes: it is read here up to this page's size, and
    // restore starts from the base's pages.
    const std::vector<uint8_t>& now = pages[page];
    const std::vector<uint8_t>& was = base[page];
    const std::size_t size = now.size();
    std::size_t i = firstDifference(now.data(), was.data(), 0, size);
    while (i < size) {
      // A run ends after 16 equal bytes: shorter gaps cost less inside a run than as a new one.
      std::size_t end = i + 1, equal = 0;
      // With differences at 10 and 20 only, the nine equal bytes between stay inside; the scan
      // stops at end 37 with equal 16, end goes back to 21, and the run is 10 to 20, length 11.
      while (end < size && equal < 16) {
        equal = now[end] == was[end] ? equal + 1 : 0;
        ++end;
      }
      end -= equal;
      // Recorded before the bytes are appended, as the run's start is the present size of
      // changed_.
      runs_.push_back({static_cast<uint32_t>(page), static_cast<uint32_t>(i), static_cast<uint32_t>(end - i),
                       static_cast<uint32_t>(changed_.size())});
      changed_.insert(changed_.end(), now.begin() + static_cast<std::ptrdiff_t>(i),
                      now.begin() + static_cast<std::ptrdiff_t>(end));
      i = firstDifference(now.data(), was.data(), end, size);
    }
  }
  changed_.shrink_to_fit();
  runs_.shrink_to_fit();
}

void Snapshot::restore(Program& into, const Program& baseProgram) const {
  {
    // The block must close before the parts are assigned below, or the swap back would put the old
    // ones over them.
    const PartsAside aside(into);
    into = rest_;
  }
  into.pc.video.shadow = shadow_ ? *shadow_ : baseProgram.pc.video.shadow;
  into.pc.video.cells = cells_ ? *cells_ : baseProgram.pc.video.cells;
  into.state.levelCodes = levelCodes_ ? *levelCodes_ : baseProgram.state.levelCodes;
  const Pages& base = baseProgram.pc.video.pages;
  Pages& pages = into.pc.video.pages;
  pages.resize(base.size());
  for (std::size_t page = 0; page < base.size(); ++page) pages[page] = base[page];
  for (const Run& r : runs_) std::memcpy(pages[r.page].data() + r.offset, changed_.data() + r.at, r.length);
}

namespace {

void clearRowMarks(Program& p) {
  for (std::array<uint64_t, 8>& bits : p.pc.video.writtenRows) bits.fill(0);
}

// Lends both programs' pages out while the rest of one is assigned to the other.
class PagesAside {
 public:
  PagesAside(Program& a, Program& b) : a_(a), b_(b) { swapBoth(); }
  ~PagesAside() { swapBoth(); }
  PagesAside(const PagesAside&) = delete;
  PagesAside& operator=(const PagesAside&) = delete;

 private:
  void swapBoth() {
    std::swap(a_.pc.video.pages, aPages_);
    std::swap(b_.pc.video.pages, bPages_);
  }
  Program &a_, &b_;
  Pages aPages_, bPages_;
};

}  // namespace

void copyWhole(Program& trial, const Program& node) {
  trial = node;
  clearRowMarks(trial);
}

// The node lacks its pages for a moment, so no other thread may use it meanwhile. The shape check
// can't tell which node the trial was copied from: that must be this one.
void copyBack(Program& trial, Program& node) {
  const Video& tv = trial.pc.video;
  const Video& nv = node.pc.video;
  bool sameShape = tv.tracksWrittenRows && tv.pages.size() == nv.pages.size() && tv.writtenRows.size() == tv.pages.size() &&
                   tv.width == nv.width && tv.height == nv.height;
  for (std::size_t i = 0; sameShape && i < tv.pages.size(); ++i) sameShape = tv.pages[i].size() == nv.pages[i].size();
  if (!sameShape) {
    copyWhole(trial, node);
    return;
  }
  // Copied first, because assigning the node overwrites the trial's marks with the node's.
  const std::vector<std::array<uint64_t, 8>> written = tv.writtenRows;
  {
    const PagesAside aside(trial, node);
    trial = node;
  }
  const std::size_t width = static_cast<std::size_t>(nv.width);
  for (std::size_t page = 0; page < written.size(); ++page) {
    uint8_t* to = trial.pc.video.pages[page].data();
    const uint8_t* from = nv.pages[page].data();
    for (std::size_t word = 0; word < written[page].size(); ++word) {
      // Each turn takes the lowest set bit and clears it: bit 3 of word 2 is row 131. Marks at or
      // beyond the height are skipped.
      for (uint64_t bits = written[page][word]; bits != 0; bits &= bits - 1) {
        const std::size_t row = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        if (row < static_cast<std::size_t>(nv.height)) std::memcpy(to + row * width, from + row * width, width);
      }
    }
  }
  // The assignment brought in the node's marks; left there, they would count as rows drawn by the
  // next trial.
  clearRowMarks(trial);
}

std::size_t Snapshot::bytes() const {
  // Capacities are counted rather than sizes, since they are what is allocated. Other heap memory
  // inside rest_ is left out, so this is an estimate.
  const auto& recording = rest_.pc.files.slots[2];
  std::size_t parts = 0;
  if (shadow_)
    for (const auto& page : *shadow_) parts += page.capacity();
  if (cells_) parts += cells_->capacity() * sizeof(TextCell);
  if (levelCodes_)
    for (const std::string& code : *levelCodes_) parts += sizeof(code) + code.capacity();
  return sizeof(*this) + changed_.capacity() + runs_.capacity() * sizeof(Run) + parts +
         (recording ? recording->data.capacity() : 0);
}

}  // namespace kliv::tools
