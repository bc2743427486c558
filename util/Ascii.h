// Finding ASCII in byte text, a word at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace MyFunc {

// Number of leading bytes below 0x80 in [p, p + n).
inline size_t AsciiPrefix(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

}  // namespace MyFunc
