#include "tools/solve/worker_pool.h"

namespace kliv::tools {

WorkerPool::WorkerPool(int threads) {
  for (int t = 1; t < threads; ++t) workers_.emplace_back([this, t] { serve(t); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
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
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      ++arrived_;
      ++busy_;
    }
    take(thread);
    {
      const std::lock_guard lock(mutex_);
      --busy_;
    }
    done_.notify_all();
  }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t, int)>& work) {
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    arrived_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  take(0);
  std::unique_lock lock(mutex_);
  // Every worker has come for this batch and gone: none can come late into the next one, where
  // work_ and next_ mean another batch.
  done_.wait(lock, [&] { return arrived_ == workers_.size() && busy_ == 0; });
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kliv::tools
