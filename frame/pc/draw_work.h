// What the rasteriser did on this thread: outline, line and fill pixels it looked at and the bytes
// it reserved for them. A shape's cost must be bounded by the screen, never by the numbers of a
// data file; tests read these counts to check that without timing anything.
#pragma once

#include <cstdint>

namespace kliv::draw {

struct DrawWork {
  uint64_t pixelsVisited = 0;  // outline steps, line steps, box rows, fill tests
  uint64_t bytesReserved = 0;  // buffers sized for one shape
  // Fill tests left on this thread: a fill that has used them up stops after its current run.
  // Nothing in the programs sets it; a fuzz harness does, so that one input cannot ask for
  // screens of fill work under the sanitizers while every path of the code that asks still runs.
  uint64_t fillTestsLeft = UINT64_MAX;
};

// Per thread, so that games copied onto several threads count apart. Added to once per shape,
// not per pixel: the drawing loops stay free of it.
inline DrawWork& drawWork() {
  thread_local DrawWork work;
  return work;
}

}  // namespace kliv::draw
