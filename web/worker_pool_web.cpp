// The solver's worker pool in the browser: a Web Worker of its own has no threads, so a batch's
// items run one after the other on the worker's one thread, in their order (the search finds
// the same flights as with any number of threads). Between batches the pool tells the page how
// far the work has come.
#include <emscripten.h>

#include "tools/solve/worker_pool.h"
#include "web/worker_progress.h"

namespace kliv::tools {

WorkerPool::WorkerPool(int) {}
WorkerPool::~WorkerPool() = default;

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t, int)>& work) {
  for (std::size_t i = 0; i < count; ++i) work(i, 0);
  workshop::progress(static_cast<long long>(count));
}

void WorkerPool::serve(int) {}
void WorkerPool::take(int) {}

}  // namespace kliv::tools

namespace kliv::workshop {
namespace {

struct Progress {
  const char* phase = "";
  long long items = 0;
  double lastTold = 0;
};
Progress& state() {
  static Progress p;
  return p;
}

}  // namespace

void startPhase(const char* phase) {
  state() = Progress{phase, 0, 0};
}

void progress(long long items) {
  Progress& p = state();
  p.items += items;
  const double now = emscripten_get_now();
  if (now - p.lastTold < 100) return;
  p.lastTold = now;
  EM_ASM({ postMessage({type: 'progress', phase: UTF8ToString($0), items: $1}); }, p.phase, static_cast<double>(p.items));
}

}  // namespace kliv::workshop
