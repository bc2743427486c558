// The test process limited to one processor for a scope, as `taskset -c N`
// or a one-processor machine would run it: on Linux the calling thread's
// affinity (which the library asks for), on Windows the process's. Restored
// at the end of the scope.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

class OneProcessor {
 public:
  OneProcessor() {
#ifdef _WIN32
    DWORD_PTR system = 0;
    ok_ = GetProcessAffinityMask(GetCurrentProcess(), &old_, &system) &&
          SetProcessAffinityMask(GetCurrentProcess(), old_ & (~old_ + 1));  // the lowest one
#else
    ok_ = sched_getaffinity(0, sizeof old_, &old_) == 0;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; ok_ && c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &old_)) {
        CPU_SET(c, &one);
        break;
      }
    }
    ok_ = ok_ && sched_setaffinity(0, sizeof one, &one) == 0;
#endif
  }
  ~OneProcessor() {
    if (!ok_) return;
#ifdef _WIN32
    SetProcessAffinityMask(GetCurrentProcess(), old_);
#else
    sched_setaffinity(0, sizeof old_, &old_);
#endif
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

  // Whether the system let the scope limit the process.
  bool Limited() const {
    return ok_;
  }

 private:
  bool ok_ = false;
#ifdef _WIN32
  DWORD_PTR old_ = 0;
#else
  cpu_set_t old_;
#endif
};
