// The arena's slabs: pages from the platform layer.
#include "jwwgaibu/PageArena.h"

#include <algorithm>
#include <new>

#include "platform/Platform.h"

namespace JwwGaibu {

namespace {

constexpr size_t kStep = size_t{2} << 20;  // of slab sizes and of the pages faulted in ahead
constexpr size_t kSmallArena = size_t{256} << 10;
constexpr size_t kLargeSlab = size_t{4} << 20;
constexpr size_t kGrowingArena = size_t{8} << 20;

uintptr_t Address(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

}  // namespace

void PageArena::NewSlab(size_t atLeast) {
  size_t bytes = std::max({held_, smallest_, atLeast});
  if (held_ >= kSmallArena) bytes = (std::max(atLeast, kLargeSlab) + kStep - 1) / kStep * kStep;
  if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
  void* p = nullptr;
  if (spare_.p != nullptr && spare_.bytes >= bytes) {
    p = spare_.p;
    bytes = spare_.bytes;
    spare_ = Slab{nullptr, 0};
  } else {
    p = platform::AllocatePages(bytes);
    if (p == nullptr) throw std::bad_alloc();
  }
  slabs_.push_back(Slab{p, bytes});
  next_ = static_cast<char*>(p);
  left_ = bytes;
  held_ += bytes;
  ahead_ = held_ >= kGrowingArena ? Address(p) + std::min(bytes, kStep / 2) : UINTPTR_MAX;
}

void PageArena::Ahead() {
  const uintptr_t at = Address(next_);
  const uintptr_t end = at + left_;
  const uintptr_t page = (at & ~uintptr_t{kStep - 1}) + kStep;
  if (page < end) {
    platform::PrefaultPages(reinterpret_cast<void*>(page), std::min<uintptr_t>(kStep, end - page));
  } else if (spare_.p == nullptr) {
    // The slab ends in this step: the next one is taken now. A refusal
    // here is not an error; the slab is asked for again when it is needed.
    spare_.p = platform::AllocatePages(kLargeSlab);
    if (spare_.p != nullptr) {
      spare_.bytes = kLargeSlab;
      platform::PrefaultPages(spare_.p, kStep);
    }
  }
  ahead_ = page < end ? page + kStep / 2 : UINTPTR_MAX;
}

void PageArena::Release() {
  for (const Slab& s : slabs_) platform::FreePages(s.p, s.bytes);
  platform::FreePages(spare_.p, spare_.bytes);
  std::vector<Slab>().swap(slabs_);
  next_ = nullptr;
  left_ = 0;
  held_ = 0;
  ahead_ = UINTPTR_MAX;
  spare_ = Slab{nullptr, 0};
}

}  // namespace JwwGaibu
