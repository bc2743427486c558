// This test program's operator new and the platform's page allocator, counted
// and made to fail on demand: how much memory an operation holds at most, and
// what it does when an allocation is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace memtest {

// Bytes held through operator new now, and the most since ResetPeaks; the
// same for the page allocator.
size_t HeapInUse();
size_t HeapPeak();
size_t PagesInUse();
size_t PagesPeak();
void ResetPeaks();

// Refuses allocations (operator new, nothrow or not, and page requests) from
// the one numbered `n` (0 is the next) on: that one only, or with
// `persistent` every one after it too. Fired() tells whether one was refused.
void FailAllocation(int64_t n, bool persistent);
void StopFailing();
bool Fired();

// Refuses any allocation that would take the bytes held through operator new
// beyond `bytes` (0: no limit), so that a blow-up fails early.
void SetHeapLimit(size_t bytes);

// FailAllocation for the life of a scope.
class Failing {
 public:
  Failing(int64_t n, bool persistent) { FailAllocation(n, persistent); }
  ~Failing() { StopFailing(); }
  Failing(const Failing&) = delete;
  Failing& operator=(const Failing&) = delete;
};

}  // namespace memtest
