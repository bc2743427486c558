// The blocks of an array: slabs of a page arena that serves blocks of one size.
#include <new>

#include "exchange/PageArena.h"
#include "jwwgaibu/BlockArray.h"

namespace JwwGaibu::detail {

struct BlockMemory::Pages {
  explicit Pages(size_t blockBytes) : arena(blockBytes) {}
  PageArena arena;
};

void* BlockMemory::Take() {
  if (pages_ == nullptr) pages_ = new Pages(blockBytes_);
  return pages_->arena.Take(blockBytes_);
}

void BlockMemory::Release() noexcept {
  delete pages_;
  pages_ = nullptr;
}

}  // namespace JwwGaibu::detail
