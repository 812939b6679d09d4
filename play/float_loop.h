// Counted loops over a single-precision loop variable, as the animations and fades count: the
// variable starts at first, the body runs while it has not passed last, and the step is added
// after each run. The number of runs therefore follows float accumulation, not the ideal
// (last - first) / step + 1: 2 to 15 in steps of 0.1 runs 130 times, not 131.
#pragma once

namespace kliv {

// Returns the number of runs. A step that cannot move the variable (0, or too small to change
// it) ends the loop after its run instead of spinning forever.
template <class Body>
int floatLoop(float first, float last, float step, Body&& body) {
  int runs = 0;
  for (float v = first; step >= 0 ? v <= last : v >= last;) {
    body(v);
    ++runs;
    const float next = v + step;
    if (next == v) break;
    v = next;
  }
  return runs;
}

}  // namespace kliv
