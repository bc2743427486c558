// Byte forms of text that the platform's codecs and the exchange library's
// output buffer share: finding ASCII runs, and generalized UTF-8.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Number of leading bytes below 0x80 in [p, p + n), eight at a time.
inline size_t AsciiPrefix(const char* p, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if ((w & kHigh) != 0) return i + static_cast<size_t>(std::countr_zero(w & kHigh)) / 8;
    }
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Whether [p, p + n) holds a byte from 0x80 up.
inline bool HasHighByte(std::string_view bytes) {
  return AsciiPrefix(bytes.data(), bytes.size()) != bytes.size();
}

// The lead bytes of a code page's two-byte characters.
using LeadTable = std::array<bool, 256>;

// The end of the run that starts at p[i], a byte from 0x80 up, as the code
// page's decoder forms runs: a lead byte takes the byte after it, whatever
// that is (a blank, a quote, any ASCII), and the run goes on while bytes from
// 0x80 up follow. [p, p + n) is one line: it holds no CR, LF or NUL.
inline size_t RunEnd(const char* p, size_t i, size_t n, const LeadTable& lead) {
  while (i < n && static_cast<unsigned char>(p[i]) >= 0x80) {
    i += lead[static_cast<unsigned char>(p[i])] && i + 1 < n ? 2 : 1;
  }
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
