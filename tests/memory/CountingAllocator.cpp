#include "CountingAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace memtest {

namespace {

std::atomic<size_t> heapInUse{0}, heapPeak{0};
std::atomic<size_t> heapLimit{0};
std::atomic<int64_t> countdown{-1};  // allocations until the refused one; -1: none
std::atomic<bool> persistentFailure{false};
std::atomic<bool> fired{false};

// Whether the next allocation is refused, counting it.
bool Refuse() {
  int64_t left = countdown;
  while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 0) return false;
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
  if (Refuse() || (limit != 0 && heapInUse + n > limit)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (raw == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(raw) = n;
  UpdatePeak(heapPeak, heapInUse += n);
  return raw + kHeader;
}

// An aligned block keeps its size and the address malloc gave just below it.
void* AllocateAligned(size_t n, std::align_val_t align) {
  const auto a = static_cast<size_t>(align);
  const size_t limit = heapLimit;
  if (Refuse() || (limit != 0 && heapInUse + n > limit)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(n + a + kHeader));
  if (raw == nullptr) return nullptr;
  const uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + kHeader + a - 1) & ~(uintptr_t{a} - 1);
  auto* header = reinterpret_cast<size_t*>(user - kHeader);
  header[0] = n;
  std::memcpy(header + 1, &raw, sizeof raw);
  UpdatePeak(heapPeak, heapInUse += n);
  return reinterpret_cast<void*>(user);
}

void FreeAligned(void* p) noexcept {
  if (p == nullptr) return;
  auto* header = reinterpret_cast<size_t*>(static_cast<unsigned char*>(p) - kHeader);
  heapInUse -= header[0];
  void* raw;
  std::memcpy(&raw, header + 1, sizeof raw);
  std::free(raw);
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
  countdown = n;
}

void StopFailing() {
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
void* operator new(size_t n, std::align_val_t a) {
  if (void* p = memtest::AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
  if (void* p = memtest::AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return memtest::AllocateAligned(n, a);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return memtest::AllocateAligned(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
  memtest::FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  memtest::FreeAligned(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  memtest::FreeAligned(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  memtest::FreeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  memtest::FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  memtest::FreeAligned(p);
}
