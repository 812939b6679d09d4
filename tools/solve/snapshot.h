// A whole game kept small: a copied Program without its pixel pages, and the pages as the runs
// of bytes where they differ from a base (the screen the attempt began on). A search keeps
// thousands of these where whole copies (a screen page each) would not fit.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/program/program.h"

namespace kliv::tools {

using Pages = std::vector<std::vector<uint8_t>>;

class Snapshot {
 public:
  Snapshot(Program& p, const Pages& base);  // p is left as it was
  // Makes into a copy of the snapshotted program, reusing its page memory.
  void restore(Program& into, const Pages& base) const;
  std::size_t bytes() const;  // about what it keeps: the changed pixels and the recording

 private:
  struct Run {
    uint32_t page, offset, length, at;  // at: where the run's bytes start in changed_
  };
  Program rest_;  // everything but the pages
  std::vector<Run> runs_;
  std::vector<uint8_t> changed_;
};

}  // namespace kliv::tools
