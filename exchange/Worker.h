// Private: a worker thread beside the caller's, with the lock and the signal
// that the two sides share. The owner keeps its own state beside it, guarded
// by `mutex`, and waits on `changed` for it or for `stop`.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace JwwGaibu {

class Worker {
 public:
  Worker() = default;
  ~Worker() { Stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `work` on a new thread; false when no thread can be had.
  bool Start(std::function<void()> work) {
    try {
      thread_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  bool Started() const { return thread_.joinable(); }
  // Sets `stop`, wakes both sides and waits for the worker to end.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    thread_.join();
  }
  // Waits for the worker to end by itself.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;  // under `mutex`

 private:
  std::thread thread_;
};

}  // namespace JwwGaibu
