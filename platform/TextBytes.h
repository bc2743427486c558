// Byte forms of text that the platform's codecs and the exchange library's
// output buffer share: finding ASCII runs, and generalized UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Number of leading bytes below 0x80 in [p, p + n).
inline size_t AsciiPrefix(const char* p, size_t n) {
  size_t i = 0;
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
