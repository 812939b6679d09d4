#include "tools/solve/worker_pool.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kliv::tools {
namespace {

// How long a thread looks before it sleeps: longer than the one-thread bookkeeping between two
// batches usually takes.
constexpr auto kLookFor = std::chrono::microseconds(300);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Looks for ready() to hold for a while; true once it does, false when the time is up.
template <typename Ready>
bool lookFor(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + kLookFor;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      relax();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
  for (int t = 1; t < threads; ++t) workers_.emplace_back([this, t] { serve(t); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    generation_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void WorkerPool::take(int thread) {
  for (std::size_t i; (i = next_.fetch_add(1)) < count_;) {
    try {
      (*work_)(i, thread);
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      next_ = count_;  // the rest of the batch is not worth doing
    }
  }
}

void WorkerPool::serve(int thread) {
  unsigned seen = 0;
  for (;;) {
    const auto fresh = [&] { return generation_.load(std::memory_order_acquire) != seen; };
    if (!lookFor(fresh)) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, fresh);
    }
    seen = generation_.load(std::memory_order_acquire);
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    take(thread);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      const std::lock_guard lock(mutex_);
      done_.notify_all();
    }
  }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t, int)>& work) {
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    pending_.store(workers_.size(), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  take(0);
  // Every worker has come for this batch and gone: none can come late into the next one, where
  // work_ and next_ mean another batch.
  const auto finished = [&] { return pending_.load(std::memory_order_acquire) == 0; };
  if (!lookFor(finished)) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, finished);
  }
  const std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kliv::tools
