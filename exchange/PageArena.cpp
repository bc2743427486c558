// The arena's slabs: pages from the platform layer.
#include "jwwgaibu/PageArena.h"

#include <algorithm>
#include <new>

#include "platform/Platform.h"

namespace JwwGaibu {

namespace {

constexpr size_t kStep = size_t{2} << 20;  // large slabs are whole steps
constexpr size_t kSmallArena = size_t{256} << 10;
constexpr size_t kLargeSlab = size_t{4} << 20;

}  // namespace

void PageArena::NewSlab(size_t atLeast) {
  size_t bytes = std::max({held_, smallest_, atLeast});
  if (held_ >= kSmallArena) bytes = (std::max(atLeast, kLargeSlab) + kStep - 1) / kStep * kStep;
  if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
  void* p = platform::AllocatePages(bytes);
  if (p == nullptr) throw std::bad_alloc();
  slabs_.push_back(Slab{p, bytes});
  next_ = static_cast<char*>(p);
  left_ = bytes;
  held_ += bytes;
}

void PageArena::Release() {
  for (const Slab& s : slabs_) platform::FreePages(s.p, s.bytes);
  std::vector<Slab>().swap(slabs_);
  next_ = nullptr;
  left_ = 0;
  held_ = 0;
}

}  // namespace JwwGaibu
