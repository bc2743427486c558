/*
 * Replaces the global operator new and delete with versions that count bytes held and can refuse a
 * request. Every form of new goes through Allocate and every delete through Free, while page
 * requests reach the same Refuse through a probe, so one countdown numbers both kinds. Page byte
 * counts come from the platform's hooks.
 */
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/Platform.h"

namespace memtest {

namespace {

// Constant-initialized, so allocations made by other static initializers already find valid
// values.
std::atomic<size_t> heapInUse{0}, heapPeak{0};
std::atomic<size_t> heapLimit{0};
std::atomic<int64_t> countdown{-1};  // allocations until the refused one; -1: none
std::atomic<bool> persistentFailure{false};
std::atomic<bool> fired{false};

// Whether the next allocation is refused, counting it.
bool Refuse() {
  int64_t left = countdown;
  // A failed exchange reloads `left`. From 2, two requests pass (2 to 1, 1 to 0) and the third is
  // refused.
  while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 0) return false;
  // With persistent failure the countdown stays at 0, which refuses each later request too.
  if (!persistentFailure) countdown = -1;
  fired = true;
  return true;
}

void UpdatePeak(std::atomic<size_t>& peak, size_t now) {
  size_t old = peak;
  while (now > old && !peak.compare_exchange_weak(old, now)) {
  }
}

// Each block carries its size in front, for the count on delete.
constexpr size_t kHeader = 16;

void* Allocate(size_t n) {
  const size_t limit = heapLimit;
  // Refuse runs first, so a request over the limit is still numbered; a refusal by the limit alone
  // leaves `fired` unset.
  if (Refuse() || (limit != 0 && heapInUse + n > limit)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (raw == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(raw) = n;
  UpdatePeak(heapPeak, heapInUse += n);
  return raw + kHeader;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  auto* raw = static_cast<unsigned char*>(p) - kHeader;
  heapInUse -= *reinterpret_cast<size_t*>(raw);
  std::free(raw);
}

bool AllowPages(size_t) {
  return !Refuse();
}

// The comma expression installs the probe during static initialization.
const bool probeInstalled = (platform::hooks::SetPageProbe(AllowPages), true);

}  // namespace

size_t HeapInUse() {
  return heapInUse;
}
size_t HeapPeak() {
  return heapPeak;
}
size_t PagesInUse() {
  return platform::hooks::PageBytesInUse();
}
size_t PagesPeak() {
  return platform::hooks::PageBytesPeak();
}

void ResetPeaks() {
  heapPeak = heapInUse.load();
  platform::hooks::ResetPagePeak();
}

void FailAllocation(int64_t n, bool persistent) {
  fired = false;
  persistentFailure = persistent;
  // Set last, since this arms the refusal and the flags must be ready.
  countdown = n;
}

void StopFailing() {
  // Leaves `fired` as it is, so Fired can still be asked afterwards.
  countdown = -1;
}
bool Fired() {
  return fired;
}
void SetHeapLimit(size_t bytes) {
  heapLimit = bytes;
}

}  // namespace memtest

void* operator new(size_t n) {
  if (void* p = memtest::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = memtest::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return memtest::Allocate(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return memtest::Allocate(n);
}
void operator delete(void* p) noexcept {
  memtest::Free(p);
}
void operator delete[](void* p) noexcept {
  memtest::Free(p);
}
void operator delete(void* p, size_t) noexcept {
  memtest::Free(p);
}
void operator delete[](void* p, size_t) noexcept {
  memtest::Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  memtest::Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  memtest::Free(p);
}
