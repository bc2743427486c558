// Byte forms of text that the platform's codecs and the exchange library's
// output buffer share: finding ASCII runs, and generalized UTF-8.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Number of leading bytes below 0x80 in [p, p + n), found a word at a time.
inline size_t AsciiPrefix(const char* p, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & kHigh) {
      if constexpr (std::endian::native == std::endian::little) {
        return i + static_cast<size_t>(std::countr_zero(word & kHigh)) / 8;
      }
      break;
    }
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (i < n && i + 8 > n) {  // the last bytes, in a word of their own
      uint64_t word = 0;
      std::memcpy(&word, p + i, n - i);
      return word & kHigh ? i + static_cast<size_t>(std::countr_zero(word & kHigh)) / 8 : n;
    }
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Generalized UTF-8: UTF-8 in which a surrogate without its pair is written
// as the three bytes of its own code point, so that any UTF-16 text comes
// back unchanged. ASCII is its own encoding.
//
// Writes the text into dst, which has room for three bytes a code unit;
// returns the bytes written.
size_t EncodeWtf8(std::u16string_view text, char* dst);
// Appends the UTF-16 text of bytes that EncodeWtf8 wrote. Only whole
// sequences of that encoder are read: nothing is checked.
void AppendWtf8AsUtf16(std::u16string& out, std::string_view bytes);

}  // namespace platform
