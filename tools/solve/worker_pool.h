// A few threads that run the items of a batch side by side. The game keeps its memo tables per
// thread, so each thread may fly its own copies of a Program.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kliv::tools {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls work(item, thread) for item 0..count-1 and returns when all are done; thread is
  // 0..threads()-1 (0 is the caller's own). The first exception thrown is rethrown here.
  void run(std::size_t count, const std::function<void(std::size_t, int)>& work);

 private:
  void serve(int thread);
  void take(int thread);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t, int)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  // A batch lasts a fraction of a millisecond: the threads look for the next one and for the end
  // of this one a little while before they sleep, because a sleeper's wake-up costs about as much.
  std::atomic<unsigned> generation_{0};
  std::atomic<std::size_t> pending_{0};  // workers not yet done with the current batch
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace kliv::tools
