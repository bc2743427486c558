// Private: the writer's piece size. SaveTempFile encodes a buffer of more
// than two pieces on two threads.
#pragma once

#include <cstddef>

namespace JwwGaibu::detail {

// Lines in a piece (default 4096); tests lower it to write small buffers on
// two threads. Returns the previous value.
size_t SetWritePieceLines(size_t lines);

}  // namespace JwwGaibu::detail
