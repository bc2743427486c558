// Storage of the block arrays: zero-filled pages from the platform layer.
#include "exchange/BlockArray.h"

#include "platform/Platform.h"

namespace JwwGaibu::detail {

void* AllocateZeroed(size_t bytes) { return platform::AllocatePages(bytes); }

void FreeZeroed(void* p, size_t bytes) { platform::FreePages(p, bytes); }

}  // namespace JwwGaibu::detail
