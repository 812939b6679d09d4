// The benchmarks' own global operator new counts every allocation of the process, so that a
// benchmark can say how many its timed work makes.
#pragma once

#include <cstdint>

namespace kliv {

uint64_t allocationsSoFar();

}  // namespace kliv
