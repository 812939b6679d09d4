// The solver's memory in the browser: what the module's heap has grown to, which a worker's
// module never gives back. The command line's sizes are no business of the page.
#include <emscripten/heap.h>

#include "tools/solve/memory_limit.h"
#include "web/solver_compat.h"

namespace kliv::tools {

uint64_t residentBytes() { return emscripten_get_heap_size(); }

}  // namespace kliv::tools

extern "C" int malloc_trim(std::size_t) { return 0; }
