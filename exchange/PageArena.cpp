// The arena's slabs: pages from the platform layer.
#include "exchange/PageArena.h"

#include <algorithm>
#include <new>

#include "platform/Platform.h"

namespace JwwGaibu {

namespace {

constexpr size_t kStep = size_t{64} << 10;  // large slabs: whole units of the address space
constexpr size_t kSmallArena = size_t{256} << 10;
constexpr size_t kLargeSlab = size_t{4} << 20;
constexpr size_t kPrepareStep = size_t{32} << 10;

}  // namespace

// With a smallest slab of 8 KB and small requests, the slabs are 8, 8, 16, 32, 64 and 128 KB;
// held_ is then 256 KB and the next slab is 4 MB.
void PageArena::NewSlab(size_t atLeast) {
  size_t bytes = std::max({held_, smallest_, atLeast});
  if (held_ >= kSmallArena) bytes = (std::max(atLeast, kLargeSlab) + kStep - 1) / kStep * kStep;
  // Growing the list before the pages are allocated means push_back cannot throw and lose them.
  if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
  void* p = platform::AllocatePages(bytes);
  if (p == nullptr) throw std::bad_alloc();
  slabs_.push_back(Slab{p, bytes});
  next_ = static_cast<char*>(p);
  left_ = bytes;
  ready_ = next_;
  held_ += bytes;
}

// Room calls this with `end` above ready_ and within the slab. From a fresh slab, an end at 40000
// bytes readies 65536, or up to the slab's end if that is nearer.
void PageArena::Prepare(const char* end) {
  const char* const slabEnd = next_ + left_;
  const auto step =
      static_cast<size_t>(end - ready_ + kPrepareStep - 1) / kPrepareStep * kPrepareStep;
  const char* const until = step < static_cast<size_t>(slabEnd - ready_) ? ready_ + step : slabEnd;
  platform::PreparePages(const_cast<char*>(ready_), static_cast<size_t>(until - ready_));
  ready_ = until;
}

void PageArena::Release() {
  for (const Slab& s : slabs_) platform::FreePages(s.p, s.bytes);
  std::vector<Slab>().swap(slabs_);
  next_ = nullptr;
  left_ = 0;
  ready_ = nullptr;
  held_ = 0;
}

}  // namespace JwwGaibu
