// A whole game kept small: a copied Program without its pixel pages and without the larger parts
// that a flight rarely changes, the pages as the runs of bytes where they differ from a base (the
// program the attempt began as), and those parts only where they differ from the base's. A search
// keeps thousands of these where whole copies (a screen page each) would not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/program/program.h"

namespace kliv::tools {

using Pages = std::vector<std::vector<uint8_t>>;

class Snapshot {
 public:
  Snapshot(Program& p, const Program& base);  // p is left as it was
  // Makes into a copy of the snapshotted program, reusing its page memory.
  void restore(Program& into, const Program& base) const;
  std::size_t bytes() const;  // about what it keeps: the changed pixels and parts, the recording

 private:
  struct Run {
    uint32_t page, offset, length, at;  // at: where the run's bytes start in changed_
  };
  Program rest_;  // everything but the pages and the parts below
  std::vector<Run> runs_;
  std::vector<uint8_t> changed_;
  // The parts set aside, kept only where they differ from the base's.
  std::optional<std::vector<std::vector<uint8_t>>> shadow_;
  std::optional<std::vector<TextCell>> cells_;
  std::optional<std::vector<std::string>> levelCodes_;
};

// A trial's copy of a search node, made equal to the node again between the codes tried from it.
// copyWhole assigns the node whole; copyBack, once the trial has flown on from such a copy,
// assigns everything but the pages and copies back only the pixel rows the trial drew on since
// (video.writtenRows), falling back to a whole copy when the pages changed shape. Both leave the
// trial's row marks cleared. The node is left as it was.
void copyWhole(Program& trial, const Program& node);
void copyBack(Program& trial, Program& node);

}  // namespace kliv::tools
