// Fresh pages mapped ahead on a second thread. The kernel zeroes a page when
// it is first touched; a program filling a large array pays that on its own
// thread unless someone touches the pages first. One worker thread takes the
// requests in turn; a request for memory given back meanwhile is dropped.
#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/Platform.h"

namespace platform {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

namespace {

struct Range {
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

class Prefaulter {
 public:
  void Request(void* p, size_t bytes) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (failed_) return;
      if (count_ == kQueue) return;  // the worker is behind: the owner faults them itself
      queue_[(head_ + count_) % kQueue] = Range{begin, begin + bytes};
      ++count_;
      if (!started_ && !Start()) return;
    }
    wake_.notify_one();
  }

  // Drops the queued requests inside [p, p + bytes) and waits for the one in
  // progress there, so that the range can be unmapped and mapped again.
  void Forget(void* p, size_t bytes) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t end = begin + bytes;
    std::unique_lock<std::mutex> lock(mutex_);
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      const Range r = queue_[(head_ + i) % kQueue];
      if (r.end <= begin || r.begin >= end) queue_[(head_ + kept++) % kQueue] = r;
    }
    count_ = kept;
    done_.wait(lock, [&] { return busy_.end <= begin || busy_.begin >= end; });
  }

 private:
  static constexpr size_t kQueue = 16;

  bool Start() {
    try {
      std::thread(&Prefaulter::Work, this).detach();
      started_ = true;
    } catch (...) {
      failed_ = true;
      count_ = 0;
    }
    return started_;
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return count_ > 0; });
      busy_ = queue_[head_];
      head_ = (head_ + 1) % kQueue;
      --count_;
      lock.unlock();
      // Contents do not change: the pages are only faulted in, writable.
      madvise(reinterpret_cast<void*>(busy_.begin), busy_.end - busy_.begin, MADV_POPULATE_WRITE);
      lock.lock();
      busy_ = Range{};
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Range queue_[kQueue];
  size_t head_ = 0;
  size_t count_ = 0;
  Range busy_;
  bool started_ = false;
  bool failed_ = false;
};

// Never destroyed: the detached worker may still wait on it at exit.
Prefaulter& TheWorker() {
  static Prefaulter* worker = new Prefaulter;
  return *worker;
}

}  // namespace

void PrefaultPages(void* p, size_t bytes) {
  if (p != nullptr && bytes > 0) TheWorker().Request(p, bytes);
}

void ForgetPrefault(void* p, size_t bytes) {
  if (p != nullptr && bytes > 0) TheWorker().Forget(p, bytes);
}

#else

// No such call here: the owner of the pages faults them in itself.
void PrefaultPages(void*, size_t) {}
void ForgetPrefault(void*, size_t) {}

#endif

}  // namespace platform
