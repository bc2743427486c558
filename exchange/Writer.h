// Private: how the writer formats a line of values, and its piece size:
// SaveTempFile encodes a buffer of more than two pieces on two threads.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace JwwGaibu {

// Writes the key and the values separated by single blanks, as the output
// buffer stores a line of values; `out` has room for
// key.size() + values.size() * (MyFunc::kFloatTextMax + 1) bytes.
size_t WriteValueLine(char* out, std::u16string_view key, std::initializer_list<double> values);

namespace detail {

// Lines in a piece (default 4096); tests lower it to write small buffers on
// two threads. Returns the previous value.
size_t SetWritePieceLines(size_t lines);
}  // namespace detail

}  // namespace JwwGaibu
