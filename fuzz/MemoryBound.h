// The memory an operation holds at most, heap (through the sanitizer's
// allocator hooks) and the platform's pages together, and a bound on it: a
// small constant times the input's size plus a constant. An operation that
// takes more is a finding, however quickly it gives the memory back.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"

namespace fuzz {

class MemoryBound {
 public:
  static constexpr size_t kPerInputByte = 64;
  static constexpr size_t kConstant = size_t{4} << 20;

  MemoryBound() {
    static const bool installed =
        (__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree), true);
    (void)installed;
    peak_ = now_.load();
    platform::hooks::ResetPagePeak();
    heapBase_ = now_;
    pagesBase_ = platform::hooks::PageBytesInUse();
  }

  // Aborts when the memory held since construction exceeded the bound.
  void Check(size_t inputBytes, const char* what) const {
    const size_t used = (peak_ - heapBase_) + (platform::hooks::PageBytesPeak() - pagesBase_);
    if (used > kPerInputByte * inputBytes + kConstant) {
      std::fprintf(stderr, "%s held %zu bytes for an input of %zu bytes\n", what, used, inputBytes);
      std::abort();
    }
  }

 private:
  static void OnMalloc(const volatile void*, size_t size) {
    const size_t now = now_ += size;
    size_t peak = peak_;
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
  }
  static void OnFree(const volatile void* p) {
    now_ -= __sanitizer_get_allocated_size(const_cast<const void*>(p));
  }

  static inline std::atomic<size_t> now_{0};
  static inline std::atomic<size_t> peak_{0};
  size_t heapBase_ = 0;
  size_t pagesBase_ = 0;
};

}  // namespace fuzz
